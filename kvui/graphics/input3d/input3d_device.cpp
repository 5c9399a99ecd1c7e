// The 3-D input device framework: the driver table, the device record and
// its connection to the graphics window, the view that motion acts on, the
// attention-point marker and the end of a motion sequence.
#include "kvui/graphics/input3d/input3d_internal.h"

#include <algorithm>
#include <cmath>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss.h"

namespace {

constexpr const char *DEVICE_INFO_FORMAT = "%s\n";
constexpr const char *TRACE_TOKEN = "JA_VIEW_TRACE";
constexpr const char *JOURNAL_TOKEN = "JA_VIEW";
constexpr const char *TRACE_FORMAT = "%s called by %s line %d\n";
constexpr int TRACE_NOTES = 10;
constexpr const char *OUTPUT_PENDING = "input3d__data.journal_output_pending == TRUE";
constexpr const char *XFORM_SEQUENCE_FORMAT = "XFORM_SEQUENCE %d %g %g %g %g %g %g %g %g %g %g %g %g %g";
// The attention point's marker.
constexpr int MARKER_KIND = 6;
constexpr int MARKER_COLOUR = 0;
constexpr int MARKER_SIZE = 0;
constexpr int ALL_VIEWS[2] = {0, -1};

struct module_s {
  input3d::data_s data;
  int trace_notes = 0;
};
module_s s;
// The registered lambda replaces s with a default-constructed module_s, which clears the driver
// table, the device record, the connected list, the motion state and the trace count in one step.
const kvui::session_registration reg{"3-D input devices", [] { s = module_s{}; }};

// This is the printer that INPUT3D_connect_window passes to INPUT3D_output_device_info, so each
// driver's info text is logged as one line.
void print_line(const char *text) { ERROR_lprintf(DEVICE_INFO_FORMAT, text); }

// Walks to the end of the connected list and links the device there. A device that is already in
// the list is left where it is, so connecting it twice cannot make the list loop. next is cleared
// before linking, so the new tail ends the list.
void append_connected(INPUT3D_device_s *device) {
  INPUT3D_device_s **tail = &s.data.connected;
  while (*tail != nullptr) {
    if (*tail == device)
      return;
    tail = &(*tail)->next;
  }
  device->next = nullptr;
  *tail = device;
}

// The view motion acts on: the work view, or the drawing that shows it
// when it is a member view within its drawing.
std::uint32_t work_view() {
  std::uint32_t view = DISPLAY_ask_tag_of_active_vseq(DSS_VIEW_ask_work_vseq());
  // An unexpanded member view is replaced by its drawing. When no drawing is found (0), the member
  // view itself is kept.
  if (view != 0 && DSS_VIEW_is_unexpanded_member_view(view))
    if (const std::uint32_t drawing = DMV_ask_drawing_of_view(view); drawing != 0)
      view = drawing;
  return view;
}

} // namespace

input3d::data_s &input3d::data() { return s.data; }

// ---- Drivers and connection -------------------------------------------------------

void INPUT3D__register_driver(int index, const INPUT3D_driver_s &operations) {
  // An index outside 0..INPUT3D_DRIVER_MAX-1 is ignored silently.
  if (index < 0 || index >= INPUT3D_DRIVER_MAX)
    return;
  s.data.drivers[index] = operations;
  // Only the first registration sets the device record to its defaults and fills the sensitivity
  // table. Later registrations only store their operations.
  if (s.data.registered)
    return;
  s.data.registered = true;
  INPUT3D_device_s &d = s.data.device;
  d.view_option = INPUT3D_VIEW_ALL;
  d.single_axis_filter = 0;
  d.rotate_about_attention_point = 0;
  d.sensitivity = 0;
  d.next = nullptr;
  d.driver = 0;
  d.connected = 0;
  // Entry i holds 2^(i + INPUT3D_SENSITIVITY_LEAST). For example, if LEAST is -5, entry 0 is
  // 0.03125 and entry 5 is 1.0, so the entry for setting n is 2^n.
  for (int i = 0; i < input3d::SENSITIVITY_STEPS; ++i)
    s.data.sensitivity_factors[i] = std::ldexp(1.0, i + INPUT3D_SENSITIVITY_LEAST);
}

INPUT3D_device_s *INPUT3D__ask_device() { return &s.data.device; }

// Only driver 0 connects. Once the first connection has passed without connecting a device, every
// later call returns here.
void INPUT3D_connect_window(void *a, void *b, void *window, void *extra) {
  const INPUT3D_driver_s &driver = s.data.drivers[0];
  if ((s.data.first_connection == 0 && s.data.connected == nullptr) || driver.connect == nullptr)
    return;
  INPUT3D_device_s &device = s.data.device;
  const int state = s.data.first_connection;
  // The current first_connection value is passed as the state. Later calls still reach the driver
  // but do nothing else here.
  const int result = driver.connect(a, b, window, extra, state, &device, device.scale_factors);
  if (state == 0)
    return;
  if (result == 1) {
    device.connected = 1;
    input3d::send_sensitivity(device);
    append_connected(&device);
  }
  // This is cleared whatever the driver returned, so the device info and the macro dialog
  // registration happen on the first connection only.
  s.data.first_connection = 0;
  INPUT3D_output_device_info(print_line);
  input3d::register_macro_dialog();
}

