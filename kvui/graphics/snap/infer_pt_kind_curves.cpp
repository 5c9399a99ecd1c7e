// Snap tests of curves: lines, arcs and conics, splines; and the curve
// class and closure that rectification asks of them.
#include <cmath>

#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "kvui/graphics/snap/infer_pt_snap_rules.h"
#include "modeldoc/geometry/curves.h"
#include "modeldoc/display/facet_views.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/temp_display.h"
#include "rendersvc/dss.h"
#include "sampler/arc_curves.h"
#include "sampler/curve_queries.h"
#include "sampler/curves.h"
#include <kvui/bui.h>

namespace infer_pt {
namespace {

// The status bc_disp_control_points gives when it found a knot.
constexpr int KNOT_FOUND = 0;
// A curve kind that counts as arc-like only if ANN_SPLARC_is_object_a_valid_arc also agrees.
constexpr int VALID_ARC_IN_DRAWING = 2;

void view_3x3(const snap_test_s &test, double out[9]) {
  DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(test.in().vseq), out);
}

// Uses the view's orientation to ask whether the arc is seen on end; tangent snaps are skipped in
// that case.
bool edge_on(const snap_test_s &test) {
  double orientation[9];
  view_3x3(test, orientation);
  return ANN_UTILS_is_arc_on_end(test.in().object, orientation);
}

// The midpoint of an arc or ellipse, or of a solid edge tested as one.
bool arc_midpoint(const snap_test_s &test, double p[3]) {
  const snap_inputs_s &in = test.in();
  // A curve that is not a solid edge gives a midpoint only as an arc or an ellipse, by em0220.
  if (!in.solid_edge)
    return (in.type == TYPE_ARC || in.subtype == SUBTYPE_ELLIPSE) && em0220(in.object, p) == EM_FOUND;
  // A circular or elliptical edge's midpoint counts only among annotations' points.
  if (!test.option(INFER_PT_OPT_ANNOTATIONS) || em05(in.object) == EM_CURVE_CLOSED)
    return false;
  // Ellipses use em0222 and other edges em0221.
  const int status = in.subtype == SUBTYPE_ELLIPSE ? em0222(in.object, p) : em0221(in.object, p);
  return status == EM_FOUND;
}

// The arc centre of an arc or conic, with its inside test and what may
// replace it.
bool arc_centre(snap_test_s &test) {
  const snap_inputs_s &in = test.in();
  double centre[3];
  // Solid edges give their centre through PX_curve_ask_centre and other curves through em0210;
  // with no centre, false lets the caller go on to tangent or curve points.
  const bool has_centre = in.solid_edge ? PX_curve_ask_centre(in.object, centre) : em0210(in.object, centre);
  if (!has_centre)
    return false;
  // The centre is stored first and stays the snap unless a later overwrite here replaces it with a
  // tangent or curve point.
  test.overwrite(centre, INFER_PT_snap_center, true);
  double t = 0, closest[3];
  // Without a closest point the centre stands, and true still ends the caller's search.
  if (!test.closest_along_view(in.object, &t, closest))
    return true;
  // A cursor inside the arc keeps the centre and flags inside_arc in the record.
  if (test.cursor_inside(centre, closest)) {
    in.record->inside_arc = true;
    return true;
  }
  const double data[2] = {t, 0};
  // Tangent wins over point-on-curve when both methods are on; an arc seen on end then gives
  // neither.
  if (test.has(INFER_PT_METHOD_TANG)) {
    if (!edge_on(test))
      test.overwrite(closest, INFER_PT_snap_tangent, true, 0, data);
  } else if (test.has(INFER_PT_METHOD_CURV)) {
    test.overwrite(closest, INFER_PT_snap_curve, true, 0, data);
  }
  return true;
}

} // namespace

