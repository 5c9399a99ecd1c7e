// The display's graphics windows as the interaction engine sees them: the
// current window and the window under the cursor (window numbers are the
// graphics devices), a window's default view, and the mapping between a
// window's device units (pixels) and its virtual device coordinates.
#pragma once

// The current window is the current graphics device.
int DSS_DVC_ask_current_window();
// The window the cursor is over: the current window until one is set.
int DSS_DVC_ask_cursor_window();
void DSS_DVC_set_cursor_window(int window);
// The default view sequence of a window: its work view, 0 for none.
int VLL_ask_default_vsn(int window);

// Mappings of DSS_DVC_map_device_point / _vector.
inline constexpr int DSS_DVC_VDC_TO_DEVICE = 0;
inline constexpr int DSS_DVC_DEVICE_TO_VDC = 5;
// A point or a vector of a window mapped between device units and virtual
// device coordinates (the third value is copied). A window's scale is its
// virtual device units per pixel (1 until set). False for another mapping.
bool DSS_DVC_map_device_point(int window, int mapping, const double in[3], double out[3]);
bool DSS_DVC_map_device_vector(int window, int mapping, const double in[3], double out[3]);

// Screen pixels per virtual device unit of a window (0: the current
// window): the inverse of its virtual device units per pixel.
double DSS_ask_vdc_to_screen_scale(int window);

// Client data a window carries for its users, by slot (0 to
// DSS_DVC_CLIENT_SLOTS - 1): null until set; a slot outside is refused
// (false, null).
inline constexpr int DSS_DVC_CLIENT_SLOTS = 4;
bool DSS_DVC_set_client_data(int window, int slot, void *data);
void *DSS_DVC_ask_client_data(int window, int slot);

// Host and test support: a window's virtual device units per pixel (a
// scale that is not above 0 or not finite is refused).
bool DSS_DVC__set_vdc_scale(int window, double vdc_per_pixel);
void DSS_DVC__reset_windows_for_tests();
