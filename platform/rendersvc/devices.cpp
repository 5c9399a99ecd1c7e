#include "rendersvc/dvc.h"

#include <array>
#include <map>

namespace {
std::map<int, std::array<double, 4>> g_devices;
bool g_shading = true;
} // namespace

void DSS_DVC_define_device(int device, double x1, double y1, double x2, double y2) {
  g_devices[device] = {x1, y1, x2, y2};
}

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
}
