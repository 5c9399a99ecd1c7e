// What the earlier release's toolbar files share: the native toolbar
// dialog's operations, the bounded readers of stored layout values, the
// whole-element matching of item-name lists and the lists' own state.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <kvui/tbr_layout.h>
#include "earlier/toolbars/tbr_layout_internal.h"

namespace kvui::earlier_toolbars {

// ---- "TBRDialog" (each does nothing without the table or the slot) ----
void native_create(TBR__toolbar_s *toolbar);
void native_manage(TBR__toolbar_s *toolbar, bool manage);
void native_show(TBR__toolbar_s *toolbar, bool shown);
bool native_is_shown(TBR__toolbar_s *toolbar);
void native_set_item_sensitivity(TBR__toolbar_s *toolbar, TBR__item_s *item, bool sensitive);
void native_set_item_toggle(TBR__toolbar_s *toolbar, TBR__item_s *item, bool on);
// Fills the entry's places from the native toolbar.
void native_ask_place(TBR__toolbar_s *toolbar, TBR_layout_entry_s *entry);
void native_refresh_all();
void native_show_pending(const std::vector<TBR__toolbar_s *> &toolbars, int flag);
void native_resume_application(const std::vector<TBR__toolbar_s *> &toolbars, const char *application);
void native_suspend_showing(bool suspend);
void native_insert_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int position);
void forget_native_table();

// ---- Stored values ----
// How many of `count` numbers a stored value gives, read by the pattern
// ('d' a number that fits a short, any other character itself; blanks
// before a number are passed over). Reading stops at the first mismatch.
int read_numbers(std::string_view text, std::string_view pattern, int *numbers, int count);
inline constexpr std::string_view POSITION_PATTERN = "d,d,+d+d,d+d+d+d";
inline constexpr int POSITION_NUMBERS = 8;
inline constexpr std::string_view DEFAULT_POSITION_PATTERN = "d,d,d";
inline constexpr int DEFAULT_POSITION_NUMBERS = 3;
inline constexpr std::string_view FLOAT_POSITION_PATTERN = "d,d";
inline constexpr int FLOAT_POSITION_NUMBERS = 2;
// Reads the three position values into the entry; true when any parsed.
// Unreadable values are logged with their tag.
bool read_positions(TBR_layout_entry_s *entry, const char *position, const char *default_position,
                    const char *float_position);
std::string position_text(const TBR_layout_entry_s *entry);

// Whether `name` is a whole element of a comma-separated list.
bool list_has(std::string_view list, std::string_view name);
// The elements of a list, as views of it.
std::vector<std::string_view> list_elements(std::string_view list);
// The name an item has in the lists ("sep_<position>" for a separator).
std::string item_list_name(const TBR__item_s *item, int position);

// ---- The lists' state ----
bool showing_suspended();
bool is_excluded(const TBR__toolbar_s *toolbar);
// The application whose layouts apply (the top id, else "Default").
TBR_application_layouts_s *top_layouts();
void bind_menu_toggle(TBR__toolbar_s *toolbar);
void unbind_menu_toggle(TBR__toolbar_s *toolbar);
void menu_toggle_follow(TBR__toolbar_s *toolbar);
void menu_toggle_available(TBR__toolbar_s *toolbar, bool available);
void sync_menu_toggles();
// One pass of the idle sync: the toggles, then every shown toolbar's buttons.
void sync_buttons();
// The registry's log line for a failed read of a value.
void log_registry_error(int code, const char *tag);
bool debug_dump_on();
void dump_entry(const char *caption, const TBR_layout_entry_s *entry);

} // namespace kvui::earlier_toolbars
