// Dialog items driven by the states of a state object: the item records,
// their lists and copied refresh values, and applying a state change to an
// item (its picture, its sensitivity, then its refresh value).
#include <cstring>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/mt_runtime.h>
#include <kvui/state_items.h>

namespace {

// Growth is in fixed steps. An empty list gets 100 slots on its first add, and the 101st add grows
// it to 200.
constexpr int LIST_GROWTH = 100;

// A null text yields null rather than an empty copy. The size counts the terminator, so "ab" takes
// 3 bytes. A failed allocation also yields null, so callers cannot tell it from a null text.
char *copy_in(int area, const char *text) {
  if (text == nullptr)
    return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  auto *copy = static_cast<char *>(SM_alloc_in_area(area, size));
  if (copy != nullptr)
    std::memcpy(copy, text, size);
  return copy;
}

// An international text is held as a zero-terminated locale string, so it
// is copied and freed as one.
const char *text_chars(const TEXT_s *text) { return reinterpret_cast<const char *>(text); }

// A null-ended array of copies of `count` lines (a missing line is empty).
char **copy_lines_in(int area, int count, const char *const *lines) {
  // A negative count, or a positive count with no lines, is treated as zero. The result is then an
  // array holding only its null end, which free_value and the multi-line setters read as an empty
  // list.
  if (count < 0 || (count > 0 && lines == nullptr))
    count = 0;
  auto **copies = static_cast<char **>(
      SM_calloc_in_area(area, static_cast<std::size_t>(count) + 1, sizeof(char *)));
  // The zeroed allocation supplies the null end at index count. If it failed, nothing is copied
  // and null is returned.
  for (int i = 0; copies != nullptr && i < count; ++i)
    copies[i] = copy_in(area, lines[i] != nullptr ? lines[i] : "");
  return copies;
}

// Frees the item's copied value by its kind; the item then has none.
void free_value(STATE_MGR_item_s *item) {
  // Only the string kinds own memory. Integer, real and none hold nothing to free.
  switch (item->refresh_kind) {
  case STATE_MGR_REFRESH_STRING:
  case STATE_MGR_REFRESH_ITI_STRING:
    SM_free(item->refresh_value.string);
    break;
  case STATE_MGR_REFRESH_MULTI_STRING:
  case STATE_MGR_REFRESH_ITI_MULTI_STRING:
    // The walk stops at the null end that copy_lines_in leaves, then frees the array itself.
    for (char **s = item->refresh_value.strings; s != nullptr && *s != nullptr; ++s)
      SM_free(*s);
    SM_free(item->refresh_value.strings);
    break;
  default:
    break;
  }
  // Resetting the kind and pointer lets a later free_value or set_refresh on the same item do
  // nothing, instead of freeing the same copies twice.
  item->refresh_kind = STATE_MGR_REFRESH_NONE;
  item->refresh_value.strings = nullptr;
}

// A null item ends the setter quietly. A failed type check or a null function is only reported
// through ERROR_check, and the answer is still true, so the setter goes on.
bool typed(const STATE_MGR_item_s *item, bool ok, const char *expression, STATE_MGR_refresh_fn_t fun) {
  if (item == nullptr)
    return false;
  ERROR_check(ok, expression);
  ERROR_check(fun != nullptr, "fun != NULL");
  return true;
}

// The old value is freed before the kind changes, because free_value picks what to free by the
// current kind. The caller stores the new value afterwards.
void set_refresh(STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun, STATE_MGR_refresh_kind_t kind) {
  free_value(item);
  item->refresh = fun;
  item->refresh_kind = kind;
}

// The item's own refresh function decides, from the item and its state before this change, whether
// the stored value is pushed to the dialog. Integer and real values are passed by address, and
// strings and line arrays as stored.
void refresh(STATE_MGR_item_s *item, STATE_MGR_object_state_t previous, DLG_cb_data_s *handle) {
  if (item->refresh == nullptr || !item->refresh(item, previous))
    return;
  switch (item->refresh_kind) {
  case STATE_MGR_REFRESH_INTEGER:
    mtSetItemValue(handle, item->item_index, &item->refresh_value.integer);
    break;
  case STATE_MGR_REFRESH_REAL:
    mtSetItemValue(handle, item->item_index, &item->refresh_value.real);
    break;
  case STATE_MGR_REFRESH_STRING:
    mtSetItemValue(handle, item->item_index, item->refresh_value.string);
    break;
  case STATE_MGR_REFRESH_ITI_STRING:
    mtSetItemValue(handle, item->item_index, item->refresh_value.text);
    break;
  case STATE_MGR_REFRESH_MULTI_STRING:
    MT_set_multi_line_text(handle, item->item_index, item->refresh_value.strings);
    break;
  case STATE_MGR_REFRESH_ITI_MULTI_STRING:
    MT_set_multi_line_text_iti(handle, item->item_index, item->refresh_value.texts);
    break;
  default:
    break;
  }
}

const char *picture_for(const STATE_MGR_item_s *item, int on) {
  return on ? item->picture_on : item->picture_off;
}

} // namespace

