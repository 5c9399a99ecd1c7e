// The Customize dialog: while it is open the user rearranges toolbars and
// menus by dragging commands, shows, hides, makes and deletes toolbars, sets
// the menu and toolbar options, saves or resets the application's layout and
// loads or makes roles. Changes made elsewhere are mirrored in its lists.
#pragma once
#include <kvui/amx.h>
#include <kvui/kvui_export.h>

// Runs the dialog; returns when the user presses "Close".
KVUI_EXPORT void MT_amx_customize_dialog();

// What changed about an action list.
inline constexpr int AMX_CUSTOMIZE_LIST_ADDED = AMX_CUSTOMIZE_BAR_ADDED;
inline constexpr int AMX_CUSTOMIZE_LIST_REMOVED = AMX_CUSTOMIZE_BAR_REMOVED;
inline constexpr int AMX_CUSTOMIZE_LIST_VISIBILITY = 2;
inline constexpr int AMX_CUSTOMIZE_LIST_AVAILABILITY = 3;
inline constexpr int AMX_CUSTOMIZE_LIST_TITLE = 4;
// Mirrors the change in the toolbar tree of the open dialog; 0, or -1 when
// the list is not a row of it (kinds other than added).
KVUI_EXPORT int AMX__notify_customize_dialog(AMX__action_list_s *list, int kind);
// Rebuilds the commands of "My Menus", "My Drop-downs" and "My User
// Commands" of the open dialog, as the flags ask.
KVUI_EXPORT void AMX__update_customize_my_buttons(bool menus, bool dropdowns, bool user_commands);
// Whether the Roles page is offered (decided once, from KVII_ROLE_PALETTE).
KVUI_EXPORT bool AMX_ask_roles_availability();

// ---- What the dialog's buttons open ----
// A new custom toolbar with its properties dialog; the properties of an
// existing one; the deletion of one, after asking.
KVUI_EXPORT void AMX__new_custom_toolbar();
KVUI_EXPORT void AMX__edit_toolbar_properties(AMX__action_list_s *list);
KVUI_EXPORT void AMX__delete_custom_toolbar(AMX__action_list_s *list);
// The keyboard shortcuts dialog.
KVUI_EXPORT void MT_amx_keyboard_dialog();
