// Macro files: the stack of open macro files, opening for recording (with
// the header written) and for playback (with the header read and checked),
// reading macro lines from macro and system-log files, writing recorded
// lines with their echo in the system log, and the line utilities every
// reader of macro lines uses.
#pragma once
#include <cstdint>
#include <string>

#include <kvui/kvui_export.h>

// File kinds.
inline constexpr std::int32_t MACRO_KIND_UNSET = 0;
inline constexpr std::int32_t MACRO_KIND_MACRO = 1;
inline constexpr std::int32_t MACRO_KIND_SYSLOG = 2;

// The version the recorder writes.
inline constexpr double MACRO_RECORD_VERSION = 7.5;
// The longest macro line read or written (characters, without the line end).
inline constexpr int MACRO_MAX_LINE = 4096;
// The size limits of the files played back.
inline constexpr long long MACRO_MAX_MACRO_FILE = 64LL << 20;
inline constexpr long long MACRO_MAX_SYSLOG_FILE = 1LL << 30;
// The marker of macro lines in the system log.
inline constexpr const char *MACRO_SYSLOG_MARKER = "&MACRO";
// The line that ends a header block.
inline constexpr const char *MACRO_HEADER_END = "*****************";
inline constexpr int MACRO_TRANSLATED_PATH_SIZE = 259;

// The session's display settings a playback compares with the recorded
// ones: the fit, the graphics window's size in the screen's physical units
// (inches) and in pixels, and its device window.
struct DSS_MACRO_settings_s {
  double fit;             // the view fit percentage / 100
  double window_width;    // inches
  double window_height;
  double device_window[4]; // x min, y min, x max, y max
  std::int32_t device_width; // pixels
  std::int32_t device_height;
};

// The display and selection state of a file's header: the values of its
// "Selection Parameters" and "Display Parameters" lines.
struct DSS_MACRO_pback_data_s {
  bool has_selection;
  std::int32_t confirmation;
  std::int32_t ball_units;
  double ball_size;
  std::int32_t collect_all;
  bool has_display;
  double display[7]; // fit percentage, window width and height, device window
  // ---- The session's side, taken when the playback starts ----
  bool session_taken;
  std::int16_t start_x, start_y; // the graphics window's geometry then
  std::uint16_t start_width, start_height;
  std::int32_t start_value;
  DSS_MACRO_settings_s current;
  bool display_prefs_changed;   // the user changed them during the playback
  bool selection_prefs_changed;
  bool window_resized;          // to the recorded size
  bool refresh_pending;         // the current device values are to be taken again
};

struct MACRO_file_s {
  DSS_MACRO_pback_data_s *pback_data; // owned
  std::int32_t kind;
  std::int32_t handle; // -1: not open
  char translated;
  char translated_path[MACRO_TRANSLATED_PATH_SIZE];
  std::int32_t lines_read;
  char for_playback;
  double version;
  MACRO_file_s *older;
  MACRO_file_s *newer;
  std::int32_t total_lines;
  std::int32_t header_lines;
  char *file_name;   // owned
  char *header_name; // owned
  char nested_header;
  std::int32_t playback_level;
};

// ---- The stack ----------------------------------------------------------------
KVUI_EXPORT MACRO_file_s *MACRO__new_file(const char *name);
KVUI_EXPORT MACRO_file_s *MACRO__push_nested_header();
// Pops the record only when it is the top; returns the (new) top.
KVUI_EXPORT MACRO_file_s *MACRO__pop_file(MACRO_file_s *file);
KVUI_EXPORT MACRO_file_s *MACRO__close_file(MACRO_file_s *file);
KVUI_EXPORT void MACRO__pop_nested_header();
// Pops every record; each open file is closed once, however many records
// share it.
KVUI_EXPORT void MACRO__reset_file_stack();
KVUI_EXPORT MACRO_file_s *MACRO__ask_top_file();
KVUI_EXPORT int MACRO__ask_file_count();

// ---- Opening, reading and writing ---------------------------------------------
// Opens `name` (a buffer of at least FM_MAX_SPEC characters: for playback a
// name found in the default macro directory is replaced by the joined path)
// for playback or for recording. False, after the user was told why, when
// the file cannot be opened or its header is refused.
KVUI_EXPORT bool MACRO__open_file(char *name, int kind, bool for_playback);
// The next macro line of the record; false at the end, for a record without
// an open file, or after a line the reader refuses (too long).
KVUI_EXPORT bool MACRO__read_file_line(MACRO_file_s *file, std::string *line);
// Why the last read of a file failed ("" at its end).
KVUI_EXPORT const char *MACRO__ask_read_failure();
// Echoes a recorded line in the system log and writes it into the file
// being recorded, both by the current suspension type.
KVUI_EXPORT void MACRO__record_line(const char *line);
KVUI_EXPORT bool MACRO__record_line_to(MACRO_file_s *file, const char *line);
// Mode 1 writes into the record's file, any other mode echoes to the log.
KVUI_EXPORT void MACRO__record_header_line(const char *line, MACRO_file_s *file, int mode);
// Reads a header block from the record's current position (kinds 1 and 2).
KVUI_EXPORT bool MACRO__read_file_header(MACRO_file_s *file);

// ---- Questions ----------------------------------------------------------------
KVUI_EXPORT bool MACRO__ask_file_version(double *version);
KVUI_EXPORT DSS_MACRO_pback_data_s *MACRO__ask_pback_data();
KVUI_EXPORT int MACRO_get_total_count();
KVUI_EXPORT int MACRO__ask_line_number();
KVUI_EXPORT const char *MACRO_get_filename();
KVUI_EXPORT void MACRO__apply_file_header(MACRO_file_s *file);
KVUI_EXPORT void MACRO_write_header_to_syslog();
// The file name part of a path into `out` of `size` characters.
KVUI_EXPORT bool MACRO__split_out_filename(const char *path, char *out, int size);
KVUI_EXPORT void MACRO_set_file_overwrite(bool on);
KVUI_EXPORT bool MACRO_is_file_overwrite();
KVUI_EXPORT bool MACRO__is_print_out();

// ---- Line utilities -----------------------------------------------------------
// True when the first word of the line begins with the keyword; *rest then
// points at the second word (null when the line has one word).
KVUI_EXPORT bool MACRO__is_keyword_line(const char *line, const char *keyword, const char **rest);
KVUI_EXPORT bool MACRO_is_keyword_line(const char *line, const char *keyword, const char **rest);
// Moves *cursor past the current word and the blanks after it.
KVUI_EXPORT void MACRO__skip_word(const char **cursor);
// The text between the first and the last double quote, cut to size - 1;
// empty for a line without a quote; empty and false for an unclosed quote.
KVUI_EXPORT bool MACRO__extract_quoted_string(const char *line, char *buffer, int size);
KVUI_EXPORT bool MACRO__extract_quoted_string(const char *line, std::string *text);
// The text after the first "=", trimmed; false without "=".
KVUI_EXPORT bool MACRO__value_after_equals(const char *line, std::string *value);
// Cuts the line at the first "!" outside double quotes; the comment from
// its first letter or digit ("" when none).
KVUI_EXPORT std::string MACRO__cut_comment(std::string *line);
// Whether `word` stands in the line outside double-quoted strings.
KVUI_EXPORT bool MACRO__line_contains(const char *line, const char *word);
