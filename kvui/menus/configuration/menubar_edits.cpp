// The records of what a menu file showed, hid and created, and the lists
// that hold them: one record per button id, grown in steps, sorted on
// demand and remembered as sorted.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kvui/menus/configuration/menubar_edits_internal.h"

using namespace kvui::menus;

namespace {

// Records whose instance or attributes are null count as id 0, both when sorting and when
// searching.
int button_id(const MB_button_edit_s &record) {
  return record.instance != nullptr && record.instance->attributes != nullptr
             ? record.instance->attributes->button_id
             : 0;
}

void reserve(MB_button_edit_list_s &list, int wanted, int step) {
  if (wanted <= list.capacity)
    return;
  // The list grows by at least one step. For example, capacity 50 with 51 wanted and step 50 gives
  // 100. Step 0 grows it to exactly what is wanted. realloc of a null `records` acts as malloc.
  const int capacity = std::max(wanted, list.capacity + step);
  auto *records = static_cast<MB_button_edit_s *>(
      std::realloc(list.records, sizeof(MB_button_edit_s) * static_cast<std::size_t>(capacity)));
  if (records == nullptr)
    std::abort(); // out of memory: nothing sensible is left to do
  list.records = records;
  list.capacity = capacity;
}

} // namespace

// Counts the parent links up to the top, so a top-level instance gives 0. `instance` must not be
// null.
int kvui::menus::depth_of(const MB_button_instance_s *instance) {
  int depth = 0;
  for (const MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
    ++depth;
  return depth;
}

MB_button_edit_s &kvui::menus::append_edit(MB_button_edit_list_s &list, const MB_button_edit_s &record,
                                           int step) {
  reserve(list, list.count + 1, step);
  list.records[list.count] = record;
  // Any append drops the remembered order, so the next sort_edits call sorts again. The returned
  // reference lasts only until the list next grows, because realloc may move the records.
  list.sort_order = MB_EDITS_UNSORTED;
  return list.records[list.count++];
}

void kvui::menus::MB__copy_edit_list(const MB_button_edit_list_s &from, MB_button_edit_list_s &into) {
  MB_free_button_edit_list(&into);
  if (from.count == 0)
    return;
  // Reserving the source's capacity as well lets the copy take as many later appends as the source
  // before it reallocates.
  reserve(into, from.capacity > from.count ? from.capacity : from.count, 0);
  std::memcpy(into.records, from.records, sizeof(MB_button_edit_s) * static_cast<std::size_t>(from.count));
  into.count = from.count;
  into.sort_order = from.sort_order;
}

void kvui::menus::sort_edits(MB_button_edit_list_s &list, int order) {
  // A list already in the wanted order, or with fewer than two records, needs no sorting. Its
  // order is still recorded.
  if (list.sort_order == order || list.count < 2) {
    list.sort_order = order;
    return;
  }
  MB_button_edit_s *begin = list.records;
  MB_button_edit_s *end = list.records + list.count;
  // stable_sort keeps records with equal keys in the order they were appended. Sorting by depth
  // puts parents before the items inside them.
  if (order == MB_EDITS_BY_BUTTON_ID)
    std::stable_sort(begin, end, [](const MB_button_edit_s &a, const MB_button_edit_s &b) {
      return button_id(a) < button_id(b);
    });
  else
    std::stable_sort(begin, end, [](const MB_button_edit_s &a, const MB_button_edit_s &b) {
      return depth_of(a.instance) < depth_of(b.instance);
    });
  list.sort_order = order;
}

void kvui::menus::MB__record_button_edit(MB_button_edit_list_s &list, edit_index_t &index,
                              MB_operator_e_t operation, MB_button_instance_s *instance) {
  const int id = instance->attributes != nullptr ? instance->attributes->button_id : 0;
  // Negative ids are never recorded.
  if (id < 0)
    return;
  if (const auto found = index.find(id); found != index.end()) {
    // The index holds position plus one. The first record, at position 0, is stored as 1. A repeat
    // edit changes only the operation and keeps the first record's state and instance.
    list.records[found->second - 1].operation = operation;
    return;
  }
  MB_button_edit_s record{};
  MB_set_button_edit_data(&record, operation, instance);
  append_edit(list, record, READER_EDIT_STEP);
  // `list.count` is read after append_edit has incremented it, so it equals the new position plus
  // one.
  index.emplace(id, list.count);
}

void MB_init_button_edit(MB_button_edit_s *record, MB_operator_e_t operation, int state,
                         MB_button_instance_s *instance) {
  if (record == nullptr)
    return;
  record->operation = operation;
  record->state = state;
  record->instance = instance;
}

void MB_set_button_edit_data(MB_button_edit_s *record, MB_operator_e_t operation,
                             MB_button_instance_s *instance) {
  MB_init_button_edit(record, operation, MB_EDIT_NOT_CONFIGURED, instance);
}

void MB_init_button_edit_list(MB_button_edit_list_s *list) {
  if (list != nullptr)
    *list = MB_button_edit_list_s{};
}

void MB_free_button_edit_list(MB_button_edit_list_s *list) {
  if (list == nullptr)
    return;
  // The list is reset after freeing, so a second call frees null and does nothing.
  std::free(list->records);
  *list = MB_button_edit_list_s{};
}

void MB_init_menubar_edit_data(MB_menubar_edit_s *edit) {
  if (edit == nullptr)
    return;
  edit->file_name = nullptr;
  edit->merged = false;
  edit->not_app_popup = true;
  edit->menubar_id = MB_OTHER_MENUBAR;
  MB_init_button_edit_list(&edit->edits);
}

void MB_free_menubar_edit_data(MB_menubar_edit_s *edit) {
  if (edit == nullptr)
    return;
  // `file_name` must come from malloc. The reinit afterwards nulls it and restores the defaults,
  // so the record can be reused.
  std::free(edit->file_name);
  MB_free_button_edit_list(&edit->edits);
  MB_init_menubar_edit_data(edit);
}

MB_button_edit_s *MB__find_button_edit(MB_button_edit_list_s *list, int id) {
  if (list == nullptr)
    return nullptr;
  // A linear scan that returns the first match. Searching for id 0 also matches records without
  // attributes.
  for (int i = 0; i < list->count; ++i)
    if (button_id(list->records[i]) == id)
      return &list->records[i];
  return nullptr;
}

void MB_merge_edit_lists(const MB_button_edit_list_s *from, MB_button_edit_list_s *into) {
  if (from == nullptr || into == nullptr || from == into)
    return;
  // An empty `into` takes a whole copy, its sort order included.
  if (into->count == 0) {
    MB__copy_edit_list(*from, *into);
    return;
  }
  for (int i = 0; i < from->count; ++i) {
    const MB_button_edit_s &record = from->records[i];
    // A matching id takes the incoming operation. Its state is filled in only while still
    // MB_EDIT_NOT_CONFIGURED. Unmatched records are appended, which marks `into` unsorted. Each
    // lookup scans all of `into`.
    if (MB_button_edit_s *found = MB__find_button_edit(into, button_id(record))) {
      found->operation = record.operation;
      if (found->state == MB_EDIT_NOT_CONFIGURED)
        found->state = record.state;
    } else {
      append_edit(*into, record, CONFIG_EDIT_STEP);
    }
  }
}
