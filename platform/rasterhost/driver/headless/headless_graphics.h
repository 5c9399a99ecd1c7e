// The headless layer's graphics windows: opening and closing one, and the
// user's mouse and keys in it, delivered to the library one raw event at a
// time on the virtual clock. Script commands (points are device positions
// of graphics window 0; <how> is any of mb1, mb2, mb3, shift, ctrl, alt,
// MB1 when no button is named):
//   press graphics <x> <y> [<how>]      a button goes down
//   move graphics <x> <y>               the pointer moves (buttons held stay held)
//   release graphics <x> <y> [<how>]    a button comes up (the last one pressed)
//   wheel graphics <x> <y> <ticks>      the wheel turns
//   leave graphics                      the pointer leaves the window
//   click graphics <x> <y> [<how>]      press, a short hold, release
//   drag graphics <x0> <y0> <x1> <y1> [<how>]  press, motions along the way
//                                       for longer than the drag timer, release
//   shift-click graphics <x> <y>        a click with Shift
//   hover graphics <x> <y>              the pointer moves to a point
//   right-click graphics <x> <y>        an MB3 click
// Press, move, release, wheel and leave take no time; "wait" does.
#pragma once
#include <functional>
#include <string>

// Makes the graphics window with this device number (0 to 99) and tells the
// library, as a toolkit tells its client after creating a window.
bool HL_open_graphics_window(int device);
void HL_close_graphics_window(int device);
bool HL_is_graphics_window_open(int device);
// The user resizes a window's drawing area to width x height pixels (the
// main window's frame in the layout follows); the display hears of it. A
// window opens without a size until it is sized or its frame laid out.
// False for a closed window or a size out of range.
inline constexpr int HL_GRAPHICS_MAX_WIDTH = 32000;
inline constexpr int HL_GRAPHICS_MAX_HEIGHT = 32000;
bool HL_resize_graphics_window(int device, int width, int height);
// The drawing area's size; false while the window is closed or unsized.
bool HL_ask_graphics_window_size(int device, int *width, int *height);

// Buttons and keys of the hand: button 1 to 3; keys 1 Ctrl, 2 Shift, 4 Alt.
inline constexpr int HL_MB1 = 1, HL_MB2 = 2, HL_MB3 = 3;
inline constexpr int HL_CTRL = 1, HL_SHIFT = 2, HL_ALT = 4;
// How long a hand holds a click, and the time between the motions of a
// drag (a drag makes HL_DRAG_STEPS of them).
inline constexpr unsigned HL_CLICK_HOLD_MS = 60;
inline constexpr unsigned HL_DRAG_STEP_MS = 50;
inline constexpr int HL_DRAG_STEPS = 5;
// The double-click delay a window starts with; a second press of the same
// button within it and within HL_DBCLICK_PIXELS in each direction is a
// double click.
inline constexpr int HL_DEFAULT_DBCLICK_MS = 500;
inline constexpr int HL_DBCLICK_PIXELS = 2;

// Single events (queued; each delivered when a loop takes it).
void HL_queue_press_graphics(int device, int x, int y, int button = HL_MB1, int keys = 0);
void HL_queue_move_graphics(int device, int x, int y);
// Moves the pointer at once, as the script's "move graphics" action does
// when its turn comes (for a host command that shares the word "move").
void HL_move_graphics_now(int device, int x, int y);
// A click at once, for a host command that clicks several times in its turn.
void HL_click_graphics_now(int device, int x, int y, int keys = 0);
void HL_queue_release_graphics(int device, int x, int y, int button = 0, int keys = 0);
void HL_queue_wheel_graphics(int device, int x, int y, int ticks, int keys = 0);
void HL_queue_leave_graphics(int device);
// An accelerator key over the window (its flags as the layer reports them).
void HL_queue_key_graphics(int device, int flags, int keys = 0);

// A hand's click and drag.
void HL_queue_mouse_click_graphics(int device, int x, int y, int button, int keys);
void HL_queue_mouse_drag_graphics(int device, int x0, int y0, int x1, int y1, int button,
                                  int keys);
void HL_queue_click_graphics(int device, double x, double y, bool shift = false);
void HL_queue_hover_graphics(int device, double x, double y);
void HL_queue_right_click_graphics(int device, double x, double y);
void HL_queue_drag_graphics(int device, double x0, double y0, double x1, double y1);

// Settings of a window: its double-click delay (0 or less: no double clicks).
void HL_set_graphics_dbclick_delay(int device, int ms);
// What the layer knows: the pointer's window (-1 when it is in none), the
// buttons held, whether the mouse is captured, and the handler's answer to
// the last event (true: consumed by the library).
int HL_graphics_pointer_window();
int HL_graphics_buttons_held();
bool HL_graphics_mouse_captured();
bool HL_last_graphics_action_processed();

// A window's cursor as the library last set it through "GIT_CSR": the
// handle the layer gave its cursor object, the shape (the layer's
// numbering), the flag byte and the tip index, and how many times it was
// set. False while the library has not started the window's cursor.
struct HL_graphics_cursor_s {
  int handle = 0;
  int shape = 0;
  int flag = 0;
  int tip = 0;
  int changes = 0;
};
bool HL_graphics_cursor(int device, HL_graphics_cursor_s *cursor);
// Called after every change of a window's cursor (null: none).
void HL_set_graphics_cursor_observer(std::function<void(int device)> observer);
// Where the pointer is (false when it is in no window).
bool HL_graphics_pointer(int *x, int *y);
// Where the buttons held now went down (false while none is held).
bool HL_graphics_press_point(int *x, int *y);
