// The rules behind a selection list: objects selected by one rule are
// grouped into that rule (inputs hashed, so that a list of many rules is
// grouped in one pass), objects selected one by one into a single-edge,
// single-curve and single-face rule; and a list rebuilt from rule objects.
#include <algorithm>
#include <memory>
#include <source_location>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/rules.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/tag_sets.h"
#include "mxkernel/kernel.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_intent_sections.h>

namespace {

// Applied to each selected object unless occurrences are kept, so objects seen through different
// occurrences of one prototype fall into the same lists.
tag_t prototype_of(tag_t entity) { return OCC_is_occurrence(entity) ? OCC_ask_prototype(entity) : entity; }

// Rules of different kinds are never the same rule.
bool same_rule(int kind1, const QJ_SC_input_data_s *input1, int kind2, const QJ_SC_input_data_s *input2) {
  return kind1 == kind2 && sc::same_rule_data(kind1, input1, kind2, input2);
}

// One rule of the grouping: its kind, input (the first entry's) and the
// entities it selected, in list order.
struct group_s {
  // The kind of the first rule in the first object's data.
  int kind;
  // Not owned: it points into a selected object's rule data, or, for single rules, into
  // single_inputs_.
  const QJ_SC_input_data_s *input;
  // Prototypes or occurrences, as add chose, in the order they were added.
  std::vector<tag_t> members;
};

// Members a rule object is handed: faces and edges as their references
// (one without a reference is left out), curves as they are.
std::vector<SC_tag_t> as_references(const std::vector<tag_t> &members) {
  std::vector<SC_tag_t> out;
  for (tag_t member : members) {
    // A face or edge with no reference is dropped, so the result can be shorter than members.
    if (sc::is_face(member) || sc::is_edge(member)) {
      if (const tag_t reference = MOD_UI_ask_ref_of_disp_entity(member); reference != NULL_TAG)
        out.push_back(reference);
    } else {
      out.push_back(member);
    }
  }
  return out;
}

// Sorts a list's objects in one pass. Objects with rule data join the group of an equal rule or
// start a new one. Other objects go by type into edge, curve and face lists, and finish turns each
// non-empty list into one single rule.
class grouping_c {
public:
  explicit grouping_c(const UI_SC_rules_options_s &options) : options_(options) {}

  // 0, or the error of a part that cannot be loaded.
  int add_list(SEL_list_s *list) {
    SEL_selected_object_s *cursor = nullptr;
    // The loop stops when the list reports no next object or the cursor comes back null.
    for (bool more = SEL_find_head_of_list(list, &cursor); more && cursor != nullptr;
         more = SEL_find_next_in_list(list, &cursor)) {
      if (const int error = add(*cursor); error != 0)
        return error;
    }
    return 0;
  }

