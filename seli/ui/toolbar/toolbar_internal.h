// What the selection toolbar's files share: the state object's module
// record and the small helpers that enter and leave its states.
#pragma once
#include <array>
#include <string>

#include <kvui/sel_ui.h>

struct MB_menubar_data_s;

namespace seltb {

struct module_s {
  STATE_MGR_obj_s *state_object = nullptr;
  std::array<SEL_toolbar_item_s, SEL_TOOLBAR_ITEM_COUNT> items{};
  std::array<std::string, SEL_TOOLBAR_ITEM_COUNT> names{};
  std::array<void *, SEL_TOOLBAR_ITEM_COUNT> item_pointers{};
  bool no_part_seen = false;
  MB_menubar_data_s *main_menubar = nullptr;
  bool refresh_pending = true;
  int current_mode = SEL_MODE_NONE;
  const KVUI_selection_s *type_data_context = nullptr;
};
module_s &module();

MB_menubar_data_s *main_menubar();

// Each enters or leaves only when the state is not already so, so that the
// state manager hears of real changes only.
bool is_on(int state);
void enter(int state);
void leave(int state);
void set(int state, bool on);

// Ends a running polygon selection (the polygon toggle is set off).
void cancel_polygon();

// The context's filter-changed bits back to none, the display attributes
// and the attribute filter to all, then the reset rule.
void clear_filter_changes(KVUI_selection_s *context);

// The procedures of application mode 4 + index (index 0 to 3); its list
// starts empty.
void set_extended_mode_procs(int index, SEL_mode_populate_fn_t populate,
                             SEL_mode_selected_fn_t selected, SEL_mode_filter_fn_t filter);

} // namespace seltb
