// The sorting services of the feature-modelling library: ends and end
// tangents of curves and edges, loops of wireframes that meet end to end,
// self-crossing tests, and following a chain across fillets.
#pragma once
#include <cstdint>
#include <vector>

#include "featmodel/sc/rules.h"

struct OCTR_octree_s;

// A curve's or edge's ends (model units), its unit tangents there (along
// the curve) and whether it closes on itself; false for no such object.
struct SC_sort_curve_properties_s {
  double start[3];
  double end[3];
  double start_tangent[3];
  double end_tangent[3];
  bool closed;
  double length;
};
bool SC_sort_ask_curve_properties(SC_tag_t curve, SC_sort_curve_properties_s *properties);
bool SC_sort_ask_end_points(SC_tag_t curve, double start[3], double end[3], bool *closed);
// The ends in the order a sense takes them (sense false: end first).
bool SC_sort_ask_end_points_1(SC_tag_t curve, bool sense, double start[3], double end[3]);
// Whether the curve is shorter than the tolerance, or an arc of no radius.
bool SC_sort_is_curve_degenerate(SC_tag_t curve, double distance_tolerance);

// A wireframe of a loop: the curve or edge and whether it runs forward.
struct SC_sort_wireframe_s {
  SC_tag_t tag;
  bool sense;
};
struct SC_sort_loop_s {
  std::vector<SC_sort_wireframe_s> wireframes; // in order, each meeting the next within the tolerance
  bool closed;
};
// Sorts entities into loops of wireframes meeting end to end within the
// chaining tolerance; a loop stops at a branch. 0, or SC_ERR_BAD_VALUE, or
// SC_ERR_BAD_ENTITY for a tag that is no curve or edge (no loops then).
int SC_sort_wireframes(int count, const SC_tag_t *entities, double chaining_tolerance, bool keep_order,
                       std::vector<SC_sort_loop_s> *loops);
// Whether adding the candidate to the members would make the chain cross
// itself (away from the ends where they meet).
bool SC_sort_check_self_intersection(int count, const SC_tag_t *members, SC_tag_t candidate,
                                     double chaining_tolerance);

// A step of a chain followed across fillets: the entity (an edge reference
// when `is_edge_reference`) and the temporary entity made for the step.
struct SC_fillet_track_s {
  SC_tag_t entity;
  bool is_edge_reference;
  SC_tag_t temporary;
};
// Accepts a continuation: (candidate, its curve, the joint, data).
using SC_fillet_filter_fn_t = bool (*)(SC_tag_t candidate, SC_tag_t curve, const double point[3], void *data);
// Follows the chain from the seed through the octree's objects (tangent
// continuations across fillet faces' edges when `tangent`) until the end
// entity, a branch or the seed again. 0, or an error.
int SC_follow_fillet_get_all_wireframes(const OCTR_octree_s *octree, SC_tag_t seed, const double pick_point[3],
                                        SC_tag_t end, bool direction, bool tangent, double chaining_tolerance,
                                        double angle_tolerance, SC_fillet_filter_fn_t filter, void *filter_data,
                                        std::vector<SC_fillet_track_s> *tracks);

// Files curves in an octree under their boxes.
void SC_add_to_octree(OCTR_octree_s *octree, int count, const SC_tag_t *curves);
