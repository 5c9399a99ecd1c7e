// 3-D input devices: a six-axis motion controller turns, pans and zooms the
// work view; its buttons change the device's options, and the session tells
// the device's action library of application changes.
#pragma once
#include <cstdint>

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
// Hands a native event to the connected devices; 1 when one took it. The
// windowing layer finds it by its plain name.
KVUI_ENTRY int INPUT3D_process_event(void *event);
// Whether device events are processed; returns the previous setting.
KVUI_EXPORT int INPUT3D_enable_input(int flag);
// Every connected device describes itself through `print`.
KVUI_EXPORT void INPUT3D_output_device_info(INPUT3D_print_fn_t print);

// ---- Options dialog ---------------------------------------------------------------
// Runs the "3D Input Device Options" dialog for a device row (-1 the current
// one); its result.
KVUI_EXPORT int INPUT3D_open_device_control_dialog(int row);

// ---- The device maker's action library ----
// The library named by KVII_3DCONNEXION_LIBRARY (a plain name, loaded from
// the companion directory) is entered through INPUT3D_ACTION_ENTRY with a
// cleared record that it fills; it then receives the tree of the current
// application's menu commands and names the commands that device buttons
// run.
inline constexpr const char *INPUT3D_ACTION_LIBRARY_VARIABLE = "KVII_3DCONNEXION_LIBRARY";
inline constexpr const char *INPUT3D_ACTION_ENTRY = "MagellanInitActionInterface";
inline constexpr int INPUT3D_ACTION_INTERFACE_VERSION = 1;
// Room the button operation has for the action name it writes.
inline constexpr int INPUT3D_ACTION_NAME_SIZE = 1024;

// Kinds of the nodes of an exported tree.
inline constexpr int INPUT3D_NODE_APPLICATION = 0;
inline constexpr int INPUT3D_NODE_CASCADE = 1;
inline constexpr int INPUT3D_NODE_COMMAND = 2;

// A node of an exported tree; its two texts are stored right after it. The
// tree lives only during the export call: a library copies what it keeps.
struct INPUT3D_action_node_s {
  INPUT3D_action_node_s *next;        // next sibling
  INPUT3D_action_node_s *parent;
  INPUT3D_action_node_s *first_child;
  const char *name;
  const char *label;
  std::int32_t kind;                  // INPUT3D_NODE_*
};

// Growable arrays of the record (grown by `growth` entries at a time).
struct INPUT3D_id_array_s {
  std::int32_t count;
  std::int32_t growth;
  std::int32_t capacity;
  std::int32_t *items;
};
struct INPUT3D_text_array_s {
  std::int32_t count;
  std::int32_t growth;
  std::int32_t capacity;
  char **items;
};

using INPUT3D_export_tree_fn_t = void (*)(INPUT3D_action_node_s *root);
// (button number, pressed 1 or released 0, action name out) -> non-zero
// with a non-empty name when that action is to run.
using INPUT3D_button_fn_t = int (*)(int button, int pressed, char *action_name);
using INPUT3D_terminate_fn_t = void (*)();

struct INPUT3D_action_interface_s {
  std::int32_t version;             // set by the library: INPUT3D_ACTION_INTERFACE_VERSION
  std::int32_t export_every_time;   // 0: an application's full tree goes once
  INPUT3D_export_tree_fn_t export_tree; // required
  INPUT3D_button_fn_t button;           // required
  INPUT3D_terminate_fn_t terminate;     // optional
  INPUT3D_id_array_s exported_applications;
  INPUT3D_text_array_s pending_actions;
};
using INPUT3D_action_entry_fn_t = int (*)(INPUT3D_action_interface_s *record);

// Tells the library of the current application: exports its menu tree.
KVUI_EXPORT void INPUT3D_set_application();
// Calls the library's terminate operation, when it has one.
KVUI_EXPORT void INPUT3D_terminate();

// ---- The motion controller's window-message protocol ----
// Registers the window-message driver as the device framework's driver 0.
KVUI_EXPORT void INPUT3D_init_for_windows();
