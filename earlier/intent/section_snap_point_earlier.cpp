// The point of a snap is made here from the snapped object and the
// rectified position: a point that keeps its coordinates in expressions
// for a point or a position alone, a point on the curve, arc, edge or face
// otherwise. Points go to the current part with update option 2.
#include <cstdio>

#include "basesvc/errors/error.h"
#include "featmodel/sc/sections.h"
#include "modelcore/expressions/expressions.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/point_collection.h"
#include "mxkernel/kernel.h"
#include "sampler/curves.h"
#include "seli/ui/intent/sections/sections_internal.h"
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>

namespace {

constexpr int POINT_UPDATE = 2;
constexpr double RADIANS_PER_DEGREE = 0.01745329251994328;
constexpr double DEGREES_PER_QUADRANT = 90;
constexpr int TYPE_POINT = 2, TYPE_LINE = 3, TYPE_ARC = 5, TYPE_CONIC = 6, TYPE_SPLINE = 9;
constexpr int SUBTYPE_FACE = 2, SUBTYPE_EDGE = 3;
// The suffixes of the coordinate expressions' names, x, y and z in turn.
constexpr const char *COORDINATE_NAMES[3] = {"%s_x", "%s_y", "%s_z"};

// A scalar of the current part holding a value.
int value_scalar(double value, tag_t *scalar) {
  return JA_SCALAR_COLLECTION_create_scalar(PART_ask_work_part(), value, 0, POINT_UPDATE, scalar);
}

// The scalar of one coordinate: a system expression in the snapped
// object's part, named after its own name with the coordinate's suffix.
int coordinate_scalar(tag_t part, int index, double value, tag_t *scalar) {
  *scalar = NULL_TAG;
  if (index < 0 || index > 2) {
    ERROR_internal("Invalid variable type for LHS");
    return POINT_ERR_NO_POINT;
  }
  char text[EXP_VALUE_TEXT_SIZE];
  EXP_format_value(value, text);
  tag_t expression = NULL_TAG;
  if (const int error = EXP_create_system_exp(part, text, &expression); error != 0)
    return error;
  char name[EXP_NAME_SIZE], renamed[EXP_NAME_SIZE];
  if (!EXP_ask_var_name_of_exp(expression, name))
    return EXP_ERR_NO_EXP;
  // The name stays within its 132 characters, however long the old one.
  std::snprintf(renamed, sizeof renamed, COORDINATE_NAMES[index], name);
  if (const int error = EXP_sys_rename_exp(expression, renamed); error != 0)
    return error;
  return SCALAR_create_exp(PART_ask_work_part(), EXP_ask_exp_tag_of_var(part, renamed), scalar);
}

int expression_point(tag_t part, const double position[3], tag_t *point) {
  tag_t scalars[3];
  for (int index = 0; index < 3; ++index)
    if (const int error = coordinate_scalar(part, index, position[index], &scalars[index]); error != 0)
      return error;
  return POINT_create_three_scalars(scalars[0], scalars[1], scalars[2], POINT_UPDATE, point);
}

// A point on a curve or edge at the parameter nearest the position.
int nearest_point_on(tag_t curve, const double position[3], tag_t *point) {
  EVC_evaluator_s *evaluator = EVC_initialize(curve);
  double parameter = 0, closest[3];
  const bool found = evaluator != nullptr && EVC_ask_closest_point(evaluator, position, &parameter, closest);
  EVC_free(evaluator);
  if (!found)
    return POINT_ERR_NO_POINT;
  tag_t scalar = NULL_TAG;
  if (const int error = value_scalar(parameter, &scalar); error != 0)
    return error;
  return POINT_create_on_curve(curve, scalar, POINT_UPDATE, point);
}

int arc_point(const INFER_PT_data_s *snap, tag_t arc, const double position[3], tag_t *point) {
  switch (INFER_PT_ask_snap_type(snap)) {
  case INFER_PT_snap_curve:
    return nearest_point_on(arc, position, point);
  case INFER_PT_snap_quadrant: {
    // Quadrant n lies n - 1 quarter turns round from the orientation's X axis.
    std::int32_t quadrant = 1;
    double values[2];
    INFER_PT_ask_snap_data(snap, &quadrant, values);
    const double degrees = (quadrant - 1) * DEGREES_PER_QUADRANT;
    double orientation[9];
    DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(DSS_VIEW_ask_work_view()), orientation);
    tag_t angle = NULL_TAG;
    if (const int error = value_scalar(degrees * RADIANS_PER_DEGREE, &angle); error != 0)
      return error;
    return POINT_create_on_arc_at_angle(arc, angle, orientation, POINT_UPDATE, point);
  }
  default:
    return POINT_create_center_of_conic(arc, POINT_UPDATE, point);
  }
}

int face_point(tag_t face, const double position[3], tag_t *point) {
  double nearest[3], uv[2];
  if (MK_FACE_ask_surf(pxtag(face)) == 0 || !PX_get_near_pt_on_face_srf(face, position, nearest, uv))
    return POINT_ERR_NO_POINT;
  tag_t u = NULL_TAG, v = NULL_TAG;
  if (const int error = value_scalar(uv[0], &u); error != 0)
    return error;
  if (const int error = value_scalar(uv[1], &v); error != 0)
    return error;
  return POINT_create_on_surface(face, u, v, POINT_UPDATE, point);
}

} // namespace

int sc::sections::make_snap_point(KVUI_selection_s *context, SC_section_s *, tag_t *point) {
  *point = NULL_TAG;
  const INFER_PT_data_s *snap = GIT_ask_snap_data(context);
  if (snap == nullptr)
    return 0;
  SEL_selected_object_s first{}, second{};
  INFER_PT_ask_snap_objects(snap, &first, &second);
  double vdc[3], position[3];
  if (!INFER_PT_ask_rectified_pos(snap, vdc, position))
    return 0;
  const tag_t object = first.eid;
  int type = TYPE_POINT, subtype = 0;
  if (object != NULL_TAG)
    RM_ask_entity_type_and_subtype(object, &type, &subtype);
  switch (type) {
  case TYPE_POINT: {
    const tag_t part = object != NULL_TAG ? PART_ask_part_of_object(object) : PART_ask_work_part();
    return expression_point(part != NULL_TAG ? part : PART_ask_work_part(), position, point);
  }
  case TYPE_LINE:
  case TYPE_CONIC:
  case TYPE_SPLINE:
    return nearest_point_on(object, position, point);
  case TYPE_ARC:
    return arc_point(snap, object, position, point);
  case RM_SOLID_TYPE:
    if (subtype == SUBTYPE_FACE)
      return face_point(object, position, point);
    if (subtype == SUBTYPE_EDGE)
      return nearest_point_on(object, position, point);
    return 0;
  default:
    return 0;
  }
}
