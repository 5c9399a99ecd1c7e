// Rule objects: a rule of a class with a copy of its input and the objects
// it selected (the creator's list, else what it collects when made).
#include "featmodel/sc/rules.h"
#include "sc_internal.h"

// A rule kept together with the entities chosen when it was made. They are never collected again
// afterwards.
struct SC_s {
  scm::rule_s rule;
  std::vector<SC_tag_t> entities;
};

SC_s *SC_create_rule(SC_rule_class_t rule_class, int kind, const QJ_SC_input_data_s *input, int count,
                     const SC_tag_t *selected, bool edge_flag, int *error) {
  auto fail = [&](int code) -> SC_s * {
    if (error != nullptr)
      *error = code;
    return nullptr;
  };
  // The kind must belong to the given class, and SC_NO_CLASS is refused even when the kind maps to
  // it.
  if (SC_class_of_kind(kind) != rule_class || rule_class == SC_NO_CLASS)
    return fail(SC_ERR_BAD_KIND);
  if (input == nullptr)
    return fail(SC_ERR_EMPTY_INPUT);
  std::vector<SC_tag_t> entities;
  // A non-empty selection from the caller is copied as given. Otherwise the rule collects now, and
  // a non-zero error from collect is passed out with no rule made.
  if (count > 0 && selected != nullptr) {
    entities.assign(selected, selected + count);
  } else if (const int code = scm::collect(kind, input, edge_flag, &entities); code != 0) {
    return fail(code);
  }
  if (error != nullptr)
    *error = 0;
  // rule_s deep-copies the input, so the caller keeps ownership of `input`. The caller owns the
  // returned rule and frees it with SC_delete_rule.
  return new SC_s{scm::rule_s(kind, input), std::move(entities)};
}

void SC_delete_rule(SC_s *rule) { delete rule; }
int SC_ask_kind(const SC_s *rule) { return rule != nullptr ? rule->rule.kind : -1; }

void SC_ask_entities(const SC_s *rule, std::vector<SC_tag_t> *entities) {
  entities->clear();
  if (rule != nullptr)
    *entities = rule->entities;
}

void SC_ask_input(const SC_s *rule, QJ_SC_input_data_s *input) {
  if (rule == nullptr) {
    // A null rule gives an input initialised as kind 0.
    SC_init_input_data(0, input);
    return;
  }
  SC_copy_input_data(rule->rule.kind, &rule->rule.input, input);
}
