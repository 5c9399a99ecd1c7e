// Snap tests of drafting annotations and tolerance features: control
// points, where annotations meet, and the centres and tangent points of
// annotation arcs, measured on a temporary arc that goes when
// rectification ends.
#include <algorithm>
#include <array>
#include <cmath>

#include "basesvc/errors/error.h"
#include "kvui/base/guards.h"
#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "kvui/graphics/snap/infer_pt_snap_rules.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/geometry/annotation_points.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "modeldoc/model/part_update.h"
#include "modeldoc/model/temp_entities.h"
#include "numerics/drawing_units.h"

namespace infer_pt {
namespace {

constexpr double FULL_TURN = 6.283185307179586;
constexpr int CENTRELINE_SUBTYPE = 13, FIRST_ARC_SUBTYPE = 14, LAST_ARC_SUBTYPE = 17, SUBTYPE_8 = 8,
              SUBTYPE_9 = 9, SUBTYPE_18 = 18, FIRST_ASSOC_SUBTYPE = 19, LAST_ASSOC_SUBTYPE = 21;
constexpr int TOLERANCE_CONTROL_SUBTYPE = 2;
constexpr int FEW_LINES = 3;
constexpr int FIRST_ARC = 1;

bool is_arc_subtype(int subtype) { return subtype >= FIRST_ARC_SUBTYPE && subtype <= LAST_ARC_SUBTYPE; }

// The cursor's view point turned into the model's orientation.
void cursor_in_model(const snap_inputs_s &in, double out[3]) {
  double r[9];
  DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(in.vseq), r);
  const double *v = in.cursor_view;
  for (int i = 0; i < 3; ++i)
    out[i] = r[i] * v[0] + r[3 + i] * v[1] + r[6 + i] * v[2];
}

std::uint32_t view_of(const snap_inputs_s &in) { return static_cast<std::uint32_t>(in.vseq); }

// A drawing sheet's view or a member view of a drawing.
bool view_of_drawing(std::uint32_t view) {
  return DWG_ask_drawing_of_view(view) != 0 || DMV_ask_drawing_of_view(view) != 0;
}

// Where the cursor points in the model: a section or break-line view does
// not show the model where its orientation alone would put it, so its
// screen position is mapped through the view itself.
void cursor_for_meeting(const snap_inputs_s &in, double out[3]) {
  const std::uint32_t view = view_of(in);
  double in_view[3];
  if ((SX_is_sxview(view) || SX_has_breakline(view)) &&
      MAP_vdc_to_view(in.vseq, in.record->vdc_pos, in_view)) {
    MAP_view_to_abs(view, in_view, out);
    return;
  }
  cursor_in_model(in, out);
}

// Whether an object may take part in an annotation intersection.
bool may_meet(tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (type != TYPE_ANNOTATION)
    return true;
  const bool kind = subtype == CENTRELINE_SUBTYPE || (subtype >= FIRST_ASSOC_SUBTYPE && subtype <= LAST_ASSOC_SUBTYPE);
  return kind && !ANN_RETAIN_is_object_retained(object);
}

// The annotation's arc as a full circle in its part, logged for deletion;
// the drawing-unit mode is the model's while it is made and restored after.
tag_t temporary_arc(const snap_inputs_s &in) {
  if (!is_arc_subtype(in.subtype) || ANN_RETAIN_is_object_retained(in.object))
    return NULL_TAG;
  double matrix[9], origin[3], centre_2d[2];
  if (!ANN_MATRIX_ask_matrix(in.object, matrix) || !ANN_ARC_ask_center(in.object, FIRST_ARC, centre_2d))
    return NULL_TAG;
  ANN_ask_origin(in.object, origin);
  const double radius = ANN_ARC_ask_radius(in.object, FIRST_ARC);
  const double in_frame[3] = {centre_2d[0], centre_2d[1], 0};
  double centre[3];
  ANN_MATRIX_to_model(matrix, in_frame, centre);
  for (int i = 0; i < 3; ++i)
    centre[i] += origin[i];
  // An annotation of a drawing seen in a view of no drawing is measured in
  // the drawing's units.
  const bool drawing_units = DWG_is_object_on_drawing(in.object) && !view_of_drawing(view_of(in));
  const int saved_mode = cu0007();
  kvui::on_exit restore([saved_mode] { cu0008(saved_mode); });
  cu0008(drawing_units ? NUMERICS_DRAWING_UNITS : NUMERICS_MODEL_UNITS);
  tag_t arc = NULL_TAG;
  const int code = ES_create_arc_in_part_condemn(PART_ask_part_of_object(in.object), matrix, centre, radius, 0,
                                                 FULL_TURN, &arc);
  if (code != 0) {
    ERROR_note("snap: no temporary arc for annotation %u (error %d)", in.object, code);
    return NULL_TAG;
  }
  UPDATE_log_entity_to_delete(arc);
  return arc;
}

// The control point (type 5 for some kinds, else 13), exact when within
// tolerance.
void control_point(snap_test_s &test) {
  const snap_inputs_s &in = test.in();
  if (!test.has(INFER_PT_METHOD_CTRL | INFER_PT_METHOD_EXPT) || ANN_RETAIN_is_object_retained(in.object) ||
      in.subtype == FIRST_ARC_SUBTYPE || in.subtype == FIRST_ARC_SUBTYPE + 1)
    return;
  const bool short_kind = in.subtype == SUBTYPE_8 || in.subtype == SUBTYPE_9 || in.subtype == SUBTYPE_18;
  if (!short_kind && !ANN_CLINE_is_centerline(in.object))
    return;
  double cursor[3], p[3];
  cursor_in_model(in, cursor);
  if (!ANN_BASE_ASSOC_compute_control_point_for_assoc(in.object, cursor, p))
    return;
  const bool few_lines = in.subtype == CENTRELINE_SUBTYPE && ANN_LINE_ask_num_lines(in.object) < FEW_LINES;
  test.offer(p, short_kind || few_lines ? INFER_PT_snap_exist : INFER_PT_snap_control);
}

// The closest point along the view on the temporary arc.
bool on_temporary_arc(const snap_test_s &test, double *t, double point[3]) {
  const tag_t arc = temporary_arc(test.in());
  return arc != NULL_TAG && test.closest_along_view(arc, t, point);
}

// A meeting point as the cursor sees it: mapped onto the drawing (through
// the view of the second object when the first lies on the drawing, else
// the first's) when either object lies on one.
std::array<double, 3> on_drawing_sheet(const snap_inputs_s &in, const double meeting[3]) {
  std::array<double, 3> seen{meeting[0], meeting[1], meeting[2]};
  const bool first_on = DWG_is_object_on_drawing(in.object);
  if (first_on || DWG_is_object_on_drawing(in.second)) {
    const auto view = static_cast<std::uint32_t>(first_on ? in.record->object2.view : in.record->object1.view);
    ANN_MAP_point_to_drawing(meeting, view, seen.data());
  }
  return seen;
}

} // namespace

