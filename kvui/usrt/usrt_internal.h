// What only the user-tools family uses: the tool record and its components,
// the file reader, the tool table, and the operations of the tool dialogs
// and the stored layout that the table calls.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/memory/sm.h"
#include <kvui/usrt.h>

struct CFI_text_file_s;
struct USRT__tool_s;

// ---- Numbers of the file format ------------------------------------------------
// Component kinds (equal to the reader's tokens of their keywords).
inline constexpr int USRT__ICONS = 3;
inline constexpr int USRT__BUTTONS = 4;
inline constexpr int USRT__LIST = 5;
// Action kinds of elements.
inline constexpr int USRT__ACTION_MACRO = 0;
inline constexpr int USRT__ACTION_QUILN = 1;
inline constexpr int USRT__ACTION_QJUN = 2;
inline constexpr int USRT__ACTION_USRT = 3;
inline constexpr int USRT__ACTION_MENU_BUTTON = 4;
inline constexpr int USRT__ACTION_NONE = 5;
// Dismiss option values.
inline constexpr int USRT__DISMISS_UNSET = -3;
inline constexpr int USRT__DISMISS_OFF = 0;
inline constexpr int USRT__DISMISS_ON = 1;
// A file name of this many characters or more is refused; an expanded path
// must be shorter.
inline constexpr int USRT__MAX_FILE_NAME = 256;
// The simple name's room (the file name without its directory).
inline constexpr int USRT__SIMPLE_NAME_SIZE = 260;
// The negated file status of a tool file that does not exist.
inline constexpr int USRT__FILE_MISSING = -1;
// The default-directory kind of user-tool files (site defaults).
inline constexpr int USRT__TOOL_DIRECTORY_KIND = 5;

// One ICONS, BUTTONS or LIST component. Its arrays and texts live in the
// tool's memory area.
struct USRT__component_s {
  char *label;                 // null when none
  USRT__tool_s *tool;          // the tool it belongs to
  char **element_labels;       // from NAME
  char **element_bitmaps;      // from BITMAP (ICONS only)
  char **element_actions;      // from ACTION
  int *element_kinds;          // from TYPE; USRT__ACTION_NONE when not set
  int kind;                    // USRT__ICONS, USRT__BUTTONS or USRT__LIST
  int value;                   // the element chosen in the dialog; -1 at creation
  int width;                   // from COLUMNS or SIZE; 0 when not given
  std::int16_t capacity;       // room of the element arrays
  std::int16_t element_count;  // elements whose ACTION has been read
};

// One loaded tool, allocated with everything it holds in a memory area of
// its own: freeing the area frees the tool.
struct USRT__tool_s {
  char *title;                          // null when TITLE has no value
  char *file;                           // the file name as registered
  char simple_name[USRT__SIMPLE_NAME_SIZE];
  USRT__component_s *components;
  int list_value;                       // the list row chosen; -1 none
  void *dialog;                         // the persistent dialog; null until built
  SM_area_id_t area;
  int dismiss_option;                   // USRT__DISMISS_*
  std::int16_t components_allocated;
  std::int16_t component_count;         // while reading: the index of the component being read
  std::int16_t list_component;          // -1 when the tool has no LIST
  bool toolbar_option;                  // OPTION TOOLBAR given
  bool toolbar_style;
  bool shown;
  std::int16_t x;                       // the dialog's remembered screen position
  std::int16_t y;
};

// The reading of one file.
struct USRT__reader_s {
  std::string line;          // the line read, whole
  std::string_view keyword;  // into `line`
  std::string_view value;    // into `line`; empty when none
  const char *file_name;
  int line_number;           // every line read counts; the first is 1
  int version;               // 2 until VERSION says otherwise
  int result;                // 0, or USRT_ERR_SYNTAX once a syntax error was shown
};

