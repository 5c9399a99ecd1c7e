// Graphics devices: each device's two corners in device units, as the
// window that shows it is sized. The windowing layer's report of a graphics
// window's new size defines its device; hosts and tests may define devices
// without windows.
#pragma once

inline constexpr int DSS_DVC_DEVICE_UNITS = 1;

// Corners (x1, y1) and (x2, y2); y grows downward, so corner 1 is the
// bottom left and corner 2 the top right.
void DSS_DVC_define_device(int device, double x1, double y1, double x2, double y2);
// Told when a device already defined gets other corners: its window was
// resized. One function is kept; null forgets it.
using DSS_DVC_resize_cb_t = void (*)(int device);
void DSS_DVC_register_resize_cb(DSS_DVC_resize_cb_t callback);
// False for an unknown device (the corners are then left alone).
bool DSS_DVC_ask_device_coordinates(int device, int unit, double corners[4]);
// Whether the current display shows its views shaded (rather than as
// wireframes). The display starts shaded; hosts and tests switch it as the
// user changes the rendering style.
bool DSS_DVC_is_shading();
void DSS_DVC_set_shading(bool shaded);
void DSS_DVC__reset_for_tests();
