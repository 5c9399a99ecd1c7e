// Drops from outside in the headless layer: the user drops a file or a URL
// on the client window or on a graphics window. Script command:
//   drop <file or URL> on client
//   drop <file or URL> on graphics <device> [at <x> <y>]
// A text that has "://" in it is offered as a URL ("UniformResourceLocator"),
// anything else as a file name ("FileName").
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Registers the headless "DDM" table (replacing any other).
void HL_install_ddm();
// Forgets drop targets and any drag, then registers the table again.
void HL_reset_ddm();

// The native window of a graphics device, as drop targets name it.
std::intptr_t HL_ddm_graphics_window(int device);
inline constexpr std::intptr_t HL_DDM_CLIENT_WINDOW = 2;

// What a drag offers: format name and its bytes.
using HL_drag_data_t = std::vector<std::pair<std::string, std::string>>;
// The drag data of a dropped file or URL.
HL_drag_data_t HL_drag_data_of(const std::string &file_or_url);

// What became of the last drag: the answers of enter, drag-over and drop
// (or leave when nothing accepted it).
struct HL_drop_result_s {
  bool target_found = false;
  int enter = 0;
  int over = 0;
  int drop = 0;
  bool left = false;
};

// Drags `data` onto a window at a point: enter, one drag-over and, when the
// drag was accepted, the drop; else leave. Runs now.
HL_drop_result_s HL_drop(std::intptr_t window, const HL_drag_data_t &data, int x = 0, int y = 0);
// The same, queued as the user's next action.
void HL_queue_drop(std::intptr_t window, const HL_drag_data_t &data, int x = 0, int y = 0);
HL_drop_result_s HL_last_drop();
// Windows registered as drop targets, in registration order.
std::vector<std::intptr_t> HL_drop_targets();
// Drags the application started (DDM_start_drag): their format names.
std::vector<std::vector<std::string>> HL_started_drags();
