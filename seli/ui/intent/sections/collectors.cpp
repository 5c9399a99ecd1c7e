// Collectors made from a selection list, with tangent seeds merged into one
// rule, and changed tolerances pushed into the data, the toolbar records,
// sections and collectors.
#include <algorithm>
#include <cmath>
#include <source_location>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "featmodel/sc/collectors.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

namespace {

// The angle and tangent flag of a merged rule when no tangent rule gave one.
constexpr double DEFAULT_MERGED_ANGLE = 0.5;
// A tolerance at or below this is no change.
constexpr double NO_CHANGE = 1e-10;
// The same text is logged and carried by the exception when a list cannot be grouped or a
// collector cannot be created.
constexpr const char *CANNOT_CREATE_TEXT = "Cannot create rules from sel_list";

// Exception whose message is the given text followed by the code in parentheses; for example, code
// 7 gives the text followed by " (7)".
class collector_error_s final : public ERROR_exception_s {
public:
  collector_error_s(int code, const char *text, std::source_location where)
      : ERROR_exception_s(code, ERROR_KIND_ERROR, where), text_(std::string(text).append(" (").append(std::to_string(code)).append(")")) {}
  const char *what() const noexcept override { return text_.c_str(); }

private:
  std::string text_;
};

// Holds the arrays that UI_SC_rules_from_list fills. The destructor frees the first count inputs
// and both arrays, so they are released even when a later step throws.
struct rules_s {
  int count = 0;
  int *kinds = nullptr;
  QJ_SC_input_data_s *inputs = nullptr;
  ~rules_s() { UI_SC_free_rule_inputs(count, kinds, inputs); }
};

// Groups the list with every option off and asks for kinds and inputs rather than rule objects. A
// nonzero error is logged and then thrown with the caller's location.
void group_list(SEL_list_s *list, rules_s *rules, std::source_location where) {
  const UI_SC_rules_options_s options{false, false, false, false};
  if (const int error = UI_SC_rules_from_list(list, &options, &rules->count, nullptr, &rules->kinds, &rules->inputs);
      error != 0) {
    ERROR_lprintf("%s\n", CANNOT_CREATE_TEXT);
    throw collector_error_s(error, CANNOT_CREATE_TEXT, where);
  }
}

// The rules are freed when this returns, after the collector has been given them.
void replace_rules(SEL_list_s *list, SC_collector_s *collector, bool merge_tangent, bool journaled, bool flag,
                   std::source_location where) {
  rules_s rules;
  group_list(list, &rules, where);
  // Merging can lower the count. The destructor then frees only the first count inputs.
  if (merge_tangent)
    rules.count = UI_SC_merge_tangent_seeds(rules.count, rules.kinds, rules.inputs);
  SC_collector_replace_rules(collector, rules.count, rules.kinds, rules.inputs, journaled, flag);
}

} // namespace

// Takes out each tangent-edges rule with no end entity and frees its input. The remaining rules
// move to the front in their order, and one multi-tangent rule listing every start taken out is
// appended. For example, kinds [T, A, T, B] give A, B, then the merged rule, and slot 3 becomes
// empty dumb edges; the call returns 3. With no such rule, count is returned unchanged; null
// arrays return 0.
int UI_SC_merge_tangent_seeds(int count, int *kinds, QJ_SC_input_data_s *inputs) {
  if (kinds == nullptr || inputs == nullptr)
    return 0;
  std::vector<SC_tag_t> starts;
  double angle = DEFAULT_MERGED_ANGLE;
  bool tangent = false;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    // A tangent rule that has an end entity stays as it is.
    if (kinds[i] == SC_EDGE_TANGENT_EDGES && inputs[i].chain.end == 0) {
      starts.push_back(inputs[i].chain.start);
      // Each rule taken out overwrites these values, so the merged rule gets the angle and tangent
      // flag of the last one.
      angle = inputs[i].chain.angle_tolerance;
      tangent = inputs[i].chain.tangent;
      SC_free_input_data(kinds[i], &inputs[i]);
      continue;
    }
    // An entry is moved only once a rule ahead of it has been taken out.
    if (kept != i) {
      kinds[kept] = kinds[i];
      inputs[kept] = inputs[i];
    }
    ++kept;
  }
  if (starts.empty())
    return count;
  // The merged rule takes the place of the first rule taken out; its arrays
  // are the library's, as every other input of the grouping.
  QJ_SC_input_data_s merged{};
  // merged's starts point into the local vector. The copy into inputs[kept] is the input the
  // caller keeps.
  SC_init_input_data(SC_EDGE_MULTI_TANGENT_EDGES, &merged);
  merged.multi_tangent.count = static_cast<int>(starts.size());
  merged.multi_tangent.starts = starts.data();
  merged.multi_tangent.angle_tolerance = angle;
  merged.multi_tangent.tangent = tangent;
  kinds[kept] = SC_EDGE_MULTI_TANGENT_EDGES;
  SC_copy_input_data(SC_EDGE_MULTI_TANGENT_EDGES, &merged, &inputs[kept]);
  // Slots past the merged rule are reset to empty dumb-edge inputs, so every entry up to the old
  // count still holds initialized data.
  for (int i = kept + 1; i < count; ++i) {
    SC_init_input_data(SC_EDGE_DUMB_EDGES, &inputs[i]);
    kinds[i] = SC_EDGE_DUMB_EDGES;
  }
  return kept + 1;
}

