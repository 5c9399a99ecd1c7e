// The windowing system's own questions.
#pragma once

// The screen's width and height in pixels.
void WINDOW_SYS_ask_screen_dimensions(int *width, int *height);

// The native window that shows a graphics device (one is made when the
// device's graphics window opens); null while none is open.
void *WINDOW_SYS_ask_graphics_window(int device);
// The device a native graphics window shows; -1 for any other window.
int WINDOW_SYS_ask_graphics_device(const void *window);
