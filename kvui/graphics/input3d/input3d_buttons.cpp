// The built-in functions of a 3-D input device's buttons 1 to 9 and the
// change of a device row's options, from a button, the options dialog or a
// played line.
#include "kvui/graphics/input3d/input3d_internal.h"

namespace {

// Fields after the row, in order: the changed-bits mask, view option, single-axis filter,
// rotate-about-attention flag and sensitivity.
constexpr const char *SET_DEVICE_OPTIONS_FORMAT = "SET_DEVICE_OPTIONS %d %u %d %d %d %d";
constexpr const char *SET_ATTENTION_POINT_FORMAT = "SET_ATTENTION_POINT %d";
constexpr const char *RESTORE_VIEW_FORMAT = "RESTORE_VIEW %d";

// Numbers as the device reports them; INPUT3D__device_button refuses any outside
// INPUT3D_FIRST_BUTTON to INPUT3D_LAST_BUTTON before this switch.
enum button_e : int {
  TOGGLE_PAN_ZOOM = 1,
  TOGGLE_ROTATION = 2,
  TOGGLE_SINGLE_AXIS = 3,
  TOGGLE_ATTENTION = 4,
  SENSITIVITY_DOWN = 5,
  SENSITIVITY_UP = 6,
  SET_ATTENTION_POINT = 7,
  OPTIONS_DIALOG = 8,
  RESTORE_VIEW = 9
};

// A view option with `bits` toggled, unless that leaves neither pan nor
// rotation.
unsigned toggle_view_bits(INPUT3D_device_s &device, int bits) {
  const int toggled = device.view_option ^ bits;
  // With only pan set, toggling pan leaves no view bit: the option stays as it was and 0 reports
  // no change, so options_changed does nothing.
  if ((toggled & INPUT3D_VIEW_ALL) == 0)
    return 0;
  device.view_option = toggled;
  return input3d::CHANGED_VIEW_OPTION;
}

// After a button changed options: the driver, the macro and the dialog
// hear of it.
void options_changed(int row, const INPUT3D_device_s &device, unsigned changed) {
  if (changed == 0)
    return;
  // Only a sensitivity change is sent to the driver here; the other options stay in the device
  // record.
  if ((changed & input3d::CHANGED_SENSITIVITY) != 0)
    input3d::send_sensitivity(device);
  // The line carries every option, not just the changed ones; the mask tells which changed.
  input3d::write_line(SET_DEVICE_OPTIONS_FORMAT, row, changed, device.view_option, device.single_axis_filter,
                      device.rotate_about_attention_point, device.sensitivity);
  input3d::refresh_dialog(row, changed);
}

} // namespace

int INPUT3D__device_button(int row, int button) {
  if (button < INPUT3D_FIRST_BUTTON || button > INPUT3D_LAST_BUTTON)
    return 0;
  INPUT3D__flush_journal();
  INPUT3D_device_s *device = input3d::device_of_row(row);
  // A row without a device or a view does nothing and reports 0.
  if (device == nullptr || !input3d::find_view(row, false))
    return 0;
  unsigned changed = 0;
  int result = 1;
  switch (button) {
  case TOGGLE_PAN_ZOOM:
    changed = toggle_view_bits(*device, INPUT3D_VIEW_PAN_ZOOM);
    // The bit's state after the toggle, also when the toggle was refused and the state is
    // unchanged.
    result = (device->view_option & INPUT3D_VIEW_PAN_ZOOM) != 0 ? 1 : 0;
    break;
  case TOGGLE_ROTATION:
    changed = toggle_view_bits(*device, INPUT3D_VIEW_ROTATE);
    result = (device->view_option & INPUT3D_VIEW_ROTATE) != 0 ? 1 : 0;
    break;
  case TOGGLE_SINGLE_AXIS:
    device->single_axis_filter = device->single_axis_filter != 0 ? 0 : 1;
    changed = input3d::CHANGED_SINGLE_AXIS;
    result = device->single_axis_filter;
    break;
  case TOGGLE_ATTENTION:
    input3d::set_rotate_about_attention(row, device->rotate_about_attention_point == 0);
    changed = input3d::CHANGED_ATTENTION;
    // Read after set_rotate_about_attention, so this is the flag as that call left it.
    result = device->rotate_about_attention_point;
    break;
  case SENSITIVITY_DOWN:
  case SENSITIVITY_UP: {
    const int step = button == SENSITIVITY_UP ? 1 : -1;
    const int next = device->sensitivity + step;
    // At INPUT3D_SENSITIVITY_MOST, pressing up gives a value past the range: 0 is returned with
    // nothing changed, sent or written.
    if (next < INPUT3D_SENSITIVITY_LEAST || next > INPUT3D_SENSITIVITY_MOST)
      return 0;
    device->sensitivity = next;
    changed = input3d::CHANGED_SENSITIVITY;
    break;
  }
  // Writes its own line and refreshes the dialog itself, returning before options_changed, so no
  // options line is written.
  case SET_ATTENTION_POINT:
    input3d::write_line(SET_ATTENTION_POINT_FORMAT, row);
    input3d::set_rotate_about_attention(row, true);
    input3d::refresh_dialog(row, input3d::CHANGED_ATTENTION);
    return 1;
  case OPTIONS_DIALOG:
    input3d::open_from_device(row);
    return 0;
  case RESTORE_VIEW:
    input3d::write_line(RESTORE_VIEW_FORMAT, row);
    input3d::restore_view(row);
    return 1;
  default: return 0;
  }
  options_changed(row, *device, changed);
  return result;
}

// Copies only the options whose bits are in changed; unlike a button press, it writes no line and
// refreshes no dialog.
void input3d::apply_options(int row, unsigned changed, const INPUT3D_device_s &options) {
  INPUT3D_device_s *device = device_of_row(row);
  if (device == nullptr)
    return;
  if ((changed & CHANGED_VIEW_OPTION) != 0)
    device->view_option = options.view_option;
  if ((changed & CHANGED_SINGLE_AXIS) != 0)
    device->single_axis_filter = options.single_axis_filter;
  if ((changed & CHANGED_ATTENTION) != 0)
    set_rotate_about_attention(row, options.rotate_about_attention_point != 0);
  if ((changed & CHANGED_SENSITIVITY) != 0) {
    device->sensitivity = options.sensitivity;
    send_sensitivity(*device);
  }
}
