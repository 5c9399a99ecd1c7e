// The mouse wheel's zoom of the view under the cursor, about the cursor
// (journalled, so that undo takes it back): 1.25 per notch towards the
// user, 0.8 per notch away. A wheel that reports three times the usual
// delta per notch is told apart by its first six events; a drawing's member
// view shown in its drawing zooms the drawing, and an expanded view maps
// the cursor into its expanded bounds.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <kvui/git_context.h>
#include <kvui/sel_pick.h>
#include <kvui/uipos.h>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/zoom/wheel_zoom.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss.h"
#include "seli/pick/sel_pick_internal.h"
#include "winlayer/graphics/ogp.h"

namespace {

constexpr long long WHOLE_STEP = 360;   // three notches: what a fine wheel sends per notch
constexpr int FINE_WHEEL_EVENTS = 6;
constexpr long long FINE_DIVISOR = 3;

// How the wheel reports its notches; learnt once for the session.
struct detection_s {
  bool learning = true;
  int whole_steps = 0;
  bool division = false;
};
detection_s g_detection;
const kvui::session_registration reg{"mouse wheel detection", [] { g_detection = detection_s{}; }};

detection_s &detection() { return g_detection; }

long long detect(long long ticks) {
  detection_s &d = detection();
  const bool whole = ticks % WHOLE_STEP == 0;
  if (d.learning) {
    if (!whole) {
      d.learning = false;
    } else if (++d.whole_steps >= FINE_WHEEL_EVENTS) {
      d.division = true;
      d.learning = false;
    }
  } else if (d.division && !whole) {
    d.division = false;
  }
  return d.division ? ticks / FINE_DIVISOR : ticks;
}

// A point of the view's own bounds mapped into its expanded bounds; left
// as it is when either has no extent.
void to_expanded(int vseq, double p[3]) {
  double l0[2], h0[2], l1[2], h1[2];
  if (!dssSpace_Vdc_Bounds(vseq, 0, l0, h0) || !dssSpace_Vdc_Bounds(vseq, 1, l1, h1))
    return;
  for (int i = 0; i < 2; ++i) {
    const double extent = h1[i] - l1[i];
    if (extent != 0 && std::isfinite(extent))
      p[i] = (p[i] - l1[i]) * (h0[i] - l0[i]) / extent + l0[i];
  }
}

} // namespace

namespace git {

void process_wheel_event(int device, int delivered_ticks, const double position[3]) {
  SEL__clear_picken_cache();
  // A wider integer: the magnitude of INT_MIN does not fit an int.
  const long long ticks = detect(delivered_ticks);
  if (position == nullptr || !wheel::inside_device(device, position))
    return;
  const long long notches = wheel::notches(ticks);
  if (notches == 0)
    return;
  const double scale = std::pow(wheel::factor_for(ticks), static_cast<double>(notches));
  OGP_delete_prims();
  int v = UIPOS_ask_view(position);
  std::uint32_t tag = DISPLAY_ask_tag_of_active_vseq(v);
  if (const std::uint32_t drawing = DMV_ask_drawing_of_view(tag); drawing != 0 && !DISPLAY_is_view_expanded(tag)) {
    tag = drawing;
    v = DSS_VIEW_ask_active_vseq_of_tag(drawing);
    if (v == 0) {
      ERROR_note("vseq==0 for mouse wheel event !!!!!");
      return;
    }
  }
  double c[3];
  if (!dssSpace_Bounds_Center(v, DSS_SPACE_DEVICE, c))
    return;
  double p[3] = {position[0], position[1], position[2]};
  if (DISPLAY_is_view_expanded(tag)) {
    to_expanded(v, p);
    to_expanded(v, c);
  }
  const double mirror[3] = {2 * c[0] - p[0], 2 * c[1] - p[1], 0};
  double pv[3], mv[3];
  if (!dssSpace_point_to_point(v, DSS_SPACE_DEVICE, p, DSS_SPACE_VIEW_COORDS, pv) ||
      !dssSpace_point_to_point(v, DSS_SPACE_DEVICE, mirror, DSS_SPACE_VIEW_COORDS, mv))
    return;
  // A scale the display refuses leaves the view as it was.
  JA_VIEW_zoom_about_point(tag, scale, pv, mv);
  GIT_update_cursor_extensions();
}

} // namespace git
