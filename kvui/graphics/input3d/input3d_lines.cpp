// The macro lines of a 3-D input device: the custom dialog "INPUT3D" that
// records option changes, view restores, attention points and view motion,
// and plays them back. A played line is checked before it reaches the
// device or the view: one that names no device, carries a value the device
// cannot hold or a number that is not finite fails.
#include "kvui/graphics/input3d/input3d_internal.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <kvui/macro_custom.h>
#include <kvui/mzoom.h>

#include "basesvc/errors/error.h"
#include "modeldoc/display/view_motion.h"
#include "numerics/mtx.h"

namespace {

// This is the name the custom dialog is registered under with the recorder.
constexpr const char *DIALOG_NAME = "INPUT3D";
// These texts are shown when a played OPEN_DIALOG result differs from the recorded one.
constexpr const char *PLAYBACK_ERROR = "A playback error has occurred for the 3D Input Options dialog.";
constexpr const char *PLAYBACK_HINT = "Have you run the macro at a different state?";
constexpr const char *REFUSED = "3D Input Options: played line refused (%s): %s\n";

// play looks for these keywords in this order. Parsing starts at the first keyword found anywhere
// in the line, skipping any text before it.
constexpr const char *OPEN_DIALOG = "OPEN_DIALOG";
constexpr const char *RESTORE_VIEW = "RESTORE_VIEW";
constexpr const char *SET_ATTENTION_POINT = "SET_ATTENTION_POINT";
constexpr const char *SET_DEVICE_OPTIONS = "SET_DEVICE_OPTIONS";
constexpr const char *SINGLE_XFORM = "SINGLE_XFORM";
constexpr const char *XFORM_SEQUENCE = "XFORM_SEQUENCE";

// The limits a recorded motion keeps (pan, zoom, rotation); a hand-made
// line beyond them was never recorded.
constexpr double PAN_LIMIT = 0.5;
constexpr double ZOOM_LIMIT = 0.2;
constexpr double ROTATION_LIMIT = 0.2;
// The slack lets a value at exactly a limit pass despite rounding.
constexpr double LIMIT_SLACK = 1e-9;

// A done line is played and written again. An ignored line, whether foreign or malformed, counts
// as success with no effect. A failed line makes play_line return false.
enum class played_e { done, ignored, failed };

// The reason and the whole line are logged, and the line counts as failed.
played_e refuse(const char *why, const char *line) {
  ERROR_lprintf(REFUSED, why, line);
  return played_e::failed;
}

bool finite_all(const double *v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i]))
      return false;
  return true;
}

bool valid_view_option(int option) {
  return option == INPUT3D_VIEW_PAN_ZOOM || option == INPUT3D_VIEW_ROTATE || option == INPUT3D_VIEW_ALL;
}

// For example, "OPEN_DIALOG 0 1" played while the dialog is already open for row 0 closes it.
// open_from_device then returns 0, which differs from 1, so the playback error is shown and the
// line fails.
played_e play_open_dialog(const char *at, const char *line) {
  int row = 0, recorded = 0;
  if (std::sscanf(at, "OPEN_DIALOG %d %d", &row, &recorded) != 2)
    return played_e::ignored;
  if (input3d::device_of_row(row) == nullptr)
    return refuse("no device", line);
  if (input3d::open_from_device(row) != recorded) {
    MACRO_display_custom_error(input3d::MACRO_IDENTITY, PLAYBACK_ERROR, PLAYBACK_HINT, nullptr, nullptr);
    return played_e::failed;
  }
  return played_e::done;
}

played_e play_row_line(const char *at, const char *format, const char *line, bool restore) {
  int row = 0;
  if (std::sscanf(at, format, &row) != 1)
    return played_e::ignored;
  if (input3d::device_of_row(row) == nullptr)
    return refuse("no device", line);
  if (restore) {
    input3d::restore_view(row);
  } else {
    // The attention point is set on the played row, and an open dialog then shows the toggle on.
    input3d::set_rotate_about_attention(row, true);
    input3d::refresh_dialog(row, input3d::CHANGED_ATTENTION);
  }
  return played_e::done;
}

