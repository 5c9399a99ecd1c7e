// The listing window: what other families ask of it.
#pragma once
#include <kvui/dlg_covered.h>
#include <kvui/kvui_export.h>

// Whether the listing window is shown.
KVUI_EXPORT bool LISTUI_is_managed();
// Its screen rectangle (x, y, width, height).
KVUI_EXPORT void LISTUI_ask_list_win_geometry(UICOM_geometry_t *geometry);
// Shows the listing window and appends one line of text to it.
KVUI_EXPORT void LISTUI_write_line(const char *text);
