// The section type suggested for what a collector or section collected:
// read from its last rule.
#include <vector>

#include "featmodel/sc/collectors.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

namespace {

// Collector kinds of the answer.
constexpr int FACE_COLLECTOR = 1;
// Also the fallback collector kind for single rules and for rule kinds not in the table.
constexpr int CURVE_COLLECTOR = 2;
// Bits of the answer that carry the first and second section settings,
// and those that make a section type of their own.
constexpr int FIRST_SETTING_BITS = 0x07;
// Carries bits 1 and 2 only, so an answer that sets the second setting also sets the first.
constexpr int SECOND_SETTING_BITS = 0x06;
// Bits 1 to 6. An answer of 1 or 0x100 has none of them, so UI_SC_section_ask_suggested_type
// reports it as UI_SC_SECTION_SINGLE.
constexpr int SECTION_TYPE_BITS = 0x7e;

// One row of the table: a rule kind, the suggested type it maps to, and the collector kind it
// suits.
struct suggestion_s {
  int rule_kind;
  int answer;
  int collector_kind;
};
// Rule kinds other than the single and fillet rules.
constexpr suggestion_s SUGGESTIONS[] = {
    {1, UI_SC_SECTION_CONNECTED, CURVE_COLLECTOR},       {22, UI_SC_SECTION_CONNECTED, CURVE_COLLECTOR},
    {2, UI_SC_SECTION_TANGENT_CHAIN, CURVE_COLLECTOR},   {11, UI_SC_SECTION_TANGENT_CHAIN, CURVE_COLLECTOR},
    {23, UI_SC_SECTION_TANGENT_CHAIN, CURVE_COLLECTOR},  {3, UI_SC_SECTION_FACE_EDGES, CURVE_COLLECTOR},
    {7, UI_SC_SECTION_FACE_EDGES, CURVE_COLLECTOR},      {4, UI_SC_SECTION_BODY_EDGES, CURVE_COLLECTOR},
    {5, UI_SC_SECTION_FEATURE_EDGES, CURVE_COLLECTOR},   {21, UI_SC_SECTION_FEATURE_EDGES, CURVE_COLLECTOR},
    {6, UI_SC_SECTION_BODY_BNDRY_EDGES, CURVE_COLLECTOR}, {8, 0x100, CURVE_COLLECTOR},
    {9, 0x200, CURVE_COLLECTOR},                          {13, 1, FACE_COLLECTOR},
    {14, 2, FACE_COLLECTOR},                              {15, 4, FACE_COLLECTOR},
    {16, 32, FACE_COLLECTOR},                             {17, 16, FACE_COLLECTOR},
};

} // namespace

// Single-entity rules suggest SINGLE for at most one entity and CONNECTED for more; three curves,
// for example, give CONNECTED. A fillet chain gives collector kind 0. Other kinds take the first
// matching table row, and an unlisted kind falls back to SINGLE with a curve collector.
int sc::sections::suggested_type_of_rule(int rule_kind, int n_entities, bool fillet_tangent, int *collector_kind) {
  if (rule_kind == SC_EDGE_DUMB_EDGES || rule_kind == SC_CURVE_DUMB_CURVES) {
    *collector_kind = CURVE_COLLECTOR;
    return n_entities <= 1 ? UI_SC_SECTION_SINGLE : UI_SC_SECTION_CONNECTED;
  }
  if (rule_kind == SC_CURVE_FILLET_CHAIN) {
    *collector_kind = 0;
    return fillet_tangent ? UI_SC_SECTION_TANGENT_CHAIN : UI_SC_SECTION_CONNECTED;
  }
  for (const suggestion_s &row : SUGGESTIONS) {
    if (row.rule_kind == rule_kind) {
      *collector_kind = row.collector_kind;
      return row.answer;
    }
  }
  *collector_kind = CURVE_COLLECTOR;
  return UI_SC_SECTION_SINGLE;
}

int UI_SC_collector_ask_suggested_type(SC_collector_s *collector, int *collector_kind) {
  // A null collector_kind is redirected to a local, so the function always has somewhere to write.
  int ignored = 0;
  collector_kind = collector_kind != nullptr ? collector_kind : &ignored;
  *collector_kind = 0;
  const int n_rules = collector != nullptr ? SC_collector_ask_rule_count(collector) : 0;
  int kind = 0;
  const QJ_SC_input_data_s *input = nullptr;
  // A missing collector, no rules, or a failed read of the last rule gives SINGLE with collector
  // kind 0.
  if (n_rules <= 0 || !SC_collector_ask_rule(collector, n_rules - 1, &kind, &input))
    return UI_SC_SECTION_SINGLE;
  int n_entities = 0;
  // The entity count is read only for the single-entity rules; every other kind passes 0.
  if (kind == SC_EDGE_DUMB_EDGES || kind == SC_CURVE_DUMB_CURVES)
    n_entities = input != nullptr ? input->entities.count : 0;
  const bool fillet_tangent = kind == SC_CURVE_FILLET_CHAIN && input != nullptr && input->fillet.tangent;
  return sc::sections::suggested_type_of_rule(kind, n_entities, fillet_tangent, collector_kind);
}

// Suggests a type from the last collector use of the section, and only when that use chains a
// sorted collector. Both setting outputs are cleared first and may be null.
int UI_SC_section_ask_suggested_type(SC_section_s *section, bool *first, bool *second) {
  bool ignored_first = false, ignored_second = false;
  first = first != nullptr ? first : &ignored_first;
  second = second != nullptr ? second : &ignored_second;
  *first = *second = false;
  if (section == nullptr)
    return UI_SC_SECTION_SINGLE;
  std::vector<SC_collector_use_s *> uses;
  SC_section__ask_sc_uses(section, &uses);
  if (uses.empty())
    return UI_SC_SECTION_SINGLE;
  // Only the last use is read, so earlier uses do not affect the suggestion.
  const SC_tag_t chained = SC_collector_use__ask_chained_entity(uses.back());
  if (chained == 0 || !SC_is_of_class(chained, SC_sorted_collector_c))
    return UI_SC_SECTION_SINGLE;
  int kind = 0;
  const int answer = UI_SC_collector_ask_suggested_type(SC_collector_of_tag(chained), &kind);
  bool first_setting = false, second_setting = false;
  SC_section_ask_settings(section, &first_setting, &second_setting);
  *first = (answer & FIRST_SETTING_BITS) != 0 && first_setting;
  *second = (answer & SECOND_SETTING_BITS) != 0 && second_setting;
  // For example, a face answer of 1 meets FIRST_SETTING_BITS, so *first can be true, yet the
  // returned type is still SINGLE.
  return (answer & SECTION_TYPE_BITS) != 0 ? answer : UI_SC_SECTION_SINGLE;
}
