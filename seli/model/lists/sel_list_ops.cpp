// Whole-list operations: applying, sorting, ordering by priority, moving a
// record up, freeing, moving and copying lists and comparing them.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "seli/model/lists/sel_list_walk.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>

using namespace sel;

namespace {

// An empty list fails this check as well as a missing one, because both `next_slot` and `num_objs`
// must be non-zero, so sorting or ordering an empty list reports through ERROR_check.
bool list_valid(const SEL_list_s *list) {
  return list != nullptr && list->objs != nullptr && list->next_slot != 0 && list->num_objs != 0;
}

// A new array of `numalloc` records holding `records` in order; the old
// array is freed and the list has no holes afterwards.
void install(SEL_list_s *list, const std::vector<SEL_selected_object_s> &records) {
  // The record count must not exceed `numalloc`; callers pass only the list's own live records, so
  // it fits. `reserved[0]` is set to the allocation size here, reset by SEL__free_list_items and
  // carried over by SEL_move_selection_list.
  auto *objs = static_cast<SEL_selected_object_s *>(
      SM_calloc_persistent(static_cast<std::size_t>(list->numalloc), sizeof(SEL_selected_object_s)));
  std::copy(records.begin(), records.end(), objs);
  SM_free(list->objs);
  drop_index(list);
  list->objs = objs;
  list->reserved[0] = list->numalloc;
  list->next_slot = static_cast<int>(records.size());
  list->num_objs = list->next_slot;
}

// Hands `add` a copy of every live record of `from`, in order, its tool
// data left with `from`. The records are read by slot up to the list's top
// when the call began, and the list is held as walked meanwhile, so that
// appending to `from` itself neither moves a record still to be read (the
// array is not compacted under a walk) nor reads a record the call added.
template <class Add> void copy_live_records(SEL_list_s *from, Add add) {
  SEL__list_walk_s held(from);
  const int used = from->next_slot;
  // `next_slot` is re-read on each pass and `objs` is checked, because `add` can shrink or empty
  // the list through listeners.
  for (int i = 0; from->objs != nullptr && i < used && i < from->next_slot; ++i) {
    if (from->objs[i].eid == NULL_TAG)
      continue;
    SEL_selected_object_s copy = from->objs[i];
    copy.tool_data = nullptr; // the source keeps what it owns
    add(copy);
  }
}

} // namespace

// Returns false only for a non-null tag whose object is alive. Under checking, with a counter
// given, the first three bad objects are raised as notes and any after that only go to the log.
bool SEL_is_object_invalid(tag_t tag, int *counter) {
  if (tag != NULL_TAG && OM_is_object_alive(tag))
    return false;
  if (kvui::checking() && counter != nullptr) {
    constexpr const char *text = "The object %d is not valid - this ought to be fixed \n"
                                 "                                         except special case "
                                 "maybe like Undo";
    if (++*counter <= 3)
      ERROR_note(text, static_cast<int>(tag));
    else
      ERROR_lprintf("The object %d is not valid - this ought to be fixed \n"
                    "                                         except special case maybe like "
                    "Undo\n",
                    static_cast<int>(tag));
  }
  return true;
}

void SEL_apply_to_list(SEL_list_s *list, SEL_apply_fn_t fn, void *data, bool unhighlight) {
  if (list == nullptr || list->objs == nullptr || list->num_objs <= 0)
    return;
  int invalid = 0;
  // The record pointer is taken again from `objs[i]` after `fn`, since `fn` may reallocate the
  // array. The loop stops if the list was freed.
  for (int i = 0; i < list->next_slot; ++i) {
    SEL_selected_object_s *record = &list->objs[i];
    if (record->eid == NULL_TAG)
      continue;
    if (SEL_is_object_invalid(record->eid, &invalid)) {
      // Dead objects are dropped from the list without further notice and never reach `fn`.
      remove_quietly(list, record);
      continue;
    }
    if (fn != nullptr)
      fn(record, data);
    if (unhighlight && list->objs != nullptr && i < list->next_slot)
      unhighlight_object(&list->objs[i]);
    if (list->objs == nullptr)
      return;
  }
}

