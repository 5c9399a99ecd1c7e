// The journaling library: it records a session's journal (calls of the
// functions a host registered, and comments) and replays journal files.
//
// A journal is text, one statement a line:
//   main                          the journal's program starts here
//   <function> ["<arg>" ...]      a call of a registered function, its
//                                 arguments each between double quotes
//                                 (\" and \\ inside them stand for " and \)
// Blank lines and lines whose first non-blank character is "#" are
// comments. Nothing but comments may stand before the "main" line, and
// there is one "main" line.
#pragma once
#include <cstdint>
#include <string>

// What went wrong in a journal's execution.
inline constexpr std::int32_t JAM_ERROR_NONE = 0;
inline constexpr std::int32_t JAM_ERROR_SYNTAX = 1;    // lines that are no statement
inline constexpr std::int32_t JAM_ERROR_EXECUTION = 2; // a call failed or names no function
inline constexpr std::int32_t JAM_ERROR_NO_MAIN = 3;   // the text has no "main" line

// The errors of one execution: the line number and text of each.
struct JAM_execute_error_info_s {
  std::int32_t kind = JAM_ERROR_NONE;
  std::int32_t count = 0;
  std::int32_t *line_numbers = nullptr;
  char **texts = nullptr;
};
// Forgets the errors (the record stays, empty).
void JAM_free_error_info(JAM_execute_error_info_s *info);

// Limits of what the library reads and runs.
inline constexpr std::size_t JAM_MAX_FILE_SIZE = std::size_t{4} << 20;
inline constexpr std::size_t JAM_MAX_LINE = 4096;
inline constexpr int JAM_MAX_ARGUMENTS = 32;
inline constexpr int JAM_MAX_ERRORS = 100; // syntax errors listed before the rest is passed over
inline constexpr int JAM_MAX_NESTING = 16;  // journals a journal's calls may run inside it

// ---- Reading --------------------------------------------------------------------
// The whole journal file as one text (a regular file of at most
// JAM_MAX_FILE_SIZE bytes): a new text the caller frees with
// JAM_free_string, or null with the reason in the system log.
char *JAM_read_file_as_string(const char *path);
void JAM_free_string(char *text);

// The journal being executed (a copy of the name; null clears it).
void JAM_set_executing_journal(const char *path);
const char *JAM_ask_executing_journal();

// ---- Functions a host registers ---------------------------------------------------
// A call: the arguments as written (unquoted). False with *error set when
// the call failed. The system's error raised inside passes to the caller
// of JAM_execute.
using JAM_function_t = bool (*)(void *data, int count, const char *const *arguments, std::string *error);
// Registers (or replaces) a function under a name of letters, digits and
// "_" not starting with a digit; a null function removes it. False for a
// name of another form.
bool JAM_register_function(const char *name, JAM_function_t function, void *data);

// Called before each call of a journal runs; the system's error it raises
// stops the journal there.
using JAM_start_cb_t = void (*)();
void JAM_add_start_cb(JAM_start_cb_t callback);
void JAM_remove_start_cb(JAM_start_cb_t callback);

// ---- Execution --------------------------------------------------------------------
// Runs a journal's text: its statements are checked first, and a text with
// syntax errors runs nothing. `flags` is reserved (0). With `record` set,
// the calls that run are also written into the journal being recorded.
// The outcome is in *info (the caller frees it); the system's error raised
// by a call passes through, the errors found so far left in *info.
void JAM_execute(const char *text, int flags, bool record, JAM_execute_error_info_s *info);
// Writes the errors to the system log; `flags` is reserved (0).
void JAM_print_error_info(const JAM_execute_error_info_s *info, int flags);

// ---- Recording ----------------------------------------------------------------------
inline constexpr int JAM_STATE_IDLE = 0;
inline constexpr int JAM_STATE_RECORDING = 1;
// File formats of a recorded journal: plain text, or international text
// (UTF-8) with its comments translated.
inline constexpr int JAM_FORMAT_PLAIN = 0;
inline constexpr int JAM_FORMAT_INTERNATIONAL = 1;

struct JAM_record_options_s {
  bool ui_comments = true; // the journal asks for comments of the user interface
  int file_format = JAM_FORMAT_PLAIN;
};
// Starts recording a journal to be written to `path` when it stops: 0, or
// 1 with *message set when one is being recorded already.
int JAM_start_recording(const char *path, const JAM_record_options_s &options, std::string *message);
// Writes the recorded journal (a new file put in place whole): 0, or an
// error code of the file library with *message set; recording stops either
// way.
int JAM_stop_recording(std::string *message);
int JAM_ask_journal_state();
bool JAM_ask_ui_comments();
int JAM_ask_file_format();
// Writes a call into the journal being recorded (nothing when none is).
void JAM_record_call(const char *name, int count, const char *const *arguments);
// Writes a comment, one "#" line for each line of the text, into the
// journal being recorded (nothing when none is).
void JAM_comment(const char *text);

// Forgets the functions, callbacks, executing journal and recording, as
// in a new process.
void JAM__reset_for_tests();
