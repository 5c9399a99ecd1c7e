// The earlier release's exported view operations: zoom (plain through the
// stubs, animated here), translation and rotation in a coordinate space,
// the current view sequence number, scales and bounds.
#include <algorithm>

#include <kvui/dss_view_earlier.h>
#include <kvui/uipos.h>

#include "datakeep/view_stubs.h"
#include "earlier/view/view_internal.h"
#include "kvui/base/session_state.h"
#include "modelcore/views.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"

namespace {

struct state_s {
  // Set only by DSS_VIEW_set_viewSeqNum and zeroed at session reset. Translation, rotation and
  // bounds convert their coordinates with this number, not with the vsn passed to them.
  int current_vsn = 0;
};
state_s s;
const kvui::session_registration reg{"earlier view sequence", [] { s = state_s{}; }};

// A vector from one space to another: the difference of two points.
bool vector_to_space(int vsn, int from, const double v[3], int to, double out[3]) {
  const double origin[3] = {0, 0, 0};
  double a[3], b[3];
  // Converting both the origin and the tip, then subtracting, removes any offset between the
  // spaces: if the target is shifted by (5,0,0), the origin maps to (5,0,0) and v=(1,2,0) maps to
  // (6,2,0), giving (1,2,0).
  if (!dssSpace_point_to_point(vsn, from, origin, to, a) || !dssSpace_point_to_point(vsn, from, v, to, b))
    return false;
  for (int i = 0; i < 3; ++i)
    out[i] = b[i] - a[i];
  return true;
}

} // namespace

void DSS_VIEW_set_viewSeqNum(int vsn) { s.current_vsn = vsn; }
int DSS_VIEW_ask_viewSeqNum() { return s.current_vsn; }

int DSS_zoom_view(int vsn, const double position1[2], const double position2[2]) {
  // The zoom happens between dss_view_setup and dss_view_apply, and the function always returns 0.
  dssv2::device_check();
  dss_view_setup(vsn);
  DSSV2_zoom_to_box(vsn, position1, position2);
  dss_view_apply(0);
  return 0;
}

void DSS_zoom_view_animated(int vsn, const double position1[2], const double position2[2]) {
  double a[3], b[3];
  if (!dssv2::valid(vsn) || position1 == nullptr || position2 == nullptr || !UIPOS_in_view(position1, vsn, a) ||
      !UIPOS_in_view(position2, vsn, b))
    return;
  // Each axis is stored as min then max, so the corners may come in either order. Unlike
  // DSSV2_zoom_to_box, the z range comes from the positions.
  const double box[6] = {std::min(a[0], b[0]), std::max(a[0], b[0]), std::min(a[1], b[1]),
                         std::max(a[1], b[1]), std::min(a[2], b[2]), std::max(a[2], b[2])};
  MC_VIEW_fit_s fitted{};
  // If the bounds cannot be fitted, nothing is animated.
  if (!DSS_FIT_update_view_bounds(vsn, box, &fitted, 1, 0))
    return;
  const MC_VIEW_goal_s goal{nullptr, &fitted, box};
  base_Display_AnimateView(DISPLAY_ask_tag_of_active_vseq(vsn), 0, &goal, 0);
  DSSV2__update_zoom_scale(vsn);
}

void DSS_translate_view_space(int vsn, int space, const double vector[3]) {
  dssv2::device_check();
  dss_view_setup(vsn);
  double converted[3];
  // A null vector or a failed conversion skips the translation, but the apply still runs.
  if (vector != nullptr && dssSpace_point_to_point(s.current_vsn, space, vector, dssv2::SPACE_VIEW, converted))
    DSSV2_translate_view(vsn, converted);
  dss_view_apply(0);
}

void DSS_rotate_space_axis(int vsn, int space, const double point[3], const double direction[3], double angle,
                           int *failed) {
  dssv2::device_check();
  int ignored = 0;
  // fail refers to either the caller's int or a local one, so the writes below need no null check.
  int &fail = failed != nullptr ? *failed : ignored;
  fail = 0;
  dss_view_setup(vsn);
  double p[3] = {0, 0, 0}, d[3] = {0, 0, 0};
  bool converted = point != nullptr && direction != nullptr;
  // Model-space input is used as given. Other spaces convert the direction as a vector, so it is
  // not shifted, and the point as a point.
  if (converted && space == dssv2::SPACE_MODEL) {
    std::copy(point, point + 3, p);
    std::copy(direction, direction + 3, d);
  } else if (converted) {
    converted = vector_to_space(s.current_vsn, space, direction, dssv2::SPACE_MODEL, d) &&
                dssSpace_point_to_point(s.current_vsn, space, point, dssv2::SPACE_MODEL, p);
  }
  // fail becomes 1 when an input is null or a conversion fails; otherwise
  // DSSV2_rotate_view_about_axis sets it.
  if (converted)
    DSSV2_rotate_view_about_axis(s.current_vsn, p, d, angle, &fail);
  else
    fail = 1;
  dss_view_apply(0);
}

void DSS_rotate_view_axis(int vsn, const double point[3], const double direction[3], double angle, int *failed) {
  DSS_rotate_space_axis(vsn, dssv2::SPACE_MODEL, point, direction, angle, failed);
}

void DSS_view_get_Zoom_Scale(int vsn, double *out) {
  dssv2::device_check();
  if (out != nullptr)
    *out = DSSV2_ask_saved_zoom_scale(vsn);
}

// gt084_ takes pointers, so it receives the addresses of the by-value parameters.
double DSS_get_view_scale(int vsn, double value) { return gt084_(&vsn, &value); }

void dss_view_SpaceBounds(int space, double out[4]) {
  double b[4];
  if (out == nullptr || !DSS_VIEW_ask_bounds(s.current_vsn, b))
    return;
  // The bounds are read as low x, low y, high x, high y in device space, and both corners are
  // converted at z 0.
  const double low[3] = {b[0], b[1], 0}, high[3] = {b[2], b[3], 0};
  double l[3], h[3];
  if (!dssSpace_point_to_point(s.current_vsn, DSS_SPACE_DEVICE, low, space, l) ||
      !dssSpace_point_to_point(s.current_vsn, DSS_SPACE_DEVICE, high, space, h))
    return;
  // min and max keep out ordered as x low, x high, y low, y high even when the target space flips
  // an axis; out is left untouched on any failure.
  out[0] = std::min(l[0], h[0]);
  out[1] = std::max(l[0], h[0]);
  out[2] = std::min(l[1], h[1]);
  out[3] = std::max(l[1], h[1]);
}
