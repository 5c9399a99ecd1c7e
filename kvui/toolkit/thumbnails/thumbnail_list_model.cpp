// The thumbnail lists' data model: the memory area, the registry of live
// lists, groups and items.
#include <cstring>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/toolkit/thumbnails/thumbnail_list_internal.h"
#include "kvui/base/session_state.h"

namespace kvui::tnl {

namespace {
// Holds the area id in a function-local static so that `area` can create the area lazily and
// `reset_model` can clear it back to the null id.
SM_area_id_t &area_id() {
  static SM_area_id_t id = SM_null_area_id;
  return id;
}

// Creates the "TNL Data" area on the first request and again after a reset has freed it, so every
// block of the model comes from one area that `reset_model` can drop whole.
SM_area_id_t area() {
  if (!SM_is_valid_area(area_id()))
    area_id() = SM_create_area(TNL_AREA_NAME, TNL_AREA_GRANULE);
  return area_id();
}

// The registry of live lists; the used entries are always the first ones.
struct manager_s {
  // Slots from `used` up to `allocated` are kept null, both when the array grows and when an entry
  // is removed.
  TNL_thumbnail_list_s **lists = nullptr;
  int allocated = 0;
  int used = 0;
};
// One registry per process, built on first call; `reset_model` empties it and sets it back to its
// initial state.
manager_s &manager() {
  static manager_s session;
  return session;
}

// Grows the array by TNL_MANAGER_GROWTH slots only when it is full, nulls the new slots, and then
// appends, so the live lists stay packed at the front; false when the array cannot grow, with
// nothing registered.
bool register_list(TNL_thumbnail_list_s *list) {
  manager_s &m = manager();
  if (m.used == m.allocated) {
    const int grown = m.allocated + TNL_MANAGER_GROWTH;
    auto *lists = static_cast<TNL_thumbnail_list_s **>(
        realloc_block(m.lists, sizeof(TNL_thumbnail_list_s *) * static_cast<std::size_t>(grown)));
    if (lists == nullptr)
      return false;
    for (int i = m.allocated; i < grown; ++i)
      lists[i] = nullptr;
    m.lists = lists;
    m.allocated = grown;
  }
  m.lists[m.used++] = list;
  return true;
}

// Finds the list by pointer, shifts the later entries down one place to keep the order and the
// packing, and nulls the freed last slot; an unknown list is ignored.
void unregister_list(const TNL_thumbnail_list_s *list) {
  manager_s &m = manager();
  for (int i = 0; i < m.used; ++i) {
    if (m.lists[i] != list)
      continue;
    for (int j = i; j + 1 < m.used; ++j)
      m.lists[j] = m.lists[j + 1];
    m.lists[--m.used] = nullptr;
    return;
  }
}

// Copies only the value fields; `id` and `title` are left alone, so
// `TNL_set_thumbnail_list_attributes` never changes them.
void copy_values(TNL_thumbnail_list_s *list, const UICOM_thumbnail_list_attributes_t *attr) {
  list->value = attr->value;
  for (int i = 0; i < 3; ++i)
    list->layer_values_a[i] = attr->layer_values_a[i];
  list->filter = attr->filter;
  for (int i = 0; i < 2; ++i)
    list->layer_values_b[i] = attr->layer_values_b[i];
}

// Frees the texts of an item but not the item record itself, which lets `assign_item` reuse the
// record.
void free_item_texts(UICOM_thumbnail_item_s *item) {
  free_block(item->title);
  free_block(item->description1);
  free_block(item->text1);
  free_block(item->text2);
  for (auto &pair : item->pairs)
    free_block(pair.text);
}

// `borrowed_items` is true for groups whose items belong to another set, so only the item array is
// freed and the items stay alive.
void free_group(TNL_group_s *group, bool borrowed_items) {
  if (!borrowed_items)
    for (int i = 0; i < group->count; ++i)
      TNL_free_item(group->items[i]);
  free_block(group->items);
  free_block(group->name);
  free_block(group->text1);
  free_block(group->text2);
  free_block(group);
}

// Checks the group index against the set first and only then reads that group's count, so a bad
// group index never touches the array.
bool valid_item_index(const TNL_data_set_s *set, int group_index, int item_index) {
  return set != nullptr && group_index >= 0 && group_index < set->count && item_index >= 0 &&
         item_index < set->group_list[group_index]->count;
}
} // namespace

void *alloc(std::size_t size) { return SM_calloc_in_area(area(), 1, size); }

void *realloc_block(void *block, std::size_t size) {
  return block == nullptr ? alloc(size) : SM_realloc_in_area(area(), block, size);
}

char *copy_text(const char *text) {
  if (text == nullptr)
    return nullptr;
  const std::size_t length = std::strlen(text) + 1;
  auto *copy = static_cast<char *>(alloc(length));
  if (copy != nullptr)
    std::memcpy(copy, text, length);
  return copy;
}

void free_block(void *block) { SM_free(block); }

// Makes all text copies from `from` before freeing the old texts of `to`, and then replaces the
// whole record, so the non-text values come across too.
bool assign_item(UICOM_thumbnail_item_s *to, const UICOM_thumbnail_item_s *from) {
  UICOM_thumbnail_item_s copy = *from;
  copy.title = copy_text(from->title);
  copy.description1 = copy_text(from->description1);
  copy.text1 = copy_text(from->text1);
  copy.text2 = copy_text(from->text2);
  for (int i = 0; i < UICOM_THUMBNAIL_ITEM_PAIRS; ++i)
    copy.pairs[i].text = copy_text(from->pairs[i].text);
  free_item_texts(to);
  *to = copy;
  return true;
}

// Null in gives null out, which lets `TNL_ask_item_by_index` pass a failed lookup straight
// through.
UICOM_thumbnail_item_s *copy_item(const UICOM_thumbnail_item_s *item) {
  if (item == nullptr)
    return nullptr;
  auto *copy = static_cast<UICOM_thumbnail_item_s *>(alloc(sizeof(UICOM_thumbnail_item_s)));
  if (copy != nullptr)
    assign_item(copy, item);
  return copy;
}

TNL_data_set_s *new_data_set(bool borrows_items, void *filter_value) {
  auto *set = static_cast<TNL_data_set_s *>(alloc(sizeof(TNL_data_set_s)));
  if (set != nullptr) {
    set->borrows_items = borrows_items;
    set->filter_value = filter_value;
  }
  return set;
}

// Copies the texts, then inserts at `index` (-1 appends); an index outside -1..count gives -1, and
// the new group, which has no items yet, is freed with its texts.
int append_group(TNL_data_set_s *set, const UICOM_thumbnail_group_s *attr, int index) {
  auto *group = static_cast<TNL_group_s *>(alloc(sizeof(TNL_group_s)));
  if (group == nullptr)
    return -1;
  group->name = copy_text(attr->name);
  group->text1 = copy_text(attr->text1);
  group->text2 = copy_text(attr->text2);
  group->flag = attr->flag;
  const int at = insert_at(set->group_list, set->count, group, index);
  if (at == -1)
    free_group(group, true);
  return at;
}

// Each delete unregisters `lists[0]` and shifts the rest down, so the loop ends once `used`
// reaches zero; only after that are the registry array and the area freed.
void reset_model() {
  manager_s &m = manager();
  while (m.used > 0)
    TNL_delete_thumbnail_list(m.lists[0]);
  free_block(m.lists);
  m = manager_s{};
  if (SM_is_valid_area(area_id()))
    SM_free_area(area_id());
  area_id() = SM_null_area_id;
}

} // namespace kvui::tnl

