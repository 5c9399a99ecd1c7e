// What the rules ask of chain discovery, sections and grouping a list into
// rules, through one narrow seam.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <kvui/sel.h>
#include <kvui/sel_intent.h>

namespace sc {

// A chain found: its members and the rule that reproduces it (kind < 0: the
// members go one by one).
using chain_fn_t = std::function<void(const tag_t *members, int count, int kind,
                                      const QJ_SC_input_data_s *input)>;

// Chain discovery from a start through the record's filter (chain type 0
// connected, 1 tangent); each chain found goes to `each`. Answers how many.
int discover_chains(UI_SC_tbr_data_s *record, tag_t start, int chain_type, const chain_fn_t &each);
// The members from start to end along the straightest connected chain, in
// order (empty when discovery cannot reach the end).
std::vector<tag_t> chain_between(UI_SC_tbr_data_s *record, tag_t start, tag_t end);
// The chain followed across fillets from the seed, as one rule.
int fillet_chain(UI_SC_tbr_data_s *record, tag_t seed, tag_t end, bool tangent, const chain_fn_t &each);
// Ends the section completion of the current context.
void end_section_completion();
// The rules behind a list (occurrences kept), in the pool; answers their number.
int rules_from_list(SEL_list_s *list, std::int32_t **kinds, QJ_SC_input_data_s **inputs);

} // namespace sc
