// Skins (the visual themes of the main window) and the line-font menus of
// the site: the skin questions go to the windowing layer's "KVSkin" table;
// the line fonts' names come from the customer defaults.
#pragma once
#include <kvui/kvui_export.h>

// ---- Line fonts ----
inline constexpr int FONTUI_FONT_COUNT = 7;
// Longest font name; callers pass seven buffers of one more character.
inline constexpr int FONTUI_NAME_LENGTH = 32;
using FONTUI_names_t = char[FONTUI_FONT_COUNT][FONTUI_NAME_LENGTH + 1];

// The site's seven line-font names in index order; each cut at 32
// characters. A font the site does not name is left empty. Returns 0.
KVUI_EXPORT int FONTUI_ask_names(FONTUI_names_t names);
// The names as FONTUI_ask_names, and per font the menu label and bitmap:
// the standard ones when the site's name is the standard name (exactly),
// else the site's own name and no bitmap. Returns 0.
KVUI_EXPORT int FONTUI_ask_menu(FONTUI_names_t names, const char **labels, const char **bitmaps);