using namespace kvui::tnl;

// The id and title are required: a null attribute record or a null id or title is reported and
// gives null.
TNL_thumbnail_list_s *TNL_init_thumbnail_list(const UICOM_thumbnail_list_attributes_t *attr) {
  if (!ERROR_check(attr != nullptr && attr->id != nullptr && attr->title != nullptr,
                   "attr->id && attr->title"))
    return nullptr;
  auto *list = static_cast<TNL_thumbnail_list_s *>(alloc(sizeof(TNL_thumbnail_list_s)));
  if (list == nullptr)
    return nullptr;
  list->id = copy_text(attr->id);
  list->title = copy_text(attr->title);
  copy_values(list, attr);
  list->update = true;
  // If the registry cannot grow, the texts and the list made so far are freed and null is
  // returned.
  if (!register_list(list)) {
    free_block(list->id);
    free_block(list->title);
    free_block(list);
    return nullptr;
  }
  return list;
}

void TNL_set_thumbnail_list_attributes(TNL_thumbnail_list_s *list,
                                       const UICOM_thumbnail_list_attributes_t *attr) {
  if (list != nullptr && attr != nullptr)
    copy_values(list, attr);
}

// Each data set frees its items only when it does not borrow them, so a set that shares items with
// another frees just its groups.
void TNL_delete_thumbnail_list(TNL_thumbnail_list_s *list) {
  if (list == nullptr)
    return;
  unregister_list(list);
  free_block(list->id);
  free_block(list->title);
  TNL_free_data_set(list->filtered_set);
  TNL_free_data_set(list->data_set);
  free_block(list);
}

