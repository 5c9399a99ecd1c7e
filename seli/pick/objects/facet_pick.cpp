// Facet bodies (the depth check of a face pick, and sampled vertices of a
// facet topology), annotation groups, objects measured by a registered distance
// function, and cable joints.
#include "pick_objects_internal.h"

#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "modeldoc/geometry/occurrence_placement.h"
#include "seli/pick/sel_pick_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sel_objects {
namespace {

// A facet topology is sampled on a grid of about this many steps a side.
constexpr int SAMPLING = 17;
constexpr int SAMPLED_VERTICES = SAMPLING * SAMPLING * SAMPLING;
constexpr int REGISTERED_SUBTYPE = 2;
// Two cable-joint points closer in distance than this count as equal.
constexpr double JOINT_TIE = 1e-10;
constexpr double GROUP_TOLERANCES = 3;

struct group_member_s {
  const MTX4_s *transform;
  const double *pick;
  SEL_z_check_s *zc;
  tag_t view;
};

// Where a facet topology stands: an occurrence places its prototype's
// topology, a positioning object places the topology within its body, and
// both together compose. False (the identity) when neither places it.
bool topology_placement(tag_t tag, tag_t body, MTX4_s *out) {
  const bool occurrence = OCC_is_occurrence(tag);
  const tag_t positioning = FACET_ask_positioning(body);
  if (occurrence && positioning != 0) {
    MTX4_s outer{}, inner{};
    OCC_ask_mx_transform_of_occ(tag, &outer);
    OCC_ask_mx_transform_of_occ(positioning, &inner);
    OCC_compose_transforms(&outer, &inner, out);
    return true;
  }
  if (occurrence || positioning != 0) {
    OCC_ask_mx_transform_of_occ(occurrence ? tag : positioning, out);
    return true;
  }
  return false;
}

} // namespace
} // namespace sel_objects

using namespace sel_objects;

bool SEL__facet_depth_within_z(double z, const SEL_z_check_s *zc) {
  if (zc == nullptr || (zc->flags & 1) == 0)
    return true;
  const double b = entsel.perspective == 1 ? entsel.f * z + 1 : 1;
  const double tz = entsel.T[2];
  if (zc->front_status == 1 && z - b * tz > b * zc->front_limit)
    return false;
  if (zc->back_status == 1 && z - b * tz < b * zc->back_limit)
    return false;
  return true;
}

bool SEL__dist_sq_to_facet_topology(tag_t tag, const double pick[2], SEL_z_check_s *zc,
                                    tag_t view, double *dist, double nearest[2]) {
  const tag_t body = OCC_is_occurrence(tag) ? OCC_ask_prototype(tag) : tag;
  const float *floats = nullptr;
  const double *doubles = nullptr;
  int count = 0;
  if (!FACET_ask_vertices(body, &floats, &doubles, &count))
    return false;
  MTX4_s placement{};
  const bool placed = topology_placement(tag, body, &placement);
  MTX4_s transform{};
  const SEL_view_data_s view_data{view, DISPLAY_ask_tag_of_active_vseq(static_cast<int>(view))};
  const bool transformed = SEL_ask_obj_transform(tag, &view_data, &transform);
  const double s = PART_ask_mx_scale_factor(tag);
  const int stride = count / SAMPLED_VERTICES + 1;
  double best = FAR_AWAY, best_near[2] = {0, 0};
  bool hit = false;
  for (int i = 0; i < count; i += stride) {
    double p[1][3]; // one position, as SEL_transform_pos takes them
    for (int k = 0; k < 3; ++k)
      p[0][k] = floats != nullptr ? static_cast<double>(floats[3 * i + k]) : doubles[3 * i + k];
    if (placed)
      SEL_transform_pos(&placement, 1, p);
    for (double &v : p[0])
      v *= s;
    if (transformed)
      SEL_transform_pos(&transform, 1, p);
    double d = FAR_AWAY, near[2] = {0, 0};
    if (SEL_dist_sq_to_point(p[0], pick, zc, &d, near) && d < best) {
      best = d;
      best_near[0] = near[0];
      best_near[1] = near[1];
      hit = true;
    }
    if (d == 0)
      break;
  }
  double bound = 0, margin = 0;
  if (BBOX_ask_box(body, &bound)) {
    const double m = bound / SAMPLING * s;
    margin = m * m;
  }
  *dist = std::max(best - margin, 0.0);
  nearest[0] = best_near[0];
  nearest[1] = best_near[1];
  return hit;
}

