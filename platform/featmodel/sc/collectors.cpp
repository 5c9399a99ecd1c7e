// Collectors: rules kept in a part with their tolerances (journaled as
// their state before each change), sorted collectors made for a chain,
// and the search along a sorted collector's chain for the curves crossing
// it nearest the seed.
#include "featmodel/sc/collectors.h"
#include "featmodel/sc/sections.h"
#include "sc_internal.h"

#include <cmath>
#include <map>
#include <memory>
#include <unordered_set>

#include "modeldoc/display/octree.h"

// A collector's tag, its part and whether it was made sorted never change after creation. Only
// `state` is journaled.
struct SC_collector_s {
  SC_tag_t tag = 0;
  SC_tag_t part = 0;
  bool sorted = false;
  // The part copied whole into each undo record, so restoring puts the rules and tolerances back
  // together.
  struct state_s {
    std::vector<scm::rule_s> rules;
    double chaining = 0;
    double angle = 0;
    bool self_crossing = false;
  } state;
};

namespace {

using point_t = std::array<double, 3>;

struct collectors_s {
  std::map<SC_tag_t, std::unique_ptr<SC_collector_s>> by_tag;
};
// Owns every collector by tag. Raw pointers handed out stay valid until their entry is erased by
// delete, by an undone creation or by reset.
collectors_s g_collectors;

// Accepts finite values of 0 or more, so a tolerance of 0 is allowed.
bool good_value(double v) { return std::isfinite(v) && v >= 0; }

// Must run before the state is changed, since it records the state as it is now. Undoing looks the
// collector up by tag again and does nothing if it is gone.
void before_change(SC_collector_s *c) {
  scm::log_change([tag = c->tag, before = c->state] {
    if (SC_collector_s *x = SC_collector_of_tag(tag))
      x->state = before;
  });
}

// Assigns a fresh tag and stores the collector in the registry, which keeps ownership. The raw
// pointer returned belongs to that entry.
SC_collector_s *make(SC_tag_t part, bool sorted) {
  auto c = std::make_unique<SC_collector_s>();
  c->tag = scm::next_tag();
  c->part = part;
  c->sorted = sorted;
  SC_collector_s *raw = c.get();
  g_collectors.by_tag.emplace(raw->tag, std::move(c));
  return raw;
}

// Clears `*out` before validating, so a failed create leaves 0 there.
int create(SC_tag_t part, SC_tag_t *out) {
  if (out == nullptr)
    return SC_ERR_BAD_VALUE;
  *out = 0;
  if (part == 0)
    return SC_ERR_BAD_ENTITY;
  SC_collector_s *c = make(part, false);
  // Taking the creation back forgets the collector.
  scm::log_change([tag = c->tag] { g_collectors.by_tag.erase(tag); });
  *out = c->tag;
  return 0;
}

} // namespace

// Drops every collector at once. Pointers obtained earlier become invalid.
void scm::reset_collectors() { g_collectors = collectors_s{}; }

// Sorted collectors are registered without a journal entry, so undo does not remove them.
SC_tag_t scm::make_sorted_collector(SC_tag_t part, const std::vector<rule_s> &rules, double chaining_tolerance) {
  SC_collector_s *c = make(part, true);
  c->state.rules = rules;
  c->state.chaining = chaining_tolerance;
  return c->tag;
}

bool SC_is_of_class(SC_tag_t tag, SC_object_class_t object_class) {
  switch (object_class) {
  case SC_collector_c: return SC_collector_of_tag(tag) != nullptr;
  case SC_sorted_collector_c: {
    const SC_collector_s *c = SC_collector_of_tag(tag);
    return c != nullptr && c->sorted;
  }
  case SC_section_c: return SC_section_of_tag(tag) != nullptr;
  // Collector uses are never recognised through this check.
  case SC_collector_use_c: return false;
  }
  return false;
}

int JA_SC_COLLECTOR_COLLECTION_create_collector(SC_tag_t part, SC_tag_t *out) { return create(part, out); }
int JAX_SC_COLLECTOR_COLLECTION_create_collector(SC_tag_t part, SC_tag_t *out) { return create(part, out); }

SC_collector_s *SC_collector_of_tag(SC_tag_t tag) {
  const auto at = g_collectors.by_tag.find(tag);
  return at != g_collectors.by_tag.end() ? at->second.get() : nullptr;
}

SC_tag_t SC_collector_ask_tag(const SC_collector_s *collector) { return collector != nullptr ? collector->tag : 0; }

void SC_collector_delete(SC_collector_s *collector) {
  if (collector != nullptr)
    g_collectors.by_tag.erase(collector->tag);
}

