// The "Select Features" dialog: features picked in the graphics window are
// listed, each with the features that depend on it while "Add Dependent
// Features" is on, kept on the context's selected list and marked in the
// part navigator while they are listed.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "features_internal.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/feature_sets.h"
#include "modeldoc/model/model.h"
#include <kvui/dlg_stack.h>
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_support.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace {

constexpr int ROW_GROWTH = 300;
constexpr int SHOWN_ROWS = 12;
constexpr int KIND_DEPENDENT = 0, KIND_CHOSEN = 1;
constexpr int MARK = 0, CLEAR_MARK = 1;
// How features enter the list: again after the setting changed, picked by
// the user (already selected by the pick), again as a dependent of nothing.
enum add_mode_t { ADD_REBUILD = 1, ADD_PICKED = 2, ADD_AGAIN = 3 };
// What is removed: given features, a picked feature, the rows the user
// selected in the list, a row whose feature is listed again further down.
enum remove_kind_t { REMOVE_GIVEN = 1, REMOVE_PICKED = 2, REMOVE_SELECTED_ROWS = 3, REMOVE_DUPLICATE = 4 };
// Items: the toggle, the label, the list, the navigation buttons' state, the
// selection on the context, the post-constructor.
constexpr int ITEM_TOGGLE = 0, ITEM_LIST = 2, ITEM_NAV = 3, ITEM_POST = 5, ITEM_COUNT = 6;
constexpr std::uint32_t FEATURE_GESTURES = GIT_GCB_SINGLE_SELECTION;
constexpr std::uint32_t DESELECT_GESTURES = GIT_GCB_SINGLE_DESELECTION;
constexpr int FEATURE_SCOPE = 1;
constexpr std::size_t STATUS_TEXT_MAX = 132;
constexpr const char *INDENT = "   ";
constexpr unsigned DIALOG_ID = 5010;

struct module_s {
  bool add_dependents = true;
};
module_s g_module;
const kvui::session_registration reg{"feature selection dialog", [] { g_module = module_s{}; }};

} // namespace

// The dialog's record, also the client data of its callbacks and context.
struct SEL__feature_dialog_s {
  int allocated = 0;
  int count = 0;
  std::vector<tag_t> features; // one per row, in row order
  std::vector<int> kinds;      // KIND_CHOSEN, or KIND_DEPENDENT of the chosen row above
  CM_LIST_s *valid = nullptr;
  SEL_feature_dependents_proc_t dependents = nullptr;
  std::set<tag_t> chosen;
  std::set<tag_t> isets; // instance sets whose marks are to be checked again
  // Indexes: the valid features, and how many rows list each feature.
  std::unordered_set<tag_t> valid_index;
  std::unordered_map<tag_t, int> rows_of;
  KVUI_selection_s *context = nullptr;
  DLG_cb_data_s dialog{};
  bool open = false;
};

namespace {

using record_t = SEL__feature_dialog_s;

bool listed(const record_t &r, tag_t f) {
  const auto at = r.rows_of.find(f);
  return at != r.rows_of.end() && at->second > 0;
}
bool is_valid(const record_t &r, tag_t f) { return r.valid_index.count(f) != 0; }

void status(const char *text) { kvUIupdateMessageVerbatim(UI_STATUS_AREA, text); }

void status_not_valid(tag_t feature) {
  char text[STATUS_TEXT_MAX + 1];
  std::snprintf(text, sizeof text, "%s is not valid for this operation", get_proper_feature_name(feature).c_str());
  status(text);
}

std::string row_text(const record_t &r, int row) {
  const std::string name = FREC_ask_feature_name_with_mark(r.features[static_cast<std::size_t>(row)]);
  return r.kinds[static_cast<std::size_t>(row)] == KIND_DEPENDENT && row > 0 ? INDENT + name : name;
}

// Shows the rows again and makes OK follow whether there are any.
void show_rows(record_t &r) {
  if (!r.open)
    return;
  DLG_cb_data_s *h = &r.dialog;
  mtDeleteAllListItems(h, ITEM_LIST);
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(r.count));
  for (int i = 0; i < r.count; ++i)
    texts.push_back(row_text(r, i));
  std::vector<char *> labels;
  for (std::string &t : texts)
    labels.push_back(t.data());
  if (!labels.empty())
    mtInsertListItems(h, ITEM_LIST, 0, labels.data(), static_cast<int>(labels.size()), false);
  // The last rows show once the list outgrows its window.
  if (r.count > SHOWN_ROWS)
    mtSetListPosition(h, ITEM_LIST, r.count - SHOWN_ROWS + 1);
  mtChangeNavButtonSensitivity(h, DLG_OK_BUTTON_INDEX, r.count > 0 ? 1 : 0);
}

