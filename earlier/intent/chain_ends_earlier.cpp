// Where Stop at Intersection cuts a chain: the library walks the chain
// itself (UI_SC_discover_intersections); each end is the crossing curve,
// its point, and the member of the chain nearest that point.
#include <cmath>
#include <memory>
#include <vector>

#include "featmodel/sc/collectors.h"
#include "sampler/curves.h"
#include "seli/ui/intent/sections/sections_internal.h"
#include <kvui/sel_intent_earlier.h>
#include <kvui/sel_intent_sections.h>

namespace {

// The member of the chain nearest a point.
tag_t member_at(const std::vector<tag_t> &chain, const double point[3]) {
  // The search starts with no member and an infinite least gap, so any member whose closest point
  // is found beats the start; if no evaluator answers, NULL_TAG is returned.
  tag_t nearest = NULL_TAG;
  double least = HUGE_VAL;
  for (tag_t member : chain) {
    EVC_evaluator_s *evaluator = EVC_initialize(member);
    double t = 0, closest[3];
    if (evaluator != nullptr && EVC_ask_closest_point(evaluator, point, &t, closest)) {
      const double gap = std::hypot(closest[0] - point[0], closest[1] - point[1], closest[2] - point[2]);
      // The test is strict less-than, so of two members at the same gap the earlier one in the
      // chain is kept.
      if (gap < least) {
        least = gap;
        nearest = member;
      }
    }
    EVC_free(evaluator);
  }
  return nearest;
}

} // namespace

SC_sort_sin_reference_data_s sc::sections::discover_chain_ends(SC_collector_s *, const std::vector<SC_tag_t> &members,
                                                               UI_SC_tbr_data_s *record) {
  // Both ends start as not found, so a failed discovery returns a record with only the seed filled
  // in.
  SC_sort_sin_reference_data_s found{};
  found.ends[0].found = found.ends[1].found = false;
  found.seed = record->seed;
  const std::vector<tag_t> chain(members.begin(), members.end());
  // Every member is passed as not reversed, so the discovery treats each member in its own
  // direction.
  const std::vector<std::uint8_t> reversed(chain.size(), 0);
  UI_SC_intersection_filter_data_s data{record, NULL_TAG};
  tag_t connectors[4] = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
  double points[2][3];
  // A nonzero result returns before any end is filled in; connectors[2] and [3] are asked for but
  // not read here.
  if (UI_SC_discover_intersections(static_cast<int>(chain.size()), chain.data(), reversed.data(), record->seed,
                                   record->seed_point, record->chaining_tolerance, discover_intersection_filter_cb,
                                   &data, &connectors[0], &connectors[1], &connectors[2], &connectors[3], points[0],
                                   points[1]) != 0)
    return found;
  // Side 0 is the start end and side 1 the finish end; a side whose connector is NULL_TAG stays
  // not found.
  for (int side = 0; side < 2; ++side) {
    if (connectors[side] == NULL_TAG)
      continue;
    auto &end = found.ends[side];
    end.found = true;
    std::copy(points[side], points[side] + 3, end.point);
    // The discovery returns only the crossing curve and its point, so the chain member holding
    // that point is found again by nearest distance.
    end.chain = member_at(chain, points[side]);
    end.other = connectors[side];
  }
  return found;
}
