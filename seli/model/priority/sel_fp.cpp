// Flexible priority: the current set and its order, push and pop of sets,
// classification of candidates, the quick-pick entries, the dropdown and
// the deferred update after a change of work view or work part.
#include <algorithm>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_xcb.h"
#include "seli/model/priority/sel_fp_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/evt.h>
#include <kvui/git_context.h>
#include <kvui/mb.h>
#include <kvui/sel_ui.h>

namespace sel::fp {
namespace {

// SEL_ask_fp_view_type always returns this key, so s.key equals it after every SEL_update_fp_ui.
constexpr int FP_VIEW_TYPE = 1;
constexpr const char *DEBUG_TOKEN = "SEL_flex_pri";

struct state_s {
  bool on = false;
  int default_set = SEL_FP_SET_MODELING;
  int key = FP_VIEW_TYPE;
  // Each entry reuses pair_s: category holds the key and priority holds the set id.
  std::vector<pair_s> pushed; // {key, set id}
  category_s categories[SEL_FP_CAT_MAX + 1];
  set_s sets[SEL_FP_SET_MAX + 1];
  bool allow_occluded_snaps = false;
};
state_s s;
const kvui::session_registration reg{"flexible priority", [] { s = state_s{}; }};

bool valid_set(int set) { return set >= 0 && set <= SEL_FP_SET_MAX; }
bool valid_category(int category) { return category >= 0 && category <= SEL_FP_CAT_MAX; }

// Returns the most recently pushed set whose key matches s.key, or the default set. For example,
// with pushes {1,3},{2,5},{1,4} and key 1 the result is 4.
int current_set() {
  if (!s.on)
    return SEL_FP_SET_NULL;
  for (auto at = s.pushed.rbegin(); at != s.pushed.rend(); ++at)
    if (at->category == s.key)
      return at->priority;
  return s.default_set;
}

set_s *current() {
  const int id = current_set();
  // Null means flexible priority is inactive; every public query checks for it.
  return valid_set(id) ? &s.sets[id] : nullptr;
}

// The pairs of the set in use: the top category with priority 1 first,
// then every other pair in set order with its own priority.
// Every candidate of every pick is classified through it, so it is held in
// place rather than on the heap: a set has at most SEL_FP_MAX_PAIRS pairs.
struct order_s {
  pair_s pairs[SEL_FP_MAX_PAIRS];
  int count = 0;
  void push_back(const pair_s &p) {
    // Pairs beyond SEL_FP_MAX_PAIRS are dropped silently.
    if (count < SEL_FP_MAX_PAIRS)
      pairs[count++] = p;
  }
  const pair_s *begin() const { return pairs; }
  const pair_s *end() const { return pairs + count; }
};

// For set pairs [{A,2},{B,1},{C,3}] with top index 2, the order is {C,1},{A,2},{B,1}. Pairs with
// invalid categories are skipped.
order_s current_order() {
  order_s order;
  const set_s *set = current();
  if (set == nullptr)
    return order;
  const int top = set->top_fp_index;
  if (top >= 0 && top < set->fp_cat_count && valid_category(set->cat_array[top].category))
    order.push_back({set->cat_array[top].category, 1});
  for (int i = 0; i < set->fp_cat_count; ++i)
    if (i != top && valid_category(set->cat_array[i].category))
      order.push_back(set->cat_array[i]);
  return order;
}

// Returns the index of the first pair with this category, or -1 if there is none.
int pair_of_category(const set_s &set, int category) {
  for (int i = 0; i < set.fp_cat_count; ++i)
    if (set.cat_array[i].category == category)
      return i;
  return -1;
}

bool accepts(const SEL_filter_s &filter, check_fn_t check, const SEL_selected_object_s *object) {
  const int triple[3] = {object->type, object->subtype, object->omtype};
  return SEL_test_type_full(object->eid, &filter, triple) != 0 &&
         (check == nullptr || check(object));
}

void show_on_dropdown(const set_s &set) {
  const int top = set.top_fp_index;
  // The dropdown is left unchanged when the top index does not name a valid pair.
  if (top >= 0 && top < set.fp_cat_count && valid_category(set.cat_array[top].category))
    MB_set_dropdown_button(SEL_FP_DROPDOWN, s.categories[set.cat_array[top].category].btn_id);
}

void dump(const char *where) {
  // Dumps only when checking is on and the SEL_flex_pri debug flag is set.
  if (!kvui::checking() || !RDEBUG_ask_flag(DEBUG_TOKEN, RDEBUG_FLAG_ON))
    return;
  std::string text = kvui::format("\n========== SEL_dump_fp_data( %s ) ==========\n", where);
  const int id = current_set();
  if (!valid_set(id)) {
    text += "\n Current fp set id == SEL_FP_SET_NULL\n";
  } else {
    const set_s &set = s.sets[id];
    text += kvui::format("\n### FP Set ID = %d [%s] ###\n", id, set.name);
    text += kvui::format("\n===> top_fp_index = %d\n", set.top_fp_index);
    text += kvui::format("\n===> fp_cat_count = %d\n", set.fp_cat_count);
    for (int i = 0; i < set.fp_cat_count; ++i) {
      const int c = set.cat_array[i].category;
      text += kvui::format("\ncat_array[%d]: [%s] id=%d; pri %d, btn_id=%d", i,
                           valid_category(c) ? s.categories[c].name : "", c,
                           set.cat_array[i].priority, valid_category(c) ? s.categories[c].btn_id : 0);
    }
  }
  ERROR_lprintf("%s", text.c_str());
}

// A change of work view or work part updates on the next pass of the loop,
// once however many changes came.
bool deferred_update(void *) {
  // Removing itself makes the callback run once. The false return is passed back to the event
  // loop.
  EVT_remove_if_event_cb(deferred_update);
  SEL_update_fp_ui();
  return false;
}

void defer_update() {
  // Removing any pending callback before adding keeps at most one queued, so several changes in
  // one pass give one update.
  EVT_remove_if_event_cb(deferred_update);
  EVT_attribute_t attribute;
  EVT_init_attributes(deferred_update, nullptr, EVT_WITHIN_WHILE_LOOP, &attribute);
  EVT_add_event_cb(&attribute);
}

void work_view_changed(int, std::uint32_t) { defer_update(); }
void work_part_changed() { defer_update(); }

} // namespace

void set_on(bool on) { s.on = on; }

// Called by the selection module's start.
void init() {
  fill_categories(s.categories);
  fill_sets(s.sets);
  s.on = !kvui::earlier_release;
  DSS_VIEW_register_set_work_callback(work_view_changed);
  CONTEXT_add_chg_work_part_cb(work_part_changed);
}

bool allow_occluded_snaps() { return s.allow_occluded_snaps; }
void set_allow_occluded_snaps(bool on) { s.allow_occluded_snaps = on; }

} // namespace sel::fp

