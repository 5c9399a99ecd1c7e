// The toolkit side of thumbnail lists: attribute records, the lists' life
// with the windowing layer, and showing the full or filtered set.
#include <cstring>

#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"
#include "kvui/toolkit/thumbnails/thumbnail_list_internal.h"

namespace kvui::tnl {

namespace {
// Function-local static holding the thumbnail-list window table pointer; forget_table sets it back
// to null.
MT_thumbnail_list_table_s *&cached_table() {
  static MT_thumbnail_list_table_s *cached = nullptr;
  return cached;
}
} // namespace

// Hands the cached pointer and TNL_WINDOW_TABLE to window_table for each call.
MT_thumbnail_list_table_s *table() { return window_table(cached_table(), TNL_WINDOW_TABLE); }
void forget_table() { cached_table() = nullptr; }

} // namespace kvui::tnl

using kvui::call_slot;
using kvui::call_slot_void;
using kvui::tnl::table;
using T = MT_thumbnail_list_table_s;

namespace {

constexpr const char *NOT_THUMBNAIL_ITEM = "This function is only used for thumbnail_list items";
constexpr const char *WIDGETS_NOT_BUILT = "The widgets for this item are not build";

// Only records prepared by MT_init_thumbnail_list_attributes carry MT__UI_INIT in ui_init; others
// are reported and refused.
bool attributes_ready(const UICOM_thumbnail_list_attributes_t *attr) {
  return ERROR_check(attr != nullptr && attr->ui_init == MT__UI_INIT,
                     "attr && attr->ui_init == MT__UI_INIT");
}

bool list_given(const TNL_thumbnail_list_s *list) { return ERROR_check(list != nullptr, "tnl != NULL"); }

bool tab_given(const void *tab_data) { return ERROR_check(tab_data != nullptr, "tab_data != NULL"); }

void show(TNL_thumbnail_list_s *list, TNL_data_set_s *set, bool flag) {
  call_slot_void(table(), &T::show_data_set, list, set, flag);
}

void clear_view(TNL_thumbnail_list_s *list, bool flag) {
  call_slot_void(table(), &T::clear, list, flag);
}

// Shows a view rebuilt with the list's own filter, or the full set when the
// list has no filter. A filter that yields no view leaves nothing shown.
void rebuild_and_show(TNL_thumbnail_list_s *list, bool flag) {
  // Without a filter the full data set is shown and no filtered set is stored.
  if (list->filter == nullptr) {
    show(list, list->data_set, flag);
    return;
  }
  // The new view is stored on the list over the old pointer, so callers drop the previous filtered
  // set first.
  list->filtered_set = TNL_create_filtered_data_set(list, list->data_set, list->filter);
  if (list->filtered_set != nullptr)
    show(list, list->filtered_set, flag);
}

void drop_filtered_set(TNL_thumbnail_list_s *list) {
  // Nulls the pointer after freeing, so the list no longer refers to the freed set.
  TNL_free_data_set(list->filtered_set);
  list->filtered_set = nullptr;
}

// What a dialog's thumbnail-list item calls its list.
constexpr const char *ITEM_LIST_ID = "THUMBNAIL_LIST";
constexpr const char *ITEM_LIST_TITLE = "THUMBNAIL_LIST_ITEM";

} // namespace

// Zeroes the whole record, stores copies of id and title, and marks it ready for the create and
// set functions.
void MT_init_thumbnail_list_attributes(UICOM_thumbnail_list_attributes_t *attr, const char *id,
                                       const char *title) {
  if (!ERROR_check(attr != nullptr && id != nullptr && title != nullptr, "attr && id && title"))
    return;
  *attr = UICOM_thumbnail_list_attributes_t{};
  attr->id = kvui::tnl::copy_text(id);
  attr->title = kvui::tnl::copy_text(title);
  attr->ui_init = MT__UI_INIT;
}

