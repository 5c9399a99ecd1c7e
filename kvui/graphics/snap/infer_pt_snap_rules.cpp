// The rules every snap test shares.
#include "kvui/graphics/snap/infer_pt_internal.h"
#include "kvui/graphics/snap/infer_pt_snap_rules.h"
#include "seli/pick/pick_earlier_hooks.h"
#include "kvui/base/release.h"

#include <algorithm>
#include <cmath>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include "numerics/mtx.h"
#include "numerics/points.h"
#include "rendersvc/dss.h"
#include "sampler/curve_queries.h"
#include "sampler/curves.h"
#include <kvui/uipos.h>

namespace infer_pt {
namespace {

// The smallest magnitude map_4x4 lets w take, with its sign kept, so a point on the plane where w
// is 0 is divided by plus or minus 1e-19 rather than by zero; a w of exactly 0 becomes +W_MIN.
constexpr double W_MIN = 1e-19;
constexpr double NEARER_MARGIN = 1e-10;
constexpr double INSIDE_MARGIN = 1e-10;
// try_intersection needs the second object's curve class to be at least this.
constexpr int INTERSECTABLE = 2;
constexpr int VIEW_AXES = 2; // X and Y

// Holds the evaluator for one curve and frees it on every way out of closest_along_view, early
// false returns included; copying is deleted so it is freed only once.
struct evaluator_t {
  EVC_evaluator_s *e;
  explicit evaluator_t(tag_t curve) : e(EVC_initialize(curve)) {}
  ~evaluator_t() { EVC_free(e); }
  evaluator_t(const evaluator_t &) = delete;
  evaluator_t &operator=(const evaluator_t &) = delete;
};

// Row-major 4x4: row 3 gives w, and each of x, y and z from rows 0 to 2 is divided by it, so an
// identity with m[15] = 2 halves the point.
void map_4x4(const double m[16], const double p[3], double out[3]) {
  double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
  if (w >= 0 && w < W_MIN)
    w = W_MIN;
  else if (w < 0 && w > -W_MIN)
    w = -W_MIN;
  // The result is built in q before copying, so out may be the same array as p.
  double q[3];
  for (int i = 0; i < 3; ++i)
    q[i] = (m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3]) / w;
  std::copy_n(q, 3, out);
}

} // namespace

// in_ is a reference, so the snap_inputs_s passed in must outlive the test.
snap_test_s::snap_test_s(const snap_inputs_s &in, bool fallback) : in_(in), fallback_(fallback) {}

void snap_test_s::transformed(const double p[3], double out[3]) const {
  if (in_.transform == nullptr) {
    std::copy_n(p, 3, out);
    return;
  }
  map_4x4(in_.transform, p, out);
}

// Measures in the display library's current view, which rectify_pos sets to the snap view, and
// checks the cursor difference against in_.tolerance on the view's X and Y only.
bool snap_test_s::within(const double p[3]) const {
  double moved[3], in_view[3], difference[3];
  transformed(p, moved);
  MAP_model_to_view(ACOM_ask_record()->current_view, moved, in_view);
  h201(in_view, in_.cursor_view, difference);
  return h807(difference, VIEW_AXES, in_.tolerance);
}

// snap_point keeps the raw point and anim_xformed_pos the transformed one, which
// complete_screen_data projects when a transform is present; found_ and exact_ follow the last
// store.
void snap_test_s::store_in(INFER_PT_data_s *record, const double p[3], INFER_PT_snap_type_t type, bool exact,
                           std::int32_t data_int, const double *data) {
  std::copy_n(p, 3, record->snap_point);
  transformed(p, record->anim_xformed_pos);
  record->snap_type = type;
  record->exact_snap = exact;
  record->snap_vseq = record->object1.view;
  record->snap_data_int = data_int;
  record->snap_data[0] = data != nullptr ? data[0] : 0;
  record->snap_data[1] = data != nullptr ? data[1] : 0;
  record->inside_arc = false;
  found_ = true;
  exact_ = exact;
}

