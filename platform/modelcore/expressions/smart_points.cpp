// Smart points of the current part, kept by the point collection with
// what they are made from.
#include <cmath>

#include "modelcore/expressions/expressions.h"
#include "modeldoc/geometry/curves.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/point_collection.h"
#include "sampler/curves.h"

namespace {

// The arc's parameter nearest its point at an angle about the
// orientation's Z axis from its X axis.
bool arc_parameter_at_angle(EXP_tag_t arc, double angle, const double orientation[9], double *parameter) {
  double centre[3];
  if (!em0210(arc, centre))
    return false;
  EVC_evaluator_s *evaluator = EVC_initialize(arc);
  double t0 = 0, t1 = 0;
  if (evaluator == nullptr || !EVC_ask_curve_limits(evaluator, &t0, &t1)) {
    EVC_free(evaluator);
    return false;
  }
  double start[3];
  EVC_evaluate(evaluator, t0, start);
  const double radius = std::hypot(start[0] - centre[0], start[1] - centre[1], start[2] - centre[2]);
  double target[3], closest[3];
  for (int k = 0; k < 3; ++k)
    target[k] = centre[k] + radius * (std::cos(angle) * orientation[k] + std::sin(angle) * orientation[3 + k]);
  const bool found = EVC_ask_closest_point(evaluator, target, parameter, closest);
  EVC_free(evaluator);
  return found;
}

// Where a parameter lies in the curve's parameter range, 0 at its start
// and 1 at its end; false for a curve without an evaluator or an empty range.
bool parameter_fraction(EXP_tag_t curve, double parameter, double *fraction) {
  EVC_evaluator_s *evaluator = EVC_initialize(curve);
  double t0 = 0, t1 = 0;
  const bool ranged = evaluator != nullptr && EVC_ask_curve_limits(evaluator, &t0, &t1) && t1 > t0;
  EVC_free(evaluator);
  if (!ranged)
    return false;
  *fraction = (parameter - t0) / (t1 - t0);
  return std::isfinite(*fraction);
}

} // namespace

int POINT_create_three_scalars(EXP_tag_t x, EXP_tag_t y, EXP_tag_t z, int update, EXP_tag_t *point) {
  return JA_POINT_COLLECTION_create_point_three_scalars(PART_ask_work_part(), x, y, z, update, point);
}

int POINT_create_on_curve(EXP_tag_t curve, EXP_tag_t parameter, int update, EXP_tag_t *point) {
  // The collection's point on a curve is held at a fraction of the curve's
  // parameter range; the parameter given here is the evaluator's own.
  double t = 0, fraction = 0;
  EXP_tag_t at = parameter;
  if (JA_SCALAR_ask_value(parameter, &t) && parameter_fraction(curve, t, &fraction))
    if (const int error = JA_SCALAR_COLLECTION_create_scalar(PART_ask_work_part(), fraction, 0, update, &at);
        error != 0) {
      *point = 0;
      return error;
    }
  return JA_POINT_COLLECTION_create_point_on_curve(PART_ask_work_part(), curve, at, update, point);
}

int POINT_create_on_arc_at_angle(EXP_tag_t arc, EXP_tag_t angle, const double orientation[9], int update,
                                 EXP_tag_t *point) {
  *point = 0;
  double radians = 0, parameter = 0;
  EXP_tag_t at = 0;
  if (!JA_SCALAR_ask_value(angle, &radians) || !arc_parameter_at_angle(arc, radians, orientation, &parameter))
    return POINT_ERR_NO_POINT;
  if (const int error = JA_SCALAR_COLLECTION_create_scalar(PART_ask_work_part(), parameter, 0, update, &at); error != 0)
    return error;
  return POINT_create_on_curve(arc, at, update, point);
}

int POINT_create_center_of_conic(EXP_tag_t conic, int update, EXP_tag_t *point) {
  return JA_POINT_COLLECTION_create_point_edge_center(PART_ask_work_part(), conic, update, point);
}

int POINT_create_on_surface(EXP_tag_t face, EXP_tag_t u, EXP_tag_t v, int update, EXP_tag_t *point) {
  return JA_POINT_COLLECTION_create_point_on_surface(PART_ask_work_part(), face, u, v, update, point);
}
