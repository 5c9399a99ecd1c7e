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

// ---- Questions ----------------------------------------------------------------
KVUI_EXPORT int MACRO_get_total_count();
KVUI_EXPORT const char *MACRO_get_filename();
KVUI_EXPORT void MACRO_write_header_to_syslog();
KVUI_EXPORT void MACRO_set_file_overwrite(bool on);
KVUI_EXPORT bool MACRO_is_file_overwrite();

// ---- Line utilities -----------------------------------------------------------
// True when the first word of the line begins with the keyword; *rest then
// points at the second word (null when the line has one word).
KVUI_EXPORT bool MACRO_is_keyword_line(const char *line, const char *keyword, const char **rest);
