// The headless main window ("LAYUI"): its frame and graphics window
// geometry, whether the user is moving it, the macro-recording indicator,
// the icon and whether the graphics window is shown.
#pragma once
#include <string>
#include <vector>

#include <kvui/layui.h>

void HL_install_layui();
void HL_reset_layui();
// The earlier release's library reads the table in its own slot order;
// the choice lasts until changed (it is not session state).
void HL_set_layui_earlier_order(bool earlier);

struct HL_layui_state_s {
  LAYUI_window_geometry_t main{};     // the frame (part 0)
  LAYUI_window_geometry_t graphics{}; // the graphics window (part 1)
  bool moving = false;
  bool graphics_shown = true;
  bool record_indicator = false;
  std::string record_file;
  std::string icon;
  int adjust_calls = 0;
  int update_part_state_calls = 0;
  int capture_releases = 0;
  std::vector<int> slots_called; // slot numbers as called, oldest first
};
HL_layui_state_s HL_ask_layui();

// The user's hands on the frame (queued like every user action).
void HL_queue_move_main_window(bool moving);
void HL_queue_place_main_window(int x, int y, int width, int height);
// Takes effect at once (tests of what the library reads).
void HL_set_window_geometry(int part, const LAYUI_window_geometry_t &g);