void SEL_sort_list(SEL_list_s *list, SEL_compare_fn_t compare, void *data) {
  if (!list_valid(list)) {
    ERROR_check(false, "list_valid");
    return;
  }
  if (compare == nullptr)
    return;
  // Each live record keeps its original slot. For example, C, A, B in slots 0, 2 and 5, compared
  // by name, sort to slots 2, 5, 0. Because that order differs from the original, the list is
  // rebuilt as A, B, C in slots 0 to 2.
  std::vector<std::pair<int, SEL_selected_object_s>> live;
  live.reserve(static_cast<std::size_t>(list->num_objs));
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      live.emplace_back(i, list->objs[i]);
  std::vector<std::pair<int, SEL_selected_object_s>> sorted = live;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const auto &a, const auto &b) {
    return compare(&a.second, &b.second, data) < 0;
  });
  // If the stable sort kept every record in place, the array is left untouched, holes included,
  // and the index survives.
  bool moved = false;
  for (std::size_t i = 0; i < live.size() && !moved; ++i)
    moved = live[i].first != sorted[i].first;
  if (!moved)
    return;
  std::vector<SEL_selected_object_s> records;
  records.reserve(sorted.size());
  for (const auto &entry : sorted)
    records.push_back(entry.second);
  install(list, records);
}

SEL__priority_data_s *SEL__create_priority_data(SEL_list_s *list, int priority) {
  if (list == nullptr)
    return nullptr;
  // At least one entry is allocated, even for an empty list. Each entry starts with no link and
  // the given default priority. `count` records the list's top at creation, and ordering later
  // requires it to still match.
  auto *table = static_cast<SEL__priority_data_s *>(SM_calloc_persistent(1, sizeof(SEL__priority_data_s)));
  table->count = list->next_slot;
  table->entries = static_cast<SEL__priority_entry_s *>(SM_calloc_persistent(
      static_cast<std::size_t>(std::max(1, list->next_slot)), sizeof(SEL__priority_entry_s)));
  for (int i = 0; i < list->next_slot; ++i)
    table->entries[i] = {-1, priority};
  return table;
}

void SEL__set_object_priority(SEL_list_s *list, SEL__priority_data_s *table,
                              SEL_selected_object_s *object, int priority) {
  if (list == nullptr || table == nullptr)
    return;
  // An object that is not found, or whose slot lies beyond the table because the list grew, is
  // ignored.
  const int slot = SEL__slot_of_object(list, object);
  if (slot >= 0 && slot < table->count)
    table->entries[slot].priority = priority;
}

void SEL__free_priority_data(SEL__priority_data_s *table) {
  if (table == nullptr)
    return;
  SM_free(table->entries);
  SM_free(table);
}

void SEL_order_list_by_priority(SEL_list_s *list, SEL__priority_data_s *table) {
  if (!list_valid(list)) {
    ERROR_check(false, "list_valid");
    return;
  }
  if (table == nullptr || table->count != list->next_slot) {
    ERROR_check(false, "priority_data_valid");
    return;
  }
  if (table->count < 2)
    return;
  // An inversion means some entry has a lower priority than one before it. Without one, the
  // records are already in non-decreasing order and nothing moves. Hole entries take part in this
  // scan but are skipped when bucketing.
  int low = table->entries[0].priority, high = low;
  bool inversion = false;
  for (int i = 1; i < table->count; ++i) {
    const int p = table->entries[i].priority;
    inversion = inversion || p < high;
    low = std::min(low, p);
    high = std::max(high, p);
  }
  if (low == high || !inversion)
    return;
  // Buckets from the lowest priority up, stable within each.
  std::vector<int> head(static_cast<std::size_t>(high - low + 1), -1);
  std::vector<int> tail(head.size(), -1);
  for (int i = 0; i < table->count; ++i) {
    table->entries[i].link = -1;
    if (list->objs[i].eid == NULL_TAG)
      continue;
    const auto b = static_cast<std::size_t>(table->entries[i].priority - low);
    if (head[b] < 0)
      head[b] = i;
    else
      table->entries[tail[b]].link = i;
    tail[b] = i;
  }
  std::vector<SEL_selected_object_s> records;
  records.reserve(static_cast<std::size_t>(list->num_objs));
  for (int first : head)
    for (int i = first; i >= 0; i = table->entries[i].link)
      records.push_back(list->objs[i]);
  install(list, records);
}

