// The user's own toolbars: making one, deleting one, and the "Toolbar
// Properties" dialog in which the user names a toolbar and chooses the
// applications that offer it.
#pragma once
#include <string>

#include <kvui/amx.h>
#include <kvui/amx_customize.h>
#include <kvui/kvui_export.h>
