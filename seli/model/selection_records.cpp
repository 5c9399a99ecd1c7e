// Selected objects and the growable lists of a selection context.
#include <cstring>

#include "basesvc/error.h"
#include "basesvc/sm.h"
#include <kvui/sel.h>

namespace {

// A list is consistent when 0 <= num_objects <= size and, if it holds any object, has storage; an
// empty list passes with null storage whatever its size.
bool list_fits_storage(const SEL_list_s *list) {
  if (list->num_objects < 0 || list->size < 0 || list->num_objects > list->size)
    return false;
  return list->num_objects == 0 || list->objects != nullptr;
}

[[noreturn]] void raise_bad_list() {
  // The code's text is registered at each raise, so the message is there however the list went
  // wrong.
  ERROR_register_message(SEL_ERR_BAD_SELECTION_LIST, SEL_ERR_BAD_SELECTION_LIST_TEXT);
  ERROR_raise(SEL_ERR_BAD_SELECTION_LIST);
}

} // namespace

void SEL_initialize_selected_object(SEL_selected_object_s *object, std::uint32_t tag, int type,
                                    int subtype) {
  if (object == nullptr)
    return;
  *object = SEL_selected_object_s{tag, type, subtype};
}

// Resets without freeing: a list that owns storage should go through SEL_free_list instead, or
// that storage is lost.
void SEL_initialize_selection_list(SEL_list_s *list) {
  if (list != nullptr)
    *list = SEL_list_s{nullptr, 0, 0};
}

void SEL_add_to_list(SEL_list_s *list, const SEL_selected_object_s *object) {
  if (list == nullptr || object == nullptr)
    return;
  if (!list_fits_storage(list))
    raise_bad_list();
  // Capacity grows 0 -> 4 -> 8 -> 16: a full list of 4 is reallocated to 8 before the fifth object
  // is copied in.
  if (list->num_objects == list->size) {
    int size = list->size == 0 ? 4 : list->size * 2;
    auto *grown = static_cast<SEL_selected_object_s *>(
        SM_realloc_persistent(list->objects, sizeof(SEL_selected_object_s) * size));
    if (grown == nullptr)
      return; // out of memory: the list stays as it was
    list->objects = grown;
    list->size = size;
  }
  list->objects[list->num_objects++] = *object;
}

int SEL_ask_num_objects_in_list(const SEL_list_s *list) {
  return list == nullptr ? 0 : list->num_objects;
}

// Start with *cursor null to get the first object; each true result moves *cursor on by one, and
// at the end false leaves it unchanged. For two objects: null -> objects[0], then objects[1], then
// false.
bool SEL_find_next_in_list(const SEL_list_s *list, SEL_selected_object_s **cursor) {
  if (list == nullptr || cursor == nullptr)
    return false;
  if (!list_fits_storage(list))
    raise_bad_list();
  SEL_selected_object_s *first = list->objects;
  SEL_selected_object_s *end = first + list->num_objects;
  SEL_selected_object_s *next = *cursor == nullptr ? first : *cursor + 1;
  // A cursor outside the current storage, such as one kept across a growth that moved the objects,
  // raises rather than being followed.
  if (*cursor != nullptr && (*cursor < first || *cursor >= end))
    raise_bad_list();
  if (next >= end)
    return false;
  *cursor = next;
  return true;
}

void SEL_free_list(SEL_list_s *list, bool unhighlight) {
  if (list == nullptr)
    return;
  // The storage is freed and the list is left empty, ready to be filled again.
  SM_free(list->objects);
  SEL_initialize_selection_list(list);
}