  // The rules in order: the rules of rule data, then the single edges, the
  // single curves and points, the single faces.
  std::vector<group_s> finish() {
    // groups_ is moved out while by_hash_ still holds indices into it, so add should not be called
    // after finish.
    std::vector<group_s> out = std::move(groups_);
    singles(&out, SC_EDGE_DUMB_EDGES, edges_);
    singles(&out, SC_CURVE_DUMB_CURVES, curves_);
    singles(&out, SC_FACE_DUMB_FACES, faces_);
    return out;
  }

private:
  int add(const SEL_selected_object_s &object) {
    const tag_t tag = options_.keep_occurrences ? object.eid : prototype_of(object.eid);
    const UI_SC_rule_data_s *data = sc::rule_data_of(&object);
    // Only the first rule of an object's data is used for grouping.
    if (data != nullptr && data->n_rules > 0 && data->rule_kinds != nullptr && data->rule_inputs != nullptr) {
      const int kind = data->rule_kinds[0];
      const QJ_SC_input_data_s *input = &data->rule_inputs[0];
      // The key mixes the input's hash with the kind: a hash of 2 and kind 5 give 67. Objects with
      // equal keys must still pass same_rule, so two different rules with the same key only cost a
      // comparison.
      std::vector<std::size_t> &bucket = by_hash_[SC_hash_input_data(kind, input) * 31u + static_cast<unsigned>(kind)];
      for (std::size_t index : bucket) {
        // The first equal group in the bucket takes the object. A new group keeps the first
        // object's input.
        if (same_rule(groups_[index].kind, groups_[index].input, kind, input)) {
          groups_[index].members.push_back(tag);
          return 0;
        }
      }
      bucket.push_back(groups_.size());
      groups_.push_back({kind, input, {tag}});
      return 0;
    }
    // An object of any other type is dropped without error.
    int type = 0, subtype = 0;
    sc::type_of(tag, &type, &subtype);
    if (type == RM_SOLID_TYPE && subtype == sc::SUBTYPE_EDGE)
      edges_.push_back(tag);
    else if (type == sc::TYPE_POINT || type == sc::TYPE_LINE || type == sc::TYPE_ARC || type == sc::TYPE_CONIC ||
             type == sc::TYPE_SPLINE)
      curves_.push_back(tag);
    else if ((type == RM_SOLID_TYPE && subtype == sc::SUBTYPE_FACE) || type == sc::TYPE_FACE_LIKE)
      faces_.push_back(tag);
    return 0;
  }

  // A single rule listing `tags`, when there are any.
  void singles(std::vector<group_s> *out, int kind, const std::vector<tag_t> &tags) {
    if (tags.empty())
      return;
    // Each input is held by its own unique_ptr, so its address stays fixed as the vector grows,
    // and the group's input pointer stays valid.
    single_inputs_.push_back(std::make_unique<QJ_SC_input_data_s>());
    QJ_SC_input_data_s *input = single_inputs_.back().get();
    SC_init_input_data(kind, input);
    input->entities.count = static_cast<int>(tags.size());
    // The entity tags point into the grouping's own edge, curve or face list, so this input is
    // valid only while the grouping lives.
    input->entities.tags = tags.data();
    out->push_back({kind, input, tags});
  }

  UI_SC_rules_options_s options_;
  std::vector<group_s> groups_;
  // Maps a key made from the hash and the kind to the indices in groups_ of the groups that have
  // that key.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> by_hash_;
  std::vector<tag_t> edges_, curves_, faces_;
  // Owns the inputs of the single rules, which group_s only points to.
  std::vector<std::unique_ptr<QJ_SC_input_data_s>> single_inputs_;
};

// A selection error that carries its text.
class rules_error_s final : public ERROR_exception_s {
public:
  // The message is the text followed by the code in parentheses.
  rules_error_s(int code, const char *text, std::source_location where)
      : ERROR_exception_s(code, ERROR_KIND_ERROR, where), text_(std::string(text) + " (" + std::to_string(code) + ")") {}
  const char *what() const noexcept override { return text_.c_str(); }

private:
  std::string text_;
};

// Logs the text before throwing. The default argument records the caller's location, not this
// function's.
[[noreturn]] void raise_with_text(int code, const char *text,
                                  std::source_location where = std::source_location::current()) {
  ERROR_lprintf("%s\n", text);
  throw rules_error_s(code, text, where);
}

constexpr const char *RULES_FAILED_TEXT = "Couldnot obtain selection intent from the selected objects";

} // namespace