void arc_like_steps(snap_test_s &test, bool spline) {
  const snap_inputs_s &in = test.in();
  // With the spline-arc option off, kind stays 0 and ANN_SPLARC_ask_curve_type is not asked.
  const int kind = test.option(INFER_PT_OPT_SPLINE_ARCS) ? ANN_SPLARC_ask_curve_type(in.object) : 0;
  const bool arc_like =
      kind == ANN_SPLARC_ARC || (kind == VALID_ARC_IN_DRAWING && ANN_SPLARC_is_object_a_valid_arc(in.object));
  const bool tangent = test.has(INFER_PT_METHOD_TANG) && arc_like;
  const bool fallback = test.has(INFER_PT_METHOD_CURV);
  double t = 0, closest[3];
  if (arc_like && test.has(INFER_PT_METHOD_ACTR)) {
    double matrix[9], centre[3];
    VIEW_ask_matrix(static_cast<std::uint32_t>(in.vseq), matrix);
    // Without a centre the steps end with no centre, tangent or curve point.
    if (!ES_ask_any_arc_centre(in.object, matrix, centre))
      return;
    test.overwrite(centre, INFER_PT_snap_center, true);
    if (!test.closest_along_view(in.object, &t, closest))
      return;
    // The parameter is written into the record even when the cursor turns out inside and no
    // tangent follows.
    in.record->snap_data[0] = t;
    if (test.cursor_inside(centre, closest)) {
      in.record->inside_arc = true;
      return;
    }
    const double data[2] = {t, 0};
    if (tangent)
      test.overwrite(closest, INFER_PT_snap_tangent, true, 0, data);
    else if (spline && fallback)
      test.overwrite(closest, INFER_PT_snap_curve, true, 0, data);
    return;
  }
  // An arc-like spline without the centre method snaps straight to its tangent point.
  if (spline && tangent) {
    if (test.closest_along_view(in.object, &t, closest)) {
      const double data[2] = {t, 0};
      test.overwrite(closest, INFER_PT_snap_tangent, true, 0, data);
    }
    return;
  }
  // Otherwise a point is offered only when no exact snap is held and either a non-spline can take
  // a tangent or the curve method is on, so a spline without the curve method ends here.
  if (test.exact() || !((!spline && tangent) || fallback))
    return;
  if (test.closest_along_view(in.object, &t, closest)) {
    const double data[2] = {t, 0};
    test.overwrite(closest, tangent ? INFER_PT_snap_tangent : INFER_PT_snap_curve, true, 0, data);
  }
}

namespace {

// The point under the cursor along the view, when no exact snap was found.
void curve_fallback(snap_test_s &test) {
  double t = 0, closest[3];
  // Nothing is offered once an exact snap is held, without the curve method, or with no closest
  // point.
  if (test.exact() || !test.has(INFER_PT_METHOD_CURV) || !test.closest_along_view(test.in().object, &t, closest))
    return;
  const double data[2] = {t, 0};
  test.overwrite(closest, INFER_PT_snap_curve, true, 0, data);
}

} // namespace

bool snap_line(const snap_inputs_s &in) {
  snap_test_s test(in, (in.record->methods_mask & INFER_PT_METHOD_CURV) != 0);
  test.try_ends(true);
  if (!test.stop() && test.has(INFER_PT_METHOD_MIDP | INFER_PT_METHOD_CTRL)) {
    double ends[2][3];
    if (em20(in.object, ends[0], ends[1])) {
      // The midpoint is the average of the two ends em20 gives: ends (0,0,0) and (4,2,0) give
      // (2,1,0).
      const double mid[3] = {(ends[0][0] + ends[1][0]) / 2, (ends[0][1] + ends[1][1]) / 2,
                             (ends[0][2] + ends[1][2]) / 2};
      test.offer(mid, INFER_PT_snap_mid);
    }
  }
  // Each later step runs only while the test has not stopped.
  if (!test.stop())
    test.try_intersection();
  if (!test.stop())
    curve_fallback(test);
  return test.found();
}