void append_row(record_t &r, tag_t f, int kind) {
  if (r.count == r.allocated) {
    r.allocated += ROW_GROWTH;
    r.features.reserve(static_cast<std::size_t>(r.allocated));
    r.kinds.reserve(static_cast<std::size_t>(r.allocated));
  }
  r.features.push_back(f);
  r.kinds.push_back(kind);
  ++r.count;
  ++r.rows_of[f];
}

void erase_rows(record_t &r, int first, int n) {
  for (int i = first; i < first + n; ++i)
    --r.rows_of[r.features[static_cast<std::size_t>(i)]];
  r.features.erase(r.features.begin() + first, r.features.begin() + first + n);
  r.kinds.erase(r.kinds.begin() + first, r.kinds.begin() + first + n);
  r.count -= n;
}

// ---- The selected-object side ----
void SEL__feature_select_in_context(record_t &r, tag_t f) {
  SEL_selected_object_s *found = nullptr;
  if (SEL_find_in_list(&r.context->selected_list, f, &found))
    return;
  SEL_selected_object_s object;
  SEL_initialize_selected_object(&object, f, sel::features::FEATURE_TYPE, 0);
  SEL_set_obj_selected_from_list(&object);
  SEL_add_to_list(&r.context->selected_list, &object);
  SEL_highlight_single(&object);
}

// Every record of the feature leaves the list (a pick of a listed feature
// may have added another).
void deselect_in_context(record_t &r, tag_t f) {
  SEL_selected_object_s *found = nullptr;
  bool any = false;
  SEL_selected_object_s object{};
  while (SEL_find_in_list(&r.context->selected_list, f, &found)) {
    object = *found;
    SEL_remove_object_from_list(&r.context->selected_list, found);
    found = nullptr;
    any = true;
  }
  if (!any)
    return;
  SEL_add_to_deselected_list(r.context, &object);
  SEL_unhighlight_single(&object);
}

// Adds a feature to the chosen set (marked and selected) or takes it out.
void SEL__choose_feature(record_t &r, bool add, tag_t f) {
  if (add) {
    // An instance of a chosen set is not marked: the set's mark stands for it.
    const tag_t set = ISET_ask_iset_of_instance(f);
    const bool unmarked = set != NULL_TAG && r.chosen.count(set) != 0;
    if (!r.chosen.insert(f).second)
      return;
    if (!unmarked)
      MODL_feature_attention(f, MARK);
    SEL__feature_select_in_context(r, f);
    if (ISET_is_instance_set(f)) {
      const tag_t master = ISET_ask_master_of_iset(f);
      if (master != NULL_TAG && r.chosen.count(master) == 0)
        MODL_feature_attention(master, ISET_ask_child_features(f).empty() ? MARK : CLEAR_MARK);
    }
    return;
  }
  r.chosen.erase(f);
  if (ISET_is_instance_set(f)) {
    r.isets.insert(f); // keeps its mark and selection until the sets are checked
    return;
  }
  MODL_feature_attention(f, CLEAR_MARK);
  deselect_in_context(r, f);
}

