// Points the inferred-point code asks of curves and objects, and its
// deletion without update.
#include "pick_additions.h"

#include "basesvc/errors/error.h"
#include "kinematics/kinematics.h"
#include "meshgen/meshgen.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/geometry/object_locations.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/part_update.h"
#include "sampler/curves.h"

#include <memory>

namespace {

// Entity types from RM_ask_entity_type_and_subtype that choose the lookup below; the two route
// types share one lookup.
constexpr int POINT_TYPE = 2;
constexpr int NODE_TYPE = 32;
constexpr int JOINT_TYPE = 86;
constexpr int MARKER_TYPE = 97;
constexpr int ROUTE_TYPE = 220;
constexpr int ROUTE_PORT_TYPE = 225;

// Deleter for the evaluator's unique_ptr, so EVC_free runs whenever a non-null evaluator leaves
// scope.
struct evaluator_free_s {
  void operator()(EVC_evaluator_s *e) const { EVC_free(e); }
};

} // namespace

bool INFER_PT__closest_point_on_curve(int view, tag_t curve, const double position[3],
                                      double point[3], double *parameter) {
  const std::unique_ptr<EVC_evaluator_s, evaluator_free_s> evaluator(EVC_initialize(curve));
  // A null evaluator means there is no curve to evaluate; point and parameter are left untouched.
  if (evaluator == nullptr)
    return false;
  // The view's 3x3 orientation makes the parameter that of the point nearest as seen along the
  // view, not nearest in plain 3D distance; the point is then evaluated at that parameter.
  double m[9];
  DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_vseq(view), m);
  *parameter = EVC_ask_parm_of_closest_point(evaluator.get(), position, m);
  EVC_evaluate(evaluator.get(), *parameter, point);
  return true;
}

bool INFER_PT__ask_object_point(tag_t object, tag_t second, double point[3]) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  // Lookups write into this copy, so an unknown type or a failed lookup leaves the caller's point
  // unchanged.
  double at[3] = {point[0], point[1], point[2]};
  bool found = false;
  switch (type) {
  case POINT_TYPE:
    found = ES_ask_coordinates_of_point(object, at);
    break;
  case NODE_TYPE:
    found = es3206_(object, at);
    break;
  case JOINT_TYPE:
    found = es8601_(object, second, at);
    break;
  case MARKER_TYPE:
    found = es9724_(object, at);
    break;
  case ROUTE_TYPE:
  case ROUTE_PORT_TYPE:
    found = ROUTE_ask_object_attn_point(object, type, at);
    break;
  default:
    break;
  }
  if (found)
    std::copy(at, at + 3, point);
  return found;
}

void INFER_PT__delete_no_update() {
  try {
    UPDATE_do_delete_no_update();
  } catch (ERROR_exception_s &error) {
    error.set_handled(true);
    ERROR_note("inferred point: deletion without update failed (%d)", error.code());
  }
}