int INPUT3D_process_event(void *event) {
  if (s.data.connected == nullptr || s.data.input_enabled == 0)
    return 0;
  int taken = 0;
  // Each connected device's driver sees the event in list order, and the walk stops at the first
  // driver that returns 1.
  for (INPUT3D_device_s *d = s.data.connected; d != nullptr && taken == 0; d = d->next) {
    const INPUT3D_driver_s &driver = s.data.drivers[d->driver];
    if (driver.process_event != nullptr)
      taken = driver.process_event(event) == 1 ? 1 : 0;
  }
  // end_sequence sets this flag when it runs. The end-of-sequence callback is then removed here,
  // after the event, rather than inside the callback.
  if (s.data.sequence_ended) {
    s.data.sequence_ended = false;
    input3d::remove_end_callback();
  }
  return taken;
}

int INPUT3D_enable_input(int flag) {
  // The previous value is returned so a caller can restore it afterwards.
  const int previous = s.data.input_enabled;
  s.data.input_enabled = flag;
  return previous;
}

void INPUT3D_output_device_info(INPUT3D_print_fn_t print) {
  for (INPUT3D_device_s *d = s.data.connected; d != nullptr; d = d->next)
    if (const auto info = s.data.drivers[d->driver].device_info; info != nullptr && print != nullptr)
      info(print);
}

// ---- Rows and sensitivity ---------------------------------------------------------------

INPUT3D_device_s *input3d::device_of_row(int row) {
  // A negative row never names a device. With nothing connected, only INPUT3D_FIRST_ROW names the
  // device record. Otherwise the row counts steps along the connected list, and a row past its end
  // gives null.
  if (row < 0)
    return nullptr;
  if (s.data.connected == nullptr)
    return row == INPUT3D_FIRST_ROW ? &s.data.device : nullptr;
  INPUT3D_device_s *d = s.data.connected;
  for (int i = 0; d != nullptr && i < row; ++i)
    d = d->next;
  return d;
}

double input3d::sensitivity_factor(int sensitivity) {
  // A setting out of range gets factor 1.
  if (sensitivity < INPUT3D_SENSITIVITY_LEAST || sensitivity > INPUT3D_SENSITIVITY_MOST)
    return 1;
  // The table is filled at the first driver registration; before it the
  // factor is computed alike.
  const double f = s.data.sensitivity_factors[sensitivity - INPUT3D_SENSITIVITY_LEAST];
  // The table entries stay zero until the first registration. Before that, 2^sensitivity is
  // returned, so for example setting 2 gives 4.0 either way.
  return f > 0 ? f : std::ldexp(1.0, sensitivity);
}

void input3d::send_sensitivity(const INPUT3D_device_s &device) {
  // A disconnected device, or one with a driver index outside the table, sends nothing.
  if (device.connected == 0 || device.driver < 0 || device.driver >= INPUT3D_DRIVER_MAX)
    return;
  if (const auto set = s.data.drivers[device.driver].set_sensitivity; set != nullptr)
    set(sensitivity_factor(device.sensitivity));
}

// ---- The view of a row --------------------------------------------------------------

bool input3d::find_view(int row, bool forced) {
  INPUT3D_device_s *device = device_of_row(row);
  if (device == nullptr || !DSS_is_display_okay())
    return false;
  const std::uint32_t view = work_view();
  const int vseq = view != 0 ? DSS_VIEW_ask_active_vseq_of_tag(view) : 0;
  if (view == 0 || vseq == 0)
    return false;
  // Both the view tag and its view sequence are compared, so a new sequence of the same view
  // counts as a change.
  const bool view_changed = view != s.data.view || vseq != s.data.vseq;
  if (row != s.data.row || view_changed) {
    // A pending motion sequence is ended first, so its line and journal are written against the
    // old row and view.
    INPUT3D__flush_journal();
    const INPUT3D_device_s *before = device_of_row(s.data.row);
    // Moving from a row that rotates about the attention point to one that does not forces the old
    // marker to be deleted.
    if (row != s.data.row && before != nullptr && before->rotate_about_attention_point != 0 &&
        device->rotate_about_attention_point == 0)
      forced = true;
    s.data.row = row;
    s.data.view = view;
    s.data.vseq = vseq;
  }
  if (view_changed || forced)
    delete_attention_marker();
  return true;
}

// ---- Attention point ------------------------------------------------------------------

