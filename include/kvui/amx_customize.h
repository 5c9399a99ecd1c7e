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
// Whether the Roles page is offered (decided once, from KVII_ROLE_PALETTE).
KVUI_EXPORT bool AMX_ask_roles_availability();

// ---- What the dialog's buttons open ----
// The keyboard shortcuts dialog.
KVUI_EXPORT void MT_amx_keyboard_dialog();
