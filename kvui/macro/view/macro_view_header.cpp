// The display and selection settings of a macro file: taken from the
// session for the header of a recording, applied when the file is played
// and put back when its playback ends.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/view/dss_macro_internal.h"
#include "modelview/fit.h"
#include "rendersvc/dss_xcb.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dvc.h"
#include "winlayer/window_sys.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/extensions/macro_extensions_internal.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/view/macro_view_internal.h"
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_settings.h>
#include <kvui/macro_view.h>
#include <kvui/sel_ui.h>
#include <kvui/ui_view.h>

using namespace kvui::macro::view;

namespace {

constexpr const char *MODIFIED = "Macro incorrectly modifed...";
constexpr const char *SELECTION_PREFIX = "Selection Parameters";
constexpr const char *DISPLAY_PREFIX = "Display Parameters";
// A selection line holds a confirmation, ball units, a ball size and a collect-all value.
constexpr int SELECTION_VALUES = 4;
constexpr int DISPLAY_VALUES = 7;
// The version whose selection lines may lack the collect-all value.
constexpr double OLDEST_VERSION = 1.0;

// The selection settings saved for each played record, in playback order.
struct played_s {
  const DSS_MACRO_pback_data_s *record;
  SEL_macro_playback_s selection;
};

// selection_changes counts every call to DSS_MACRO_set_sel_prefs_flag; selection_changed holds the
// flag while no file is played.
struct state_s {
  std::vector<played_s> played;
  int selection_changes = 0;
  bool selection_changed = false;
};
state_s s;
// Each session starts with no saved selections and cleared counters.
const kvui::session_registration registration{"macro display header", [] { s = state_s{}; }};

// The selection settings of the session, as the header carries them.
SEL_macro_settings_s session_selection() {
  SEL_macro_settings_s settings{};
  SEL_save_macro_selection_settings(&settings);
  return settings;
}

// Each value is preceded by a space, so the line reads as the prefix followed by its values.
void append_selection(std::string *line, std::int32_t confirmation, std::int32_t units, double size,
                      std::int32_t collect) {
  *line += kvui::format(" %d %d %f %d", confirmation, units, size, collect);
}

void append_display(std::string *line, double fit, double width, double height, const double window[4]) {
  *line += kvui::format(" %f %f %f %f %f %f %f", fit, width, height, window[0], window[1], window[2],
                        window[3]);
}

} // namespace

// ---- Shared ----

DSS_MACRO_pback_data_s *kvui::macro::view::top_record() {
  MACRO_file_s *top = MACRO__ask_top_file();
  return top != nullptr ? top->pback_data : nullptr;
}

void kvui::macro::view::take_display_settings(DSS_MACRO_settings_s *settings) {
  *settings = DSS_MACRO_settings_s{};
  // The fit is kept as a fraction of the full fit; applying and restoring multiply it back by
  // MODELVIEW_FULL_FIT_PERCENT.
  settings->fit = base_Display_GetFitPercent() / MODELVIEW_FULL_FIT_PERCENT;
  const int device = DSS_DVC_ask_current_device();
  double corners[4] = {};
  // Width and height are the absolute corner differences in device units, truncated to whole
  // units; on failure they stay 0.
  if (DSS_DVC_ask_device_coordinates(device, DSS_DVC_DEVICE_UNITS, corners)) {
    settings->device_width = static_cast<std::int32_t>(std::fabs(corners[2] - corners[0]));
    settings->device_height = static_cast<std::int32_t>(std::fabs(corners[3] - corners[1]));
  }
  // The window corners are ordered so that [0] and [1] hold the minimum and [2] and [3] the
  // maximum, whichever way the device reports them.
  if (DSS_DVC_ask_device_coordinates(device, 0, corners)) {
    settings->device_window[0] = std::fmin(corners[0], corners[2]);
    settings->device_window[1] = std::fmin(corners[1], corners[3]);
    settings->device_window[2] = std::fmax(corners[0], corners[2]);
    settings->device_window[3] = std::fmax(corners[1], corners[3]);
  }
  WINDOW_SYS_screen_dimensions_s screen{};
  if (WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen) && screen.width_pixels > 0 &&
      screen.height_pixels > 0) {
    // The inches per pixel of the screen times the device's pixels: a 13.3-inch, 1330-pixel screen
    // and an 800-pixel device give 8 inches; the window sizes stay 0 when the screen is not known.
    settings->window_width = screen.width_inches / screen.width_pixels * settings->device_width;
    settings->window_height = screen.height_inches / screen.height_pixels * settings->device_height;
  }
}

// ---- The record ----

DSS_MACRO_pback_data_s *DSS_MACRO_init_structure() {
  // Allocated with new and filled with the current session's geometry and display settings.
  auto *data = new DSS_MACRO_pback_data_s{};
  DSS_MACRO_take_current(data);
  return data;
}

