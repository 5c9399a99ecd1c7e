// Messages between windows: a message registered by name, posted into a
// window's queue, looked at (and taken) from the queue; windows found by
// their class, and a window's title. The windows are those the windowing
// layer holds: its graphics windows and hidden windows that other programs
// keep to be talked to.
#pragma once
#include <cstdint>

using WINDOW_handle_t = void *;

// One message of a window's queue.
struct WINDOW_message_s {
  WINDOW_handle_t window;
  unsigned message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
};

// The class the layer's graphics windows are of.
inline constexpr const char *WINDOW_GRAPHICS_CLASS = "KVUI_GRAPHICS_WINDOW";

// The message registered under `name`: the same id for the same name in the
// whole session, never 0; 0 only for a null or empty name.
unsigned RegisterWindowMessageA(const char *name);
// The first window (in order of making) of the class whose title is
// `title`, any title when null; null when there is none.
WINDOW_handle_t FindWindowA(const char *class_name, const char *title);
// Puts the message at the end of the window's queue; false for a window the
// layer does not hold.
bool PostMessageA(WINDOW_handle_t window, unsigned message, std::uintptr_t wparam,
                  std::intptr_t lparam);
// The first message in the window's queue (any window when null) whose id
// lies in first..last (both 0: any id), copied to *out; with
// WINDOW_PEEK_REMOVE it leaves the queue. False when there is none.
inline constexpr unsigned WINDOW_PEEK_KEEP = 0;
inline constexpr unsigned WINDOW_PEEK_REMOVE = 1;
bool PeekMessageA(WINDOW_message_s *out, WINDOW_handle_t window, unsigned first, unsigned last,
                  unsigned remove);
// Sets the window's title; false for a window the layer does not hold.
bool SetWindowTextA(WINDOW_handle_t window, const char *text);
