// Where point-like objects of the kinematics, routing and part display
// libraries lie, from the model's geometry words.
#include "modeldoc/geometry/object_locations.h"

#include <algorithm>
#include <cmath>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/patterns.h"

namespace {

// Entity type numbers that the lookups below compare with the type RM_ask_entity_type_and_subtype
// reports.
constexpr int JOINT = 86, MARKER = 97;
constexpr int ROUTING_POINT = 220, ROUTING_CONTROL = 221, ROUTING_PORT = 225;

// The subtype is asked for but dropped. The type starts at 0, which matches none of the constants
// above.
int type_of(MODEL_tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type;
}

// Squared distance: the callers only compare distances, so no square root is taken.
double distance2(const double a[3], const double b[3]) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

bool routing(MODEL_tag_t object) {
  const int type = type_of(object);
  return type == ROUTING_POINT || type == ROUTING_CONTROL || type == ROUTING_PORT;
}

} // namespace

// A joint given as a point yields that point. Otherwise a joint given as a line yields the end
// nearer `near`. If a lies 2 away and b lies 1 away, b is chosen; on a tie a is chosen, since b
// needs to be strictly nearer.
bool KMC_get_joint_closest_origin(MODEL_tag_t joint, const double near[3], double origin[3]) {
  if (type_of(joint) != JOINT)
    return false;
  if (ES_ask_coordinates_of_point(joint, origin))
    return true;
  double a[3], b[3];
  if (!ES_ask_coordinates_of_line(joint, a, b))
    return false;
  const double *nearer = distance2(b, near) < distance2(a, near) ? b : a;
  std::copy_n(nearer, 3, origin);
  return true;
}

bool KMC_get_marker_location(MODEL_tag_t marker, double location[3]) {
  if (type_of(marker) != MARKER)
    return false;
  double direction[3];
  // v6071 is tried first, and the point's coordinates are the fallback. The direction it fills is
  // discarded.
  return v6071(marker, direction, location) || ES_ask_coordinates_of_point(marker, location);
}

bool ROUTE_ask_object_attn_point(MODEL_tag_t object, int, double point[3]) {
  return routing(object) && ES_ask_coordinates_of_point(object, point);
}

// Both `stock` and `control` receive the control object's point.
bool ROUTE_select_object_control_pt(MODEL_tag_t object, int, double stock[3], double control[3]) {
  if (type_of(object) != ROUTING_CONTROL || !ES_ask_coordinates_of_point(object, control))
    return false;
  std::copy_n(control, 3, stock);
  return true;
}

// Each numbered point of the pattern's part is placed through the matrix built from the pattern's
// origin, rows and scale, and the one nearest `near` is kept.
bool b405(MODEL_tag_t pattern, const double near[3], double location[3]) {
  const char *part = ES_read_pattern_part_name(pattern);
  double origin[3], rows[9], scale = 1;
  if (part == nullptr || !es1018(pattern, origin) || !es1016(pattern, rows, &scale))
    return false;
  double placement[16];
  pat013(origin, rows, scale, placement);
  // If the part has no readable points, best stays HUGE_VAL, so false is returned and `location`
  // is not written.
  double best = HUGE_VAL;
  for (int i = 1, n = pat120(part); i <= n; ++i) {
    double point[3], placed[3];
    if (!pat121(part, i, point))
      continue;
    h956(placement, point, placed);
    const double d = distance2(placed, near);
    if (d < best) {
      best = d;
      std::copy_n(placed, 3, location);
    }
  }
  return best < HUGE_VAL;
}
