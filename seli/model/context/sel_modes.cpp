// The selection modes' buttons as the selection model drives them: which
// mode button is pressed, and the default-mode stack on which a command
// saves the user's mode while it presses one of its own.
#include <array>

#include "kvui/base/session_state.h"
#include "seli/model/sel_internal.h"
#include <kvui/mb.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace {

constexpr int DEFAULT_MODE_LEVELS = 4;

struct state_s {
  int mode_index = 0;
  std::array<int, DEFAULT_MODE_LEVELS> saved{};
  int level = 0;
};
state_s s;
const kvui::session_registration reg{"selection modes", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The button id of the current mode in a list of mode buttons, 0 when no
// mode button is pressed.
int current_button(const std::vector<int> &ids) {
  if (s.mode_index < 0 || s.mode_index >= static_cast<int>(ids.size()))
    return 0;
  return ids[static_cast<std::size_t>(s.mode_index)];
}

// The mode buttons of the toolbar's current level (or the one below it).
std::vector<int> mode_buttons(bool last_level = false) {
  const int *ids = nullptr;
  const int count = last_level ? SEL_ask_last_mode_button_ids(&ids) : SEL_ask_mode_button_ids(&ids);
  return ids != nullptr && count > 0 ? std::vector<int>(ids, ids + count) : std::vector<int>{};
}

// The toolbar and the client manager follow a change of mode.
void tell_toolbar() {
  PSCM_reset_selection_filter();
  SEL_inform_toolbar_on_gs_state(1, 0, 1);
  SEL_update_toolbar_filters(1);
}

int mode_button(int number, MB_callback_info_t *info) {
  if (info != nullptr && info->toggle_state == 1)
    SEL_process_mode_button(number, info);
  else
    MB_main_set_toggle_state(number, true);
  return MB_CB_CONTINUE;
}

} // namespace

int SEL_ask_current_mode_ix() { return s.mode_index; }

void SEL_set_mode_button(int button_id) {
  const std::vector<int> ids = mode_buttons();
  s.mode_index = 3;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == button_id) {
      MB_main_set_toggle_state(ids[i], true);
      s.mode_index = static_cast<int>(i);
    } else if (ids[i] != 0) {
      MB_main_set_toggle_state(ids[i], false);
    }
  }
  tell_toolbar();
}

void SEL_process_mode_button(int number, MB_callback_info_t *info) {
  const std::vector<int> ids = mode_buttons();
  int position = -1;
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == number)
      position = static_cast<int>(i);
  if (position < 0) {
    kvui::report(std::source_location::current(), "Button number %d is not on the mode button list",
                 number);
  } else {
    s.mode_index = info != nullptr && info->toggle_state == 1 ? position : -1;
    for (int id : ids)
      if (id != number && id != 0)
        MB_main_set_toggle_state(id, false);
  }
  SEL_PSCM_clear_psls(true, true, true, true);
  tell_toolbar();
  SEL_dfil_ui_desensitize_items();
}

int SEL_general_objects_button(int number, void *, MB_callback_info_t *info) {
  return mode_button(number, info);
}
int SEL_features_button(int number, void *, MB_callback_info_t *info) {
  return mode_button(number, info);
}
int SEL_components_button(int number, void *, MB_callback_info_t *info) {
  return mode_button(number, info);
}

void SEL_set_default_mode_button(int button_id, bool from_last_level) {
  const int saved = current_button(mode_buttons(from_last_level));
  // The stack holds four levels; a fifth save is refused rather than
  // written past its end, and the button is still pressed.
  if (s.level < DEFAULT_MODE_LEVELS)
    s.saved[static_cast<std::size_t>(s.level)] = saved;
  SEL_set_mode_button(button_id);
  if (s.level < DEFAULT_MODE_LEVELS)
    ++s.level;
  if (s.level > 3)
    kvui::report(std::source_location::current(), "Too many default mode level: %d \n", s.level);
}

void SEL_restore_default_mode_button() {
  --s.level;
  if (s.level >= 0) {
    SEL_set_mode_button(s.saved[static_cast<std::size_t>(s.level)]);
    return;
  }
  s.level = 0;
  kvui::note_checking("Too many restores, current level: %d \n", 0);
}

int SEL__ask_default_mode_level() { return s.level; }