// ---- The reader --------------------------------------------------------------------
// Reads a tool file into `tool` with the status area and working indicator
// up: 0 (syntax errors seen set *syntax_error and still give 0 when a
// complete component was read), USRT_ERR_INSUFFICIENT_DATA without one, or
// the reading's error code. Sets the component count.
int USRT__load_tool_file(USRT__tool_s *tool, const char *file, bool *syntax_error);
// Opens the file (as named, else in the default tool directory) and parses
// it: 0, USRT_ERR_SYNTAX, USRT_ERR_FILENAME_TOO_LONG, or a negative file
// status when it cannot be opened.
int USRT__read_tool_file(const char *file, USRT__tool_s *tool);
// Parses an opened file: 0, or USRT_ERR_SYNTAX once a syntax error was shown.
int USRT__parse_tool_file(CFI_text_file_s *file, const char *file_name, USRT__tool_s *tool);
// '\' read as '/', environment names expanded; false (the log told why) when
// the expansion fails or its result has USRT__MAX_FILE_NAME characters or
// more: the text then keeps only its separators changed.
bool USRT__normalise_path(std::string *text);
// Shows "User Tools Syntax Error" for the reader's line and file with the
// message, and marks the reading failed with USRT_ERR_SYNTAX.
void USRT__syntax_error(USRT__reader_s *reader, const char *message);

// ---- Shared helpers ------------------------------------------------------------------
// A copy of a text in the tool's memory area.
char *USRT__copy_text(USRT__tool_s *tool, std::string_view text);
// The common utilities' error dialog (the toolkit's error box when none is
// registered): a title and lines.
void USRT__error_dialog(const char *title, const std::vector<std::string> &lines);

// ---- The tool table ------------------------------------------------------------------
// Registers a file under a number (copied; the record cleared): 0, or
// USRT_ERR_INVALID_NUMBER for a number above 25 (a box shown) or below 0.
int USRT__register_tool(int number, const char *file);
// Frees the number's file name and tool; the table shrinks only when it
// was the highest number.
void USRT__unregister_tool(int number);
// The record of a number (null when none or out of range) and whether the
// number holds a file.
USRT__tool_s *USRT_ask_tool_record(int number);
bool USRT_is_tool_loaded(int number);
// The number of the tool registered with exactly this file name.
bool USRT__find_tool(const char *file, int *number);
// The highest number in use + 1.
int USRT__ask_table_size();
// Reads the registered file of a number into a new record: 0 or an error
// code (the record then freed).
int USRT__read_tool(int number, bool *syntax_error);
// A new cleared tool record in its own area for a registered number.
USRT__tool_s *USRT__create_tool(int number);
// Loads a file as a new tool into *number (a loaded non-zero number moves to
// the next free one): its dialog built and its layout applied. 0, or an
// error code; the caller frees *number on failure.
int USRT__load_new_tool(const char *file, int *number, bool *syntax_error);
// Loads a file into a number in place of what it held, keeping an earlier
// dismiss choice the new file does not give: 0 or an error code (the
// caller frees the number on failure).
int USRT__reload_tool(int number, const char *file, bool *syntax_error);
// Frees a tool: its position and layout remembered, its dialog deleted,
// its area freed.
void USRT__free_tool(USRT__tool_s *tool);
// Loads a file opened by name: reloaded in place when loaded, else into the
// next number. 0 with *number set, or an error code; *number is -1 when the
// 25-tool limit was reached (its box shown, nothing loaded). The caller
// reports a failure and frees *number.
int USRT__open_tool_file(const char *file, int *number, bool *syntax_error);
// The current tool's file: the environment's (read once), else the user-tools
// menu's default: 0 with *file set, or USRT_ERR_NO_ENVIRONMENT.
int USRT__ask_default_tool_file(const char **file);
// The default tool file a user-tools menu file names (copied; null clears).
void USRT__set_default_tool_file(const char *file);
// The error text of a code of the module's table, or null.
const char *USRT__error_text(int code);

// ---- Tool dialogs and the stored layout ----------------------------------------------
// Builds the persistent dialog of a tool number.
void USRT__build_dialog(int number);
// Greys or ungreys a tool's menu-button entries as the menubar has them.
void USRT__update_menu_button_sensitivity(USRT__tool_s *tool);
// Attaches the stored layout entry of a just-built tool: true when one was
// found (the tool took its shown mark and position).
bool USRT__apply_layout(USRT__tool_s *tool);
// Stores a tool's shown mark and position in its layout entry before the
// tool is freed.
void USRT__remember_layout(USRT__tool_s *tool);