bool SEL__dist_sq_to_annot_group(const MTX4_s *transform, tag_t tag, const double pick[2],
                                 SEL_z_check_s *zc, tag_t view, double *dist, double nearest[2]) {
  const tag_t group = OCC_is_occurrence(tag) ? OCC_ask_prototype(tag) : tag;
  const tag_t part_occurrence = OCC_is_occurrence(tag) ? OCC_ask_part_occurrence(tag) : 0;
  double best = FAR_AWAY_GROUP;
  bool hit = false;
  const int members = ANNOT_GROUP_ask_member_count(group);
  for (int i = 0; i < members; ++i) {
    tag_t member = ANNOT_GROUP_ask_member(group, i);
    if (part_occurrence != 0)
      member = OCC_find_occurrence(part_occurrence, member);
    if (member == 0)
      continue;
    double d = FAR_AWAY, near[2] = {0, 0};
    if (SEL_dist_sq_to_annotation(transform, member, pick, zc, view, &d, near))
      hit = true;
    // A nearer member counts even when it failed its depth check; the
    // group is a hit only when some member passed.
    if (d < best) {
      best = d;
      nearest[0] = near[0];
      nearest[1] = near[1];
    }
  }
  // acom holds the system's length tolerance.
  *dist = best + GROUP_TOLERANCES * acom.distance_tolerance;
  return hit;
}

bool SEL__registered_dist_sq(tag_t tag, SEL_z_check_s *zc, const double pick[2], tag_t view,
                             double nearest[2], double *dist) {
  const SMSP_distance_fn_t measure = SMSP_ask_register_calc_distance_fn();
  if (measure == nullptr)
    return false;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  const tag_t object = subtype == REGISTERED_SUBTYPE && OCC_is_occurrence(tag)
                           ? OCC_ask_prototype(tag)
                           : tag;
  double own_near[2] = {0, 0};
  const double d = measure(object, zc, pick, static_cast<int>(view), own_near);
  *dist = d;
  nearest[0] = own_near[0];
  nearest[1] = own_near[1];
  if (subtype != REGISTERED_SUBTYPE && d > 0) {
    // Its leaders count where they are nearer than the object itself.
    double leader = FAR_AWAY, leader_near[2] = {0, 0};
    if (SEL_dist_sq_to_annotation_leaders(tag, zc, pick, leader_near, &leader) && leader < d) {
      *dist = leader;
      nearest[0] = leader_near[0];
      nearest[1] = leader_near[1];
    }
  }
  return true;
}

bool SEL__dist_sq_to_cable_joint(tag_t tag, const double pick[2], SEL_z_check_s *zc,
                                 double *dist, double nearest[2]) {
  double points[2][3];
  if (!KMC_ask_cable_jnt_atten_point(tag, points))
    return false;
  MTX4_s transform{};
  const tag_t view = entsel.view;
  const SEL_view_data_s view_data{view, DISPLAY_ask_tag_of_active_vseq(static_cast<int>(view))};
  if (SEL_ask_obj_transform(tag, &view_data, &transform))
    SEL_transform_pos(&transform, 2, points);
  double d1 = FAR_AWAY, d2 = FAR_AWAY, n1[2] = {0, 0}, n2[2] = {0, 0};
  const bool r1 = SEL_dist_sq_to_point(points[0], pick, zc, &d1, n1);
  const bool r2 = SEL_dist_sq_to_point(points[1], pick, zc, &d2, n2);
  if (!r1 && !r2)
    return false;
  // A point that fails its depth check never wins over one that passes.
  const bool second = r2 && (!r1 || d2 + JOINT_TIE <= d1);
  *dist = second ? d2 : d1;
  nearest[0] = second ? n2[0] : n1[0];
  nearest[1] = second ? n2[1] : n1[1];
  return true;
}
