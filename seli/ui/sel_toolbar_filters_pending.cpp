// Stands for the selection toolbar's filter boxes until they are built:
// the scope box's index is kept, a mode's own list takes the entry chosen,
// and the persistent context follows the current mode.
#include "kvui/base/session_state.h"
#include <kvui/sel_dfil.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>
#include "kvui/base/test_hooks.h"

namespace {
struct state_s {
  int scope_index = 0;
  int filter_updates = 0;
};
state_s s;
const kvui::session_registration reg{"selection toolbar filters pending", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};
} // namespace

int SEL_update_toolbar_filters(int persistent) {
  ++s.filter_updates;
  if (persistent == 0)
    return SEL_ask_current_selection_context() != nullptr ? 1 : 0;
  KVUI_selection_s *global = SEL_ask_persistent_context();
  if (global == nullptr)
    return 0;
  SEL_setup_mode(global, SEL_ask_current_mode_ix());
  return 1;
}
int SEL__ask_toolbar_filter_update_count() { return s.filter_updates; }

int SEL_ask_scope_filter_index() { return s.scope_index; }
void SEL_set_scope_filter_index(int index) { s.scope_index = index; }

void SEL_type_filter_select(int position) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  const int mode = SEL_ask_current_mode_ix();
  const SEL_mode_type_toolbar_data_t *list = SEL_ask_mode_type_toolbar_data(mode);
  SEL_mode_populate_fn_t populate = nullptr;
  SEL_mode_selected_fn_t selected = nullptr;
  if (mode >= 0 && mode < SEL_STD_MODE_COUNT)
    SEL_ask_standard_mode_procs(mode, &populate, &selected, nullptr);
  else if (mode >= SEL_FIRST_APP_MODE)
    SEL_ask_extended_mode_procs(mode - SEL_FIRST_APP_MODE, &populate, &selected, nullptr);
  if (persistent != nullptr && list != nullptr && selected != nullptr && position >= 0 &&
      position < list->label_count) {
    auto *own = const_cast<SEL_mode_type_toolbar_data_t *>(list);
    own->selected_index = position;
    selected(position, own);
    SEL_set_reset_button(persistent, SEL_RESET_TYPES, true);
    SEL_update_reset_state(persistent);
  }
  SEL_DFIL_update_dialog(persistent != nullptr ? persistent : SEL_ask_current_selection_context());
}
