// The geometry of a chain's joints: the ends of its members, as the sorting
// services give them, and the direction each takes away from a joint, from
// the curve evaluator.
#include <cmath>
#include <memory>

#include "featmodel/sc/sorting.h"
#include "modeldoc/model/model.h"
#include "sampler/curves.h"
#include "sections_internal.h"

namespace sc::chains {

namespace {
struct evaluator_deleter_s {
  void operator()(EVC_evaluator_s *evaluator) const { EVC_free(evaluator); }
};
} // namespace

double distance(const point_t &a, const point_t &b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

bool ends_of(tag_t entity, point_t *start, point_t *end, bool *closed) {
  double a[3], b[3];
  if (!SC_sort_ask_end_points(entity, a, b, closed))
    return false;
  *start = {a[0], a[1], a[2]};
  *end = {b[0], b[1], b[2]};
  return true;
}

bool into_tangent(tag_t entity, const point_t &junction, point_t *tangent) {
  // The chain's ends come from the sorting services, which measure a curve
  // in its own part: so is its tangent.
  const tag_t curve = OCC_is_occurrence(entity) ? OCC_ask_prototype(entity) : entity;
  const std::unique_ptr<EVC_evaluator_s, evaluator_deleter_s> evaluator{EVC_initialize(curve)};
  const double at[3] = {junction.x, junction.y, junction.z};
  double t = 0, t0 = 0, t1 = 0, closest[3], t_point[3], t_derivative[3];
  if (!evaluator || !EVC_ask_curve_limits(evaluator.get(), &t0, &t1) ||
      !EVC_ask_closest_point(evaluator.get(), at, &t, closest))
    return false;
  EVC_evaluate(evaluator.get(), t, t_point, t_derivative);
  // Along the curve near its start; reversed near its end, to point into it.
  const double sign = t1 - t < t - t0 - SLACK ? -1 : 1;
  const double squared =
      t_derivative[0] * t_derivative[0] + t_derivative[1] * t_derivative[1] + t_derivative[2] * t_derivative[2];
  if (!(squared > MIN_TANGENT_SQUARED) || !std::isfinite(squared))
    return false;
  const double length = std::sqrt(squared);
  *tangent = {sign * t_derivative[0] / length, sign * t_derivative[1] / length, sign * t_derivative[2] / length};
  return true;
}

} // namespace sc::chains