// Trace: inexact A goes into the head; inexact B is appended; exact C frees B and replaces A in
// the head; a later inexact D is refused because exact_ is set. With fallback_, inexact points are
// refused from the start.
bool snap_test_s::offer(const double p[3], INFER_PT_snap_type_t type, std::int32_t data_int, const double *data) {
  const bool close = within(p);
  if (!close && (exact_ || fallback_))
    return false;
  INFER_PT_data_s *head = in_.record;
  if (!found_) {
    store_in(head, p, type, close, data_int, data);
  } else if (!close || exact_) {
    // Either one more inexact point while none is exact, or one more exact point after an exact
    // one.
    store_in(INFER_PT__append_copy(head), p, type, close, data_int, data);
  } else {
    free_after_head();
    store_in(head, p, type, close, data_int, data);
  }
  return true;
}

// Skips the tolerance test and the store rule, and can set exact_ back to false.
void snap_test_s::overwrite(const double p[3], INFER_PT_snap_type_t type, bool exact, std::int32_t data_int,
                            const double *data) {
  store_in(in_.record, p, type, exact, data_int, data);
}

void snap_test_s::free_after_head() {
  INFER_PT_data_s *head = in_.record;
  // The link is cut so the head does not point at freed records.
  INFER_PT_free_data(head->next);
  head->next = nullptr;
}

// Unlike within, this maps through in_.vseq and measures on the screen against the record's cursor
// vdc_pos.
double snap_test_s::screen_distance2(const double p[3]) const {
  double moved[3], in_view[3], screen[2] = {0, 0};
  transformed(p, moved);
  MAP_model_to_view(in_.vseq, moved, in_view);
  UIPOS_view_to_vdc(in_view, in_.vseq, screen);
  const double dx = screen[0] - in_.record->vdc_pos[0], dy = screen[1] - in_.record->vdc_pos[1];
  return dx * dx + dy * dy;
}

// The cursor's model position rotated by the view's 3x3, row i dotted with it; no translation is
// applied.
void snap_test_s::seen_cursor(double out[3]) const {
  double model[3], orientation[9];
  MAP_view_to_abs(static_cast<unsigned>(in_.vseq), in_.cursor_view, model);
  DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(in_.vseq), orientation);
  for (int i = 0; i < 3; ++i)
    out[i] = orientation[3 * i] * model[0] + orientation[3 * i + 1] * model[1] + orientation[3 * i + 2] * model[2];
}

void snap_test_s::view_4x4(double out[16]) const {
  double r[9];
  DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(in_.vseq), r);
  // The view's 3x3 in the upper left, with bottom row 0 0 0 1.
  MTX4_s view = {{r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 0, 0, 0, 1}};
  if (in_.transform != nullptr) {
    // The display transform first, then the view.
    MTX4_s transform;
    std::copy_n(in_.transform, 16, transform.m);
    MTX4_multiply(&transform, &view, &view);
  }
  std::copy_n(view.m, 16, out);
}

bool snap_test_s::closest_along_view(tag_t curve, double *parameter, double point[3]) const {
  if constexpr (kvui::earlier_release) {
    // An untransformed curve: the earlier release's closest point as seen
    // along the view, from the cursor's model position.
    if (in_.transform == nullptr) {
      double cursor[3];
      MAP_view_to_abs(static_cast<unsigned>(in_.vseq), in_.cursor_view, cursor);
      return kvui::earlier_pick::hooks.closest_point_on_curve(in_.vseq, curve, cursor, point, parameter);
    }
  }
  const evaluator_t ev(curve);
  double t0 = 0, t1 = 0;
  // A curve whose limits cannot be read, are not finite, or give t1 no greater than t0 is refused,
  // leaving parameter and point unwritten.
  if (ev.e == nullptr || !EVC_ask_curve_limits(ev.e, &t0, &t1) || !std::isfinite(t0) || !std::isfinite(t1) ||
      !(t1 > t0))
    return false;
  double matrix[16], cursor[3];
  view_4x4(matrix);
  seen_cursor(cursor);
  *parameter = EVC_ask_parm_of_closest_point_4x4(ev.e, cursor, matrix);
  EVC_evaluate(ev.e, *parameter, point);
  return true;
}

