// Least forms of chain discovery, section completion and grouping a list
// into rules, until those services are built: discovery finds no chain (a
// chain rule on a curve then leaves the pick to the engine), a chain
// between two picks reaches no further than its start, no completion
// context exists to end, and a list's rules are the rules its entries carry
// (single rules for entries without one).
#include <vector>

#include "featmodel/sc/rules.h"
#include "seli/ui/intent/sc_chains.h"
#include "seli/ui/intent/sc_internal.h"

namespace sc {

int discover_chains(UI_SC_tbr_data_s *, tag_t, int, const chain_fn_t &) { return 0; }

std::vector<tag_t> chain_between(UI_SC_tbr_data_s *, tag_t start, tag_t) { return {start}; }

int fillet_chain(UI_SC_tbr_data_s *, tag_t, tag_t, bool, const chain_fn_t &) { return 0; }

void end_section_completion() {}

int rules_from_list(SEL_list_s *list, std::int32_t **kinds, QJ_SC_input_data_s **inputs) {
  *kinds = nullptr;
  *inputs = nullptr;
  const int capacity = SEL_ask_num_objects_in_list(list);
  if (capacity <= 0)
    return 0;
  *kinds = static_cast<std::int32_t *>(UI_SC_calloc(static_cast<std::size_t>(capacity), sizeof(std::int32_t)));
  *inputs = static_cast<QJ_SC_input_data_s *>(
      UI_SC_calloc(static_cast<std::size_t>(capacity), sizeof(QJ_SC_input_data_s)));
  int count = 0;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor) && count < capacity) {
    const UI_SC_rule_data_s *rule = rule_data_of(cursor);
    UI_SC_rule_data_s *copy = nullptr;
    if (rule != nullptr) {
      copy = make_rule_data(rule->rule_kinds[0], rule->rule_inputs);
    } else {
      QJ_SC_input_data_s single;
      const tag_t entity[1] = {cursor->eid};
      copy = make_rule_data(single_rule_of(cursor->eid, &single, entity), &single);
    }
    (*kinds)[count] = copy->rule_kinds[0];
    (*inputs)[count] = copy->rule_inputs[0];
    ++count;
  }
  return count;
}

} // namespace sc
