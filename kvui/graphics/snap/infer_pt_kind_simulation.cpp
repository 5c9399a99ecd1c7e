// Snap tests of simulation geometry: an edge's end points, midpoint,
// quadrant points, where two edges meet, a circular edge's centre and the
// point under the cursor; a face's pick point.
#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "kvui/graphics/snap/infer_pt_snap_rules.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/temp_display.h"
#include "sampler/sim_geometry.h"

namespace infer_pt {
namespace {

// Snap tests for simulation edges and faces, run only when the object has no display transform. A
// face stores the pick point as a surface snap. An edge is tested on its prototype with a sequence
// of steps: the ends and midpoint (open edges only), then quadrant points, meeting with a second
// edge, arc centre and the point under the cursor. Each step runs only while test.stop() is false
// and adds its point to the shared snap_test_s. Steps that test.exact() suppresses are skipped
// after an exact hit.
constexpr double GEOMETRY_TOLERANCE = 0.001;
constexpr double HALF_WAY = 0.5;
// Room for one intersection point: only the first meeting point is offered.
constexpr int MEETING_ROOM = 1;

tag_t prototype_of(tag_t object) { return OCC_is_occurrence(object) ? OCC_ask_prototype(object) : object; }

bool is_edge(tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == SIM_GEOMETRY_TYPE && subtype == SIM_EDGE_SUBTYPE;
}

// The nearer vertex in the record itself; with every point wanted and an
// exact nearer one, the other too when it is within tolerance.
void try_vertices(snap_test_s &test, tag_t edge) {
  double ends[2][3];
  if (!test.has(INFER_PT_METHOD_ENDP | INFER_PT_METHOD_CTRL) || !CAEGEOM_edge_ask_vertices(edge, ends[0], ends[1]))
    return;
  // Ties go to the start. When both ends are the same screen distance from the cursor, end 0 wins.
  const int nearer = test.screen_distance2(ends[0]) <= test.screen_distance2(ends[1]) ? 0 : 1;
  const auto type_of = [](int end) { return end == 0 ? INFER_PT_snap_start : INFER_PT_snap_end; };
  // The nearer end is always stored; whether it lies within tolerance is passed on as the flag.
  test.overwrite(ends[nearer], type_of(nearer), test.within(ends[nearer]));
  // The far end is only an extra offer, and needs an exact hit, the all-points option and its own
  // tolerance check.
  if (test.exact() && test.option(INFER_PT_OPT_ALL_POINTS) && test.within(ends[1 - nearer]))
    test.offer(ends[1 - nearer], type_of(1 - nearer));
}

void try_quadrant(snap_test_s &test, tag_t edge) {
  if (!test.has(INFER_PT_METHOD_QUAD))
    return;
  double matrix[16], cursor[3], closest[3], p[3], t = 0;
  int quadrant = 0;
  test.view_4x4(matrix);
  test.seen_cursor(cursor);
  // Finds the edge parameter nearest the cursor as seen through the view matrix, then the quadrant
  // point there within GEOMETRY_TOLERANCE.
  if (CAEUtilEdge::LineClosestPt(edge, cursor, matrix, &t, closest) &&
      CAEUtilEdge::AskQuadrantPoint(edge, t, GEOMETRY_TOLERANCE, p, &quadrant))
    test.offer(p, INFER_PT_snap_quadrant, quadrant);
}

void try_meeting(snap_test_s &test, tag_t edge) {
  const snap_inputs_s &in = test.in();
  // Both picks must lie in the same view, or the second object is ignored.
  if (!test.has(INFER_PT_METHOD_INTX) || in.second == NULL_TAG || in.record->object1.view != in.record->object2.view)
    return;
  const tag_t other = prototype_of(in.second);
  if (!is_edge(other))
    return;
  double points[MEETING_ROOM][3];
  if (CaeEdgeEdgePair(edge, other).AskIntersection(points, MEETING_ROOM) > 0)
    test.offer(points[0], INFER_PT_snap_intersection);
}

void try_centre(snap_test_s &test, tag_t edge) {
  // Like try_curve_point, this step is skipped once an exact hit has been found.
  if (!test.has(INFER_PT_METHOD_ACTR) || test.exact())
    return;
  const int kind = CAEUtilEdge::AskGeomType(edge, GEOMETRY_TOLERANCE);
  double centre[3];
  if ((kind != CAE_GEOM_CIRCLE && kind != CAE_GEOM_ARC) || !CAEUtilEdge::AskCentre(edge, centre))
    return;
  test.overwrite(centre, INFER_PT_snap_center, true);
  // Marks the record as an arc-centre snap, in addition to storing the centre point.
  test.record()->inside_arc = true;
}

void try_curve_point(snap_test_s &test, tag_t edge) {
  if (!test.has(INFER_PT_METHOD_CURV) || test.exact())
    return;
  const snap_inputs_s &in = test.in();
  double cursor[3], p[3], t = 0;
  MAP_view_to_abs(static_cast<unsigned>(in.vseq), in.cursor_view, cursor);
  if (!CAE_POINT_calc_edge_parms(edge, cursor, &t) || !CAE_POINT_calc_curve_point(edge, t, p))
    return;
  const double data[2] = {1.0, 0};
  test.overwrite(p, INFER_PT_snap_curve, true, 0, data);
}

bool snap_edge(const snap_inputs_s &in) {
  const tag_t edge = prototype_of(in.object);
  // The test is built with its flag set when the record asks for points on curves or arc centres.
  snap_test_s test(in, (in.record->methods_mask & (INFER_PT_METHOD_CURV | INFER_PT_METHOD_ACTR)) != 0);
  // Closed edges have no ends or midpoint, so only the later steps can snap on them.
  const bool open = !SFEDGE_is_geom_closed(edge);
  if (open)
    try_vertices(test, edge);
  if (!test.stop() && open && test.has(INFER_PT_METHOD_MIDP | INFER_PT_METHOD_CTRL)) {
    double mid[3];
    // HALF_WAY is passed to SF_edge_evaluate to give the edge's midpoint.
    if (SF_edge_evaluate(edge, HALF_WAY, mid))
      test.offer(mid, INFER_PT_snap_mid);
  }
  if (!test.stop())
    try_quadrant(test, edge);
  if (!test.stop())
    try_meeting(test, edge);
  if (!test.stop())
    try_centre(test, edge);
  if (!test.stop())
    try_curve_point(test, edge);
  return test.found();
}

} // namespace

bool snap_simulation(const snap_inputs_s &in) {
  // Transformed display is not handled: every simulation object shown with a transform gets no
  // snap.
  if (in.transform != nullptr)
    return false;
  if (in.subtype == SIM_FACE_SUBTYPE) {
    if ((in.record->methods_mask & INFER_PT_METHOD_SURF) == 0)
      return false;
    snap_test_s test(in, false);
    // No geometry is evaluated for a face: the pick point itself is stored.
    test.overwrite(in.record->object1.abspoint, INFER_PT_snap_surf, true);
    return true;
  }
  // Subtypes other than face and edge find no point.
  return in.subtype == SIM_EDGE_SUBTYPE && snap_edge(in);
}

} // namespace infer_pt