UICOM_thumbnail_group_s *TNL_allocate_group_attr(const char *name) {
  auto *group = static_cast<UICOM_thumbnail_group_s *>(alloc(sizeof(UICOM_thumbnail_group_s)));
  if (group != nullptr)
    group->name = copy_text(name);
  return group;
}

void TNL_free_group_attr(UICOM_thumbnail_group_s *group) {
  if (group == nullptr)
    return;
  free_block(group->name);
  free_block(group->text1);
  free_block(group->text2);
  free_block(group);
}

// Only the title and description are set here; both must be non-null.
UICOM_thumbnail_item_s *TNL_allocate_item(const char *title, const char *description1) {
  if (!ERROR_check(title != nullptr && description1 != nullptr, "title && description1"))
    return nullptr;
  auto *item = static_cast<UICOM_thumbnail_item_s *>(alloc(sizeof(UICOM_thumbnail_item_s)));
  if (item != nullptr) {
    item->title = copy_text(title);
    item->description1 = copy_text(description1);
  }
  return item;
}

void TNL_free_item(UICOM_thumbnail_item_s *item) {
  if (item == nullptr)
    return;
  free_item_texts(item);
  free_block(item);
}

// The list's own data set is made on the first group and owns its items (`borrows_items` is
// false).
int TNL_insert_group(TNL_thumbnail_list_s *list, const UICOM_thumbnail_group_s *group, int index) {
  if (list == nullptr || group == nullptr)
    return -1;
  if (list->data_set == nullptr)
    list->data_set = new_data_set(false, nullptr);
  if (list->data_set == nullptr)
    return -1;
  return append_group(list->data_set, group, index);
}

// The item is copied before it is stored, so the caller keeps its record; if the group index is
// bad or the insert fails, -1 is returned and the copy is freed.
int TNL_insert_item(TNL_thumbnail_list_s *list, const UICOM_thumbnail_item_s *item,
                    int group_index, int index) {
  if (list == nullptr || item == nullptr)
    return -1;
  TNL_group_s *group = TNL_ask_data_set_group(list->data_set, group_index);
  if (group == nullptr)
    return -1;
  UICOM_thumbnail_item_s *copy = copy_item(item);
  if (copy == nullptr)
    return -1;
  const int at = insert_at(group->items, group->count, copy, index);
  if (at == -1)
    TNL_free_item(copy);
  return at;
}

