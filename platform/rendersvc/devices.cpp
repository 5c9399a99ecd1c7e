#include "rendersvc/dvc.h"

#include <array>
#include <map>

#include "winlayer/window_sys.h"

namespace {
std::map<int, std::array<double, 4>> g_devices;
bool g_shading = true;
DSS_DVC_resize_cb_t g_resized = nullptr;

// A graphics window's drawing area took a new size: the device it shows
// spans it from now on, so that whatever reads the device's size (images
// of the window, its pick tests, a macro's window size) reads the window
// as it is, not as it first opened.
void window_resized(int device, int width, int height) {
  DSS_DVC_define_device(device, 0, 0, static_cast<double>(width), static_cast<double>(height));
}

// The display listens from the moment it is loaded, as it would select
// the windows' configure events.
struct listening_s {
  listening_s() { WINDOW_SYS_register_graphics_resized(window_resized); }
} const g_listening;
} // namespace

void DSS_DVC_define_device(int device, double x1, double y1, double x2, double y2) {
  const std::array<double, 4> corners{x1, y1, x2, y2};
  const auto [it, added] = g_devices.try_emplace(device, corners);
  if (added || it->second == corners)
    return;
  it->second = corners;
  if (g_resized != nullptr)
    g_resized(device);
}

void DSS_DVC_register_resize_cb(DSS_DVC_resize_cb_t callback) { g_resized = callback; }

bool DSS_DVC_ask_device_coordinates(int device, int, double corners[4]) {
  auto it = g_devices.find(device);
  if (it == g_devices.end() || corners == nullptr)
    return false;
  for (int i = 0; i < 4; ++i)
    corners[i] = it->second[static_cast<std::size_t>(i)];
  return true;
}

bool DSS_DVC_is_shading() { return g_shading; }
void DSS_DVC_set_shading(bool shaded) { g_shading = shaded; }

void DSS_DVC__reset_for_tests() {
  g_devices.clear();
  g_shading = true;
  g_resized = nullptr;
}
