// Display and selection header lines and playback scaling: the graphics
// window, view fit and selection settings of a recording, taken into the
// header of its file, applied when the file is played (the window resized
// to the recorded size when the user wants it), distances rescaled while
// it plays, and the session's own settings put back when it ends.
#pragma once
#include <string>

#include <kvui/kvui_export.h>

struct DSS_MACRO_pback_data_s;

// Which settings a header line gives.
inline constexpr int DSS_MACRO_RECORDED = 1;
inline constexpr int DSS_MACRO_CURRENT = 2;
// What DSS_MACRO_handle_resize answers.
using DSS_MACRO_window_resize_t = int;
inline constexpr DSS_MACRO_window_resize_t DSS_MACRO_RESIZE_DONE = 0;
// How close (inches) the window must be to the recorded size in both
// directions to be resized without shrinking it.
inline constexpr double DSS_MACRO_SIZE_TOLERANCE = 0.025;
// The flags a resized window's geometry carries.
inline constexpr int DSS_MACRO_RESIZE_FLAGS = 9;

// A new record with the session's current settings taken now.
KVUI_EXPORT DSS_MACRO_pback_data_s *DSS_MACRO_init_structure();
// Takes the session's settings into the record now.
KVUI_EXPORT void DSS_MACRO_take_current(DSS_MACRO_pback_data_s *data);
// Appends the numbers of a header line (recorded or current settings).
KVUI_EXPORT void DSS_MACRO_ask_selection_line(const DSS_MACRO_pback_data_s *data, int type,
                                              std::string *line);
KVUI_EXPORT void DSS_MACRO_ask_display_line(const DSS_MACRO_pback_data_s *data, int type,
                                            std::string *line);
// Reads the numbers of a "Selection Parameters" header line (after the
// prefix) into the recorded settings; false when they do not fit the file's
// version.
KVUI_EXPORT bool DSS_MACRO_read_header_selection(DSS_MACRO_pback_data_s *data, const char *values, double version,
                                                 bool translated);
// Reads the seven numbers of a "Display Parameters" header line.
KVUI_EXPORT bool DSS_MACRO_read_header_dss(DSS_MACRO_pback_data_s *data, const char *values);
KVUI_EXPORT bool DSS_MACRO_sel_params_exist(const DSS_MACRO_pback_data_s *data);
KVUI_EXPORT bool DSS_MACRO_dss_params_exist(const DSS_MACRO_pback_data_s *data);
KVUI_EXPORT void DSS_MACRO_apply_header(DSS_MACRO_pback_data_s *data);
KVUI_EXPORT void DSS_MACRO_terminate_playback();
// Records a WINDOW RESIZE line for the graphics window as it is now.
KVUI_EXPORT DSS_MACRO_window_resize_t DSS_MACRO_handle_resize();
// Plays the values after "WINDOW RESIZE" (null: a line without values):
// 0 to go on, 1 when the playback cannot.
KVUI_EXPORT int DSS_MACRO_play_window_resize(const char *values);
// Rescales a screen distance for the window the playback runs in.
KVUI_EXPORT double DSS_MACRO_scale_playback_distance(double distance);
// The user changed the display preferences during the playback.
KVUI_EXPORT void DSS_MACRO_set_disp_prefs_flag();