// Instance sets that left the list: their marks follow their children.
void SEL__update_iset_attention(record_t &r) {
  for (tag_t set : r.isets) {
    const std::vector<tag_t> children = ISET_ask_child_features(set);
    int chosen = 0;
    for (tag_t c : children)
      chosen += r.chosen.count(c) != 0 ? 1 : 0;
    if (chosen == 0) {
      MODL_feature_attention(set, CLEAR_MARK);
    } else if (chosen < static_cast<int>(children.size())) {
      MODL_feature_attention(set, CLEAR_MARK);
      for (tag_t c : children)
        if (r.chosen.count(c) != 0)
          MODL_feature_attention(c, MARK);
    }
    const tag_t master = ISET_ask_master_of_iset(set);
    if (master != NULL_TAG && r.chosen.count(master) == 0)
      MODL_feature_attention(master, CLEAR_MARK);
    if (r.chosen.count(set) == 0)
      deselect_in_context(r, set);
  }
  r.isets.clear();
}

// A feature with the features that depend on it, itself first.
std::vector<tag_t> with_dependents(const record_t &r, tag_t f) {
  std::vector<tag_t> list;
  if (r.dependents != nullptr) {
    CM_LIST_s nodes;
    r.dependents(0, f, &nodes, nullptr);
    list = std::move(nodes.items);
  }
  if (std::find(list.begin(), list.end(), f) == list.end())
    list.insert(list.begin(), f);
  return list;
}

int SEL__add_features(record_t &r, const std::vector<tag_t> &features, int mode) {
  const int before = r.count;
  for (tag_t f : features) {
    if (listed(r, f))
      continue;
    const std::vector<tag_t> entries = with_dependents(r, f);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const tag_t e = entries[i];
      if (!is_valid(r, e) || !FREC_is_browseable(e))
        continue;
      append_row(r, e, i == 0 ? KIND_CHOSEN : KIND_DEPENDENT);
      if (mode == ADD_PICKED && e == f)
        r.chosen.insert(e);
      else
        SEL__choose_feature(r, true, e);
    }
  }
  return r.count - before;
}

// The picked feature was listed already: it is not taken again.
void refuse_pick(record_t &r, tag_t f) {
  r.chosen.erase(f);
  if (ISET_is_instance_set(f))
    r.isets.insert(f);
  else
    MODL_feature_attention(f, CLEAR_MARK);
  deselect_in_context(r, f);
  status_not_valid(f);
}

int SEL__add_features_alone(record_t &r, const std::vector<tag_t> &features, int mode) {
  const int before = r.count;
  for (tag_t f : features) {
    if (!is_valid(r, f) || listed(r, f))
      continue;
    append_row(r, f, KIND_CHOSEN);
    if (mode == ADD_PICKED)
      r.chosen.insert(f);
    else
      SEL__choose_feature(r, true, f);
  }
  const int added = r.count - before;
  if (mode == ADD_PICKED && added == 0)
    for (tag_t f : features)
      refuse_pick(r, f);
  return added;
}

int add(record_t &r, const std::vector<tag_t> &features, int mode) {
  const int added = g_module.add_dependents ? SEL__add_features(r, features, mode)
                                             : SEL__add_features_alone(r, features, mode);
  show_rows(r);
  return added;
}

bool is_pattern_set(tag_t f) {
  const MODEL_attribute_s *type = ATTR_find(f, MODEL_ATTR_STRING, ATT_type__CURVES4562);
  return type != nullptr && (type->text == ISET_LINEAR_TYPE || type->text == ISET_CIRCULAR_TYPE);
}

