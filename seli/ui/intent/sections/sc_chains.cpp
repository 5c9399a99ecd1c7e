// What the curve rules ask of chain discovery, section completion and the
// grouping of a list into rules, answered by the section services.
#include <vector>

#include "basesvc/memory/sm.h"
#include "featmodel/sc/rules.h"
#include "seli/ui/intent/sc_chains.h"
#include "seli/ui/intent/sc_internal.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

namespace {

// Hands each rule of a discovery to `each`: rules of single curves or
// edges go member by member (kind -1).
int hand_out(int n_rules, UI_SC_chain_rule_s *rules, const sc::chain_fn_t &each) {
  // Each rule is handed out once, in order, whether or not its kind is known.
  for (int i = 0; i < n_rules; ++i) {
    const UI_SC_rule_data_s *rule = rules[i].rule;
    // A rule with no data counts as kind -1, the same as a single-member rule.
    const int kind = rule != nullptr ? rule->rule_kinds[0] : -1;
    const bool single = kind == SC_CURVE_DUMB_CURVES || kind == SC_EDGE_DUMB_EDGES || kind < 0;
    // When the rule is null, `single` is already true, so `rule->rule_inputs` is never read
    // through a null pointer; single rules go out with kind -1 and no inputs.
    each(rules[i].entities, rules[i].n_entities, single ? -1 : kind, single ? nullptr : rule->rule_inputs);
  }
  // The count is of rules handed out, not of the entities in them.
  return n_rules;
}

} // namespace

namespace sc {

// Discovery runs from `start` with the record's chaining and angle tolerances, and the record is
// the filter's data. Returns the number of rules given to `each`, or 0 when no entity was found.
int discover_chains(UI_SC_tbr_data_s *record, tag_t start, int chain_type, const chain_fn_t &each) {
  int count = 0, n_rules = 0;
  tag_t *entities = nullptr;
  std::uint8_t closed = 0;
  UI_SC_chain_rule_s *rules = nullptr;
  UI_SC_discover_chains(start, chain_type, true, record->chaining_tolerance, record->angle_tolerance,
                        UI_SC_discover_chains_filter, record, &count, &entities, &closed, &n_rules, &rules);
  // With no entities found, `each` is never called, even if rules came back.
  const int found = count > 0 ? hand_out(n_rules, rules, each) : 0;
  SM_free(entities);
  UI_SC_free_chain_rules(n_rules, rules);
  return found;
}

// Finds the straightest chain from `start`, then trims its flat entity list to the stretch between
// `start` and `end`. The trim uses the seed point, the distance tolerance and whether the chain
// closed on itself.
std::vector<tag_t> chain_between(UI_SC_tbr_data_s *record, tag_t start, tag_t end) {
  int count = 0, n_rules = 0;
  tag_t *entities = nullptr;
  std::uint8_t closed = 0;
  UI_SC_chain_rule_s *rules = nullptr;
  UI_SC_discover_chains(start, UI_SC_CHAIN_STRAIGHTEST, true, record->chaining_tolerance, record->angle_tolerance,
                        UI_SC_discover_chains_filter, record, &count, &entities, &closed, &n_rules, &rules);
  // Only the flat entity list is needed here, so the rules are freed at once.
  UI_SC_free_chain_rules(n_rules, rules);
  tag_t *stretch = nullptr;
  int length = 0;
  UI_SC_trim_chain_between(start, end, record->seed_point, entities, count, record->distance_tolerance, closed != 0,
                           &stretch, &length);
  SM_free(entities);
  // The stretch is copied before it is freed; a length of 0 gives an empty vector.
  std::vector<tag_t> out(stretch, stretch + length);
  SM_free(stretch);
  return out;
}

// Discovers at most one rule for a fillet chain from `seed` towards `end`. Returns 1 when entities
// were found and 0 otherwise.
int fillet_chain(UI_SC_tbr_data_s *record, tag_t seed, tag_t end, bool tangent, const chain_fn_t &each) {
  int count = 0;
  tag_t *entities = nullptr;
  std::uint8_t closed = 0;
  UI_SC_chain_rule_s *rule = nullptr;
  UI_SC_discover_fillet_chain(seed, record->seed_point, end, record->chain_from_end != 0, tangent,
                              record->chaining_tolerance, record->angle_tolerance, discover_intersection_filter_cb,
                              record, &count, &entities, &closed, &rule);
  // `each` runs only when a rule came back and the chain has entities; it gets the rule's first
  // kind.
  if (rule != nullptr && count > 0)
    each(rule->entities, rule->n_entities, rule->rule->rule_kinds[0], rule->rule->rule_inputs);
  SM_free(entities);
  // A rule count of 1 is passed only when a rule was returned, so a missing rule frees nothing.
  UI_SC_free_chain_rules(rule != nullptr ? 1 : 0, rule);
  return count > 0 ? 1 : 0;
}

void end_section_completion() { UI_SC_disable_section(); }

int rules_from_list(SEL_list_s *list, std::int32_t **kinds, QJ_SC_input_data_s **inputs) {
  int count = 0;
  const UI_SC_rules_options_s options{false, true, false, false};
  // A failing call gives 0, the same as a list with no rules.
  if (UI_SC_rules_from_list(list, &options, &count, nullptr, kinds, inputs) != 0)
    return 0;
  return count;
}

} // namespace sc
