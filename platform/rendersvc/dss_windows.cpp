// Graphics windows of the display (see dss_windows.h).
#include <array>
#include <cmath>
#include <map>

#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"
#include "winlayer/graphics/cgp_erasures.h"
#include "winlayer/graphics/ogp.h"

namespace {

constexpr int NO_WINDOW = -1;

struct windows_s {
  int cursor = NO_WINDOW; // none set: the current window
  // A window without an entry has a scale of 1 (see scale_of).
  std::map<int, double> vdc_per_pixel;
  // operator[] creates a window's slots all null on its first set; asks never create entries.
  std::map<int, std::array<void *, DSS_DVC_CLIENT_SLOTS>> client_data;
};

windows_s &windows() {
  static windows_s the_windows;
  return the_windows;
}

double scale_of(int window) {
  const auto found = windows().vdc_per_pixel.find(window);
  return found == windows().vdc_per_pixel.end() ? 1.0 : found->second;
}

// Both mappings scale x and y only, and z passes through. Example: scale 0.5, device to VDC maps
// (10, 20, 3) to (5, 10, 3).
bool map(int window, int mapping, const double in[3], double out[3]) {
  if (in == nullptr || out == nullptr)
    return false;
  const double scale = scale_of(window);
  double factor = 0;
  // Any other mapping returns false and leaves out untouched.
  if (mapping == DSS_DVC_DEVICE_TO_VDC)
    factor = scale;
  else if (mapping == DSS_DVC_VDC_TO_DEVICE)
    factor = 1.0 / scale;
  else
    return false;
  out[0] = in[0] * factor;
  out[1] = in[1] * factor;
  out[2] = in[2];
  return true;
}

} // namespace

int DSS_DVC_ask_current_window() { return DSS_DVC_ask_current_device(); }

int DSS_DVC_ask_cursor_window() {
  return windows().cursor == NO_WINDOW ? DSS_DVC_ask_current_window() : windows().cursor;
}

// The overlay draws into the window under the cursor.
void DSS_DVC_set_cursor_window(int window) {
  // Setting NO_WINDOW (-1) here makes the cursor window follow the current window again.
  windows().cursor = window;
  OGP_set_device(window);
}

// The work view's tag is narrowed to int; a window without a work view gives 0.
int VLL_ask_default_vsn(int window) { return static_cast<int>(DSS_DVC_ask_work_view(window)); }

bool DSS_DVC_map_device_point(int window, int mapping, const double in[3], double out[3]) {
  return map(window, mapping, in, out);
}

// Vectors map the same as points, since the mapping has a scale but no offset.
bool DSS_DVC_map_device_vector(int window, int mapping, const double in[3], double out[3]) {
  return map(window, mapping, in, out);
}

bool DSS_DVC_set_client_data(int window, int slot, void *data) {
  if (slot < 0 || slot >= DSS_DVC_CLIENT_SLOTS)
    return false;
  windows().client_data[window][static_cast<std::size_t>(slot)] = data;
  return true;
}

void *DSS_DVC_ask_client_data(int window, int slot) {
  if (slot < 0 || slot >= DSS_DVC_CLIENT_SLOTS)
    return nullptr;
  const auto found = windows().client_data.find(window);
  return found == windows().client_data.end() ? nullptr
                                               : found->second[static_cast<std::size_t>(slot)];
}

bool DSS_DVC__set_vdc_scale(int window, double vdc_per_pixel) {
  // Written as !(x > 0) so NaN is refused as well; infinity fails isfinite.
  if (!(vdc_per_pixel > 0) || !std::isfinite(vdc_per_pixel))
    return false;
  // The scale is kept here even when OGP_set_device_scale then reports failure.
  windows().vdc_per_pixel[window] = vdc_per_pixel;
  return OGP_set_device_scale(window, vdc_per_pixel);
}

void DSS_DVC__reset_windows_for_tests() {
  // This file's state, the overlay and the erasures are reset together.
  windows() = windows_s{};
  OGP__reset_for_tests();
  CGP__reset_erasures_for_tests();
}

double DSS_ask_vdc_to_screen_scale(int window) {
  // Window 0 means the current window. Example: 0.25 VDC units per pixel gives 4 pixels per VDC
  // unit.
  return 1.0 / scale_of(window == 0 ? DSS_DVC_ask_current_window() : window);
}
