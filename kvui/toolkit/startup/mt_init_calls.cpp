// What the toolkit's start-up and reset call outside the toolkit: the
// dialog-bar manager's and the bitmap service's tables, the part utilities
// and the common utilities' deferred messages.
#include "kvui/base/window_tables.h"
#include <kvui/mt_support.h>
#include "kvui/toolkit/startup/mt_init_internal.h"

namespace kvui::mt_init {
namespace {

// The slot of the dialog-bar manager's table that the reset reaches; the
// other slots belong to their owner's header.
struct DBAR_manager_slots_s {
  void (*show_items)();   // 0
  void (*reset)();        // 1
};
constexpr const char *DBAR_MANAGER_TABLE = "DBARManager";
struct Tables {
  DBAR_manager_slots_s *dbar = nullptr;
};
Tables g_tables;

} // namespace

// The part-utilities library has no debug output here to switch on.
void set_part_utilities_debug(bool) {}

// The common utilities here keep no deferred message dialogs, so there is
// nothing to hand over.
void hand_over_deferred_message_dialogs() {}

void reset_dialog_bar_manager() {
  call_slot_void(window_table(g_tables.dbar, DBAR_MANAGER_TABLE), &DBAR_manager_slots_s::reset);
}

void show_bitmap_errors(bool on) { MT_show_bitmap_errors(on); }

void forget_window_tables() {
  g_tables.dbar = nullptr;
}

} // namespace kvui::mt_init