// Every new rule is collected first, and the first failure returns with the old rules untouched
// and nothing journaled. Only after all succeed is the old state recorded and the rule list
// replaced.
int SC_collector_replace_rules(SC_collector_s *collector, int count, const int *kinds,
                               const QJ_SC_input_data_s *inputs, bool, bool) {
  if (collector == nullptr)
    return SC_ERR_BAD_ENTITY;
  if (count < 0 || (count > 0 && (kinds == nullptr || inputs == nullptr)))
    return SC_ERR_EMPTY_INPUT;
  std::vector<SC_tag_t> members;
  for (int i = 0; i < count; ++i)
    if (const int error = scm::collect(kinds[i], &inputs[i], false, &members); error != 0)
      return error;
  before_change(collector);
  collector->state.rules.clear();
  // Rules are stored in input order; rule indices follow it.
  for (int i = 0; i < count; ++i)
    collector->state.rules.emplace_back(kinds[i], &inputs[i]);
  return 0;
}

int SC_collector_ask_rule_count(const SC_collector_s *collector) {
  return collector != nullptr ? static_cast<int>(collector->state.rules.size()) : 0;
}

bool SC_collector_ask_rule(const SC_collector_s *collector, int index, int *kind, const QJ_SC_input_data_s **input) {
  if (index < 0 || index >= SC_collector_ask_rule_count(collector))
    return false;
  const scm::rule_s &r = collector->state.rules[static_cast<std::size_t>(index)];
  *kind = r.kind;
  *input = &r.input;
  return true;
}

// A rule's members are recomputed from the model on every call, not cached. A rule whose
// collection now fails yields an empty list.
void SC_collector_ask_rule_members(const SC_collector_s *collector, int index, std::vector<SC_tag_t> *members) {
  members->clear();
  if (index < 0 || index >= SC_collector_ask_rule_count(collector))
    return;
  const scm::rule_s &r = collector->state.rules[static_cast<std::size_t>(index)];
  scm::collect(r.kind, &r.input, false, members);
}

void SC_collector_ask_members(const SC_collector_s *collector, std::vector<SC_tag_t> *members) {
  members->clear();
  std::unordered_set<SC_tag_t> seen;
  std::vector<SC_tag_t> one;
  // The union of all rules' members in rule order, each tag at its first appearance.
  for (int i = 0; i < SC_collector_ask_rule_count(collector); ++i) {
    SC_collector_ask_rule_members(collector, i, &one);
    for (SC_tag_t t : one)
      if (seen.insert(t).second)
        members->push_back(t);
  }
}

// The value is checked before journaling, so a rejected value leaves neither a change nor an undo
// record.
int SC_collector_set_chaining_tolerance(SC_collector_s *collector, double value) {
  if (collector == nullptr)
    return SC_ERR_BAD_ENTITY;
  if (!good_value(value))
    return SC_ERR_BAD_VALUE;
  before_change(collector);
  collector->state.chaining = value;
  return 0;
}

int SC_collector_set_angle_tolerance(SC_collector_s *collector, double value) {
  if (collector == nullptr)
    return SC_ERR_BAD_ENTITY;
  if (!good_value(value))
    return SC_ERR_BAD_VALUE;
  before_change(collector);
  collector->state.angle = value;
  return 0;
}

double SC_collector_ask_chaining_tolerance(const SC_collector_s *c) { return c != nullptr ? c->state.chaining : 0; }
double SC_collector_ask_angle_tolerance(const SC_collector_s *c) { return c != nullptr ? c->state.angle : 0; }

// Validates the tolerance, then the rules by collecting each, before anything is created. On
// failure `*out` stays null and no collector exists.
int SC_sorted_collector_create(SC_tag_t part, int count, const int *kinds, const QJ_SC_input_data_s *inputs,
                               double chaining_tolerance, bool self_crossing_allowed, SC_collector_s **out) {
  *out = nullptr;
  if (!good_value(chaining_tolerance))
    return SC_ERR_BAD_VALUE;
  if (count <= 0 || kinds == nullptr || inputs == nullptr)
    return SC_ERR_EMPTY_INPUT;
  std::vector<SC_tag_t> members;
  std::vector<scm::rule_s> rules;
  for (int i = 0; i < count; ++i) {
    if (const int error = scm::collect(kinds[i], &inputs[i], false, &members); error != 0)
      return error;
    rules.emplace_back(kinds[i], &inputs[i]);
  }
  SC_collector_s *c = SC_collector_of_tag(scm::make_sorted_collector(part, rules, chaining_tolerance));
  // Set after creation and not journaled.
  c->state.self_crossing = self_crossing_allowed;
  *out = c;
  return 0;
}

