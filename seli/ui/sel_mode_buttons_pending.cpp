// Stands for the selection toolbar's mode buttons until the toolbar is
// built: the levels of mode-button ids that a shown toolbar pushes are
// kept, the global context is set up for the mode the buttons say, the
// standard modes' procedures, their own type lists and the scope box's
// index are kept, and the toolbar's other updates are only counted.
#include <algorithm>
#include <array>
#include <vector>

#include "kvui/base/session_state.h"
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>
#include "kvui/base/test_hooks.h"

namespace {

// A toolbar has a handful of mode buttons and few levels stand at once.
constexpr int MAX_MODE_BUTTONS = 16;
constexpr std::size_t MAX_LEVELS = 32;

struct mode_procs_s {
  SEL_mode_type_list_fn_t type_list = nullptr;
  SEL_mode_button_fn_t button = nullptr;
  SEL_filter_fn_t filter = nullptr;
};
constexpr int STANDARD_MODES = 5;

struct state_s {
  std::vector<std::vector<int>> levels;
  std::array<mode_procs_s, STANDARD_MODES> standard{};
  // Each standard mode's own type list: its labels and the entry chosen.
  std::array<SEL_mode_type_toolbar_data_t, STANDARD_MODES> lists{};
  int scope_index = 0;
  int toolbar_informs = 0;
  int filter_updates = 0;
};
state_s s;
const kvui::session_registration reg{"selection mode buttons pending", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

bool standard_mode(int mode) { return mode >= 0 && mode < STANDARD_MODES; }

// The mode's own list is in use only for the user's selection: the
// persistent context is the current one, or the one the Detailed Filtering
// dialog narrows while it is up.
KVUI_selection_s *persistent_if_active() {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  if (persistent == nullptr)
    return nullptr;
  const bool active = persistent == SEL_ask_current_selection_context() ||
                      (SEL_dfil_ui_ask_dialog() != nullptr && persistent == SEL_dfil_ui_ask_context());
  return active ? persistent : nullptr;
}

} // namespace

std::vector<int> SEL_ask_mode_button_ids() {
  return s.levels.empty() ? std::vector<int>{} : s.levels.back();
}

std::vector<int> SEL_ask_last_mode_button_ids() {
  return s.levels.size() < 2 ? std::vector<int>{} : s.levels[s.levels.size() - 2];
}

void SEL_push_mode_button_ids(const int *ids, int count) {
  if (s.levels.size() >= MAX_LEVELS)
    return;
  if (ids == nullptr || count < 0)
    count = 0;
  if (count > MAX_MODE_BUTTONS)
    count = MAX_MODE_BUTTONS;
  s.levels.emplace_back(ids, ids + count);
}

void SEL_pop_mode_button_ids() {
  if (!s.levels.empty())
    s.levels.pop_back();
}

void SEL_inform_toolbar_on_gs_state(int, int, int) { ++s.toolbar_informs; }
// The toolbar's filter is the current mode's: the global context takes
// it. No toolbar shows the current context's filter: there is nothing to
// refresh for it.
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
void SEL_register_standard_mode_procs(int mode, SEL_mode_type_list_fn_t type_list,
                                      SEL_mode_button_fn_t button, SEL_filter_fn_t filter) {
  if (mode < 0 || mode >= STANDARD_MODES)
    return;
  mode_procs_s &procs = s.standard[static_cast<std::size_t>(mode)];
  if (type_list != nullptr)
    procs.type_list = type_list;
  if (button != nullptr)
    procs.button = button;
  if (filter != nullptr)
    procs.filter = filter;
}

void SEL_ask_standard_mode_procs(int mode, SEL_mode_type_list_fn_t *type_list,
                                 SEL_mode_button_fn_t *button, SEL_filter_fn_t *filter) {
  const mode_procs_s procs =
      mode >= 0 && mode < STANDARD_MODES ? s.standard[static_cast<std::size_t>(mode)] : mode_procs_s{};
  if (type_list != nullptr)
    *type_list = procs.type_list;
  if (button != nullptr)
    *button = procs.button;
  if (filter != nullptr)
    *filter = procs.filter;
}

int SEL_ask_scope_filter_index() { return s.scope_index; }
void SEL_set_scope_filter_index(int index) { s.scope_index = index; }

// The current mode's filter procedure becomes the global selection filter.
void SEL_install_current_mode_filter() {
  SEL_filter_fn_t filter = nullptr;
  SEL_ask_standard_mode_procs(SEL_ask_current_mode_ix(), nullptr, nullptr, &filter);
  SEL_set_global_filter_proc(filter);
}

const SEL_mode_type_toolbar_data_t *SEL_ask_mode_type_toolbar_data(int mode) {
  return standard_mode(mode) ? &s.lists[static_cast<std::size_t>(mode)] : nullptr;
}

void SEL_reset_custom_type_list() {
  KVUI_selection_s *persistent = persistent_if_active();
  const int mode = SEL_ask_current_mode_ix();
  if (persistent == nullptr || !standard_mode(mode))
    return;
  const mode_procs_s &procs = s.standard[static_cast<std::size_t>(mode)];
  SEL_mode_type_toolbar_data_t &list = s.lists[static_cast<std::size_t>(mode)];
  if (procs.type_list != nullptr) {
    procs.type_list(&list);
    // A populate procedure is the application's: what it left is kept
    // within the list's bounds.
    list.count = std::clamp(list.count, 0, SEL_MODE_TYPE_MAX_ENTRIES);
    if (list.current < 0 || list.current >= list.count)
      list.current = 0;
    if (procs.button != nullptr && list.count > 0)
      procs.button(list.current, &list);
  }
  SEL_set_reset_button(persistent, SEL_RESET_TYPES, false);
}

void SEL_type_filter_select(int position) {
  KVUI_selection_s *persistent = persistent_if_active();
  const int mode = SEL_ask_current_mode_ix();
  if (persistent != nullptr && standard_mode(mode)) {
    const mode_procs_s &procs = s.standard[static_cast<std::size_t>(mode)];
    SEL_mode_type_toolbar_data_t &list = s.lists[static_cast<std::size_t>(mode)];
    if (procs.button != nullptr && position >= 0 && position < list.count) {
      procs.button(position, &list);
      SEL_set_reset_button(persistent, SEL_RESET_TYPES, true);
      list.current = position;
    }
  }
  SEL_DFIL_update_dialog(persistent != nullptr ? persistent : SEL_ask_current_selection_context());
}