// A list is made by the toolkit first, then created in the window table; if the window table
// answers false or is absent, the toolkit list is deleted and null returned.
TNL_thumbnail_list_s *MT_create_thumbnail_list(const UICOM_thumbnail_list_attributes_t *attr) {
  if (!attributes_ready(attr))
    return nullptr;
  TNL_thumbnail_list_s *list = TNL_init_thumbnail_list(attr);
  if (list == nullptr)
    return nullptr;
  if (!call_slot(table(), &T::create, false, list)) {
    TNL_delete_thumbnail_list(list);
    return nullptr;
  }
  return list;
}

// An item's list uses the fixed id and title, and the attribute copies are freed right after the
// toolkit list is made.
TNL_thumbnail_list_s *MT__create_item_thumbnail_list(void *parent, int a, int b) {
  UICOM_thumbnail_list_attributes_t attr;
  MT_init_thumbnail_list_attributes(&attr, ITEM_LIST_ID, ITEM_LIST_TITLE);
  TNL_thumbnail_list_s *list = TNL_init_thumbnail_list(&attr);
  // The attribute record's copies have served their purpose.
  kvui::tnl::free_block(attr.id);
  kvui::tnl::free_block(attr.title);
  if (list == nullptr)
    return nullptr;
  // Same rollback as MT_create_thumbnail_list: a failed window creation deletes the toolkit list.
  if (!call_slot(table(), &T::create_in_parent, false, parent, list, a, b)) {
    TNL_delete_thumbnail_list(list);
    return nullptr;
  }
  return list;
}

void MT_set_thumbnail_list_attributes(TNL_thumbnail_list_s *list,
                                      const UICOM_thumbnail_list_attributes_t *attr) {
  if (attributes_ready(attr))
    TNL_set_thumbnail_list_attributes(list, attr);
}

// The window side is destroyed before the toolkit list it refers to is deleted.
void MT_delete_thumbnail_list(TNL_thumbnail_list_s *list) {
  if (!list_given(list))
    return;
  call_slot_void(table(), &T::destroy, list);
  TNL_delete_thumbnail_list(list);
}

int MT_insert_group(TNL_thumbnail_list_s *list, const UICOM_thumbnail_group_s *group, int index) {
  return TNL_insert_group(list, group, index);
}

int MT_insert_item(TNL_thumbnail_list_s *list, const UICOM_thumbnail_item_s *item,
                   int group_index, int index) {
  return TNL_insert_item(list, item, group_index, index);
}

int MT_update_item(TNL_thumbnail_list_s *list, const UICOM_thumbnail_item_s *item,
                   int group_index, int item_index) {
  // A missing list or data set, or a negative index, is reported and answered with -1 without
  // calling the toolkit.
  if (!ERROR_check(list != nullptr && list->data_set != nullptr,
                   "tnl != NULL && tnl->data_set != NULL") ||
      !ERROR_check(group_index >= 0 && item_index >= 0, "group_index >= 0 && item_index >= 0"))
    return -1;
  const int result = TNL_update_item(list, item, group_index, item_index);
  // The window is refreshed only when the toolkit update succeeded.
  if (result != -1)
    call_slot_void(table(), &T::update_item, list, group_index, item_index);
  return result;
}

UICOM_thumbnail_group_s *MT_allocate_group(const char *name) { return TNL_allocate_group_attr(name); }
void MT_free_group(UICOM_thumbnail_group_s *group) { TNL_free_group_attr(group); }
UICOM_thumbnail_item_s *MT_allocate_item(const char *title, const char *description1) {
  return TNL_allocate_item(title, description1);
}
void MT_free_item(UICOM_thumbnail_item_s *item) { TNL_free_item(item); }

UICOM_thumbnail_group_s *MT_ask_group_by_index(TNL_thumbnail_list_s *list, int index) {
  return TNL_ask_group_attributes_by_index(list, index);
}