// The list is grouped before the collector is created, so a list that cannot be grouped throws
// before any collector exists. The journaled flag picks the JA creation over the JAX one.
SC_collector_s *UI_SC_create_collector_from_selection_list(SEL_list_s *list, tag_t part, bool merge_tangent,
                                                           bool journaled, bool flag) {
  const std::source_location where = std::source_location::current();
  rules_s rules;
  group_list(list, &rules, where);
  SC_tag_t tag = 0;
  const int error = journaled ? JA_SC_COLLECTOR_COLLECTION_create_collector(part, &tag)
                              : JAX_SC_COLLECTOR_COLLECTION_create_collector(part, &tag);
  if (error != 0)
    throw collector_error_s(error, CANNOT_CREATE_TEXT, where);
  // The tag from creation must be a collector before it is turned into the collector object.
  ERROR_check(SC_is_of_class(tag, SC_collector_c), "SC_is_of_class(collector, SC_collector_c)");
  SC_collector_s *collector = SC_collector_of_tag(tag);
  if (merge_tangent)
    rules.count = UI_SC_merge_tangent_seeds(rules.count, rules.kinds, rules.inputs);
  SC_collector_replace_rules(collector, rules.count, rules.kinds, rules.inputs, journaled, flag);
  return collector;
}

// A null collector is left alone, and the list is not grouped.
void UI_SC_replace_rules_from_selection_list(SEL_list_s *list, SC_collector_s *collector, bool merge_tangent,
                                             bool journaled, bool flag) {
  if (collector != nullptr)
    replace_rules(list, collector, merge_tangent, journaled, flag, std::source_location::current());
}

// Each tolerance that passes the check goes into the data, the records and the sections. Chaining
// and angle also go into the collectors, but distance does not. A value that fails the check
// changes nothing.
void UI_SC_process_tol_change(UI_SC_data_s *data, int n_sections, SC_section_s **sections, int n_collectors,
                              SC_collector_s **collectors, double distance, double chaining, double angle) {
  const bool journaled = data != nullptr && data->journaled != 0;
  // The records of the data's context and of its section completion.
  std::vector<UI_SC_tbr_data_s *> records;
  if (data != nullptr && data->sel_context != nullptr) {
    // The record of the data's selection context comes first. The record of that record's
    // completion context is added only when both exist.
    if (auto *record = static_cast<UI_SC_tbr_data_s *>(data->sel_context->sc_data); record != nullptr) {
      records.push_back(record);
      if (record->completion_context != nullptr && record->completion_context->sc_data != nullptr)
        records.push_back(static_cast<UI_SC_tbr_data_s *>(record->completion_context->sc_data));
    }
  }
  // The journaled flag picks the JA setter, otherwise the JAX one, for the tag of each non-null
  // section.
  auto for_sections = [&](int (*ja)(SC_tag_t, double), int (*jax)(SC_tag_t, double), double value) {
    for (int i = 0; sections != nullptr && i < n_sections; ++i)
      if (sections[i] != nullptr)
        (journaled ? ja : jax)(SC_section_ask_tag(sections[i]), value);
  };
  // A value is taken only when it is a finite number above the slack.
  auto changes = [](double value) { return value > NO_CHANGE && value < HUGE_VAL; };
  if (changes(distance)) {
    if (data != nullptr)
      data->distance_tolerance = distance;
    for (UI_SC_tbr_data_s *record : records)
      record->distance_tolerance = distance;
    for_sections(JA_SECTION_set_distance_tolerance, JAX_SECTION_set_distance_tolerance, distance);
  }
  if (changes(chaining)) {
    if (data != nullptr)
      data->chaining_tolerance = chaining;
    for (UI_SC_tbr_data_s *record : records)
      record->chaining_tolerance = chaining;
    for_sections(JA_SECTION_set_chaining_tolerance, JAX_SECTION_set_chaining_tolerance, chaining);
    for (int i = 0; collectors != nullptr && i < n_collectors; ++i)
      if (collectors[i] != nullptr)
        SC_collector_set_chaining_tolerance(collectors[i], chaining);
  }
  if (changes(angle)) {
    if (data != nullptr)
      data->angle_tolerance = angle;
    for (UI_SC_tbr_data_s *record : records)
      record->angle_tolerance = angle;
    for_sections(JA_SECTION_set_angle_tolerance, JAX_SECTION_set_angle_tolerance, angle);
    for (int i = 0; collectors != nullptr && i < n_collectors; ++i)
      if (collectors[i] != nullptr)
        SC_collector_set_angle_tolerance(collectors[i], angle);
  }
}
