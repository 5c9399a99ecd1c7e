// The earlier release's native toolbars in the headless windowing layer:
// each toolbar the library creates keeps its place and state as a user
// would see it, and the user (a test or the host) moves it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Installs the earlier release's "TBRDialog" (and its toolbar-control
// tables) in place of the current one, or back; kept across HL_reset.
void HL_set_toolbars_earlier_order(bool earlier);
bool HL_toolbars_earlier_order();
void HL_install_toolbars_earlier();
void HL_reset_toolbars_earlier();

struct HL_earlier_item_s {
  void *item = nullptr;
  bool sensitive = true;
  bool toggled = false;
};

struct HL_earlier_toolbar_s {
  void *toolbar = nullptr;
  std::string title;
  bool managed = true;
  bool shown = false;
  int docking_position = 1;
  std::int16_t dock_x = 0, dock_y = 0, row = 0, column = 0;
  std::int16_t float_x = -10, float_y = -10, float_width = -10, float_height = -10;
  std::int16_t default_position[3] = {-10, -10, -10};
  int refreshes = 0;
  std::vector<HL_earlier_item_s> items; // in the order the layer heard of them
};

// The toolbars created so far, in order of creation (destroyed ones go).
std::vector<HL_earlier_toolbar_s> HL_earlier_toolbars();
// False when the layer has no such toolbar.
bool HL_ask_earlier_toolbar(const void *toolbar, HL_earlier_toolbar_s *out);
// The user drags a toolbar to a docking side, row and column, or floats it
// at a screen place (docking position 0).
void HL_dock_earlier_toolbar(void *toolbar, int docking_position, int row, int column);
void HL_float_earlier_toolbar(void *toolbar, int x, int y);
// What waits to be shown, and whether showing is suspended.
std::vector<void *> HL_earlier_pending_toolbars();
bool HL_earlier_toolbars_suspended();
// The user ends a toolbar's window (the native toolbar goes).
void HL_forget_earlier_toolbar(void *toolbar);