// The rows the user selected in the list, by position (0-based, ascending).
std::vector<int> selected_rows(record_t &r) {
  std::vector<int> rows;
  if (!r.open)
    return rows;
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  if (!mtQueryList(&r.dialog, ITEM_LIST, &items, &count, &selected, &positions, &selected_count))
    return rows;
  for (int i = 0; i < selected_count; ++i)
    if (positions[i] >= 1 && positions[i] <= r.count)
      rows.push_back(positions[i] - 1);
  mtFreeListQuery(&r.dialog, ITEM_LIST, items, count, selected, positions, selected_count);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Removes the chosen row at `row` with the dependent rows under it.
void remove_group(record_t &r, int row, int kind) {
  int n = 1;
  while (row + n < r.count && r.kinds[static_cast<std::size_t>(row + n)] == KIND_DEPENDENT)
    ++n;
  const std::vector<tag_t> group(r.features.begin() + row, r.features.begin() + row + n);
  erase_rows(r, row, n);
  if (kind == REMOVE_DUPLICATE)
    return; // listed again further down: nothing changes its state
  const tag_t head = group.front();
  const bool pattern = is_pattern_set(head);
  std::vector<tag_t> left;
  SEL__choose_feature(r, false, head);
  left.push_back(head);
  for (std::size_t i = 1; i < group.size(); ++i) {
    const tag_t d = group[i];
    if (pattern && (kind != REMOVE_SELECTED_ROWS || ISET_ask_iset_of_instance(d) != NULL_TAG))
      continue; // a pattern's instances stay with the pattern's other rows
    SEL__choose_feature(r, false, d);
    left.push_back(d);
  }
  // A feature still listed elsewhere stays chosen; a dependent listed
  // nowhere else comes back as a row of its own.
  for (std::size_t i = 0; i < left.size(); ++i) {
    const tag_t f = left[i];
    if (listed(r, f))
      SEL__choose_feature(r, true, f);
    else if (i > 0)
      SEL__add_features(r, {f}, ADD_AGAIN);
  }
}

// Every chosen row whose feature is listed again further down.
int remove_duplicates(record_t &r) {
  std::unordered_map<tag_t, int> below;
  int removed = 0;
  for (int row = r.count - 1; row >= 0; --row) {
    const tag_t f = r.features[static_cast<std::size_t>(row)];
    if (r.kinds[static_cast<std::size_t>(row)] == KIND_CHOSEN && below[f] > 0) {
      int n = 1;
      while (row + n < r.count && r.kinds[static_cast<std::size_t>(row + n)] == KIND_DEPENDENT)
        ++n;
      for (int i = row + 1; i < row + n; ++i)
        --below[r.features[static_cast<std::size_t>(i)]];
      remove_group(r, row, REMOVE_DUPLICATE);
      ++removed;
      continue;
    }
    ++below[f];
  }
  return removed;
}

// Both removals answer how many chosen rows (with their dependents) went;
// rows that come back count for nothing.
int SEL__remove_features(record_t &r, int kind, const std::vector<tag_t> &features) {
  int groups = 0;
  if (kind == REMOVE_DUPLICATE) {
    groups = remove_duplicates(r);
  } else if (kind == REMOVE_SELECTED_ROWS) {
    const std::vector<int> rows = selected_rows(r);
    bool dependent_selected = false;
    // From the last row up, so the positions of the rows above stay.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      if (*it >= r.count)
        continue;
      if (r.kinds[static_cast<std::size_t>(*it)] == KIND_CHOSEN) {
        remove_group(r, *it, kind);
        ++groups;
      } else {
        dependent_selected = true;
      }
    }
    if (dependent_selected && groups == 0)
      status("Children features cannot be removed from the list");
  } else {
    for (tag_t f : features)
      for (int row = 0; row < r.count; ++row)
        if (r.features[static_cast<std::size_t>(row)] == f && r.kinds[static_cast<std::size_t>(row)] == KIND_CHOSEN) {
          remove_group(r, row, kind);
          ++groups;
          break;
        }
  }
  SEL__update_iset_attention(r);
  return groups;
}

int SEL__remove_features_alone(record_t &r, int kind, const std::vector<tag_t> &features) {
  int groups = 0;
  if (kind == REMOVE_SELECTED_ROWS) {
    const std::vector<int> rows = selected_rows(r);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
      if (*it < r.count) {
        remove_group(r, *it, kind);
        ++groups;
      }
  } else if (kind != REMOVE_DUPLICATE) {
    for (tag_t f : features)
      for (int row = 0; row < r.count; ++row)
        if (r.features[static_cast<std::size_t>(row)] == f) {
          remove_group(r, row, kind);
          ++groups;
          break;
        }
  }
  SEL__update_iset_attention(r);
  return groups;
}

