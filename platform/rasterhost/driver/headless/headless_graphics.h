// The headless layer's graphics windows: opening and closing one, and the
// user's mouse in it. Script commands:
//   click graphics <x> <y>              press and release at a point
//   shift-click graphics <x> <y>        the same with the deselect modifier
//   drag graphics <x0> <y0> <x1> <y1>   press at one point, release at another
// Points are device coordinates of graphics window 0.
#pragma once
#include <string>

// Makes the graphics window with this device number (0 to 99) and tells the
// library, as a toolkit tells its client after creating a window.
bool HL_open_graphics_window(int device);
void HL_close_graphics_window(int device);
bool HL_is_graphics_window_open(int device);

// Queue the user's mouse actions in an open graphics window.
void HL_queue_click_graphics(int device, double x, double y, bool shift = false);
// The cursor rests at a point; the menu button is clicked at a point.
void HL_queue_hover_graphics(int device, double x, double y);
void HL_queue_right_click_graphics(int device, double x, double y);
void HL_queue_drag_graphics(int device, double x0, double y0, double x1, double y1);
// Whether the last mouse action was taken as a gesture by the library.
bool HL_last_graphics_action_processed();
