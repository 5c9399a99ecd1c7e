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
// Toolbar flags of the earlier lists.
inline constexpr std::uint32_t TBR__FLAG_MENU_TOGGLE = 0x10;
// Type bits that keep a toolbar out of application layouts.
inline constexpr std::uint32_t TBR__LAYOUT_EXCLUDED_TYPES = 0x01 | 0x04 | 0x08 | 0x10;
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
KVUI_EXPORT TBR_application_layouts_s *TBR__layout_application(const char *name);
KVUI_EXPORT TBR_layout_entry_s *TBR__layout_create(TBR_application_layouts_s *application, const char *title,
                                                   const char *file);
// The entry whose title is the title and whose file has the same file-name
// part as the file, or null.
KVUI_EXPORT TBR_layout_entry_s *TBR__layout_find(TBR_application_layouts_s *application, const char *title,
                                                 const char *file);
KVUI_EXPORT TBR_layout_entry_s *TBR__layout_find_by_toolbar(TBR_application_layouts_s *application,
                                                            const TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__layout_grow_application(int index);
KVUI_EXPORT void TBR__layout_free_application(const char *name);
KVUI_EXPORT void TBR__layout_read_key(const char *key, TBR_application_layouts_s *application);
// Reads every stored layout (at start-up) and writes every set one.
KVUI_EXPORT void TBR__layout_read_registry();
KVUI_EXPORT void TBR__layout_write_registry();
KVUI_EXPORT void TBR__layout_capture(TBR_layout_entry_s *entry, TBR__toolbar_s *toolbar, bool reset_default);
KVUI_EXPORT void TBR__layout_apply_items(TBR__toolbar_s *toolbar, TBR_layout_entry_s *entry);
KVUI_EXPORT void TBR__layout_attach_toolbar(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__layout_detach_toolbar(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__layout_apply_application(TBR_application_layouts_s *application, bool create);
KVUI_EXPORT void TBR__layout_set_visibility(TBR__toolbar_s *toolbar, bool shown);
KVUI_EXPORT bool TBR__layout_capture_toolbar(TBR__toolbar_s *toolbar, bool detach);
KVUI_EXPORT void TBR__layout_capture_application(const char *application, int flag);
KVUI_EXPORT bool TBR__layout_ask_visibility(TBR__toolbar_s *toolbar, bool *shown);
KVUI_EXPORT bool TBR__layout_is_set(TBR__toolbar_s *toolbar);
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

// ---- Application ids ----
KVUI_EXPORT const char *TBR__find_first_appID();
KVUI_EXPORT const char *TBR__find_next_appID(const char *application);
// The application on top (the last id), or null.
KVUI_EXPORT const char *TBR__ask_top_appID();

// ---- The native toolbars ----
KVUI_EXPORT void TBR__native_show(TBR__toolbar_s *toolbar, bool shown);
KVUI_EXPORT bool TBR__native_is_shown(TBR__toolbar_s *toolbar);
// A read toolbar entered in the manager's list, and one taken out of it.
KVUI_EXPORT void TBR__list_toolbar_entered(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__list_toolbar_leaving(TBR__toolbar_s *toolbar);

// ---- Lists ----
KVUI_EXPORT void TBR__list_set_toolbar_vis(TBR__toolbar_s *toolbar, bool shown);
KVUI_EXPORT bool TBR__list_toolbar_available(TBR__toolbar_s *toolbar, bool available, bool skip_record);
KVUI_EXPORT TBR__toolbar_s *TBR__list_load_toolbar(const char *path, bool show, int load_kind);
KVUI_EXPORT void TBR__list_show_all();
KVUI_EXPORT void TBR__list_hide_all();
KVUI_EXPORT void TBR__list_resume_hidden();
KVUI_EXPORT void TBR__list_clear_unavailable();
KVUI_EXPORT void TBR__list_forget_toolbar(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__load_menu_button_attributes(TBR__item_s *item, int button_id);
// The menubar callback of the Toolbars toggles.
KVUI_EXPORT MB_cb_status_t TBR_show_toolbar(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT void TBR__init_menu_toggles();
// Registers the eight toggles as standard buttons of the main menubar,
// named "KV_TOOLBAR_1" to "KV_TOOLBAR_8", for menu files to place.
inline constexpr const char *TBR_MENU_TOGGLE_NAME_STEM = "KV_TOOLBAR_";
KVUI_EXPORT void TBR_register_toolbar_toggles();
// The toolbar bound to a Toolbars toggle, or null.
KVUI_EXPORT TBR__toolbar_s *TBR__ask_menu_toggle_toolbar(int button_id);
// Asks the idle sync of the toolbars' items with the menubar.
KVUI_EXPORT void TBR__request_idle_sync();
KVUI_EXPORT void TBR__register_startup_callback();

// ---- Toolbar controls' instances ----
KVUI_EXPORT bool TBR__add_control_instance(const char *name, TBR__item_s *item);
KVUI_EXPORT void TBR__remove_control_instance(const char *name, TBR__item_s *item);
KVUI_EXPORT int TBR__ask_control_instance_count(const char *name);

#endif
