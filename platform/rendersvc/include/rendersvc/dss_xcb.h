// The display's graphics devices and its side of the redraw callbacks: the
// current device and its work view, the native window that shows a device,
// the mapping of a model point to device coordinates, the start-timer and
// refresh functions the user interface hands over (called after a display
// update and on a refresh) and those told when a work view changes.
#pragma once
#include <cstdint>
#include <vector>

// Held once handed over (a later hand-over replaces it). The display calls
// the start-timer function after every display update, the refresh function
// when the whole display is refreshed.
using DSS_XCB_timer_fn_t = void (*)();
using DSS_REFRSH_fn_t = void (*)();
void DSS_XCB_register_timer(DSS_XCB_timer_fn_t start_timer);
void DSS_REFRSH__register_functions(DSS_REFRSH_fn_t refresh);
// What other code calls to say the display was updated.
void DSS_XCB_start_timer();

// The current graphics device (the display's own, see
// modeldoc/display/view_table.h; 1 at start) and the work view of a device
// (0 when the device has none; device 1 starts with view 1).
int DSS_DVC_ask_current_device();
std::uint32_t DSS_DVC_ask_work_view(int device);
// The devices that have a work view, in ascending order.
std::vector<int> DSS_DVC_ask_devices();
// The native window of a device, as the graphics-device library made it
// (null while the device has no open window).
void *DSS_DVC_ask_window(int device);

// Told the device and its new work view whenever a device's work view
// changes; registered once each, called in registration order.
using DSS_VIEW_set_work_fn_t = void (*)(int device, std::uint32_t view);
void DSS_VIEW_register_set_work_callback(DSS_VIEW_set_work_fn_t callback);
// The view's scale (device units per model unit, 1 at start) maps a model
// point to device coordinates: x = origin x + scale * model x, y = origin y
// - scale * model y, truncated toward zero. False for a view without a
// device.
bool DSS_VIEW_map_model_to_device(std::uint32_t view, const double point[3], int *x, int *y);

// Host and test support: set the current device, give a device a work
// view (the user makes another view the work one: the set-work callbacks
// are told), change a view's origin and scale (a pan or zoom).
void DSS_DVC__set_current_device(int device);
void DSS_DVC__set_work_view(int device, std::uint32_t view);
void DSS_VIEW__set_mapping(std::uint32_t view, int origin_x, int origin_y, double scale);
void DSS_XCB__reset_for_tests();

