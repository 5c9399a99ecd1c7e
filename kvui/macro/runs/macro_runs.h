// Unattended runs as the rest of the engine sees them: a run asked for on
// the command line, the macro list it may work through with its error
// macro, and the host's end-of-run service.
#pragma once
#include <cstddef>
#include <string>

#include "basesvc/files/text_file.h"

struct MT_BUTTONS_t;

namespace kvui::macro::runs {

// ---- For the end of a playback and its boxes ----
// The end of every playback: keeps its reason and, when a run was asked for
// on the command line, has the end work procedure follow it up once the
// event loop that played the last line has unwound.
void playback_ended(int reason);
// Whether the dialogs stay out of sight after a playback ends: a batch
// command-line run or a list goes on.
bool keeps_dialogs_hidden();
// The list names an error macro, and whether it is the playback running.
bool error_macro_named();
bool error_macro_running();
// Tells the host how the run ended (0 it succeeded, 1 it failed); the host
// learns one outcome per run.
void report_end(int status);
// A box of the engine in a batch run, where nobody would answer it: its
// lines go to the system log and its first button answers.
int log_unanswered_box(const char *const *lines, int count, const MT_BUTTONS_t *buttons);
// A playback message box was given (counted, so that a start that failed
// without one gets its box).
void note_message_box();

// ---- Macro list files ----
// A list line names one macro; a longer line is refused whole rather than
// read as two names.
inline constexpr std::size_t LIST_LINE_MAX = CFI_TEXT_LINE_MAX;
// The keyword of a list's first line that names its error macro.
inline constexpr const char *ERROR_MACRO_KEYWORD = "IFERR";

struct list_reader_s {
  CFI_text_file_t file;
  std::string held; // a first line that named no error macro
  bool has_held = false;
  std::string fault; // why the first line could not be read
};
// Opens the list: true, or false with *why set.
bool open_list(const char *path, list_reader_s *list, std::string *why);
// Reads the optional first line naming the error macro: true when the line
// held the keyword (then *error_macro is its second word, empty when it has
// none); false when it is left to be read as the first macro name.
bool read_error_macro_line(list_reader_s *list, std::string *error_macro);
// The next macro name, without its trailing line ends and blanks; lines
// that are then empty are skipped. 1 with *name, 0 at the end of the list,
// -1 with *why when the list cannot be read further or a line holds a
// character no file name has.
int next_macro_name(list_reader_s *list, std::string *name, std::string *why);
// Whether a file name names a list: its last extension holds ".LXT" or
// ".lxt".
bool is_list_name(const char *name);

} // namespace kvui::macro::runs

// ---- Kept by the playback control ----
// Marks the playback running as one a user tool started: its end shows no
// "Macro playback terminated".
void MACRO__set_user_tool_playback(bool on);
// Sets the end reason of the last playback back to none once its end has
// been followed up.
void MACRO__forget_end_reason();