// Both points go through the transform and onto the screen; squared distances are compared. Centre
// (0,0) and curve point (0.3,0.4) give 0.25; a cursor at (0.3,0) gives 0.09, so it is inside,
// while a cursor on the curve itself is not.
bool snap_test_s::cursor_inside(const double centre[3], const double on_curve[3]) const {
  double c[3], q[3], view_c[3], view_q[3], screen_c[2] = {0, 0}, screen_q[2] = {0, 0};
  transformed(centre, c);
  transformed(on_curve, q);
  MAP_model_to_view(in_.vseq, c, view_c);
  MAP_model_to_view(in_.vseq, q, view_q);
  UIPOS_view_to_vdc(view_c, in_.vseq, screen_c);
  UIPOS_view_to_vdc(view_q, in_.vseq, screen_q);
  const double *cursor = in_.record->vdc_pos;
  const double to_cursor = (cursor[0] - screen_c[0]) * (cursor[0] - screen_c[0]) +
                           (cursor[1] - screen_c[1]) * (cursor[1] - screen_c[1]);
  const double to_curve = (screen_q[0] - screen_c[0]) * (screen_q[0] - screen_c[0]) +
                          (screen_q[1] - screen_c[1]) * (screen_q[1] - screen_c[1]);
  return to_cursor <= to_curve - INSIDE_MARGIN;
}

void snap_test_s::try_ends(bool second_end) {
  // ends_allowed is false for closed arcs, conics and splines unless the closed-ends option is
  // set.
  if (!has(INFER_PT_METHOD_ENDP | INFER_PT_METHOD_CTRL) || !in_.ends_allowed)
    return;
  double ends[2][3];
  if (!em20(in_.object, ends[0], ends[1]))
    return;
  // Ties go to the start: the second end wins only when nearer by more than NEARER_MARGIN, so
  // distances 4 and 4 pick the start.
  const bool first_nearer = screen_distance2(ends[0]) < screen_distance2(ends[1]) + NEARER_MARGIN;
  const int nearer = first_nearer ? 0 : 1;
  const auto type_of = [](int end) { return end == 0 ? INFER_PT_snap_start : INFER_PT_snap_end; };
  if (!offer(ends[nearer], type_of(nearer)))
    return;
  // The far end is tried only after the nearer one was stored as exact, with every point wanted
  // and the far end itself within tolerance.
  if (second_end && exact_ && option(INFER_PT_OPT_ALL_POINTS) && within(ends[1 - nearer]))
    offer(ends[1 - nearer], type_of(1 - nearer));
}

void snap_test_s::try_intersection() {
  // Needs INTX, no display transform on either object, a second object of intersectable class, and
  // both objects picked in the same view.
  if (!has(INFER_PT_METHOD_INTX) || in_.transform != nullptr || in_.second == NULL_TAG ||
      in_.second_curve_class < INTERSECTABLE || in_.record->object1.view != in_.record->object2.view ||
      DISP_OBJ_is_transformed_in_view(in_.second, static_cast<std::uint32_t>(in_.vseq)) != nullptr)
    return;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(in_.second, &type, &subtype);
  double matrix[16], cursor[3], p[3];
  // Annotations return here whether or not a point was found.
  if (type == TYPE_ANNOTATION) {
    // Drafting annotations meet curves through the annotation library.
    if (annotation_intersection(in_, p))
      offer(p, INFER_PT_snap_intersection);
    return;
  }
  view_4x4(matrix);
  seen_cursor(cursor);
  if (em10(in_.object, in_.second, cursor, matrix, p) != EM_NONE)
    offer(p, INFER_PT_snap_intersection);
}

} // namespace infer_pt
