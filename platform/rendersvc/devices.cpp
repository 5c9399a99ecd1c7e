#include "rendersvc/dvc.h"

#include <array>
#include <map>

namespace {
std::map<int, std::array<double, 4>> g_devices;
bool g_shading = true;
DSS_DVC_resize_cb_t g_resized = nullptr;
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
