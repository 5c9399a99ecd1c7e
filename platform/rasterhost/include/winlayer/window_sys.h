// The windowing system's own questions.
#pragma once

// The screen's width and height in pixels.
void WINDOW_SYS_ask_screen_dimensions(int *width, int *height);

// A screen's physical size (inches and millimetres) and its pixel counts.
struct WINDOW_SYS_screen_dimensions_s {
  double width_inches, height_inches;
  double width_mm, height_mm;
  int width_pixels, height_pixels;
};
// Screens are numbered from 1; false (the record left alone) for a screen
// there is not.
inline constexpr int WINDOW_SYS_FIRST_SCREEN = 1;
bool WINDOW_SYS_ask_screen_dimensions(int screen, WINDOW_SYS_screen_dimensions_s *out);

// The native window that shows a graphics device (one is made when the
// device's graphics window opens); null while none is open.
void *WINDOW_SYS_ask_graphics_window(int device);
// The device a native graphics window shows; -1 for any other window.
int WINDOW_SYS_ask_graphics_device(const void *window);

// Told whenever the drawing area of a device's graphics window takes a new
// size (the user resized the window, or its frame was laid out anew), as a
// toolkit delivers a configure event: the device and the new width and
// height in pixels. One function is kept (the display's); null forgets it.
using WINDOW_SYS_graphics_resized_fn_t = void (*)(int device, int width, int height);
void WINDOW_SYS_register_graphics_resized(WINDOW_SYS_graphics_resized_fn_t fn);