// The whole record is cleared first, so no earlier refresh value survives and none is freed.
// last_state starts unknown, so the first STATE_MGR_set_object_state always applies. The states
// array and pictures are kept as pointers, so they must outlive the item.
void STATE_MGR_init_item(STATE_MGR_item_s *item, STATE_MGR_item_type_t type, int item_index,
                         int sub_index, const int *states, const char *picture_on,
                         const char *picture_off) {
  if (item == nullptr)
    return;
  *item = STATE_MGR_item_s{};
  item->type = type;
  item->item_index = item_index;
  item->sub_index = sub_index;
  item->states = states;
  item->picture_on = picture_on;
  item->picture_off = picture_off;
  item->last_state = STATE_MGR_STATE_UNKNOWN;
  item->area = SM_null_area_id;
}

// Integer values are accepted for whole items and item components. The other single-value setters
// accept only whole items.
void STATE_MGR_set_refresh_integer(STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun, int value) {
  if (!typed(item, item != nullptr && (item->type == STATE_MGR_IS_AN_ITEM || item->type == STATE_MGR_IS_AN_ITEM_COMPONENT),
             "data->type == STATE_MGR_IS_AN_ITEM || data->type == STATE_MGR_IS_AN_ITEM_COMPONENT", fun))
    return;
  set_refresh(item, fun, STATE_MGR_REFRESH_INTEGER);
  item->refresh_value.integer = value;
}

void STATE_MGR_set_refresh_real(STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun, double value) {
  if (!typed(item, item != nullptr && item->type == STATE_MGR_IS_AN_ITEM,
             "data->type == STATE_MGR_IS_AN_ITEM", fun))
    return;
  set_refresh(item, fun, STATE_MGR_REFRESH_REAL);
  item->refresh_value.real = value;
}

// The text is copied into the given area, and the area is recorded on the item.
void STATE_MGR_set_refresh_string(int area, STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun,
                                  const char *text) {
  if (!typed(item, item != nullptr && item->type == STATE_MGR_IS_AN_ITEM,
             "data->type == STATE_MGR_IS_AN_ITEM", fun))
    return;
  set_refresh(item, fun, STATE_MGR_REFRESH_STRING);
  item->area = area;
  item->refresh_value.string = copy_in(area, text);
}

// The text is copied with SM_string_copy rather than into an area, and item->area is left as it
// was.
void STATE_MGR_set_refresh_iti_string(STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun,
                                      const TEXT_s *text) {
  if (!typed(item, item != nullptr && item->type == STATE_MGR_IS_AN_ITEM,
             "data->type == STATE_MGR_IS_AN_ITEM", fun))
    return;
  set_refresh(item, fun, STATE_MGR_REFRESH_ITI_STRING);
  item->refresh_value.string = SM_string_copy(text_chars(text));
}

namespace {
// Shared by both multi-line setters. Only multi-line text items are accepted, and the lines are
// copied into the given area.
void set_refresh_lines(int area, STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun,
                       STATE_MGR_refresh_kind_t kind, int count, const char *const *lines) {
  if (!typed(item, item != nullptr && item->type == STATE_MGR_IS_MULTI_LINE_TEXT,
             "data->type == STATE_MGR_IS_MULTI_LINE_TEXT", fun))
    return;
  set_refresh(item, fun, kind);
  item->area = area;
  item->refresh_value.strings = copy_lines_in(area, count, lines);
}
} // namespace

void STATE_MGR_set_refresh_multi_string(int area, STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun,
                                        int count, const char *const *strings) {
  set_refresh_lines(area, item, fun, STATE_MGR_REFRESH_MULTI_STRING, count, strings);
}

void STATE_MGR_set_refresh_iti_multi_string(int area, STATE_MGR_item_s *item,
                                            STATE_MGR_refresh_fn_t fun, int count,
                                            const TEXT_s *const *texts) {
  // International texts are read as zero-terminated character strings, as in text_chars.
  set_refresh_lines(area, item, fun, STATE_MGR_REFRESH_ITI_MULTI_STRING, count,
                    reinterpret_cast<const char *const *>(texts));
}

// The list starts empty with no storage. Storage comes from the area on the first add.
void STATE_MGR_init_item_list(int area, STATE_MGR_item_list_s *list) {
  if (list != nullptr)
    *list = STATE_MGR_item_list_s{area, 0, 0, nullptr};
}