// Moves the tail record into the slot of `object`, or of the head when `object` is null, and
// shifts the live records in between one live slot toward the tail. Holes stay in place. For
// example, A B C D moving B gives A D B C. Returns false if the list has no tail, the object is
// not in the list, or it is already the tail.
bool SEL_move_up_in_list(SEL_list_s *list, SEL_selected_object_s *object) {
  SEL_selected_object_s *tail = nullptr;
  if (list == nullptr || !SEL_find_tail_of_list(list, &tail))
    return false;
  int from = 0;
  if (object != nullptr) {
    from = SEL__slot_of_object(list, object);
    if (from < 0)
      return false;
  } else {
    SEL_selected_object_s *head = nullptr;
    SEL_find_head_of_list(list, &head);
    from = static_cast<int>(head - list->objs);
  }
  const int last = static_cast<int>(tail - list->objs);
  if (from == last)
    return false;
  SEL_selected_object_s carried = list->objs[from];
  list->objs[from] = list->objs[last];
  for (int i = from + 1; i <= last; ++i) {
    if (list->objs[i].eid == NULL_TAG)
      continue;
    std::swap(carried, list->objs[i]);
  }
  // Slots now hold different records, so the index is dropped.
  drop_index(list);
  return true;
}

void SEL__free_list_items(SEL_list_s *list) {
  if (list == nullptr || list->objs == nullptr)
    return;
  drop_index(list);
  note_emptied(list);
  // The list owns its records' tool data.
  for (int i = 0; i < list->next_slot && i < list->numalloc; ++i)
    if (list->objs[i].eid != NULL_TAG)
      SM_free(list->objs[i].tool_data);
  SM_free(list->objs);
  list->objs = nullptr;
  list->numalloc = list->num_objs = list->next_slot = 0;
  list->reserved[0] = 0;
}

void SEL__free_list(SEL_list_s *list, bool unhighlight, bool report) {
  if (list == nullptr)
    return;
  const bool persistent = is_persistent_list(list);
  if (list->objs != nullptr && list->num_objs > 0 && (unhighlight || report)) {
    // The list is empty before anyone hears of it, and holds nothing if a
    // listener raises.
    const int used = list->next_slot;
    // Copies are taken before freeing. Their tool data pointers are cleared because
    // SEL__free_list_items has already freed what they point to, and listeners must not see those
    // pointers.
    std::vector<SEL_selected_object_s> records(list->objs, list->objs + used);
    SEL__free_list_items(list);
    for (SEL_selected_object_s &record : records)
      record.tool_data = nullptr;
    for (const SEL_selected_object_s &record : records) {
      if (record.eid == NULL_TAG)
        continue;
      if (report)
        GIT_report_object_removed(&record, persistent);
      if (unhighlight)
        unhighlight_object(&record);
    }
  } else {
    SEL__free_list_items(list);
  }
  // The object pop-up forgets what it tracked of the persistent selection.
  if (persistent)
    GS_cleanup();
}

void SEL_free_list(SEL_list_s *list, bool unhighlight) {
  const KVUI_selection_s *current = SEL_ask_current_selection_context();
  // Removals are reported only when the list is the current selection context's selected list.
  SEL__free_list(list, unhighlight, current != nullptr && list == &current->selected_list);
}

void SEL_free_persistent_list(bool unhighlight, bool report) {
  if (KVUI_selection_s *persistent = SEL_ask_persistent_context())
    SEL__free_list(&persistent->selected_list, unhighlight, report);
}

void SEL_free_list_with_git_notify(SEL_list_s *list, bool unhighlight) {
  SEL__free_list(list, unhighlight, true);
}

void SEL_move_selection_list(SEL_list_s *from, SEL_list_s *to) {
  if (from == nullptr || to == nullptr || from == to)
    return;
  // What `to` held would otherwise be lost with nobody to free it.
  SEL__free_list_items(to);
  // Ownership of the array and its index passes to `to`. `from` is cleared without freeing
  // anything, so nothing is freed twice.
  to->objs = from->objs;
  to->numalloc = from->numalloc;
  to->num_objs = from->num_objs;
  to->next_slot = from->next_slot;
  to->index = from->index;
  to->reserved[0] = from->reserved[0];
  from->reserved[0] = 0;
  from->objs = nullptr;
  from->numalloc = from->num_objs = from->next_slot = 0;
  from->index = nullptr;
  note_emptied(from);
}