void input3d::show_attention_marker(int row) {
  const INPUT3D_device_s *device = device_of_row(row);
  // The marker is shown only when none is shown, the row rotates about the attention point and a
  // view sequence is current.
  if (s.data.marker_label != 0 || device == nullptr || device->rotate_about_attention_point == 0 ||
      s.data.vseq == 0)
    return;
  double centre[3], at[3];
  if (!dssSpace_Bounds_Center(s.data.vseq, DSS_SPACE_MODEL_POINT, centre))
    return;
  // The centre of the model-space bounds becomes the attention point. It is kept in model
  // coordinates and drawn at the same point mapped to view coordinates.
  std::copy(centre, centre + 3, s.data.attention_point);
  MAP_model_to_view(s.data.vseq, centre, at);
  // The marker is drawn inside its own label, so delete_attention_marker can remove it by that
  // label alone.
  s.data.marker_label = DSS_TEMP_new_label();
  DSS_TEMP_display_markers(s.data.vseq, 1, at, MARKER_KIND, MARKER_COLOUR, MARKER_SIZE);
  DSS_TEMP_end_label();
  DSS_update_ws_immediate();
}

void input3d::delete_attention_marker() {
  if (s.data.marker_label == 0)
    return;
  DSS_TEMP_delete_by_label(s.data.marker_label, ALL_VIEWS);
  // Resetting the label to 0 lets show_attention_marker draw a new marker.
  s.data.marker_label = 0;
}

void input3d::set_rotate_about_attention(int row, bool on) {
  INPUT3D_device_s *device = device_of_row(row);
  if (device == nullptr)
    return;
  device->rotate_about_attention_point = on ? 1 : 0;
  if (!on) {
    delete_attention_marker();
    return;
  }
  // Turning the option on, even when it is already on, forces the old marker away and redraws the
  // marker at the view's current centre.
  if (find_view(row, true))
    show_attention_marker(row);
}

void input3d::restore_view(int row) {
  if (!find_view(row, true))
    return;
  // The journal note is written only when the saved view was actually restored. The marker is
  // redrawn either way, if the row rotates about the attention point.
  if (restore_saved_view(s.data.view))
    note_view_journal("JA_VIEW_restore");
  show_attention_marker(row);
}

// ---- Journal of a motion sequence -------------------------------------------------------

void input3d::note_view_journal(const char *operation, std::source_location where) {
  // The trace flag counts only when the checking level is above 0. The first TRACE_NOTES traced
  // calls, counted across the whole module, go through ERROR_note, and later ones are only
  // printed.
  if (ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON)) {
    if (s.trace_notes < TRACE_NOTES) {
      ++s.trace_notes;
      ERROR_note(TRACE_FORMAT, operation, where.file_name(), static_cast<int>(where.line()));
    } else {
      ERROR_lprintf(TRACE_FORMAT, operation, where.file_name(), static_cast<int>(where.line()));
    }
  } else if (RDEBUG_ask_flag(JOURNAL_TOKEN, RDEBUG_FLAG_ON)) {
    ERROR_lprintf(TRACE_FORMAT, operation, where.file_name(), static_cast<int>(where.line()));
  }
}

void input3d::end_sequence() {
  bool line_due = false;
  // A pending sequence must also have journal output pending. When neither flag is set, there is
  // nothing to end.
  if (s.data.sequence_pending) {
    ERROR_check(s.data.journal_output_pending, OUTPUT_PENDING);
    s.data.sequence_pending = false;
    line_due = true;
  } else if (!s.data.journal_output_pending) {
    return;
  }
  // Setting this lets INPUT3D_process_event remove the end-of-sequence callback after the current
  // event.
  s.data.sequence_ended = true;
  s.data.journal_output_pending = false;
  const std::uint32_t view = s.data.view;
  // The motion is written only if the display is usable and the same work view and view sequence
  // are still current.
  const bool same = DSS_is_display_okay() && view != 0 && work_view() == view &&
                    DSS_VIEW_ask_active_vseq_of_tag(view) == s.data.vseq;
  if (!same) {
    // Forgetting the view makes the next find_view treat its view as changed.
    s.data.view = 0;
    s.data.vseq = 0;
    return;
  }
  double centre[3], matrix[9], scale = 1;
  if (!DSS_VIEW_ask_motion(s.data.vseq, centre, matrix, &scale))
    return;
  // The XFORM_SEQUENCE line (row, nine matrix entries, three centre coordinates, scale) is written
  // only when a sequence was pending. Journal output alone skips it.
  if (line_due)
    write_line(XFORM_SEQUENCE_FORMAT, s.data.row, matrix[0], matrix[1], matrix[2], matrix[3], matrix[4],
               matrix[5], matrix[6], matrix[7], matrix[8], centre[0], centre[1], centre[2], scale);
  if (journals_sequences()) {
    journal_final_view(view, matrix, centre, scale);
    note_view_journal("JA_VIEW_set_rotation_translation_scale");
  }
}

void INPUT3D__flush_journal() {
  // With nothing pending this does nothing. Otherwise the sequence is ended now and its callback
  // removed at once, so sequence_ended is cleared to keep INPUT3D_process_event from removing it a
  // second time.
  if (!s.data.sequence_pending && !s.data.journal_output_pending)
    return;
  input3d::end_sequence();
  s.data.sequence_ended = false;
  input3d::remove_end_callback();
}