UICOM_thumbnail_item_s *MT_ask_item_by_index(TNL_thumbnail_list_s *list, int group_index,
                                             int item_index) {
  if (!list_given(list))
    return nullptr;
  return TNL_ask_item_by_index(list->data_set, group_index, item_index);
}

int MT_thumbnail_ask_group_count(TNL_thumbnail_list_s *list) {
  if (!list_given(list))
    return 0;
  // With no data set the count is zero rather than an error.
  return list->data_set == nullptr ? 0 : list->data_set->count;
}

int MT_thumbnail_ask_item_count(TNL_thumbnail_list_s *list, int group_index) {
  if (!list_given(list))
    return 0;
  const TNL_group_s *group = TNL_ask_data_set_group(list->data_set, group_index);
  // An unknown group index gives zero items.
  return group == nullptr ? 0 : group->count;
}

TNL_thumbnail_list_s *MT_ask_thumbnail_list(DLG_cb_data_s *cb_data, int item) {
  // The descriptor must be a thumbnail-list item with built widgets; either failure is reported
  // and gives null.
  KVUI_descriptor_s *desc = kvui::mtrt::reported_lookup(cb_data, item);
  if (desc == nullptr)
    return nullptr;
  if (desc->type != KVUI_THUMBNAIL_LIST) {
    ERROR_internal(NOT_THUMBNAIL_ITEM);
    return nullptr;
  }
  if (desc->widget == nullptr) {
    ERROR_internal(WIDGETS_NOT_BUILT);
    return nullptr;
  }
  return static_cast<TNL_thumbnail_list_s *>(desc->list_handle);
}

// Returns the earlier setting; an unchanged setting does nothing, so switching off only stores
// false.
bool MT_set_update_flag(TNL_thumbnail_list_s *list, bool on, bool flag) {
  if (!list_given(list))
    return false;
  const bool previous = list->update;
  if (previous == on)
    return previous;
  list->update = on;
  // Switching on with data rebuilds the view, for example drops a stale filtered set and shows a
  // fresh one through the list's own filter.
  if (on && list->data_set != nullptr) {
    drop_filtered_set(list);
    rebuild_and_show(list, flag);
  }
  return previous;
}

void MT_thumbnail_list_reset(TNL_thumbnail_list_s *list) {
  if (!list_given(list))
    return;
  // Clears the view, drops the filtered set, then shows the data again through the list's own
  // filter.
  clear_view(list, false);
  drop_filtered_set(list);
  if (list->data_set != nullptr)
    rebuild_and_show(list, false);
}

// Clears the view and frees all content; the filtered set goes before the data set it was built
// from.
void MT_thumbnail_list_reset_content(TNL_thumbnail_list_s *list, bool flag) {
  if (!list_given(list))
    return;
  clear_view(list, flag);
  if (list->data_set == nullptr)
    return;
  drop_filtered_set(list);
  TNL_free_data_set(list->data_set);
  list->data_set = nullptr;
}

void MT_thumbnail_apply_filter(TNL_thumbnail_list_s *list, UICOM_thumbnail_filter_fn_t filter) {
  // Both a list and a filter are required; a list with no data set is left unchanged.
  if (!ERROR_check(list != nullptr && filter != nullptr, "tnl != NULL && filter_cb != NULL"))
    return;
  if (list->data_set == nullptr)
    return;
  // The new view is built before anything is cleared, so a filter that yields no view leaves the
  // current view on screen.
  TNL_data_set_s *view = TNL_create_filtered_data_set(list, list->data_set, filter);
  if (view == nullptr)
    return;
  clear_view(list, false);
  drop_filtered_set(list);
  // The filter applied here is not stored as list->filter, so a later reset or update rebuild uses
  // the list's own filter again.
  list->filtered_set = view;
  show(list, view, false);
}

