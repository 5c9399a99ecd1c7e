// Where an event lies in its window: the display's mapping of the window's
// device positions into its virtual device coordinates, and the window's
// bounds. A window whose device has no bounds of its own spans the views of
// the layout on the screen.
#include <algorithm>
#include <cmath>

#include "kvui/graphics/events/git_engine.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dvc.h"
#include <kvui/sel.h>
#include <kvui/uipos.h>

namespace {

constexpr double INSIDE_MARGIN = 1e-10;
constexpr int DEVICE_COORDINATES = 0;

struct span_s {
  double lo[2] = {HUGE_VAL, HUGE_VAL};
  double hi[2] = {-HUGE_VAL, -HUGE_VAL};
  bool any = false;
};

bool add_view(int view, void *data) {
  auto *span = static_cast<span_s *>(data);
  double b[4];
  if (!DSS_VIEW_is_active(view) || !DSS_VIEW_ask_bounds(view, b))
    return true;
  span->lo[0] = std::min({span->lo[0], b[0], b[2]});
  span->lo[1] = std::min({span->lo[1], b[1], b[3]});
  span->hi[0] = std::max({span->hi[0], b[0], b[2]});
  span->hi[1] = std::max({span->hi[1], b[1], b[3]});
  span->any = true;
  return true;
}

span_s window_span(int window) {
  span_s span;
  double c[4];
  if (DSS_DVC_ask_device_coordinates(window, DEVICE_COORDINATES, c)) {
    span.lo[0] = std::min(c[0], c[2]);
    span.lo[1] = std::min(c[1], c[3]);
    span.hi[0] = std::max(c[0], c[2]);
    span.hi[1] = std::max(c[1], c[3]);
    span.any = true;
    return span;
  }
  DSS_VIEW_loop_over_views(add_view, &span);
  return span;
}

} // namespace

namespace git {

bool window_test(int window, int x, int y, double vdc[3]) {
  const double device[3] = {static_cast<double>(x), static_cast<double>(y), 0};
  if (!DSS_DVC_map_device_point(window, DSS_DVC_DEVICE_TO_VDC, device, vdc))
    for (int i = 0; i < 3; ++i)
      vdc[i] = device[i];
  vdc[2] = 0;
  const span_s span = window_span(window);
  if (!span.any)
    return false;
  for (int i = 0; i < 2; ++i)
    if (!(span.lo[i] + INSIDE_MARGIN <= vdc[i] && vdc[i] <= span.hi[i] - INSIDE_MARGIN))
      return false;
  return true;
}

int view_at(int, const double vdc[3]) { return UIPOS_ask_view(vdc); }

KVUI_selection_s *current_context() { return SEL_ask_git_context(DSS_DVC_ask_current_window()); }
KVUI_selection_s *cursor_context() { return SEL_ask_git_context(DSS_DVC_ask_cursor_window()); }

bool window_bounds(int window, double low[2], double high[2]) {
  const span_s span = window_span(window);
  for (int i = 0; i < 2; ++i) {
    low[i] = span.lo[i];
    high[i] = span.hi[i];
  }
  return span.any;
}

} // namespace git