// The list keeps the item pointers, not copies of the items. When growth fails, the item is simply
// not added.
void STATE_MGR_add_to_item_list(STATE_MGR_item_list_s *list, STATE_MGR_item_s *item) {
  if (list == nullptr || item == nullptr)
    return;
  if (list->count == list->capacity) {
    const int capacity = list->capacity + LIST_GROWTH;
    void *grown = list->items == nullptr
                      ? SM_alloc_in_area(list->area, sizeof(STATE_MGR_item_s *) * capacity)
                      : SM_realloc_in_area(list->area, list->items, sizeof(STATE_MGR_item_s *) * capacity);
    if (grown == nullptr)
      return; // an unknown area: the list stays as it was
    list->items = static_cast<STATE_MGR_item_s **>(grown);
    list->capacity = capacity;
  }
  list->items[list->count++] = item;
}

// Frees each item's refresh value and the pointer array, but not the items themselves. The list is
// left with a null area, so STATE_MGR_init_item_list must run again before the list is reused.
void STATE_MGR_free_item_list(STATE_MGR_item_list_s *list) {
  if (list == nullptr)
    return;
  for (int i = 0; i < list->count; ++i)
    free_value(list->items[i]);
  SM_free(list->items);
  *list = STATE_MGR_item_list_s{SM_null_area_id, 0, 0, nullptr};
}

// Marking every item unknown makes the next STATE_MGR_set_object_state apply fully, even if the
// state is unchanged.
void STATE_MGR_init_object_states(STATE_MGR_item_s **items, int count) {
  for (int i = 0; items != nullptr && i < count; ++i)
    if (items[i] != nullptr)
      items[i]->last_state = STATE_MGR_STATE_UNKNOWN;
}

void *STATE_MGR_ask_states_of_object(void *item, void *) {
  return item == nullptr ? nullptr : const_cast<int *>(static_cast<STATE_MGR_item_s *>(item)->states);
}

// Repeats are skipped: an item last set on and asked for on again does nothing. The earlier state,
// possibly unknown, goes to the refresh function. For items, the picture changes first, then
// sensitivity, then the refresh value.
void STATE_MGR_set_object_state(STATE_MGR_obj_s *, void *object, int on, void *dialog_data) {
  auto *item = static_cast<STATE_MGR_item_s *>(object);
  if (item == nullptr)
    return;
  const auto state = on ? STATE_MGR_STATE_ON : STATE_MGR_STATE_OFF;
  if (item->last_state != STATE_MGR_STATE_UNKNOWN && item->last_state == state)
    return;
  const STATE_MGR_object_state_t previous = item->last_state;
  item->last_state = state;
  auto *handle = static_cast<DLG_cb_data_s *>(dialog_data);
  const char *picture = picture_for(item, on);
  switch (item->type) {
  case STATE_MGR_IS_AN_ITEM:
    if (picture != nullptr)
      MT_change_pixmap(handle, item->item_index, picture);
    mtChangeItemSensitivity(handle, item->item_index, on);
    refresh(item, previous, handle);
    break;
  case STATE_MGR_IS_AN_ITEM_COMPONENT:
    if (picture != nullptr)
      MT_change_pixmap_within_item(handle, item->item_index, picture, item->sub_index);
    // The component calls take a bool, so any nonzero on counts as on.
    mtChangeSensWithinItem(handle, item->item_index, item->sub_index, on != 0, nullptr);
    break;
  case STATE_MGR_IS_A_NAV_BUTTON:
    mtChangeNavButtonSensitivity(handle, item->item_index, on);
    break;
  case STATE_MGR_IS_APP_POPUP_BUTTON:
    // The popup call takes an array of indices. Here it is given this item's single index.
    MT_set_popup_items_sens(handle, &item->item_index, 1, on != 0);
    break;
  case STATE_MGR_IS_MULTI_LINE_TEXT:
    mtChangeItemSensitivity(handle, item->item_index, on);
    refresh(item, previous, handle);
    break;
  // These kinds have nothing to change, but last_state is still updated above.
  case STATE_MGR_IS_SCROLLED_WINDOW:
  case STATE_MGR_IS_SEPARATOR:
    break;
  case STATE_MGR_IS_FORM:
    mtChangeItemSensitivity(handle, item->item_index, on);
    break;
  default:
    ERROR_check(false, "data->type == STATE_MGR_IS_AN_ITEM || data->type == "
                       "STATE_MGR_IS_AN_ITEM_COMPONENT || data->type == STATE_MGR_IS_A_NAV_BUTTON || "
                       "data->type == STATE_MGR_IS_APP_POPUP_BUTTON || data->type == "
                       "STATE_MGR_IS_MULTI_LINE_TEXT || data->type == STATE_MGR_IS_SCROLLED_WINDOW || "
                       "data->type == STATE_MGR_IS_SEPARATOR || data->type == STATE_MGR_IS_FORM");
    break;
  }
}
