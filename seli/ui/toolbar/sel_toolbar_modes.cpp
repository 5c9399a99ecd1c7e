// The persistent selection's modes as the toolbar sees them: the three
// procedures of each standard and application mode, installing the mode's
// filter, and the mode part of the toolbar (the type combo box showing the
// mode's own list).
#include <algorithm>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "seli/ui/toolbar/toolbar_internal.h"
#include <kvui/mt_toolbar.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_pscm.h>

namespace seltb {
namespace {

// Set for the general, components and combined modes, not for features.
constexpr std::uint32_t MODE_OPTION = 0x1000000;
constexpr int TYPE_COMBO_ITEM = 5; // the type filter's combo box among the items

struct mode_procs_s {
  SEL_mode_populate_fn_t populate = nullptr;
  SEL_mode_selected_fn_t selected = nullptr;
  SEL_mode_filter_fn_t filter = nullptr;
};

struct state_s {
  std::array<mode_procs_s, SEL_STD_MODE_COUNT> standard{};
  std::array<mode_procs_s, SEL_EXTENDED_MODE_COUNT> extended{};
  std::array<SEL_mode_type_toolbar_data_t, SEL_MODE_SLOTS> data{};
};
state_s s;
const kvui::session_registration reg{"selection toolbar modes", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

bool standard_mode(int mode) { return mode >= 0 && mode < SEL_STD_MODE_COUNT; }
bool extended_index(int index) { return index >= 0 && index < SEL_EXTENDED_MODE_COUNT; }

// The procedures of a mode 0 to 7; null for any other.
const mode_procs_s *procs_of(int mode) {
  if (standard_mode(mode))
    return &s.standard[static_cast<std::size_t>(mode)];
  if (extended_index(mode - SEL_FIRST_APP_MODE))
    return &s.extended[static_cast<std::size_t>(mode - SEL_FIRST_APP_MODE)];
  return nullptr;
}

void give(const mode_procs_s &procs, SEL_mode_populate_fn_t *populate,
          SEL_mode_selected_fn_t *selected, SEL_mode_filter_fn_t *filter) {
  if (populate != nullptr)
    *populate = procs.populate;
  if (selected != nullptr)
    *selected = procs.selected;
  if (filter != nullptr)
    *filter = procs.filter;
}

// A populate procedure is the application's: its list is used only when it
// holds at least one label and names one of them as chosen.
bool usable(const SEL_mode_type_toolbar_data_t &data, const char *what) {
  const bool counted = ERROR_check(data.label_count > 0, what);
  const bool labelled = ERROR_check(data.labels != nullptr, "labels");
  const bool in_range = ERROR_check(data.selected_index >= 0 && data.selected_index < data.label_count,
                                    "selected_index >= 0 && selected_index < label_count");
  return counted && labelled && in_range;
}

TBR_combobox_s *type_combo() { return module().items[TYPE_COMBO_ITEM].combobox; }

// Shows the mode's list in the type combo box with its chosen entry.
void show_list(const SEL_mode_type_toolbar_data_t &data) {
  if (TBR_combobox_s *combo = type_combo()) {
    MT_set_toolbar_combobox_items(combo, data.label_count, data.labels);
    MT_select_toolbar_combobox_value(combo, data.selected_index);
  }
}

// Steps 5 and 6 of the mode part: the mode's list filled (unless it is kept
// and has labels), shown and its chosen entry handed to the mode.
void fill_mode_list(int mode, bool keep_list, const char *what) {
  const mode_procs_s *procs = procs_of(mode);
  if (procs == nullptr || procs->populate == nullptr)
    return;
  SEL_mode_type_toolbar_data_t &data = s.data[static_cast<std::size_t>(mode)];
  if (!keep_list || data.label_count <= 0)
    procs->populate(&data);
  ERROR_check(procs->filter != nullptr, "filter proc");
  ERROR_check(procs->selected != nullptr, "selected proc");
  if (!usable(data, what))
    return;
  show_list(data);
  if (procs->selected != nullptr)
    procs->selected(data.selected_index, &data);
}

// The mode set up again has put its own filter in place of the type the
// user chose: a mode without a list of its own has the type box show the
// types of that filter again, with nothing changed to reset.
void show_filter_in_force(KVUI_selection_s *persistent, int mode) {
  const mode_procs_s *procs = procs_of(mode);
  if (mode == SEL_MODE_NONE || type_combo() == nullptr || (procs != nullptr && procs->populate != nullptr))
    return;
  if (SEL_update_toolbar_filters(1) == 1)
    SEL_set_reset_button(persistent, SEL_RESET_TYPES, false);
}

// The persistent context when the user's selection is the one in use: the
// current one, or the one the Detailed Filtering dialog narrows while up.
KVUI_selection_s *persistent_if_active() {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  if (persistent == nullptr)
    return nullptr;
  const bool active = SEL_PSCM_pers_is_active() ||
                      (SEL_dfil_ui_ask_dialog() != nullptr && persistent == SEL_dfil_ui_ask_context());
  return active ? persistent : nullptr;
}

} // namespace
} // namespace seltb

using namespace seltb;

void SEL_register_standard_mode_procs(int mode, SEL_mode_populate_fn_t populate,
                                      SEL_mode_selected_fn_t selected, SEL_mode_filter_fn_t filter) {
  // A mode outside the table is refused in every run; only the report
  // depends on the checking level.
  if (!ERROR_check(mode > SEL_MODE_NONE, "mode_index > SEL_MODE_NONE") ||
      !ERROR_check(mode <= SEL_STD_MODE_BUTTON_COUNT, "mode_index <= SEL_STD_MODE_BUTTON_COUNT"))
    return;
  mode_procs_s &procs = s.standard[static_cast<std::size_t>(mode)];
  if (populate != nullptr)
    procs.populate = populate;
  if (selected != nullptr)
    procs.selected = selected;
  if (filter != nullptr)
    procs.filter = filter;
}

void SEL_ask_standard_mode_procs(int mode, SEL_mode_populate_fn_t *populate,
                                 SEL_mode_selected_fn_t *selected, SEL_mode_filter_fn_t *filter) {
  give(standard_mode(mode) ? s.standard[static_cast<std::size_t>(mode)] : mode_procs_s{}, populate,
       selected, filter);
}

void SEL_ask_extended_mode_procs(int index, SEL_mode_populate_fn_t *populate,
                                 SEL_mode_selected_fn_t *selected, SEL_mode_filter_fn_t *filter) {
  const bool ok = ERROR_check(extended_index(index), "mode_index <= SEL_EXTENDED_MODE_COUNT");
  give(ok ? s.extended[static_cast<std::size_t>(index)] : mode_procs_s{}, populate, selected, filter);
}

void seltb::set_extended_mode_procs(int index, SEL_mode_populate_fn_t populate,
                                   SEL_mode_selected_fn_t selected, SEL_mode_filter_fn_t filter) {
  if (extended_index(index)) {
    s.extended[static_cast<std::size_t>(index)] = mode_procs_s{populate, selected, filter};
    s.data[static_cast<std::size_t>(SEL_FIRST_APP_MODE + index)] = SEL_mode_type_toolbar_data_t{};
  }
}

const SEL_mode_type_toolbar_data_t *SEL_ask_mode_type_toolbar_data(int mode) {
  return mode >= 0 && mode < SEL_MODE_SLOTS ? &s.data[static_cast<std::size_t>(mode)] : nullptr;
}

void SEL_install_current_mode_filter() {
  const int mode = SEL_ask_current_mode_ix();
  module().current_mode = mode;
  if (mode == SEL_MODE_NONE)
    return;
  const mode_procs_s *procs = procs_of(mode);
  SEL_set_global_filter_proc(procs != nullptr ? procs->filter : nullptr);
}

void SEL_inform_toolbar_on_gs_state(int reset_attributes, int keep_list, int force) {
  const int mode = SEL_ask_current_mode_ix();
  module().current_mode = mode;
  module().refresh_pending = true;
  if (!SEL_PSCM_pers_is_active() && force == 0)
    return;
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  if (persistent == nullptr)
    return;
  if (reset_attributes != 0)
    clear_filter_changes(persistent);
  if (keep_list == 0) {
    SEL_setup_mode(persistent, mode);
    SEL_install_global_filter_proc(persistent);
    show_filter_in_force(persistent, mode);
  }
  const int *ids = nullptr;
  const int slots = SEL_ask_mode_button_ids(&ids);
  if (mode == SEL_MODE_NONE) {
    SEL_remove_from_options_mask(persistent, MODE_OPTION);
  } else if (standard_mode(mode)) {
    fill_mode_list(mode, keep_list != 0, "SEL_standard_mode_data[current_mode_button_ix].label_count > 0");
    if (mode == 1)
      SEL_remove_from_options_mask(persistent, MODE_OPTION);
    else
      SEL_add_to_options_mask(persistent, MODE_OPTION);
  } else if (mode >= SEL_FIRST_APP_MODE && mode < slots) {
    fill_mode_list(mode, keep_list != 0, "SEL_app_data[curr_app_mode_ix].label_count > 0");
  } else {
    if (kvui::checking())
      kvui::note("Invalid selection mode \n");
    return;
  }
  if (mode != 0 && mode != 3)
    SEL_DFIL_show_mode_filter(persistent);
}

void SEL_reset_custom_type_list() {
  KVUI_selection_s *persistent = persistent_if_active();
  const int mode = SEL_ask_current_mode_ix();
  const mode_procs_s *procs = procs_of(mode);
  if (persistent == nullptr || procs == nullptr)
    return;
  SEL_mode_type_toolbar_data_t &data = s.data[static_cast<std::size_t>(mode)];
  if (procs->populate != nullptr) {
    procs->populate(&data);
    if (usable(data, "label_count > 0")) {
      if (TBR_combobox_s *combo = type_combo())
        MT_select_toolbar_combobox_value(combo, data.selected_index);
      SEL_type_filter_select(data.selected_index);
    }
  }
  SEL_set_reset_button(persistent, SEL_RESET_TYPES, false);
  SEL_update_reset_state(persistent);
}
