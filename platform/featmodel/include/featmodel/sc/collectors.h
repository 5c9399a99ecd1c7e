// Collectors of the feature-modelling library: rules kept in a part with
// their chaining and angle tolerances, and temporary sorted collectors
// whose chain is searched for intersections.
#pragma once
#include <cstdint>
#include <vector>

#include "featmodel/sc/rules.h"

struct OCTR_octree_s;
struct SC_collector_s;

// A sorted collector without exactly one rule.
inline constexpr int SC_ERR_NOT_ONE_RULE = 671435;

// The library's classes of the objects it keeps by tag.
enum SC_object_class_t : int {
  SC_collector_c = 1,
  SC_sorted_collector_c = 2,
  SC_collector_use_c = 3,
  SC_section_c = 4,
};
bool SC_is_of_class(SC_tag_t tag, SC_object_class_t object_class);

// A collector in a part (journaled, or through the data manager's marks):
// 0 and its tag, or an error with 0.
int JA_SC_COLLECTOR_COLLECTION_create_collector(SC_tag_t part, SC_tag_t *out);
int JAX_SC_COLLECTOR_COLLECTION_create_collector(SC_tag_t part, SC_tag_t *out);
SC_collector_s *SC_collector_of_tag(SC_tag_t tag); // null for no collector
SC_tag_t SC_collector_ask_tag(const SC_collector_s *collector);
void SC_collector_delete(SC_collector_s *collector);

// Replaces the rules (copies of the inputs): 0, or the first rule's
// collection error (rules kept as they were).
int SC_collector_replace_rules(SC_collector_s *collector, int count, const int *kinds,
                               const QJ_SC_input_data_s *inputs, bool journaled, bool flag);
int SC_collector_ask_rule_count(const SC_collector_s *collector);
bool SC_collector_ask_rule(const SC_collector_s *collector, int index, int *kind,
                           const QJ_SC_input_data_s **input);
// What one rule, or every rule, collects now (each member once).
void SC_collector_ask_rule_members(const SC_collector_s *collector, int index, std::vector<SC_tag_t> *members);
void SC_collector_ask_members(const SC_collector_s *collector, std::vector<SC_tag_t> *members);
// 0 or SC_ERR_BAD_VALUE (value kept).
int SC_collector_set_chaining_tolerance(SC_collector_s *collector, double value);
int SC_collector_set_angle_tolerance(SC_collector_s *collector, double value);
double SC_collector_ask_chaining_tolerance(const SC_collector_s *collector);
double SC_collector_ask_angle_tolerance(const SC_collector_s *collector);

// A temporary sorted collector in a part from rules: 0 and the collector
// (delete it with SC_collector_delete), or the rules' error.
int SC_sorted_collector_create(SC_tag_t part, int count, const int *kinds, const QJ_SC_input_data_s *inputs,
                               double chaining_tolerance, bool self_crossing_allowed, SC_collector_s **out);

// The ends of a chain cut at the curves crossing it nearest the seed.
// Before the search both ends are not found.
struct SC_sort_sin_reference_data_s {
  struct end_s {
    bool found;
    double point[3];   // where the chain meets the other curve
    SC_tag_t chain;    // the member of the chain there
    SC_tag_t other;    // the crossing curve
  } ends[2];           // 0 the start side, 1 the end side
  SC_tag_t seed;       // the seed, or the member the pick point lies on
};
// Accepts a crossing: (crossing curve, crossing curve, crossing point, data).
using SC_intersection_filter_fn_t = bool (*)(SC_tag_t candidate, SC_tag_t curve, const double point[3], void *data);
// Searches along the sorted collector's single rule's chain (its members,
// each reversed or not) from the seed outwards, both ways, for the nearest
// crossing curve the octree knows within the distance tolerance. 0, or
// SC_ERR_NOT_ONE_RULE; the connectors are the chain members where the
// search stopped (0 none).
int SC_collector_use__discover_intersections(SC_collector_s *sorted, const OCTR_octree_s *octree, int count,
                                             const SC_tag_t *members, const bool *reversed, bool flag,
                                             SC_tag_t seed, const double pick_point[3], double distance_tolerance,
                                             SC_intersection_filter_fn_t filter, void *filter_data,
                                             SC_tag_t *start_connector, SC_tag_t *end_connector,
                                             SC_sort_sin_reference_data_s *reference);