played_e play_device_options(const char *at, const char *line) {
  int row = 0;
  unsigned changed = 0;
  INPUT3D_device_s options;
  if (std::sscanf(at, "SET_DEVICE_OPTIONS %d %u %d %d %d %d", &row, &changed, &options.view_option,
                  &options.single_axis_filter, &options.rotate_about_attention_point, &options.sensitivity) != 6)
    return played_e::ignored;
  // Bits outside CHANGED_ALL are dropped. Only the fields whose bits remain are checked and
  // applied.
  changed &= input3d::CHANGED_ALL;
  if (input3d::device_of_row(row) == nullptr)
    return refuse("no device", line);
  if ((changed & input3d::CHANGED_VIEW_OPTION) != 0 && !valid_view_option(options.view_option))
    return refuse("view option", line);
  // With the -5..5 range, "SET_DEVICE_OPTIONS 0 8 0 0 0 7" is refused, while the same values with
  // changed 0 would pass unchecked.
  if ((changed & input3d::CHANGED_SENSITIVITY) != 0 &&
      (options.sensitivity < INPUT3D_SENSITIVITY_LEAST || options.sensitivity > INPUT3D_SENSITIVITY_MOST))
    return refuse("sensitivity", line);
  // Both toggles are reduced to 0 or 1 whether or not their bits are set.
  options.single_axis_filter = options.single_axis_filter != 0 ? 1 : 0;
  options.rotate_about_attention_point = options.rotate_about_attention_point != 0 ? 1 : 0;
  input3d::apply_options(row, changed, options);
  input3d::refresh_dialog(row, changed);
  return played_e::done;
}

played_e play_single_xform(const char *at, const char *line) {
  int row = 0, kinds = 0;
  double v[INPUT3D_AXES];
  if (std::sscanf(at, "SINGLE_XFORM %d %d %lg %lg %lg %lg %lg %lg", &row, &kinds, &v[0], &v[1], &v[2], &v[3],
                  &v[4], &v[5]) != 8)
    return played_e::ignored;
  if (input3d::device_of_row(row) == nullptr)
    return refuse("no device", line);
  if (!finite_all(v, INPUT3D_AXES))
    return refuse("not a number", line);
  // The limits are per axis: two pan axes, then zoom on Z, then three rotations. For example, a
  // pan of 0.6 is refused.
  const double limits[INPUT3D_AXES] = {PAN_LIMIT,      PAN_LIMIT,      ZOOM_LIMIT,
                                       ROTATION_LIMIT, ROTATION_LIMIT, ROTATION_LIMIT};
  for (int i = 0; i < INPUT3D_AXES; ++i)
    if (std::fabs(v[i]) > limits[i] + LIMIT_SLACK)
      return refuse("beyond the device's limits", line);
  // The view is sought only after every value has passed, so a refused line never changes the
  // current row or view.
  if (!input3d::find_view(row, false))
    return refuse("no view", line);
  // Kind bits beyond MOTION_ALL are dropped.
  input3d::apply_motion(row, kinds & input3d::MOTION_ALL, v);
  return played_e::done;
}

played_e play_xform_sequence(const char *at, const char *line) {
  int row = 0;
  MTX3_s m;
  double t[3], scale = 0;
  if (std::sscanf(at, "XFORM_SEQUENCE %d %lg %lg %lg %lg %lg %lg %lg %lg %lg %lg %lg %lg %lg", &row, &m.m[0],
                  &m.m[1], &m.m[2], &m.m[3], &m.m[4], &m.m[5], &m.m[6], &m.m[7], &m.m[8], &t[0], &t[1], &t[2],
                  &scale) != 14)
    return played_e::ignored;
  if (input3d::device_of_row(row) == nullptr)
    return refuse("no device", line);
  if (!finite_all(m.m, 9) || !finite_all(t, 3) || !std::isfinite(scale))
    return refuse("not a number", line);
  // Zero and negative scales fail here. A NaN scale was already refused above.
  if (!(scale > 0))
    return refuse("scale", line);
  // A matrix that cannot be made orthonormal is refused.
  if (!MTX3_ortho_normalize(&m))
    return refuse("orientation", line);
  if (!input3d::find_view(row, false))
    return refuse("no view", line);
  // The final view state is set in one step and then journaled, and the zoom is reset afterwards.
  JA_VIEW_set_rotation_translation_scale(input3d::data().view, m.m, t, scale);
  input3d::note_view_journal("JA_VIEW_set_rotation_translation_scale");
  bui_Display_ZoomReset();
  return played_e::done;
}