namespace {

// Where `other` crosses the member's polyline within the tolerance, away
// from the member's ends; false when it does not.
bool crossing(const std::vector<point_t> &member, SC_tag_t other, double tolerance, point_t *at) {
  const std::vector<point_t> o = scm::polyline(other);
  // Tracks the closest approach over all segment pairs of the two polylines. `at` ends at the
  // point of that approach.
  double best = HUGE_VAL;
  for (std::size_t i = 1; i < member.size(); ++i)
    for (std::size_t j = 1; j < o.size(); ++j) {
      point_t p{};
      const double d2 = scm::segments_distance_sq(member[i - 1], member[i], o[j - 1], o[j], &p);
      // `best` holds a distance while `d2` is squared, hence the comparison with best*best. The
      // first pair is always taken.
      if (d2 < best * best || best == HUGE_VAL) {
        best = std::sqrt(d2);
        *at = p;
      }
    }
  // Nothing within the tolerance means no crossing.
  if (best > tolerance + scm::SLACK)
    return false;
  // A crossing within the tolerance of either end of the member is treated as the member meeting a
  // neighbour, not crossing it.
  return scm::distance(at->data(), member.front().data()) > tolerance &&
         scm::distance(at->data(), member.back().data()) > tolerance;
}

} // namespace

// Searches outwards from the seed for the first chain member, on each side, that some other curve
// or edge crosses. It reports that member as the start or end connector, with the crossing point
// in `reference`.
int SC_collector_use__discover_intersections(SC_collector_s *sorted, const OCTR_octree_s *octree, int count,
                                             const SC_tag_t *members, const bool *, bool, SC_tag_t seed,
                                             const double pick_point[3], double distance_tolerance,
                                             SC_intersection_filter_fn_t filter, void *filter_data,
                                             SC_tag_t *start_connector, SC_tag_t *end_connector,
                                             SC_sort_sin_reference_data_s *reference) {
  *start_connector = *end_connector = 0;
  *reference = SC_sort_sin_reference_data_s{};
  reference->seed = seed;
  // Only a sorted collector with exactly one rule can be searched.
  if (sorted == nullptr || SC_collector_ask_rule_count(sorted) != 1)
    return SC_ERR_NOT_ONE_RULE;
  if (!good_value(distance_tolerance))
    return SC_ERR_BAD_VALUE;
  // Without an octree or members there is nothing to search. The call succeeds with both
  // connectors 0.
  if (octree == nullptr || count <= 0 || members == nullptr)
    return 0;
  const std::vector<SC_tag_t> chain(members, members + count);
  const std::unordered_set<SC_tag_t> in_chain(chain.begin(), chain.end());
  // A seed that is not in the chain starts the search at the chain's first member.
  long at_seed = std::find(chain.begin(), chain.end(), seed) - chain.begin();
  if (at_seed >= count)
    at_seed = 0;
  (void)pick_point;
  // Outwards from the seed: towards the chain's start, then its end.
  for (int side = 0; side < 2; ++side) {
    // Side 0 walks from the seed down to index 0, side 1 from the seed up to the last member. The
    // seed member is examined on both sides.
    for (long i = at_seed; i >= 0 && i < count; i += side == 0 ? -1 : 1) {
      const std::vector<point_t> poly = scm::polyline(chain[static_cast<std::size_t>(i)]);
      if (poly.size() < 2)
        continue;
      // The member's axis-aligned box, as min x, y, z followed by max x, y, z.
      double box[6] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
      for (const point_t &p : poly)
        for (int k = 0; k < 3; ++k) {
          box[k] = std::min(box[k], p[static_cast<std::size_t>(k)]);
          box[k + 3] = std::max(box[k + 3], p[static_cast<std::size_t>(k)]);
        }
      const double centre[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
      // Half the box diagonal plus the tolerance covers the whole member from the box centre. A 2
      // × 2 × 1 box has diagonal 3, so the radius is 1.5 plus the tolerance.
      const double radius = std::hypot(box[3] - box[0], box[4] - box[1], box[5] - box[2]) / 2 + distance_tolerance;
      bool found = false;
      for (OCTR_tag_t other : OCTR_ask_point_neighbors(octree, centre, radius)) {
        // Members of the chain itself and objects that are neither curves nor edges are never
        // counted as crossings.
        if (in_chain.count(other) != 0 || (!scm::is_curve(other) && !scm::is_edge(other)))
          continue;
        point_t at{};
        if (!crossing(poly, other, distance_tolerance, &at))
          continue;
        // A filter, when given, can veto a crossing; the search then tries the next neighbour.
        if (filter != nullptr && !filter(other, other, at.data(), filter_data))
          continue;
        // The side's reference end records the crossing point, the member crossed and the crossing
        // object.
        auto &end = reference->ends[side];
        end = {true, {at[0], at[1], at[2]}, chain[static_cast<std::size_t>(i)], other};
        (side == 0 ? *start_connector : *end_connector) = chain[static_cast<std::size_t>(i)];
        found = true;
        break;
      }
      // Only the first member with a crossing counts on each side. The search then turns to the
      // other side.
      if (found)
        break;
    }
  }
  // Finding no crossing is not an error: the connectors stay 0 and the reference keeps only the
  // seed.
  return 0;
}
