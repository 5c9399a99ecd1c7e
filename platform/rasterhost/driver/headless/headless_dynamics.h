// The hand's keys that hold view dynamics, and the motions a host follows
// to move a view: what the headless layer tells of the pointer beyond the
// events it hands the library.
#pragma once
#include <functional>

// A move that names keys: while buttons are held, the hand holds those keys
// from now on.
void HL_queue_move_graphics_with_keys(int device, int x, int y, int keys);
void HL_move_graphics_now_with_keys(int device, int x, int y, int keys);
// The pointer's motions in a graphics window, each after the library had
// it: the position, the keys the hand holds and the view-dynamics key held
// (key flags 1 pan, 2 zoom, 4 rotate; 0 none). One observer; an empty one
// forgets it.
struct HL_graphics_motion_s {
  int device, x, y;
  int buttons, keys, key_flags;
};
void HL_set_graphics_motion_observer(std::function<void(const HL_graphics_motion_s &)> observer);
// A view-dynamics key held at the pointer (its key flag) or let go (0):
// the window hears the press; the release shows only in what the layer
// answers while the library polls the key.
void HL_queue_fkey_graphics(int flag);
int HL_graphics_fkey_held();