using namespace sel::fp;

void SEL_update_fp_ui() {
  // The update happens now, so any pending deferred run is cancelled.
  EVT_remove_if_event_cb(deferred_update);
  const int work_view = DSS_VIEW_ask_work_view();
  if (PART_ask_root_part() == 0 || work_view <= 0)
    return;
  s.key = SEL_ask_fp_view_type(static_cast<tag_t>(work_view));
  const MODEL_tag_t work_part = PART_ask_work_part();
  // CAE is the default set only for a FEM or simulation work part under this key.
  s.default_set = s.key == FP_VIEW_TYPE &&
                          (PART_is_fem_part(work_part) || PART_is_simulation_part(work_part))
                      ? SEL_FP_SET_CAE
                      : SEL_FP_SET_MODELING;
  SEL_update_flex_pri_buttons();
  if (set_s *set = current()) {
    // The top pair is the one with the lowest priority number, the first on ties. A top category
    // remembered by graphics interaction overrides it when the set contains that category.
    int top = 0;
    for (int i = 1; i < set->fp_cat_count; ++i)
      if (set->cat_array[i].priority < set->cat_array[top].priority)
        top = i;
    const int wanted = GIT_ask_top_fp_cat(nullptr);
    if (const int pair = pair_of_category(*set, wanted); wanted >= 0 && pair >= 0)
      top = pair;
    set->top_fp_index = top;
    show_on_dropdown(*set);
  }
  dump("SEL_update_fp_ui");
}

void SEL_push_fp_set(int key, int set) {
  if (!valid_set(set)) {
    kvui::note_checking("Flexible priority: no set %d to push", set);
    return;
  }
  s.pushed.push_back({key, set});
  // A push under another key is only stacked; it takes effect once that key becomes current.
  if (key == s.key)
    SEL_update_fp_ui();
}

bool SEL_pop_fp_set(int key, int set) {
  // Removes only the newest matching entry. std::next(at).base() gives the forward iterator to
  // that same element.
  for (auto at = s.pushed.rbegin(); at != s.pushed.rend(); ++at) {
    if (at->category == key && at->priority == set) {
      s.pushed.erase(std::next(at).base());
      if (key == s.key)
        SEL_update_fp_ui();
      return true;
    }
  }
  return false;
}

int SEL_fp_classify_object(SEL_selected_object_s *object) {
  if (object == nullptr)
    return 0;
  // The low bits are reset to FRESH. The first pair in order whose filter and check accept the
  // object wins, with its category and priority packed into fp_word, so the top category always
  // classifies at priority 1. With no match the function returns 0 and the bits stay FRESH.
  object->fp_word = (object->fp_word & ~SEL_FP_LOW_BITS) | SEL_FP_FRESH;
  for (const pair_s &p : current_order()) {
    const category_s &c = s.categories[p.category];
    if (!accepts(c.filter, c.check, object))
      continue;
    object->fp_word = (object->fp_word & ~SEL_FP_LOW_BITS) | SEL_FP_CLASSIFIED |
                      (static_cast<std::uint32_t>(p.category) << SEL_FP_CATEGORY_SHIFT) |
                      ((static_cast<std::uint32_t>(p.priority) & SEL_FP_PRIORITY_MASK)
                       << SEL_FP_PRIORITY_SHIFT);
    return p.priority;
  }
  return 0;
}

