// Graphics devices, work views and the redraw callbacks (see dss_xcb.h).
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "rendersvc/dss.h"
#include "rendersvc/dss_xcb.h"
#include "modeldoc/display/view_table.h"
#include "winlayer/window_sys.h"

namespace {

// A view's placement on its device: x is origin plus scale times model x, y is origin minus it (y
// flips).
struct mapping_s {
  int origin_x = 0;
  int origin_y = 0;
  double scale = 1.0;
};

struct devices_s {
  // Device 1 starts with work view 1; other devices are absent until set.
  std::map<int, std::uint32_t> work_view{{1, 1}};
  std::map<std::uint32_t, mapping_s> mappings;
  DSS_XCB_timer_fn_t start_timer = nullptr;
  DSS_REFRSH_fn_t refresh = nullptr;
  std::vector<DSS_VIEW_set_work_fn_t> set_work;
};

devices_s &devices() {
  static devices_s the_devices;
  return the_devices;
}

bool view_has_device(std::uint32_t view) {
  for (const auto &[device, tag] : devices().work_view)
    if (tag == view)
      return true;
  return false;
}

} // namespace

void DSS_XCB_register_timer(DSS_XCB_timer_fn_t start_timer) { devices().start_timer = start_timer; }
void DSS_REFRSH__register_functions(DSS_REFRSH_fn_t refresh) { devices().refresh = refresh; }

void DSS_XCB_start_timer() {
  if (devices().start_timer != nullptr)
    devices().start_timer();
}

// A refresh without the user interface's function still redraws.
void DSS__call_refresh_function() {
  if (devices().refresh != nullptr)
    devices().refresh();
  else
    CGPRefreshDisplay();
}

std::uint32_t DSS_DVC_ask_work_view(int device) {
  const auto found = devices().work_view.find(device);
  return found == devices().work_view.end() ? 0 : found->second;
}

std::vector<int> DSS_DVC_ask_devices() {
  std::vector<int> all;
  // Devices whose work view was set to 0 stay in the map but are left out here; the map keeps
  // ascending order.
  for (const auto &[device, view] : devices().work_view)
    if (view != 0)
      all.push_back(device);
  return all;
}

void *DSS_DVC_ask_window(int device) { return WINDOW_SYS_ask_graphics_window(device); }

void DSS_VIEW_register_set_work_callback(DSS_VIEW_set_work_fn_t callback) {
  std::vector<DSS_VIEW_set_work_fn_t> &list = devices().set_work;
  // Null and repeated callbacks are dropped, so each runs once per change.
  if (callback != nullptr && std::find(list.begin(), list.end(), callback) == list.end())
    list.push_back(callback);
}

bool DSS_VIEW_map_model_to_device(std::uint32_t view, const double point[3], int *x, int *y) {
  if (point == nullptr || x == nullptr || y == nullptr || !view_has_device(view))
    return false;
  // operator[] inserts a default mapping (origin 0, scale 1) for a view never set.
  const mapping_s m = devices().mappings[view];
  // Example: origin (100, 200), scale 2, point (3, 4) gives dx 106 and dy 192.
  const double dx = m.origin_x + m.scale * point[0];
  const double dy = m.origin_y - m.scale * point[1];
  // Results beyond 1e9 are refused, so the int cast stays within int's range.
  if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > 1e9 || std::fabs(dy) > 1e9)
    return false;
  *x = static_cast<int>(std::trunc(dx));
  *y = static_cast<int>(std::trunc(dy));
  return true;
}

// The current device is the display's own; this sets it as the display does.
void DSS_DVC__set_current_device(int device) { DSS_DVC_set_current_device(device); }
void DSS_DVC__set_work_view(int device, std::uint32_t view) {
  // The new view is stored before callbacks run, so one asking DSS_DVC_ask_work_view sees it.
  devices().work_view[device] = view;
  // A callback may register others: they hear of the next change.
  const std::vector<DSS_VIEW_set_work_fn_t> now = devices().set_work;
  // Looping over the copy stays valid if a callback's registration makes the list reallocate.
  for (DSS_VIEW_set_work_fn_t fn : now)
    fn(device, view);
}

void DSS_VIEW__set_mapping(std::uint32_t view, int origin_x, int origin_y, double scale) {
  devices().mappings[view] = mapping_s{origin_x, origin_y, scale};
}

// Restores device 1 with view 1 and forgets mappings, callbacks and handed-over functions.
void DSS_XCB__reset_for_tests() { devices() = devices_s{}; }