// ---- Handed to the windowing layer unchanged ---------------------------------------------
void *MT_register_thumbnail_list(const char *text1, const char *text2, const char *text3,
                                 void *parent, bool flag, MT_thumbnail_predicate_fn_t predicate1,
                                 MT_thumbnail_predicate_fn_t predicate2,
                                 MT_thumbnail_tab_cb_t callback) {
  // Returns null when the window table answers nothing.
  return call_slot(table(), &T::register_tab, static_cast<void *>(nullptr), text1, text2, text3,
                   parent, flag, predicate1, predicate2, callback);
}

void MT_unregister_thumbnail_list(void *tab_data) {
  if (tab_given(tab_data))
    call_slot_void(table(), &T::unregister_tab, tab_data);
}

void MT_activate_thumbnail_list(void *tab_data) {
  if (tab_given(tab_data))
    call_slot_void(table(), &T::activate_tab, tab_data);
}

int MT_thumbnail_ask_tab_width(void *tab_data) {
  // A missing tab answers zero width.
  return tab_given(tab_data) ? call_slot(table(), &T::ask_tab_width, 0, tab_data) : 0;
}

void MT_thumbnail_set_tab_width(void *tab_data, int width) {
  // The width must be positive; a zero or negative width is reported and not passed on.
  if (ERROR_check(tab_data != nullptr && width > 0, "tab_data != NULL && width > 0"))
    call_slot_void(table(), &T::set_tab_width, tab_data, width);
}

void MT_thumbnail_reposition_tab(void *tab_data, bool flag) {
  if (tab_given(tab_data))
    call_slot_void(table(), &T::reposition_tab, tab_data, flag);
}

void MT_thumbnail_set_tab_icon(void *tab_data, const char *icon_name) {
  if (ERROR_check(tab_data != nullptr && icon_name != nullptr,
                  "tab_data != NULL && icon_name != NULL"))
    call_slot_void(table(), &T::set_tab_icon, tab_data, icon_name);
}

void MT_thumbnail_set_tab_title(void *tab_data, const char *title) {
  if (ERROR_check(tab_data != nullptr && title != nullptr, "tab_data != NULL && title != NULL"))
    call_slot_void(table(), &T::set_tab_title, tab_data, title);
}

void MT_thumbnail_list_reset_window_state(TNL_thumbnail_list_s *list) {
  if (list_given(list))
    call_slot_void(table(), &T::reset_window_state, list);
}

int MT_thumbnail_show_item_popup_menu(TNL_thumbnail_list_s *list, int x, int y, int a, int b,
                                      UICOM_thumbnail_popup_menu_s *popup_menu) {
  // The popup menu must have a positive count and an item list; otherwise -1 is returned, the same
  // as the window table's default.
  if (!list_given(list) ||
      !ERROR_check(popup_menu != nullptr && popup_menu->count > 0 &&
                       popup_menu->item_list != nullptr,
                   "popup_menu != NULL && popup_menu->count > 0 && popup_menu->item_list != NULL"))
    return -1;
  return call_slot(table(), &T::show_item_popup_menu, -1, list, x, y, a, b, popup_menu);
}

int MT_thumbnail_ask_view_type(TNL_thumbnail_list_s *list) {
  // A missing list, or no answer from the window table, gives view type zero.
  return list_given(list) ? call_slot(table(), &T::ask_view_type, 0, list) : 0;
}

int MT_thumbnail_set_view_type(TNL_thumbnail_list_s *list, int type) {
  return list_given(list) ? call_slot(table(), &T::set_view_type, 0, list, type) : 0;
}

bool MT_thumbnail_show_description_in_tooltip(TNL_thumbnail_list_s *list, bool flag) {
  return list_given(list) ? call_slot(table(), &T::show_description_in_tooltip, false, list, flag)
                          : false;
}

void *MT_thumbnail_ask_toolbar_parent(TNL_thumbnail_list_s *list) {
  return list_given(list)
             ? call_slot(table(), &T::ask_toolbar_parent, static_cast<void *>(nullptr), list)
             : nullptr;
}
