// The windowing layer's dialog-bar manager ("DBARManager"), looked up by
// name on first use and kept for the session.
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/session/bars/dbar_internal.h"
#include "winlayer/dialogs/dbar_tables.h"

namespace kvui::dbar {
namespace {

// Null until first use, and cleared on session reset so that the table is looked up again.
DBAR_manager_table_s *g_table = nullptr;
const kvui::session_registration reg{"dialog-bar manager table", [] { g_table = nullptr; }};

// window_table fills the cached pointer under the DBAR_MANAGER_TABLE name when it is still null.
DBAR_manager_table_s *table() { return window_table(g_table, DBAR_MANAGER_TABLE); }

} // namespace

void manager_show_items(DLG_cb_data_s *bar_data, int count, const std::uint8_t *visible) {
  call_slot_void(table(), &DBAR_manager_table_s::show_items, bar_data, count, visible);
}

bool manager_active_bar(int *index) {
  // Gives the slot a place to write when the caller passes no index pointer.
  int ignored = DBAR__NULL_DBAR_INDEX;
  // False here, and DBAR__NULL_DBAR_INDEX in manager_active_bar_index, are the fallback results
  // passed to call_slot.
  return call_slot(table(), &DBAR_manager_table_s::ask_active_dialog_bar, false,
                   index != nullptr ? index : &ignored);
}

void manager_display_for_dialog(int dialog) {
  call_slot_void(table(), &DBAR_manager_table_s::display_for_dialog, dialog);
}

int manager_active_bar_index() {
  return call_slot(table(), &DBAR_manager_table_s::active_bar_index, DBAR__NULL_DBAR_INDEX);
}

void manager_window_geometry(LAYUI_dialogbar_geometry_t *geometry) {
  call_slot_void(table(), &DBAR_manager_table_s::ask_window_geometry, geometry);
}

} // namespace kvui::dbar

using kvui::dbar::table;

void DBAR_reset() { kvui::call_slot_void(table(), &DBAR_manager_table_s::reset); }

void DBAR_remove_display(DBAR__header_s *header) {
  kvui::call_slot_void(table(), &DBAR_manager_table_s::remove_display, header);
}
