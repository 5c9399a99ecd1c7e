// The main window's layout operations: thin forwarders to the windowing
// layer's "LAYUI" table, looked up at first use and kept. Without a table
// the lookup reports the internal error naming it and every function
// answers its neutral result.
#include <kvui/amx.h>
#include <kvui/layui.h>
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/window_layout/layui_internal.h"
#include "winlayer/menus/layui_tables.h"
#include "kvui/customize/amx_status_bar_internal.h"

namespace {

// The cached "LAYUI" table pointer. The session reset sets it back to null, so the next forwarder
// repeats the lookup.
struct state_s {
  LAYUI_table_s *table = nullptr;
};
state_s s;

// Registers the reset together with a digest of the state for the session machinery.
const kvui::session_registration reg{"main window layout", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The first and later slot groups both come through the same cached pointer. When there is no
// table, both return null and each forwarder falls back to the value passed last to call_slot, or
// does nothing for call_slot_void.
LAYUI_first_slots_s *first() {
  LAYUI_table_s *table = kvui::window_table(s.table, LAYUI_TABLE);
  return table != nullptr ? &table->first : nullptr;
}

LAYUI_later_slots_s *later() {
  LAYUI_table_s *table = kvui::window_table(s.table, LAYUI_TABLE);
  return table != nullptr ? &table->later : nullptr;
}

using F = LAYUI_first_slots_s;
using L = LAYUI_later_slots_s;

} // namespace

namespace kvui::layui {

void ask_main_placement(LAYUI_window_geometry_t *out) {
  call_slot_void(later(), &L::ask_main_placement, out);
}

void ask_graphics_placement(LAYUI_window_geometry_t *out) {
  call_slot_void(later(), &L::ask_graphics_placement, out);
}

void set_window_geometry(int part, const LAYUI_window_geometry_t *g) {
  call_slot_void(later(), &L::set_window_geometry, part, g);
}

} // namespace kvui::layui

void layUIgetCoords(short *a, short *b) { kvui::call_slot_void(first(), &F::get_coords, a, b); }

// The AMX record indicator is updated after the forward whether or not the windowing table
// supplied the slot. The same holds in LAYUI_hide_macro_record.
void LAYUI_show_macro_record(const char *file) {
  kvui::call_slot_void(first(), &F::show_macro_record, file);
  AMX__show_record_indicator(file);
}

void LAYUI_hide_macro_record() {
  kvui::call_slot_void(first(), &F::hide_macro_record);
  AMX__hide_record_indicator();
}

void LAYUI_ask_initial_tool_position(int *a, int *b) {
  kvui::call_slot_void(first(), &F::ask_initial_tool_position, a, b);
}

void LAYUI_adjust_window_pos(bool on) { kvui::call_slot_void(first(), &F::adjust_window_pos, on); }

// Answers false when there is no table.
bool LAYUI_is_moving_main_window() {
  return kvui::call_slot(first(), &F::is_moving_main_window, false);
}

void *LAYUI_ask_default_parent_handle() {
  return kvui::call_slot(first(), &F::ask_default_parent_handle, static_cast<void *>(nullptr));
}

void *LAYUI_ask_toplevel_handle() {
  return kvui::call_slot(first(), &F::ask_toplevel_handle, static_cast<void *>(nullptr));
}

// The buffer is cleared first, so an empty string remains when there is no table. The last byte is
// forced to a terminator afterwards; with size 1, for example, the result is always "".
void LAYUI_get_display_string(char *buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return;
  buffer[0] = '\0';
  kvui::call_slot_void(later(), &L::get_display_string, buffer, size);
  buffer[size - 1] = '\0';
}

void LAYUI_ask_window_geometry(int part, LAYUI_window_geometry_t *out) {
  kvui::call_slot_void(later(), &L::ask_window_geometry, part, out);
}

void LAYUI_gfx_to_screen_coords(void *gw, LAYUI_point_s *a, LAYUI_point_s *b) {
  kvui::call_slot_void(later(), &L::gfx_to_screen_coords, gw, a, b);
}

void LAYUI_screen_to_gfx_coords(void *gw, LAYUI_point_s *a, LAYUI_point_s *b) {
  kvui::call_slot_void(later(), &L::screen_to_gfx_coords, gw, a, b);
}

void LAYUI_hide_graphics_window() { kvui::call_slot_void(later(), &L::hide_graphics_window); }

void LAYUI_display_graphics_window() {
  kvui::call_slot_void(later(), &L::display_graphics_window);
}

void LAYUI_update_part_state() { kvui::call_slot_void(later(), &L::update_part_state); }

void LAYUI_set_mgw_icon(const char *icon) { kvui::call_slot_void(later(), &L::set_mgw_icon, icon); }

// The slot takes an int, so the flag is passed on as 1 or 0.
void LAYUI__save_as_and_close_flag(int which, bool flag) {
  kvui::call_slot_void(later(), &L::save_as_and_close_flag, which, flag ? 1 : 0);
}

void LAYUI__save_as_and_close_hidden(int which) {
  kvui::call_slot_void(later(), &L::save_as_and_close_hidden, which);
}

// Answers 0 when there is no table.
int LAYUI_release_mouse_capture() {
  return kvui::call_slot(later(), &L::release_mouse_capture, 0);
}
