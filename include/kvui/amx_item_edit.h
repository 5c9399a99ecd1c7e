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