void SEL_append_selection_list(SEL_list_s *from, SEL_list_s *to) {
  if (from == nullptr || to == nullptr || from->objs == nullptr)
    return;
  copy_live_records(from, [to](SEL_selected_object_s &copy) { SEL_add_to_list(to, &copy); });
}

void SEL_copy_selection_list(SEL_list_s *from, SEL_list_s *to) {
  if (from == nullptr || to == nullptr || from == to)
    return;
  // `from == to` is rejected above because clearing `to` would otherwise empty the source before
  // it is copied.
  SEL__free_list_items(to);
  SEL_append_selection_list(from, to);
}

void SEL_move_append_selection_list(SEL_list_s *from, SEL_list_s *to) {
  if (from == nullptr || to == nullptr || from == to)
    return;
  for (int i = 0; from->objs != nullptr && i < from->next_slot; ++i) {
    if (from->objs[i].eid == NULL_TAG)
      continue;
    SEL_selected_object_s copy = from->objs[i];
    // The tool data goes with the copy, and the source slot forgets it so that SEL_free_list on
    // `from` does not free it.
    from->objs[i].tool_data = nullptr;
    SEL_add_to_list(to, &copy);
  }
  SEL_free_list(from, false);
}

void SEL_comp_changes(SEL_list_s *old_list, SEL_list_s *new_list, SEL_list_s *added,
                      SEL_list_s *removed) {
  auto tags_of = [](const SEL_list_s *list) {
    std::unordered_set<tag_t> tags;
    for (int i = 0; list != nullptr && list->objs != nullptr && i < list->next_slot; ++i)
      if (list->objs[i].eid != NULL_TAG)
        tags.insert(list->objs[i].eid);
    return tags;
  };
  // Both tag sets are built before anything is added, so an output that is also an input does not
  // change membership. `removed` gets old records whose tag is absent from the new list, and
  // `added` gets the reverse.
  const auto old_tags = tags_of(old_list);
  const auto new_tags = tags_of(new_list);
  // `to` may be one of the lists compared.
  auto copy_missing = [](SEL_list_s *from, const std::unordered_set<tag_t> &other,
                         SEL_list_s *to) {
    if (from == nullptr || to == nullptr)
      return;
    copy_live_records(from, [&](SEL_selected_object_s &copy) {
      if (other.count(copy.eid) == 0)
        SEL_add_to_list(to, &copy);
    });
  };
  copy_missing(old_list, new_tags, removed);
  copy_missing(new_list, old_tags, added);
}

int SEL_find_next_gesture_in_list(SEL_list_s *source, SEL_selected_object_s **cursor,
                                  SEL_list_s *target) {
  if (source == nullptr || cursor == nullptr || target == nullptr)
    return 0;
  int copied = 0;
  // The value -2 marks that no gesture has been taken yet. The first record copied fixes the
  // gesture, and later records with a different gesture are skipped rather than ending the search.
  int gesture = -2;
  SEL_selected_object_s *at = *cursor;
  // The target may be the source: held as walked, the source keeps its
  // records in their slots, and the records copied onto its tail are not
  // met. Its array may still move as it grows, so the place is kept by slot.
  SEL__list_walk_s held(source);
  const int end = source->next_slot;
  // Only records that existed when the call began are considered, and `*cursor` follows the last
  // record copied.
  while (SEL__find_next_after(source, &at) && at - source->objs < end) {
    const int g = SEL_ask_selected_obj_gesture(at);
    if (copied > 0 && g != gesture)
      continue;
    const auto slot = at - source->objs;
    SEL_selected_object_s copy = *at;
    copy.tool_data = nullptr;
    SEL_add_to_list(target, &copy);
    if (copied++ == 0)
      gesture = g;
    if (source->objs == nullptr)
      break; // a listener emptied the source
    at = source->objs + slot;
    *cursor = at;
    // A single-select gesture copies just one record.
    if (gesture == SELECT_SINGLE)
      break;
  }
  return copied;
}
