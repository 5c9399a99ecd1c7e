// 3-D input devices: a six-axis motion controller turns, pans and zooms the
// work view; its buttons change the device's options, and the session tells
// the device's action library of application changes.
#pragma once
#include <kvui/kvui_export.h>

// ---- Device framework -------------------------------------------------------------
// Axes of a motion report, in the order the values come.
enum INPUT3D_axis_e {
  INPUT3D_X_TRANSLATION = 0,
  INPUT3D_Y_TRANSLATION = 1,
  INPUT3D_Z_TRANSLATION = 2,
  INPUT3D_X_ROTATION = 3,
  INPUT3D_Y_ROTATION = 4,
  INPUT3D_Z_ROTATION = 5,
  INPUT3D_AXES = 6
};

// View option bits: bits 0-1 pan and zoom allowed, bit 2 rotation allowed.
inline constexpr int INPUT3D_VIEW_PAN_ZOOM = 3;
inline constexpr int INPUT3D_VIEW_ROTATE = 4;
inline constexpr int INPUT3D_VIEW_ALL = 7;
// Sensitivity: the factor is 2 to this power.
inline constexpr int INPUT3D_SENSITIVITY_LEAST = -5;
inline constexpr int INPUT3D_SENSITIVITY_MOST = 5;
// The one driver there is, and the first connected device's row.
inline constexpr int INPUT3D_DRIVER_MAX = 1;
inline constexpr int INPUT3D_FIRST_ROW = 0;
// Device buttons with built-in functions.
inline constexpr int INPUT3D_FIRST_BUTTON = 1;
inline constexpr int INPUT3D_LAST_BUTTON = 9;

// One device and its options.
struct INPUT3D_device_s {
  int view_option = INPUT3D_VIEW_ALL;
  int single_axis_filter = 0;
  int rotate_about_attention_point = 0;
  int sensitivity = 0;
  INPUT3D_device_s *next = nullptr;
  double scale_factors[INPUT3D_AXES] = {};
  int driver = 0;
  int connected = 0;
};

// What the host passes for a graphics window; the driver alone knows what
// the window arguments and the extra word are. `window` points at the
// graphics window's native handle.
using INPUT3D_print_fn_t = void (*)(const char *text);
// A driver's operations, in table order.
struct INPUT3D_driver_s {
  // 1 when a device was found and connected.
  int (*connect)(void *a, void *b, void *window, void *extra, int state, INPUT3D_device_s *device,
                 double scale_factors[INPUT3D_AXES]);
  // Prints a description of the attached device with `print`.
  void (*device_info)(INPUT3D_print_fn_t print);
  // 1 when the native event belonged to the device.
  int (*process_event)(void *event);
  // Passes the sensitivity factor to the device.
  void (*set_sensitivity)(double factor);
};

// Called by the host for each graphics window.
KVUI_EXPORT void INPUT3D_connect_window(void *a, void *b, void *window, void *extra);
// Hands a native event to the connected devices; 1 when one took it.
KVUI_EXPORT int INPUT3D_process_event(void *event);
// Whether device events are processed; returns the previous setting.
KVUI_EXPORT int INPUT3D_enable_input(int flag);
// Every connected device describes itself through `print`.
KVUI_EXPORT void INPUT3D_output_device_info(INPUT3D_print_fn_t print);

// ---- Options dialog ---------------------------------------------------------------
// Runs the "3D Input Device Options" dialog for a device row (-1 the current
// one); its result.
KVUI_EXPORT int INPUT3D_open_device_control_dialog(int row);

// ---- Action library -----------------------------------------------------------------
KVUI_EXPORT void INPUT3D_set_application();