int remove(record_t &r, int kind, const std::vector<tag_t> &features) {
  const int removed = g_module.add_dependents ? SEL__remove_features(r, kind, features)
                                             : SEL__remove_features_alone(r, kind, features);
  show_rows(r);
  return removed;
}

// ---- Callbacks ----
int SEL__dependents_toggle_cb(DLG_cb_data_s *, void *client_data, void *call_data) {
  auto *r = static_cast<record_t *>(client_data);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  if (value != nullptr)
    g_module.add_dependents = value->integer_value != 0;
  if (r == nullptr || r->count == 0)
    return 0;
  std::vector<tag_t> features;
  std::unordered_set<tag_t> seen;
  for (tag_t f : r->features)
    if (seen.insert(f).second)
      features.push_back(f);
  erase_rows(*r, 0, r->count);
  for (tag_t f : features)
    SEL__choose_feature(*r, false, f);
  add(*r, features, ADD_REBUILD);
  SEL__update_iset_attention(*r);
  return 0;
}

int SEL__feature_list_cb(DLG_cb_data_s *, void *client_data, void *) {
  auto *r = static_cast<record_t *>(client_data);
  if (r == nullptr)
    return 0;
  status("");
  remove(*r, REMOVE_SELECTED_ROWS, {});
  remove(*r, REMOVE_DUPLICATE, {});
  return 0;
}

int SEL__feature_pick_cb(DLG_cb_data_s *, void *appl_data, KVUI_DIALOG_PICK_CB_s *) {
  auto *r = static_cast<record_t *>(appl_data);
  if (r == nullptr || r->context == nullptr)
    return 0;
  KVUI_selection_s *c = r->context;
  SEL_selected_object_s picked = c->candidate;
  tag_t f = CM_ask_object_of_eid(picked.eid);
  if (f == NULL_TAG)
    f = MOD_UI_ask_frec_of_disp_entity(picked.eid);
  status("");
  if (picked.eid == NULL_TAG)
    return 0;
  if (f == NULL_TAG) {
    // Only features are taken: the object the pick selected goes again.
    SEL_find_and_remove_from_list(&c->selected_list, picked.eid);
    SEL_unhighlight_single(&picked);
    status("Object is not valid for this operation");
    return 0;
  }
  if (!is_valid(*r, f)) {
    r->chosen.erase(f);
    MODL_feature_attention(f, CLEAR_MARK);
    deselect_in_context(*r, f);
    if (picked.eid != f)
      SEL_find_and_remove_from_list(&c->selected_list, picked.eid);
    status_not_valid(f);
    return 0;
  }
  if (c->g == KVUI_DESELECT_SINGLE || c->g == KVUI_ANT_DESEL_MSG) {
    if (remove(*r, REMOVE_PICKED, {f}) == 0) { // a dependent row: it stays chosen
      r->chosen.erase(f);
      SEL__choose_feature(*r, true, f);
    }
    return 0;
  }
  if (picked.eid != f) {
    // The list holds the feature, not the object displaying it.
    SEL_find_and_remove_from_list(&c->selected_list, picked.eid);
    SEL_unhighlight_single(&picked);
    SEL__feature_select_in_context(*r, f);
  }
  if (add(*r, {f}, ADD_PICKED) > 0) {
    remove(*r, REMOVE_DUPLICATE, {});
    FMI_invoke_highlight(f, 1);
  }
  return 0;
}

int post_construct(DLG_cb_data_s *dialog, void *client_data, void *) {
  auto *r = static_cast<record_t *>(client_data);
  r->dialog = DLG_cb_data_s{dialog->type, dialog->index, nullptr};
  r->open = true;
  return 0;
}

using kvui::mt::build::item;

void on(MT_item_s *it, std::initializer_list<int> reasons, KVUI_cb_fn_t fn, void *data) {
  std::vector<KVUI_cb_list_s> list;
  for (int reason : reasons)
    list.push_back({reason, fn, data, 0, 1});
  list.push_back({KVUI_NULL_REASON, nullptr, nullptr, 0, 0});
  MT_set_item_callbacks(it, list.data());
}