// Copies the texts and values of `item` into the stored item in place, so the pointer held by the
// set does not change; if `item` is the stored item itself, nothing is copied and the index is
// still returned.
int TNL_update_item(TNL_thumbnail_list_s *list, const UICOM_thumbnail_item_s *item,
                    int group_index, int item_index) {
  if (list == nullptr || item == nullptr)
    return -1;
  UICOM_thumbnail_item_s *stored = TNL_ask_data_set_item(list->data_set, group_index, item_index);
  if (stored == nullptr || stored == item)
    return stored == nullptr ? -1 : item_index;
  assign_item(stored, item);
  return item_index;
}

// Returns a new attribute record built from the stored group, which the caller frees with
// `TNL_free_group_attr`; null for a bad index.
UICOM_thumbnail_group_s *TNL_ask_group_attributes_by_index(TNL_thumbnail_list_s *list, int index) {
  if (list == nullptr)
    return nullptr;
  const TNL_group_s *group = TNL_ask_data_set_group(list->data_set, index);
  if (group == nullptr)
    return nullptr;
  UICOM_thumbnail_group_s *attr = TNL_allocate_group_attr(group->name);
  if (attr != nullptr) {
    attr->text1 = copy_text(group->text1);
    attr->text2 = copy_text(group->text2);
    attr->flag = group->flag;
  }
  return attr;
}

// Returns a copy the caller owns and frees with `TNL_free_item`; null when either index is out of
// range.
UICOM_thumbnail_item_s *TNL_ask_item_by_index(TNL_data_set_s *set, int group_index,
                                              int item_index) {
  return copy_item(TNL_ask_data_set_item(set, group_index, item_index));
}

TNL_group_s *TNL_ask_data_set_group(TNL_data_set_s *set, int index) {
  if (set == nullptr || index < 0 || index >= set->count)
    return nullptr;
  return set->group_list[index];
}

UICOM_thumbnail_item_s *TNL_ask_data_set_item(TNL_data_set_s *set, int group_index,
                                              int item_index) {
  if (!valid_item_index(set, group_index, item_index))
    return nullptr;
  return set->group_list[group_index]->items[item_index];
}

// Matches by pointer, not by content, so only the record stored in the set is found. For example,
// the second item of group 1 gives 1 and 1. When no item matches, both outputs are -1 and the
// result is false.
bool TNL_ask_item_indexes(TNL_data_set_s *set, const UICOM_thumbnail_item_s *item,
                          int *group_index, int *item_index) {
  int group_found = -1;
  int item_found = -1;
  for (int g = 0; set != nullptr && item != nullptr && g < set->count && item_found == -1; ++g)
    for (int i = 0; i < set->group_list[g]->count; ++i)
      if (set->group_list[g]->items[i] == item) {
        group_found = g;
        item_found = i;
        break;
      }
  if (group_index != nullptr)
    *group_index = group_found;
  if (item_index != nullptr)
    *item_index = item_found;
  return item_found != -1;
}

void TNL_free_data_set(TNL_data_set_s *set) {
  if (set == nullptr)
    return;
  for (int i = 0; i < set->count; ++i)
    free_group(set->group_list[i], set->borrows_items);
  free_block(set->group_list);
  free_block(set);
}

int TNL_ask_manager_allocated() { return manager().allocated; }
int TNL_ask_manager_used() { return manager().used; }
// Bounds the index by `allocated`, so slots past `used` give null rather than an error.
TNL_thumbnail_list_s *TNL_ask_manager_entry(int index) {
  const manager_s &m = manager();
  return index >= 0 && index < m.allocated ? m.lists[index] : nullptr;
}

// Also drops the kept windowing-layer table, so the next `table()` call looks it up again.
void TNL__reset_for_tests() {
  reset_model();
  forget_table();
}

namespace {
const kvui::session_registration session_registration{"thumbnail lists", TNL__reset_for_tests};
} // namespace
