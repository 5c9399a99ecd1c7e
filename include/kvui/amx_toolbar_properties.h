// The user's own toolbars: making one, deleting one, and the "Toolbar
// Properties" dialog in which the user names a toolbar and chooses the
// applications that offer it.
#pragma once
#include <string>

#include <kvui/amx.h>
#include <kvui/amx_customize.h>
#include <kvui/kvui_export.h>

// AMX__new_custom_toolbar, AMX__edit_toolbar_properties and
// AMX__delete_custom_toolbar (kvui/amx_customize.h): a new toolbar is
// titled by the next free "Custom %d" and Cancel of its dialog leaves none.
KVUI_EXPORT std::string AMX__next_custom_toolbar_title();
// Whether `name` is one of the whole comma-separated names of `list`.
KVUI_EXPORT bool AMX__application_list_has(const char *list, const char *name);
