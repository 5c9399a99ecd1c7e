// The earlier release's toolbar layouts and lists: per application, where
// each toolbar stood, whether it was shown and which of its items were
// shown, hidden or checked, kept in the registry between sessions; the
// applications' toolbar state, the eight Toolbars toggles of the main menu,
// and the native toolbars reached through the windowing layer's tables.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/mb.h>
#include <kvui/tbr_records.h>

#if KVUI_EARLIER_API()

// ---- Numbers ----
// A position value the layout does not hold.
inline constexpr std::int16_t TBR_LAYOUT_UNKNOWN = -10;
inline constexpr int TBR_LAYOUT_DEFAULT_VALUES = 3;
// The application whose layouts are kept under Layout\Toolbars\.
inline constexpr const char *TBR_LAYOUT_DEFAULT_APPLICATION = "Default";
// The Toolbars toggles of the main menubar.
inline constexpr int TBR_MENU_TOGGLE_FIRST_ID = 6178;
inline constexpr int TBR_MENU_TOGGLE_COUNT = 8;

// ---- Records ----
struct TBR_layout_entry_s {
  char *title = nullptr;
  char *file = nullptr;
  // Comma-separated item names; null when empty.
  char *show_list = nullptr;
  char *hide_list = nullptr;
  char *checked_list = nullptr;
  TBR__toolbar_s *tool_def = nullptr; // the loaded toolbar bound to it
  int docking_position = TBR_LAYOUT_UNKNOWN;
  bool set = false;
  std::int16_t dock_x = TBR_LAYOUT_UNKNOWN, dock_y = TBR_LAYOUT_UNKNOWN;
  std::int16_t float_x = TBR_LAYOUT_UNKNOWN, float_y = TBR_LAYOUT_UNKNOWN;
  std::int16_t float_width = TBR_LAYOUT_UNKNOWN, float_height = TBR_LAYOUT_UNKNOWN;
  std::int16_t row = TBR_LAYOUT_UNKNOWN, column = TBR_LAYOUT_UNKNOWN;
  std::int16_t shown = 1;
  std::int16_t default_position[TBR_LAYOUT_DEFAULT_VALUES] = {TBR_LAYOUT_UNKNOWN, TBR_LAYOUT_UNKNOWN,
                                                             TBR_LAYOUT_UNKNOWN};
};

struct TBR_application_layouts_s {
  char *name = nullptr;
  bool no_write = false;
  int capacity = 0;
  int count = 0;
  TBR_layout_entry_s **entries = nullptr;
};

// ---- Layouts (per application) ----
// The windowing layer asks these by name when it places a toolbar.
KVUI_ENTRY bool TBR__ask_pos_state(TBR__toolbar_s *toolbar, int *docking_position, std::int16_t *float_x,
                                    std::int16_t *float_y, std::int16_t *float_width, std::int16_t *float_height,
                                    std::int16_t *dock_x, std::int16_t *dock_y, std::int16_t *row,
                                    std::int16_t *column, std::int16_t *shown, std::int16_t *default_position);
KVUI_ENTRY bool TBR__ask_pos_state_app(TBR__toolbar_s *toolbar, const char *application, int *docking_position,
                                        std::int16_t *float_x, std::int16_t *float_y, std::int16_t *float_width,
                                        std::int16_t *float_height, std::int16_t *dock_x, std::int16_t *dock_y,
                                        std::int16_t *row, std::int16_t *column, std::int16_t *shown,
                                        std::int16_t *default_position);

// ---- Lists ----
// The menubar callback of the Toolbars toggles.
KVUI_EXPORT MB_cb_status_t TBR_show_toolbar(int button_id, void *client_data, MB_callback_info_t *info);
// Registers the eight toggles as standard buttons of the main menubar,
// named "KV_TOOLBAR_1" to "KV_TOOLBAR_8", for menu files to place.
inline constexpr const char *TBR_MENU_TOGGLE_NAME_STEM = "KV_TOOLBAR_";
KVUI_EXPORT void TBR_register_toolbar_toggles();

#endif