bool snap_arc_or_conic(const snap_inputs_s &in) {
  snap_test_s test(in, (in.record->methods_mask & (INFER_PT_METHOD_CURV | INFER_PT_METHOD_ACTR)) != 0);
  test.try_ends(false);
  // An arc's midpoint also needs ends_allowed in the inputs.
  if (!test.stop() && in.ends_allowed && test.has(INFER_PT_METHOD_MIDP | INFER_PT_METHOD_CTRL)) {
    double mid[3];
    if (arc_midpoint(test, mid))
      test.offer(mid, INFER_PT_snap_mid);
  }
  const bool round = in.type == TYPE_ARC || in.subtype == SUBTYPE_ELLIPSE;
  // Quadrants are tried only on arcs and ellipses with no transform.
  if (!test.stop() && round && in.transform == nullptr && test.has(INFER_PT_METHOD_QUAD)) {
    double matrix[16], cursor[3], p[3], number = 0;
    test.view_4x4(matrix);
    test.seen_cursor(cursor);
    if (em0240(in.object, cursor, matrix, p, &number) == EM_FOUND)
      test.offer(p, INFER_PT_snap_quadrant, static_cast<std::int32_t>(std::lround(number)));
  }
  if (!test.stop())
    test.try_intersection();
  if (test.stop())
    return true;
  // The centre is not tried after an exact snap, and a centre found by arc_centre ends the search
  // with true.
  if (!test.exact() && test.has(INFER_PT_METHOD_ACTR) && arc_centre(test))
    return true;
  if (!test.has(INFER_PT_METHOD_TANG | INFER_PT_METHOD_CURV))
    return test.found();
  double t = 0, closest[3];
  if (!test.closest_along_view(in.object, &t, closest))
    return test.found();
  const double data[2] = {t, 0};
  if (test.has(INFER_PT_METHOD_TANG)) {
    // With the tangent method on, an arc seen on end ends the test with false.
    if (edge_on(test))
      return false;
    test.overwrite(closest, INFER_PT_snap_tangent, true, 0, data);
  } else {
    test.overwrite(closest, INFER_PT_snap_curve, true, 0, data);
  }
  return true;
}

bool snap_spline(const snap_inputs_s &in) {
  snap_test_s test(in, (in.record->methods_mask & INFER_PT_METHOD_CURV) != 0);
  test.try_ends(true);
  if (!test.stop() && in.transform == nullptr && test.has(INFER_PT_METHOD_CTRL)) {
    double cursor[3], knot[3];
    // The cursor is mapped from the view into absolute coordinates for the knot search.
    MAP_view_to_abs(static_cast<unsigned>(in.vseq), in.cursor_view, cursor);
    int index = 0, status = -1;
    bc_disp_control_points(in.object, cursor, knot, &index, &status);
    if (status == KNOT_FOUND)
      test.offer(knot, INFER_PT_snap_knot, index);
  }
  if (!test.stop())
    test.try_intersection();
  // The spline's centre, tangent and curve points come from arc_like_steps with spline set.
  arc_like_steps(test, true);
  return test.found();
}

int ask_curve_class(tag_t object) { return em51(object); }

int ask_closure(tag_t object) { return em05(object); }

tag_t ask_traceline_shape(tag_t trace_line) { return TLINE_ask_traceline_shape(trace_line); }

// The evaluator is freed on every path after it is made; the result is true only when both the
// closest point and the curve limits are found, with t the closest parameter and t0 and t1 the
// limits, while the closest point itself is dropped.
bool ask_closest_parameter(tag_t curve, const double point[3], double *t, double *t0, double *t1) {
  EVC_evaluator_s *evaluator = EVC_initialize(curve);
  if (evaluator == nullptr)
    return false;
  double closest[3];
  const bool found = EVC_ask_closest_point(evaluator, point, t, closest) && EVC_ask_curve_limits(evaluator, t0, t1);
  EVC_free(evaluator);
  return found;
}

} // namespace infer_pt
