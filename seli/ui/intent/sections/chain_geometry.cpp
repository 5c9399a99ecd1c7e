// The geometry of a chain's joints: the ends of its members and the
// direction each takes away from a joint, as the sorting services give them.
#include <cmath>

#include "featmodel/sc/sorting.h"
#include "sections_internal.h"

namespace sc::chains {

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
  SC_sort_curve_properties_s properties{};
  if (!SC_sort_ask_curve_properties(entity, &properties))
    return false;
  const point_t start{properties.start[0], properties.start[1], properties.start[2]};
  const point_t end{properties.end[0], properties.end[1], properties.end[2]};
  // Along the curve at its start; reversed at its end, to point into it.
  const bool at_end = distance(end, junction) < distance(start, junction) - SLACK;
  const double *t = at_end ? properties.end_tangent : properties.start_tangent;
  const double sign = at_end ? -1 : 1;
  const double squared = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
  if (!(squared > MIN_TANGENT_SQUARED) || !std::isfinite(squared))
    return false;
  const double length = std::sqrt(squared);
  *tangent = {sign * t[0] / length, sign * t[1] / length, sign * t[2] / length};
  return true;
}

} // namespace sc::chains
