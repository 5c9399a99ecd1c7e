// Graphics windows of the headless layer and the user's mouse in them. An
// action is handed to the library's gesture entry point, found by name like
// every other callback of the library.
#include <array>
#include <charconv>
#include <sstream>
#include <vector>

#include "basesvc/error.h"
#include "headless/headless_graphics.h"
#include "headless_internal.h"
#include "winlayer/window_sys.h"
#include <kvui/git.h>

namespace hl {
namespace {

constexpr int MAX_WINDOWS = 100;

// One native graphics window; its address is the handle the layer gives
// out, so that dialogs shown in it can name it.
struct window_s {
  bool open = false;
};

struct graphics_s {
  std::array<window_s, MAX_WINDOWS> windows{};
  bool last_processed = false;
};
graphics_s g;

bool valid(int device) { return device >= 0 && device < MAX_WINDOWS; }

window_s *window_of(int device) {
  return valid(device) ? &g.windows[static_cast<std::size_t>(device)] : nullptr;
}

bool is_open(int device) {
  const window_s *w = window_of(device);
  return w != nullptr && w->open;
}

void mouse(GIT_mgw_event_s event) {
  if (!is_open(event.device)) {
    ERROR_lprintf("headless windowing layer: no graphics window %d is open\n", event.device);
    g.last_processed = false;
    return;
  }
  g.last_processed = call_mgw_event(&event);
}

// "graphics" followed by `count` numbers.
bool read_points(const std::string &arguments, int count, double *out, std::string *error) {
  std::istringstream in(arguments);
  std::string word;
  if (!(in >> word) || word != "graphics") {
    *error = "the action needs \"graphics\" and " + std::to_string(count) + " numbers";
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!(in >> word)) {
      *error = "the action needs " + std::to_string(count) + " numbers";
      return false;
    }
    const char *end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out[i]);
    // Written so that a NaN, which compares false with everything, fails.
    if (ec != std::errc{} || ptr != end || !(out[i] >= -1e9 && out[i] <= 1e9)) {
      *error = "bad number \"" + word + "\"";
      return false;
    }
  }
  if (in >> word) {
    *error = "unexpected \"" + word + "\"";
    return false;
  }
  return true;
}

} // namespace

bool is_graphics_action(const std::string &arguments) {
  return arguments.rfind("graphics", 0) == 0 &&
         (arguments.size() == 8 || arguments[8] == ' ' || arguments[8] == '\t');
}

bool graphics_click_command(const std::string &arguments, HL_action_s *action,
                            std::string *error) {
  double p[2];
  if (!read_points(arguments, 2, p, error))
    return false;
  *action = HL_action_s{"click " + arguments,
                        [=] { mouse({0, GIT_MGW_CLICK, p[0], p[1], p[0], p[1]}); }};
  return true;
}

void register_graphics_commands(
    const std::function<void(const char *, HL_script_command_fn_t)> &add) {
  add("shift-click", [](const std::string &arguments, HL_action_s *action, std::string *error) {
    double p[2];
    if (!read_points(arguments, 2, p, error))
      return false;
    *action = HL_action_s{"shift-click " + arguments,
                          [=] { mouse({0, GIT_MGW_SHIFT_CLICK, p[0], p[1], p[0], p[1]}); }};
    return true;
  });
  add("hover", [](const std::string &arguments, HL_action_s *action, std::string *error) {
    double p[2];
    if (!read_points(arguments, 2, p, error))
      return false;
    *action = HL_action_s{"hover " + arguments,
                          [=] { mouse({0, GIT_MGW_MOTION, p[0], p[1], p[0], p[1]}); }};
    return true;
  });
  add("right-click", [](const std::string &arguments, HL_action_s *action, std::string *error) {
    double p[2];
    if (!read_points(arguments, 2, p, error))
      return false;
    *action = HL_action_s{"right-click " + arguments,
                          [=] { mouse({0, GIT_MGW_MENU, p[0], p[1], p[0], p[1]}); }};
    return true;
  });
  add("drag", [](const std::string &arguments, HL_action_s *action, std::string *error) {
    double p[4];
    if (!read_points(arguments, 4, p, error))
      return false;
    *action = HL_action_s{"drag " + arguments,
                          [=] { mouse({0, GIT_MGW_DRAG, p[0], p[1], p[2], p[3]}); }};
    return true;
  });
}

void reset_graphics() { g = graphics_s{}; }

} // namespace hl

bool HL_open_graphics_window(int device) {
  hl::window_s *w = hl::window_of(device);
  if (w == nullptr)
    return false;
  w->open = true;
  hl::call_mgw_window_cb(1, device);
  return true;
}

void HL_close_graphics_window(int device) {
  if (!hl::is_open(device))
    return;
  hl::window_of(device)->open = false;
  hl::call_mgw_window_cb(6, device);
}

bool HL_is_graphics_window_open(int device) { return hl::is_open(device); }

void *WINDOW_SYS_ask_graphics_window(int device) {
  return hl::is_open(device) ? hl::window_of(device) : nullptr;
}

int WINDOW_SYS_ask_graphics_device(const void *window) {
  for (int device = 0; device < hl::MAX_WINDOWS; ++device)
    if (window == hl::window_of(device))
      return hl::is_open(device) ? device : -1;
  return -1;
}

void HL_queue_click_graphics(int device, double x, double y, bool shift) {
  const GIT_mgw_event_kind_t kind = shift ? GIT_MGW_SHIFT_CLICK : GIT_MGW_CLICK;
  HL_queue_call([=] { hl::mouse({device, kind, x, y, x, y}); },
                std::string(shift ? "shift-click" : "click") + " graphics");
}

void HL_queue_hover_graphics(int device, double x, double y) {
  HL_queue_call([=] { hl::mouse({device, GIT_MGW_MOTION, x, y, x, y}); }, "hover graphics");
}

void HL_queue_right_click_graphics(int device, double x, double y) {
  HL_queue_call([=] { hl::mouse({device, GIT_MGW_MENU, x, y, x, y}); }, "right-click graphics");
}

void HL_queue_drag_graphics(int device, double x0, double y0, double x1, double y1) {
  HL_queue_call([=] { hl::mouse({device, GIT_MGW_DRAG, x0, y0, x1, y1}); }, "drag graphics");
}

bool HL_last_graphics_action_processed() { return hl::g.last_processed; }