void SEL_fp_call_list_procs(SEL_list_s *list) {
  const set_s *set = current();
  if (set == nullptr || list == nullptr)
    return;
  // Category procs run in priority order, then the set's own proc.
  for (const pair_s &p : current_order())
    if (s.categories[p.category].list_proc != nullptr)
      s.categories[p.category].list_proc(list);
  if (set->list_proc != nullptr)
    set->list_proc(list);
}

int SEL_fp_ask_max_priority() {
  const set_s *set = current();
  if (set == nullptr)
    return 0;
  int highest = 0;
  // Uses the stored priorities and ignores the priority-1 override given to the top pair.
  for (int i = 0; i < set->fp_cat_count; ++i)
    highest = std::max(highest, set->cat_array[i].priority);
  return highest;
}

int SEL_fp_ask_cat_index_of_object(const SEL_selected_object_s *object) {
  const set_s *set = current();
  if (set == nullptr)
    return 0;
  if (object != nullptr)
    for (int i = 0; i < SEL_FP_MAX_ENTRIES; ++i) {
      const entry_s &e = set->entries[i];
      if (i != set->default_entry && !e.bitmap.empty() && accepts(e.filter, e.check, object))
        return i;
    }
  return set->default_entry;
}

const char *SEL_fp_ask_cat_bitmap(int entry) {
  const set_s *set = current();
  if (set == nullptr || entry < 0 || entry >= SEL_FP_MAX_ENTRIES || set->entries[entry].bitmap.empty())
    return nullptr;
  return set->entries[entry].bitmap.c_str();
}

const char *SEL_fp_ask_cat_label(int entry) {
  const set_s *set = current();
  // An entry without a bitmap counts as absent, even if it has a label.
  if (set == nullptr || entry < 0 || entry >= SEL_FP_MAX_ENTRIES || set->entries[entry].bitmap.empty())
    return nullptr;
  return set->entries[entry].label.c_str();
}

int SEL_fp_ask_default_cat_index() {
  const set_s *set = current();
  return set != nullptr ? set->default_entry : 0;
}

int SEL_fp_ask_cat_button_ids(int *count, int ids[]) {
  // The count is zeroed even when the call fails. ids must have room for fp_cat_count values.
  if (count != nullptr)
    *count = 0;
  const set_s *set = current();
  if (set == nullptr || count == nullptr || ids == nullptr)
    return -1;
  for (int i = 0; i < set->fp_cat_count; ++i)
    if (valid_category(set->cat_array[i].category))
      ids[(*count)++] = s.categories[set->cat_array[i].category].btn_id;
  return 0;
}

bool SEL_is_fp_active() { return current() != nullptr; }

// Fails when the category is not in the current set. Unlike the button handler, it does not tell
// graphics interaction the new top.
bool SEL_set_top_fp_cat(int category) {
  set_s *set = current();
  const int pair = set != nullptr ? pair_of_category(*set, category) : -1;
  if (pair < 0 || !valid_category(category))
    return false;
  set->top_fp_index = pair;
  show_on_dropdown(*set);
  return true;
}

int SEL__ask_top_fp_cat() {
  const set_s *set = current();
  if (set == nullptr || set->top_fp_index < 0 || set->top_fp_index >= set->fp_cat_count)
    return -1;
  return set->cat_array[set->top_fp_index].category;
}

int SEL_ask_fp_view_type(tag_t) { return FP_VIEW_TYPE; }

int SEL_flex_priority_button(int button_id, void *, MB_callback_info_t *) {
  set_s *set = current();
  if (set == nullptr)
    return MB_CB_CONTINUE;
  // A button matching no pair is ignored. Either way the handler returns MB_CB_CONTINUE.
  for (int i = 0; i < set->fp_cat_count; ++i) {
    const int category = set->cat_array[i].category;
    if (!valid_category(category) || s.categories[category].btn_id != button_id)
      continue;
    set->top_fp_index = i;
    show_on_dropdown(*set);
    GIT_set_current_top_fp_cat(category);
    dump("SEL_flex_priority_button");
    break;
  }
  return MB_CB_CONTINUE;
}

void SEL__fp_order_candidates(SEL_list_s *list) {
  if (list == nullptr || !SEL_is_fp_active())
    return;
  std::vector<SEL_selected_object_s> records;
  std::vector<SEL_selected_object_s *> slots;
  SEL_selected_object_s *cursor = nullptr;
  // Each candidate is classified, then copied.
  while (SEL_find_next_in_list(list, &cursor)) {
    SEL_fp_classify_object(cursor);
    records.push_back(*cursor);
    slots.push_back(cursor);
  }
  // The stable sort orders the copies by ascending priority, and equal priorities keep their list
  // order.
  std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
    return SEL_fp_priority_of(&a) < SEL_fp_priority_of(&b);
  });
  // The sorted records go back into the same list slots in list order. After that the list index
  // is dropped, because entries moved, and the list procs run.
  for (std::size_t i = 0; i < slots.size(); ++i)
    *slots[i] = records[i];
  sel::drop_index(list);
  SEL_fp_call_list_procs(list);
}
