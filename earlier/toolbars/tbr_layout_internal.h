// What the earlier release's toolbar files share of the layouts, lists,
// menu toggles, native toolbars and control instances.
#pragma once
#include <cstdint>

#include <kvui/tbr_layout.h>
#include "kvui/menus/toolbars/tbr_internal.h"

// ---- Numbers ----
// Toolbar flags of the earlier lists.
inline constexpr std::uint32_t TBR__FLAG_MENU_TOGGLE = 0x10;
// Type bits that keep a toolbar out of application layouts.
inline constexpr std::uint32_t TBR__LAYOUT_EXCLUDED_TYPES = 0x01 | 0x04 | 0x08 | 0x10;

// ---- Layouts (per application) ----
TBR_application_layouts_s *TBR__layout_application(const char *name);
TBR_layout_entry_s *TBR__layout_create(TBR_application_layouts_s *application, const char *title,
                                       const char *file);
// The entry whose title is the title and whose file has the same file-name
// part as the file, or null.
TBR_layout_entry_s *TBR__layout_find(TBR_application_layouts_s *application, const char *title,
                                     const char *file);
TBR_layout_entry_s *TBR__layout_find_by_toolbar(TBR_application_layouts_s *application,
                                                const TBR__toolbar_s *toolbar);
void TBR__layout_grow_application(int index);
void TBR__layout_free_application(const char *name);
void TBR__layout_read_key(const char *key, TBR_application_layouts_s *application);
// Reads every stored layout (at start-up) and writes every set one.
void TBR__layout_read_registry();
void TBR__layout_write_registry();
void TBR__layout_capture(TBR_layout_entry_s *entry, TBR__toolbar_s *toolbar, bool reset_default);
void TBR__layout_apply_items(TBR__toolbar_s *toolbar, TBR_layout_entry_s *entry);
void TBR__layout_attach_toolbar(TBR__toolbar_s *toolbar);
void TBR__layout_detach_toolbar(TBR__toolbar_s *toolbar);
void TBR__layout_apply_application(TBR_application_layouts_s *application, bool create);
void TBR__layout_set_visibility(TBR__toolbar_s *toolbar, bool shown);
bool TBR__layout_capture_toolbar(TBR__toolbar_s *toolbar, bool detach);
void TBR__layout_capture_application(const char *application, int flag);
bool TBR__layout_ask_visibility(TBR__toolbar_s *toolbar, bool *shown);
bool TBR__layout_is_set(TBR__toolbar_s *toolbar);

// ---- Application ids ----
const char *TBR__find_first_appID();
const char *TBR__find_next_appID(const char *application);
// The application on top (the last id), or null.
const char *TBR__ask_top_appID();

// ---- The native toolbars ----
void TBR__native_show(TBR__toolbar_s *toolbar, bool shown);
bool TBR__native_is_shown(TBR__toolbar_s *toolbar);
// A read toolbar entered in the manager's list, and one taken out of it.
void TBR__list_toolbar_entered(TBR__toolbar_s *toolbar);
void TBR__list_toolbar_leaving(TBR__toolbar_s *toolbar);

// ---- Lists ----
void TBR__list_set_toolbar_vis(TBR__toolbar_s *toolbar, bool shown);
bool TBR__list_toolbar_available(TBR__toolbar_s *toolbar, bool available, bool skip_record);
TBR__toolbar_s *TBR__list_load_toolbar(const char *path, bool show, int load_kind);
void TBR__list_show_all();
void TBR__list_hide_all();
void TBR__list_resume_hidden();
void TBR__list_clear_unavailable();
void TBR__list_forget_toolbar(TBR__toolbar_s *toolbar);
void TBR__load_menu_button_attributes(TBR__item_s *item, int button_id);
void TBR__init_menu_toggles();
// The toolbar bound to a Toolbars toggle, or null.
TBR__toolbar_s *TBR__ask_menu_toggle_toolbar(int button_id);
// Asks the idle sync of the toolbars' items with the menubar.
void TBR__request_idle_sync();
void TBR__register_startup_callback();

// ---- Toolbar controls' instances ----
bool TBR__add_control_instance(const char *name, TBR__item_s *item);
void TBR__remove_control_instance(const char *name, TBR__item_s *item);
int TBR__ask_control_instance_count(const char *name);
