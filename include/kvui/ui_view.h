// The view menu of the graphics-window interaction: what it makes available.
#pragma once
#include <kvui/kvui_export.h>

// Makes the main menubar's listing-window button (6200) available or not.
KVUI_EXPORT void UI_VIEW_set_info_availability(bool available);
KVUI_EXPORT bool UI_VIEW_ask_info_availability();
