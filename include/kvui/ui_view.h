// The view menu of the graphics-window interaction: what it makes available,
// the view pop-up's navigation buttons and the graphics window's geometry.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Makes the main menubar's listing-window button (6200) available or not.
KVUI_EXPORT void UI_VIEW_set_info_availability(bool available);
KVUI_EXPORT bool UI_VIEW_ask_info_availability();

// ---- View pop-up navigation and graphics window geometry ----
// Brings the view pop-up's mirrors of the current dialog's navigation
// buttons up to date (not while a QuickPick or a persistent modal dialog is up).
KVUI_EXPORT void UI_VIEW_setup_nav();
// The graphics window's position, size and the value its layout carries.
struct WSU_geom_t {
  std::int16_t x, y;
  std::uint16_t width, height;
  std::int32_t value;
};
KVUI_EXPORT void KVUI_get_graphics_geometry(WSU_geom_t *geometry);
// Applies a position and size (a geometry of no size is refused).
KVUI_EXPORT void KVUI_load_graphics_geometry(const WSU_geom_t *geometry);