// Marks go with the list: an instance stays marked while its set is listed.
void close_dialog(record_t &r) {
  std::vector<tag_t> features = r.features;
  FREC_sort_frecs(&features);
  for (tag_t f : features) {
    const tag_t set = ISET_ask_iset_of_instance(f);
    if (set == NULL_TAG || !listed(r, set))
      MODL_feature_attention(f, CLEAR_MARK);
  }
  r.open = false;
  SEL_pop_default_scope();
  CM_LIST_free(r.valid);
  r.valid = nullptr;
}

} // namespace

bool SEL_ask_add_dependent_features() { return g_module.add_dependents; }

int SEL_select_features_dialog(const char *, KVUI_selection_s *context) {
  if (context == nullptr)
    return MT_RESPONSE_CANCEL;
  record_t r;
  r.context = context;
  r.dependents = context->feature_procs.dependents;
  r.valid = CM_LIST_create();
  if (context->feature_procs.list != nullptr)
    context->feature_procs.list(r.valid);
  r.valid_index.insert(r.valid->items.begin(), r.valid->items.end());
  r.allocated = ROW_GROWTH;
  r.features.reserve(ROW_GROWTH);
  r.kinds.reserve(ROW_GROWTH);

  // The reset context keeps what the operation set up for features.
  const SEL_feature_procs_s procs = context->feature_procs;
  const std::uint32_t feature_flag = context->sel_options & (1u << SEL_FLAG_FEATURE_SELECTION);
  GIT_init_context(context, &r);
  context->feature_procs = procs;
  context->sel_options |= feature_flag;
  // A listed feature picked again is reported, so highlighted ones are picked.
  context->options_mask |= SEL_OPT_HILITED_OK;
  GIT_register_gesture_cb(context, SEL__feature_pick_cb);
  GIT_set_gesture_mask(context, FEATURE_GESTURES);
  GIT_add_gesture_bits(context, DESELECT_GESTURES);
  SEL_enable_all_solid_curve_features(&context->filter, false);
  SEL_enable_all_dual_features(&context->filter);
  SEL_push_default_scope(FEATURE_SCOPE);

  int toggle = g_module.add_dependents ? 1 : 0;
  int list_value = 0;
  MT_nav_sensitivity_s nav{0, 0, 0, 1};
  MT_item_s items[ITEM_COUNT] = {
      item(MT_TOGGLE_BUTTON, "Add Dependent Features", &toggle),
      item(MT_LABEL, "Selected Features"),
      item(MT_LIST_MULTIPLE_SELECT, nullptr, &list_value),
      item(MT_NAV_SENSITIVITY),
      item(MT_EXTENDED_CURSOR, nullptr, context),
      item(MT_DIALOG_POST_CONSTRUCTOR),
  };
  items[ITEM_TOGGLE].is_hot = 1;
  on(&items[ITEM_TOGGLE], {KVUI_VALUE_CHANGED_REASON}, SEL__dependents_toggle_cb, &r);
  on(&items[ITEM_LIST], {KVUI_VALUE_CHANGED_REASON, KVUI_DEFAULT_ACTION_REASON}, SEL__feature_list_cb, &r);
  items[ITEM_NAV].options = &nav;
  items[ITEM_POST].proc1 = post_construct;
  items[ITEM_POST].data1 = &r;

  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DIALOG_ID);
  attributes.relaxed = true;
  int response = MT_RESPONSE_CANCEL;
  try {
    response = mtDialogExtended("Select features or pick features in the Part Navigator", "Select Features",
                                ITEM_COUNT, items, &attributes);
  } catch (...) {
    close_dialog(r);
    GIT_set_appl_data(context, nullptr);
    GIT_register_gesture_cb(context, nullptr);
    throw;
  }
  close_dialog(r);
  GIT_set_appl_data(context, nullptr);
  GIT_register_gesture_cb(context, nullptr);
  return response;
}
