// Edit of a customizable item: while the user customizes, a right click on
// an entry of a bar opens a small menu of what can be changed about it
// (name, image, style, group, the buttons it opens), and the "Button Image"
// dialog sets its image by name.
#pragma once
#include <kvui/amx.h>
#include <kvui/kvui_export.h>

// One row of an edit menu's table: the action's name (null for a
// separator), its label, its image, its kind and the callback it gets; the
// action made or found for the row is kept in it.
inline constexpr int AMX_EDIT_ROW_SEPARATOR = -1;
inline constexpr int AMX_EDIT_ROW_BUTTON = 0;
inline constexpr int AMX_EDIT_ROW_TOGGLE = 1;
inline constexpr int AMX_EDIT_ROW_CASCADE = 2;
inline constexpr int AMX_EDIT_ROW_EDIT = 3;
struct AMX__edit_menu_entry_s {
  const char *name = nullptr;
  const char *label = nullptr;
  const char *image = nullptr;
  int kind = AMX_EDIT_ROW_SEPARATOR;
  AMX_action_cb_t callback = nullptr;
  AMX__action_s *action = nullptr;
};

// The longest texts the user may give: an item's name, a drop-down's
// columns (an expression) and an image name. Longer texts are refused.
inline constexpr int AMX_EDIT_NAME_MAX = 1024;
inline constexpr int AMX_EDIT_COLUMNS_MAX = 131;
inline constexpr int AMX_EDIT_IMAGE_MAX = 1024;

// The windowing layer asks, on a right click while customizing, for the
// pop-up menu to show for the item (null: no menu).
KVUI_ENTRY void *AMX__on_edit_item(void *list_widget, void *item_widget);
// Opens the "Button Image" dialog for the item.
KVUI_ENTRY void AMX__edit_item_image(AMX__action_item_s *item);

KVUI_EXPORT AMX__action_list_s *AMX__build_edit_menu(const char *name, int count, AMX__edit_menu_entry_s *rows);
KVUI_EXPORT bool AMX__build_item_edit_menu();
KVUI_EXPORT bool AMX__build_action_edit_menu();
KVUI_EXPORT bool AMX__build_image_menu();
KVUI_EXPORT void AMX__prepare_item_edit_menu(AMX__action_item_s *item, AMX__action_list_s *list);
KVUI_EXPORT void AMX__prepare_action_edit_menu(AMX__action_item_s *item, AMX__action_list_s *list);
// The first item of its list that is visible and is a separator or shows
// an available action.
KVUI_EXPORT bool AMX__is_first_visible_item(const AMX__action_item_s *item);
