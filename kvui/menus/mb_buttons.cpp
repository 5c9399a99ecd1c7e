// The main menubar's buttons as the dialog manager configures them and
// callers make them sensitive.
#include <unordered_map>

#include "kvui/menus/menus_internal.h"
#include <kvui/mb.h>
#include "kvui/base/session_state.h"

struct MB_menubar_data_s {
  struct button_s {
    bool shown = false;
    bool available = false;
    bool sensitive = true;
  };
  std::unordered_map<int, button_s> buttons; // looked up per button on every state change
};

namespace {

MB_menubar_data_s &main_menubar() {
  static MB_menubar_data_s menubar;
  return menubar;
}

bool accepted(int button_id) {
  return button_id >= MB_FIRST_BUTTON_ID && button_id <= MB_LAST_BUTTON_ID;
}

void set_configured(const int *ids, int count, bool on) {
  if (ids == nullptr)
    return;
  for (int i = 0; i < count; ++i) {
    if (!accepted(ids[i]))
      continue;
    MB_menubar_data_s::button_s &button = main_menubar().buttons[ids[i]];
    button.shown = on;
    button.available = on;
  }
}

const MB_menubar_data_s::button_s *find(MB_menubar_data_s *menubar, int button_id) {
  if (menubar == nullptr)
    return nullptr;
  const auto found = menubar->buttons.find(button_id);
  return found != menubar->buttons.end() ? &found->second : nullptr;
}

} // namespace

MB_menubar_data_s *MB_ask_main_menubar() { return &main_menubar(); }

void MB_configure_buttons(int, const int *ids, int count, MB_menubar_edit_s *) {
  set_configured(ids, count, true);
}

void MB_unconfigure_buttons(int, const int *ids, int count, MB_menubar_edit_s *) {
  set_configured(ids, count, false);
}

bool MB_is_button_available(MB_menubar_data_s *menubar, int button_id) {
  const MB_menubar_data_s::button_s *button = find(menubar, button_id);
  return button != nullptr && button->available;
}

bool MB_is_button_hidden(MB_menubar_data_s *menubar, int button_id) {
  const MB_menubar_data_s::button_s *button = find(menubar, button_id);
  return button == nullptr || !button->shown || MB__ask_button_hidden(menubar, button_id);
}

MB_result_t MB_set_sensitivity(MB_menubar_data_s *menubar, int button_id, bool sensitive) {
  if (menubar == nullptr || !accepted(button_id))
    return MB_ERROR_INVALID_BUTTON_ID;
  menubar->buttons[button_id].sensitive = sensitive;
  return MB_RESULT_OK;
}

MB_result_t MB_ask_sensitivity(MB_menubar_data_s *menubar, int button_id, bool *sensitive) {
  if (menubar == nullptr || !accepted(button_id))
    return MB_ERROR_INVALID_BUTTON_ID;
  if (sensitive != nullptr) {
    const MB_menubar_data_s::button_s *button = find(menubar, button_id);
    *sensitive = button == nullptr || button->sensitive;
  }
  return MB_RESULT_OK;
}

void MB__reset_for_tests() { main_menubar().buttons.clear(); }

namespace {
const kvui::session_registration session_registration{"main menubar buttons", MB__reset_for_tests,
                                                      kvui::reset_phase::early};
} // namespace