// Groups the list, then returns either rule objects, when the rule_objects option is set, or
// parallel arrays of kinds and copied inputs. The outputs are cleared first. A null list or
// options, or a list that gives no rules, returns 0 with count 0; an error from adding the list is
// returned as it is.
int UI_SC_rules_from_list(SEL_list_s *list, const UI_SC_rules_options_s *options, int *count, SC_s ***rules,
                          int **kinds, QJ_SC_input_data_s **inputs) {
  *count = 0;
  if (rules != nullptr)
    *rules = nullptr;
  if (kinds != nullptr)
    *kinds = nullptr;
  if (inputs != nullptr)
    *inputs = nullptr;
  if (list == nullptr || options == nullptr)
    return 0;
  grouping_c grouping(*options);
  if (const int error = grouping.add_list(list); error != 0)
    return error;
  // The single rules' inputs point into the grouping's lists: everything is
  // copied out before it goes.
  const std::vector<group_s> groups = grouping.finish();
  const std::size_t n = groups.size();
  if (n == 0)
    return 0;
  if (options->rule_objects) {
    auto *objects = static_cast<SC_s **>(UI_SC_calloc(n, sizeof(SC_s *)));
    int made = 0;
    for (const group_s &group : groups) {
      const bool single = group.kind == SC_EDGE_DUMB_EDGES || group.kind == SC_CURVE_DUMB_CURVES ||
                          group.kind == SC_FACE_DUMB_FACES;
      // Selected entities are passed only for rules from rule data when map_to_references is set.
      // Single rules get none.
      const std::vector<SC_tag_t> selected =
          options->map_to_references && !single ? as_references(group.members) : std::vector<SC_tag_t>{};
      int error = 0;
      SC_s *rule = SC_create_rule(SC_class_of_kind(group.kind), group.kind, group.input,
                                  static_cast<int>(selected.size()), selected.empty() ? nullptr : selected.data(),
                                  options->edge_flag, &error);
      // A rule that cannot be created is skipped and its error is not returned, so count can be
      // lower than the number of groups.
      if (rule != nullptr)
        objects[made++] = rule;
    }
    *count = made;
    // With nowhere to return them, the rules made are deleted and freed, but count still reports
    // how many were made.
    if (rules != nullptr)
      *rules = objects;
    else
      UI_SC_free_rule_objects(made, objects);
    return 0;
  }
  auto *kind_array = static_cast<int *>(UI_SC_calloc(n, sizeof(int)));
  auto *input_array = static_cast<QJ_SC_input_data_s *>(UI_SC_calloc(n, sizeof(QJ_SC_input_data_s)));
  for (std::size_t i = 0; i < n; ++i) {
    kind_array[i] = groups[i].kind;
    // Each input is copied with SC_copy_input_data, so the arrays stay valid after the grouping
    // and the selected objects' data it points into are gone.
    SC_copy_input_data(groups[i].kind, groups[i].input, &input_array[i]);
  }
  *count = static_cast<int>(n);
  // Both arrays are returned only when both pointers are given. Otherwise both are freed, and
  // count still reports n.
  if (kinds != nullptr && inputs != nullptr) {
    *kinds = kind_array;
    *inputs = input_array;
  } else {
    UI_SC_free_rule_inputs(static_cast<int>(n), kind_array, input_array);
  }
  return 0;
}

// Inputs are freed by kind only when both arrays are given. Both arrays are passed to UI_SC_free
// either way.
void UI_SC_free_rule_inputs(int count, int *kinds, QJ_SC_input_data_s *inputs) {
  if (kinds != nullptr && inputs != nullptr)
    for (int i = 0; i < count; ++i)
      SC_free_input_data(kinds[i], &inputs[i]);
  UI_SC_free(kinds);
  UI_SC_free(inputs);
}

void UI_SC_free_rule_objects(int count, SC_s **rules) {
  if (rules == nullptr)
    return;
  // Each entry goes to SC_delete_rule, including any null entry.
  for (int i = 0; i < count; ++i)
    SC_delete_rule(rules[i]);
  UI_SC_free(rules);
}

void UI_SC_ask_rules_from_selection_list(SEL_list_s *list, int *count, SC_s ***rules) {
  const UI_SC_rules_options_s options{true, false, false, false};
  if (const int error = UI_SC_rules_from_list(list, &options, count, rules, nullptr, nullptr); error != 0)
    raise_with_text(error, RULES_FAILED_TEXT);
}