bool annotation_intersection(const snap_inputs_s &in, double point[3]) {
  if (in.second == NULL_TAG || !may_meet(in.object) || !may_meet(in.second) ||
      !(ANN_CLINE_is_centerline(in.object) || ANN_CLINE_is_centerline(in.second)))
    return false;
  // On a drawing, two things meet only where they belong to the same view.
  if (view_of_drawing(view_of(in)) && ANN_ASSOC_ask_assoc_view(in.object) != ANN_ASSOC_ask_assoc_view(in.second))
    return false;
  double cursor[3];
  cursor_for_meeting(in, cursor);
  return DIM_compute_intersection_for_assoc(in.object, in.second, cursor, point);
}

bool snap_annotation(const snap_inputs_s &in) {
  if (in.transform != nullptr)
    return false;
  snap_test_s test(in, false);
  control_point(test);
  if (test.stop())
    return true;
  bool result = test.found();
  INFER_PT_data_s *record = in.record;
  double meeting[3];
  if (test.has(INFER_PT_METHOD_INTX) && annotation_intersection(in, meeting)) {
    // An inexact meeting point stays in the record but is no snap. Where
    // either object lies on a drawing, the cursor is compared with the
    // point where the drawing shows it; the model point is what is kept.
    const bool close = test.within(on_drawing_sheet(in, meeting).data());
    test.overwrite(meeting, INFER_PT_snap_intersection, close);
    record->snap_vseq = record->object2.view;
    result = close;
  }
  bool centre_taken = false;
  if (test.has(INFER_PT_METHOD_ACTR) && is_arc_subtype(in.subtype) && ANN_BASE_ask_num_reference_points(in.object) > 0) {
    double matrix[9], first[3], centre[3];
    ANN_MATRIX_ask_matrix(in.object, matrix);
    ANN_BASE_ask_nth_reference_point(in.object, 0, first);
    ANN_MATRIX_to_model(matrix, first, centre);
    test.overwrite(centre, INFER_PT_snap_center, true);
    result = centre_taken = true;
    double t = 0, closest[3];
    if (on_temporary_arc(test, &t, closest)) {
      if (test.cursor_inside(centre, closest)) {
        record->inside_arc = true;
      } else if (test.has(INFER_PT_METHOD_TANG)) {
        const double data[2] = {t, 0};
        test.overwrite(closest, INFER_PT_snap_tangent, true, 0, data);
      }
    }
  }
  if (!centre_taken && test.has(INFER_PT_METHOD_TANG)) {
    double t = 0, closest[3];
    if (on_temporary_arc(test, &t, closest)) {
      const double data[2] = {t, 0};
      test.overwrite(closest, INFER_PT_snap_tangent, true, 0, data);
      result = true;
    }
  }
  return result;
}

bool snap_tolerance_feature(const snap_inputs_s &in) {
  snap_test_s test(in, false);
  if (in.transform != nullptr || in.subtype != TOLERANCE_CONTROL_SUBTYPE ||
      !test.has(INFER_PT_METHOD_CTRL | INFER_PT_METHOD_EXPT))
    return false;
  double cursor[3], p[3];
  cursor_in_model(in, cursor);
  if (!ANN_BASE_ASSOC_compute_control_point_for_assoc(in.object, cursor, p) || !test.within(p))
    return false;
  test.overwrite(p, INFER_PT_snap_exist, true);
  return true;
}

} // namespace infer_pt
