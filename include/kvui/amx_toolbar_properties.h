// The user's own toolbars: making one, deleting one, and the "Toolbar
// Properties" dialog in which the user names a toolbar and chooses the
// applications that offer it.
#pragma once
#include <string>

#include <kvui/amx.h>
#include <kvui/kvui_export.h>

// A new custom toolbar, titled by the next free "Custom %d", with its
// properties dialog; Cancel of that dialog leaves no toolbar.
KVUI_EXPORT void AMX__new_custom_toolbar();
KVUI_EXPORT void AMX__edit_toolbar_properties(AMX__action_list_s *list);
// Asks, then deletes the toolbar.
KVUI_EXPORT void AMX__delete_custom_toolbar(AMX__action_list_s *list);
KVUI_EXPORT std::string AMX__next_custom_toolbar_title();
// Whether `name` is one of the whole comma-separated names of `list`.
KVUI_EXPORT bool AMX__application_list_has(const char *list, const char *name);

// The open Customize dialog mirrors a change of kind `kind` (added 0,
// removed 1, title 4) of the list; 0, or -1 when it shows no such list.
KVUI_EXPORT int AMX__notify_customize_dialog(AMX__action_list_s *list, int kind);