void DSS_MACRO_take_current(DSS_MACRO_pback_data_s *data) {
  if (data == nullptr)
    return;
  WSU_geom_t start{};
  KVUI_get_graphics_geometry(&start);
  data->start_x = start.x;
  data->start_y = start.y;
  data->start_width = start.width;
  data->start_height = start.height;
  data->start_value = start.value;
  take_display_settings(&data->current);
  // Marks the start as taken so DSS_MACRO_apply_header does not take it again and overwrite what
  // the end of playback restores.
  data->session_taken = true;
}

void DSS_MACRO_ask_selection_line(const DSS_MACRO_pback_data_s *data, int type, std::string *line) {
  if (line == nullptr)
    return;
  // A recorded line needs a record; a null record with DSS_MACRO_RECORDED falls through to the
  // check and is written from the session.
  if (type == DSS_MACRO_RECORDED && data != nullptr) {
    append_selection(line, data->confirmation, data->ball_units, data->ball_size, data->collect_all);
    return;
  }
  ERROR_check(type == DSS_MACRO_CURRENT, "type == 1 || type == 2");
  const SEL_macro_settings_s now = session_selection();
  append_selection(line, now.confirmation, now.ball_units, now.ball_size, now.collect_all);
}

void DSS_MACRO_ask_display_line(const DSS_MACRO_pback_data_s *data, int type, std::string *line) {
  if (line == nullptr)
    return;
  if (type == DSS_MACRO_RECORDED && data != nullptr) {
    // display holds the fit, the window width and height in inches, then the four window corners.
    append_display(line, data->display[0], data->display[1], data->display[2], data->display + 3);
    return;
  }
  ERROR_check(type == DSS_MACRO_CURRENT, "type == 1 || type == 2");
  DSS_MACRO_settings_s now{};
  take_display_settings(&now);
  append_display(line, now.fit, now.window_width, now.window_height, now.device_window);
}

bool DSS_MACRO_read_header_selection(DSS_MACRO_pback_data_s *data, const char *values, double version,
                                     bool translated) {
  if (data == nullptr || values == nullptr)
    return false;
  int confirmation = 0, units = 0, collect = 0;
  double size = 0;
  char extra = 0;
  // The trailing %c tells whether one more token follows the four values.
  const int got = std::sscanf(values, "%d %d %lf %d %c", &confirmation, &units, &size, &collect, &extra);
  // Files of the first version carry no collect-all value; the translation
  // of an older file appends one, and a file that had one keeps its own.
  const bool ok = got == SELECTION_VALUES || (got == SELECTION_VALUES - 1 && version == OLDEST_VERSION) ||
                  (got == SELECTION_VALUES + 1 && translated && extra == '0');
  if (!ok)
    return false;
  data->has_selection = true;
  data->confirmation = confirmation;
  data->ball_units = units;
  data->ball_size = size;
  // Only a four-value line keeps its parsed collect value; three or five values give 0.
  data->collect_all = got == SELECTION_VALUES ? collect : 0;
  return true;
}

