// Least forms of what the toolkit's start-up and reset call in pieces that
// are not built yet. Each does only what is true without its owner.
#include <optional>

#include "basesvc/env.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/startup/mt_init_internal.h"

namespace kvui::mt_init {
namespace {

// The slots of the dialog-bar manager's and the bitmap service's tables that
// the reset reaches; the other slots belong to their owners' headers.
struct DBAR_manager_slots_s {
  void (*show_items)();   // 0
  void (*reset)();        // 1
};
struct MT_bitmap_slots_s {
  void (*reserved0)();            // 0
  void (*reserved1)();            // 1
  void (*show_errors)(bool on);   // 2
};
constexpr const char *DBAR_MANAGER_TABLE = "DBARManager";
constexpr const char *MT_BITMAP_TABLE = "MTBitmap";
// Set to anything, folded menus are not available.
constexpr const char *NO_FOLDED_MENUS_VARIABLE = "KVII_NO_FOLDED_MENUS";

struct Neighbours {
  DBAR_manager_slots_s *dbar = nullptr;
  MT_bitmap_slots_s *bitmap = nullptr;
  std::optional<bool> folded_menus;
};
Neighbours g_neighbours;

} // namespace

bool folded_menus_available() {
  if (!g_neighbours.folded_menus)
    g_neighbours.folded_menus = !ENV_is_set(NO_FOLDED_MENUS_VARIABLE);
  return *g_neighbours.folded_menus;
}

void reset_folded_menus_answer() { g_neighbours.folded_menus.reset(); }

// The part-utilities library has no debug output here to switch on.
void set_part_utilities_debug(bool) {}

// The dialog-visibility toggle belongs to the persistent dialogs, which do
// not exist yet: there is no button to set up.
void set_up_dialog_visibility_toggle() {}

// The common utilities keep no deferred message dialogs yet, so there is
// nothing to hand over.
void hand_over_deferred_message_dialogs() {}

void reset_dialog_bar_manager() {
  call_slot_void(window_table(g_neighbours.dbar, DBAR_MANAGER_TABLE), &DBAR_manager_slots_s::reset);
}

void show_bitmap_errors(bool on) {
  call_slot_void(window_table(g_neighbours.bitmap, MT_BITMAP_TABLE), &MT_bitmap_slots_s::show_errors, on);
}

void forget_neighbour_tables() {
  g_neighbours.dbar = nullptr;
  g_neighbours.bitmap = nullptr;
}

} // namespace kvui::mt_init
