// Showing a dynamic pop-up list: the windowing layer's "DynamicPopup"
// table shows the menu and runs the chosen entry itself.
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/graphics/popups/dyn_pop_internal.h"
#include <kvui/dyn_pop.h>

namespace {
DYN_POP_dynamic_table_s *g_table = nullptr;
const kvui::session_registration registration{"dynamic pop-up table", [] { g_table = nullptr; }};
} // namespace

bool kvui::dyn_pop::builder_active() { return false; }

bool DYN_POP_show_menu(void *window, int x, int y, DYN_POP_manager_list_s *list, bool screen) {
  DYN_POP_dynamic_table_s *table = kvui::window_table(g_table, DYN_POP_DYNAMIC_TABLE);
  const bool chosen = kvui::call_slot(table, &DYN_POP_dynamic_table_s::show, false, window, x, y, list, screen);
  if (list != nullptr && list->free_after_show != 0)
    DYN_POP_free_list(list);
  return chosen;
}