bool DSS_MACRO_read_header_dss(DSS_MACRO_pback_data_s *data, const char *values) {
  if (data == nullptr || values == nullptr)
    return false;
  double v[DISPLAY_VALUES] = {};
  const int got =
      std::sscanf(values, "%lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  // Exactly seven numbers must be read; sscanf stops after the seventh, so whatever text follows
  // is not checked.
  if (got != DISPLAY_VALUES)
    return false;
  data->has_display = true;
  std::memcpy(data->display, v, sizeof v);
  return true;
}

bool DSS_MACRO_sel_params_exist(const DSS_MACRO_pback_data_s *data) {
  // A null record is reported, and the result is still false.
  ERROR_check(data != nullptr, "pback_data != NULL");
  return data != nullptr && data->has_selection;
}

bool DSS_MACRO_dss_params_exist(const DSS_MACRO_pback_data_s *data) {
  ERROR_check(data != nullptr, "pback_data != NULL");
  return data != nullptr && data->has_display;
}

// ---- Playback start and end ----

void DSS_MACRO_apply_header(DSS_MACRO_pback_data_s *data) {
  if (data == nullptr)
    return;
  // The session is taken here only when no earlier call took it, so the end of playback has a
  // start geometry and fit to restore.
  if (!data->session_taken)
    DSS_MACRO_take_current(data);
  if (data->has_display) {
    // Display parameters without selection parameters: the header was
    // edited by hand.
    // The playback ends before its first line, once its start is done with
    // the file record.
    if (!data->has_selection) {
      ERROR_internal(MODIFIED);
      // The error is queued for the player, so it is raised only once the playback start has
      // finished with the file record.
      kvui::macro::extensions::queue_player([](const std::string &) { MACRO__internal_error(MODIFIED); },
                                            MODIFIED);
      return;
    }
    base_Display_SetFitPercent(data->display[0] * MODELVIEW_FULL_FIT_PERCENT);
    resize_to_recorded(data);
    // Makes the next ball scaling take the settings again, after the resize above has changed the
    // window.
    data->refresh_pending = true;
  }
  // The default selection goes on first and the header's selection over it; the entry is saved
  // even without a selection header, so the end of playback has settings to restore.
  played_s played{data, SEL_macro_playback_s{{}, data}};
  SEL_apply_macro_default_selection(&played.selection);
  if (data->has_selection)
    SEL_apply_macro_selection_header(&played.selection);
  s.played.push_back(played);
}

void DSS_MACRO_terminate_playback() {
  DSS_MACRO_pback_data_s *data = top_record();
  if (data == nullptr)
    return;
  // The selection settings saved when this record's playback started.
  for (auto it = s.played.rbegin(); it != s.played.rend(); ++it) {
    if (it->record != data)
      continue;
    SEL_restore_macro_selection_settings(&it->selection);
    // std::next(it).base() is the forward iterator of the same element it points at.
    s.played.erase(std::next(it).base());
    break;
  }
  // The start geometry is put back only when resize_to_recorded changed the window.
  if (data->window_resized) {
    const WSU_geom_t start{data->start_x, data->start_y, data->start_width, data->start_height,
                           data->start_value};
    KVUI_load_graphics_geometry(&start);
    data->window_resized = false;
  }
  // The session's fit is put back unless the user changed the display preferences while the file
  // played.
  if (!data->display_prefs_changed && data->has_display)
    base_Display_SetFitPercent(data->current.fit * MODELVIEW_FULL_FIT_PERCENT);
}

// ---- Changes the user makes during a playback ----

void DSS_MACRO_set_disp_prefs_flag() {
  if (DSS_MACRO_pback_data_s *data = top_record())
    data->display_prefs_changed = true;
}

// The flag of the played record; with no record, the session keeps it
// until the next playback starts.
void DSS_MACRO_set_sel_prefs_flag() {
  // Counted whether or not a file is played.
  ++s.selection_changes;
  if (DSS_MACRO_pback_data_s *data = top_record())
    data->selection_prefs_changed = true;
  else
    s.selection_changed = true;
}

bool DSS_MACRO_ask_sel_prefs_flag() {
  const DSS_MACRO_pback_data_s *data = top_record();
  return data != nullptr ? data->selection_prefs_changed : s.selection_changed;
}

void DSS_MACRO_clear_sel_prefs_flag() {
  if (DSS_MACRO_pback_data_s *data = top_record())
    data->selection_prefs_changed = false;
  // The session flag is cleared even while a file is played.
  s.selection_changed = false;
}

int DSS_MACRO__ask_sel_prefs_count() { return s.selection_changes; }

// ---- Scaling while a playback runs ----

namespace {
// The factor from recorded screen distances to the current window's, 0
// when no played record carries display parameters.
double playback_scale(bool refresh) {
  DSS_MACRO_pback_data_s *data = top_record();
  // The factor is 0 without a running playback, a top record, display parameters, or a positive
  // recorded width; a NaN width also fails the test.
  if (!MACRO__is_playback_running() || data == nullptr || !data->has_display || !(data->display[1] > 0))
    return 0;
  // Only ball scaling refreshes the current settings, once after each applied header.
  if (refresh && data->refresh_pending) {
    take_display_settings(&data->current);
    data->refresh_pending = false;
  }
  const double extent = data->current.device_window[2] - data->current.device_window[0];
  // The current window's extent over the recorded width, times the VDC-to-screen scale: an extent
  // of 10, a recorded width of 5 and a scale of 2 give 4.
  return extent / data->display[1] * DSS_ask_vdc_to_screen_scale(0);
}
} // namespace

double DSS_MACRO_scale_playback_distance(double distance) {
  const double factor = playback_scale(false);
  // With no factor the distance is kept as recorded.
  return factor > 0 ? distance * factor : distance;
}

void DSS_MACRO_scale_ball_size(double *size) {
  if (size == nullptr)
    return;
  const double factor = playback_scale(true);
  if (factor > 0)
    *size *= factor;
}

// ---- The engine's own names for these calls ----

std::vector<std::string> kvui::macro::current_dss_header_lines() {
  std::string selection = SELECTION_PREFIX;
  // With a null record and DSS_MACRO_CURRENT, both lines are written from the session's settings.
  DSS_MACRO_ask_selection_line(nullptr, DSS_MACRO_CURRENT, &selection);
  std::string display = DISPLAY_PREFIX;
  DSS_MACRO_ask_display_line(nullptr, DSS_MACRO_CURRENT, &display);
  return {selection, display};
}

// The record belongs to the played file; applying it notes what the
// session had.
void kvui::macro::apply_dss_header(const DSS_MACRO_pback_data_s *data) {
  // Applying writes to the record (session_taken, refresh_pending, window_resized), so the const
  // is cast away.
  DSS_MACRO_apply_header(const_cast<DSS_MACRO_pback_data_s *>(data));
}

void kvui::macro::terminate_dss_playback() { DSS_MACRO_terminate_playback(); }
