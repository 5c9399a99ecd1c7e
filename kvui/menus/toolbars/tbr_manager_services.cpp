// The toolbar manager's control operations in the windowing layer
// ("TBR_MANAGER"), fetched once.
#include <kvui/tbr.h>

#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "winlayer/graphics/skin_colour_tables.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {
// Holds the windowing layer's manager table once it has been fetched.
struct state_s {
  TBR_manager_table_s *table = nullptr;
};
// Reset by the registration below, so the next session fetches the table again.
state_s s;
const kvui::session_registration reg{"toolbar manager table", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// window_table fills s.table on first use and keeps it.
TBR_manager_table_s *table() { return kvui::window_table(s.table, TBR_MANAGER_TABLE_NAME); }
} // namespace

const char *TBR__set_button_tooltip(const char *button, const char *tooltip) {
  // The typed null comes ahead of the slot's arguments, so the call yields a const char pointer.
  return kvui::call_slot(table(), &TBR_manager_table_s::set_button_tooltip, static_cast<const char *>(nullptr),
                         button, tooltip);
}

void TBR__set_control_availability(const char *id, bool available, bool flag) {
  kvui::call_slot_void(table(), &TBR_manager_table_s::set_control_availability, id, available, flag);
}
