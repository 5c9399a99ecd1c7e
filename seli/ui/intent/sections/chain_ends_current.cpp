// Where Stop at Intersection cuts a chain: the feature-modelling library
// searches the sorted collector's chain through the display's octree.
#include <algorithm>
#include <memory>
#include <vector>

#include "featmodel/sc/collectors.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

// Runs the intersection search on the given members and returns only its reference data: both ends
// start as not found, the seed comes from the record, and the start and end connectors the search
// reports are dropped.
SC_sort_sin_reference_data_s sc::sections::discover_chain_ends(SC_collector_s *sorted,
                                                               const std::vector<SC_tag_t> &members,
                                                               UI_SC_tbr_data_s *record) {
  SC_sort_sin_reference_data_s found{};
  found.ends[0].found = found.ends[1].found = false;
  found.seed = record->seed;
  std::vector<tag_t> chain(members.begin(), members.end());
  // Every member is passed as not reversed; at least one element is allocated, so an empty chain
  // still gets a valid pointer.
  const std::unique_ptr<bool[]> reversed{new bool[std::max<std::size_t>(1, chain.size())]()};
  // The filter callback reaches the record through this data, whose second field starts as a null
  // tag.
  UI_SC_intersection_filter_data_s data{record, NULL_TAG};
  tag_t start_connector = NULL_TAG, end_connector = NULL_TAG;
  UI_SC_collector_discover_intersections(sorted, static_cast<int>(chain.size()), chain.data(), reversed.get(), false,
                                         record->seed, record->seed_point, record->chaining_tolerance,
                                         discover_intersection_filter_cb, &data, &start_connector, &end_connector,
                                         &found);
  return found;
}
