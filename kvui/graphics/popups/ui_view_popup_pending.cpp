// Least forms of the pop-up display until the view pop-up is built: a list
// is shown as a dynamic pop-up, no list shows the view pop-up menubar, the
// radial pop-up is built and answered as the MB3 gesture asks, and the menu
// info keeps the view and point last given. No macro playback of a choice,
// no gateway or post clean-up.
#include <array>

#include "kvui/base/session_state.h"
#include <kvui/dyn_pop.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/uipopup.h>

namespace {
// The last view and point given; view 0 and the origin until set, and again after a session reset.
struct info_s {
  int view = 0;
  std::array<double, 3> point{};
};
info_s g_info;
const kvui::session_registration registration{"view pop-up info", [] { g_info = info_s{}; }};

// With no list, a client is needed to show its menubar, and the answer is always false; the
// pop-up-in-progress flag is 1 while it is up, and restore_s puts back the previous value on
// leaving the block. With a list, a choice can come only when there is a client; the cleanup runs
// whenever one is given.
bool show(void *data, DYN_POP_manager_list_s *list, UIPOPUP_cleanup_cb_t cleanup, const UIPOPUP_client_data_s *client) {
  if (list == nullptr) {
    if (client == nullptr)
      return false;
    const int was = KVUI_REG_set_popup_in_progress(1);
    struct restore_s {
      int was;
      ~restore_s() { KVUI_REG_set_popup_in_progress(was); }
    } restore{was};
    MB_show_popup(client->window, client->x, client->y, client->menubar);
    return false;
  }
  bool chosen = false;
  if (client != nullptr)
    chosen = DYN_POP_show_menu(client->window, client->x, client->y, list, true);
  if (cleanup != nullptr)
    cleanup(list, data);
  return chosen;
}
} // namespace

bool UIPOPUP_show_menu(void *data, DYN_POP_manager_list_s *list, UIPOPUP_cleanup_cb_t cleanup,
                       const UIPOPUP_client_data_s *client, int) {
  return show(data, list, cleanup, client);
}

// Without a radial the ordinary pop-up is shown and any radial pop-up cleared. Otherwise the item
// counts as chosen unless it is empty or none, and dismissal cancels when nothing was chosen; when
// it answers none for a radial that never showed, the ordinary pop-up is shown instead.
bool UIPOPUP_do_popup(void *data, DYN_POP_manager_list_s *list, UIPOPUP_cleanup_cb_t cleanup,
                      const UIPOPUP_client_data_s *client, int, void *radial, int radial_item) {
  if (radial == nullptr) {
    const bool chosen = show(data, list, cleanup, client);
    DYN_POP_clear_radial_popup();
    return chosen;
  }
  const bool displayed = DYN_POP_is_radial_popup_displayed(radial);
  const bool chosen = radial_item != DYN_POP_RADIAL_EMPTY && radial_item != DYN_POP_RADIAL_NONE;
  const int answer = UIPOPUP_dismiss_radial_popup(radial, client, !chosen);
  if (answer == DYN_POP_RADIAL_NONE && !displayed)
    return show(data, list, cleanup, client);
  if (list != nullptr && cleanup != nullptr)
    cleanup(list, data);
  return chosen;
}

void *UIPOPUP_build_radial_popup(DYN_POP_manager_list_s *list, const UIPOPUP_client_data_s *client) {
  // Supported when the query says so, when there is no list (the view pop-up), or when the radial
  // state has its own spots; a disabled answer from the query still refuses.
  bool disabled = false;
  const bool supported = DYN_POP_query_radial_popup_support(&disabled) || list == nullptr ||
                         (DYN_POP_query_radial_popup_state() & DYN_POP_RADIAL_STATE_OWN_SPOTS) != 0;
  if (client == nullptr || !supported || disabled) {
    DYN_POP_clear_radial_popup();
    return nullptr;
  }
  if (list == nullptr)
    return DYN_POP_build_radial_view_popup(client->window, client->x, client->y, client->menubar, true);
  return DYN_POP_build_radial_popup(client->window, client->x, client->y, list, true);
}

void UIPOPUP_display_radial_popup(void *radial) {
  // The previous flag value is put back once the radial pop-up has been displayed.
  const int was = KVUI_REG_set_popup_in_progress(1);
  DYN_POP_display_radial_popup(radial);
  KVUI_REG_set_popup_in_progress(was);
}

bool UIPOPUP_is_radial_popup_displayed(void *radial) { return DYN_POP_is_radial_popup_displayed(radial); }

int UIPOPUP_set_radial_popup_button(void *radial, const UIPOPUP_client_data_s *client) {
  if (client == nullptr)
    return DYN_POP_RADIAL_NONE;
  return DYN_POP_set_radial_popup_button(radial, client->x, client->y, false);
}

int UIPOPUP_dismiss_radial_popup(void *radial, const UIPOPUP_client_data_s *client, bool cancel) {
  // Without a client a radial is dismissed at (-1, -1) only when cancelling, answering empty;
  // otherwise none is answered and the radial is untouched.
  if (client == nullptr) {
    if (radial != nullptr && cancel) {
      DYN_POP_dismiss_radial_popup(radial, -1, -1, true);
      return DYN_POP_RADIAL_EMPTY;
    }
    return DYN_POP_RADIAL_NONE;
  }
  return DYN_POP_dismiss_radial_popup(radial, client->x, client->y, cancel);
}

// A null view_point leaves the stored point as it was.
void UIPOPUP_set_menu_info(int view_sequence, const double view_point[3]) {
  g_info.view = view_sequence;
  if (view_point != nullptr)
    g_info.point = {view_point[0], view_point[1], view_point[2]};
}

void UIPOPUP_reset_view_sequence_number() { g_info = info_s{}; }

// Answers the stored view even when it is 0 and always returns true.
bool UIPOPUP_get_menu_info(int *view_sequence, double view_point[3]) {
  if (view_sequence != nullptr)
    *view_sequence = g_info.view;
  if (view_point != nullptr)
    for (int i = 0; i < 3; ++i)
      view_point[i] = g_info.point[static_cast<std::size_t>(i)];
  return true;
}