played_e play(const char *line) {
  if (const char *at = std::strstr(line, OPEN_DIALOG))
    return play_open_dialog(at, line);
  if (const char *at = std::strstr(line, RESTORE_VIEW))
    return play_row_line(at, "RESTORE_VIEW %d", line, true);
  if (const char *at = std::strstr(line, SET_ATTENTION_POINT))
    return play_row_line(at, "SET_ATTENTION_POINT %d", line, false);
  if (const char *at = std::strstr(line, SET_DEVICE_OPTIONS))
    return play_device_options(at, line);
  if (const char *at = std::strstr(line, SINGLE_XFORM))
    return play_single_xform(at, line);
  if (const char *at = std::strstr(line, XFORM_SEQUENCE))
    return play_xform_sequence(at, line);
  return played_e::ignored;
}

bool play_line(std::int16_t, void *, MACRO_custom_line_t *record) {
  // A record with no line present is passed over as success.
  if (record == nullptr || record->line == nullptr || record->state != MACRO_CUSTOM_LINE_PRESENT)
    return true;
  const std::string line = record->line;
  switch (play(line.c_str())) {
  case played_e::failed: return false;
  case played_e::done:
    // Recording while playing repeats the line.
    MACRO_write_custom_line(input3d::MACRO_IDENTITY, line.c_str(), nullptr);
    return true;
  case played_e::ignored:
  default: return true;
  }
}

void transform_state_changed(std::int16_t, void *, int state) {
  // A pending motion sequence ends before the recording mode changes. States other than ALL and
  // SOME leave the flag as it is.
  INPUT3D__flush_journal();
  if (state == MACRO_TRANSFORMS_ALL)
    input3d::data().record_each_transform = true;
  else if (state == MACRO_TRANSFORMS_SOME)
    input3d::data().record_each_transform = false;
}

// The recorder calls this at the end of a motion sequence, while add_end_callback has it
// registered.
void end_of_sequence(std::int16_t, void *, void *) { input3d::end_sequence(); }

} // namespace

void input3d::register_macro_dialog() {
  MACRO_custom_data_t record{};
  MACRO_init_custom_data(play_line, DIALOG_NAME, MACRO_IDENTITY, MACRO_VERSION, &record);
  // The flag takes the state that MACRO_init_custom_data returned, before the record is set to ALL
  // and registered.
  data().record_each_transform = record.transform_state == MACRO_TRANSFORMS_ALL;
  record.transform = transform_state_changed;
  record.transform_state = MACRO_TRANSFORMS_ALL;
  record.transform_recording = 1;
  MACRO_register_custom_dialog(&record);
}

void input3d::write_line(const char *format, ...) {
  // Nothing is written until the dialog is registered. vsnprintf cuts longer lines to LINE_SIZE-1
  // characters.
  if (!MACRO_is_custom_dialog_registered(MACRO_IDENTITY))
    return;
  char line[LINE_SIZE];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  MACRO_write_custom_line(MACRO_IDENTITY, line, nullptr);
}

void input3d::add_end_callback() {
  data_s &d = data();
  // The flag keeps the callback from being added twice, and it is added only once the dialog is
  // registered.
  if (d.end_callback_added || !MACRO_is_custom_dialog_registered(MACRO_IDENTITY))
    return;
  MACRO_add_global_cb(MACRO_IDENTITY, end_of_sequence);
  d.end_callback_added = true;
}

void input3d::remove_end_callback() {
  data_s &d = data();
  // Only a callback this module added is removed, so calling this twice is harmless.
  if (!d.end_callback_added)
    return;
  MACRO_remove_global_cb(MACRO_IDENTITY);
  d.end_callback_added = false;
}
