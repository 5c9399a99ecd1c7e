// The view pop-up menu: where it is to appear.
#pragma once
#include <kvui/kvui_export.h>

// The pop-up to show next, its view and its position in that view.
KVUI_EXPORT void UIPOPUP_set_menu_info(const char *name, int view, const double point[3]);