// Like the call above, but with the third option on and edge_flag passed through to rule creation.
void UI_SC_ask_rules_from_selection_list_1(SEL_list_s *list, bool edge_flag, int *count, SC_s ***rules) {
  const UI_SC_rules_options_s options{true, false, true, edge_flag};
  if (const int error = UI_SC_rules_from_list(list, &options, count, rules, nullptr, nullptr); error != 0)
    raise_with_text(error, RULES_FAILED_TEXT);
}

namespace {

// Kinds with no input to read. Their rules' entities are added to the list without rule data.
bool carries_no_rule_data(int kind) {
  return kind == SC_EDGE_DUMB_EDGES || kind == SC_FACE_DUMB_FACES || kind == SC_CURVE_DUMB_CURVES ||
         kind == SC_DUMB_OBJECTS;
}

// The displayed entity of a rule's entity: a reference's face or edge (on
// its top target with rollback), another entity as it is.
tag_t displayed(tag_t entity, bool rollback) {
  if (!rollback) {
    const tag_t shown = MOD_UI_disp_entity_of_ref(entity);
    return shown != NULL_TAG ? shown : entity;
  }
  // With rollback, an edge reference becomes its edge, and falls back to the displayed entity when
  // there is no edge. Anything else is first tried as a face reference, then as a displayed
  // entity, then kept as it is.
  if (MOD_UI_is_edge_reference(entity)) {
    const tag_t edge = EREF_ask_edge_of_eref_1(entity);
    return edge != NULL_TAG ? edge : MOD_UI_disp_entity_of_ref(entity);
  }
  if (const tag_t face = FREF_ask_face_of_fref_1(entity); face != NULL_TAG)
    return face;
  const tag_t shown = MOD_UI_disp_entity_of_ref(entity);
  return shown != NULL_TAG ? shown : entity;
}

// Adds each rule's displayed entities to the list as highlighted single selections in the work
// view. Each carries the rule's data when its kind has any. The tag set spans all the rules, so an
// entity shared by two rules is added once, with the first rule's data.
void list_from_rules(int count, SC_s **rules, SEL_list_s *list, bool rollback) {
  if (rules == nullptr || list == nullptr)
    return;
  const tag_t taken = OM_create_tag_set();
  const int work_view = DSS_VIEW_ask_work_view();
  for (int r = 0; r < count; ++r) {
    if (rules[r] == nullptr)
      continue;
    std::vector<SC_tag_t> entities;
    SC_ask_entities(rules[r], &entities);
    const int kind = SC_ask_kind(rules[r]);
    QJ_SC_input_data_s input{};
    const bool with_data = !carries_no_rule_data(kind);
    if (with_data)
      SC_ask_input(rules[r], &input);
    for (SC_tag_t entity : entities) {
      const tag_t shown = displayed(entity, rollback);
      // An entity with no displayed form, or one already added, is skipped.
      if (shown == NULL_TAG || !OM_insert_into_tag_set(taken, shown))
        continue;
      SEL_selected_object_s object{};
      SEL_initialize_selected_object_full(&object, shown);
      if (with_data)
        object.tool_data = sc::make_rule_data(kind, &input);
      SEL_highlight_single(&object);
      SEL_set_selected_object_as_single(&object, work_view, false);
      SEL_add_to_list(list, &object);
    }
    if (with_data)
      SC_free_input_data(kind, &input);
  }
  // The tag set is deleted once every rule has been added.
  OM_delete_object(taken);
}

} // namespace

void UI_SC_ask_selection_list_from_rules(int count, SC_s **rules, SEL_list_s *list) {
  list_from_rules(count, rules, list, false);
}

void UI_SC_ask_selection_list_from_rules_with_rollback(int count, SC_s **rules, SEL_list_s *list) {
  list_from_rules(count, rules, list, true);
}
