// Showing what the MB3 gesture asks for: a dynamic pop-up list (or its
// choice played back from a macro), the view pop-up menubar when no list
// was built, and the radial pop-up of either, with the pop-up-in-progress
// flag of the host set while a native menu is up.
#include <cstring>
#include <string>

#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/macro/control/macro_control_internal.h"
#include <kvui/dyn_pop.h>
#include <kvui/kvui_reg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/mb.h>
#include <kvui/uipopup.h>

namespace {

// The next macro line holds a recorded pop-up choice when it contains either keyword; the parsed
// keyword is later compared with them exactly.
constexpr const char *TOGGLE_LINE = "DYN_POP_TOGGLE";
constexpr const char *BUTTON_LINE = "DYN_POP_BUTTON";
// What the windowing layer answers for no sector.
constexpr int NO_SPOT = DYN_POP_RADIAL_NONE;

// The host's pop-up-in-progress flag, set for the life of the guard.
class popup_in_progress_s {
public:
  // Keeps the flag's earlier value and restores it on destruction, so nested guards unwind in
  // turn.
  popup_in_progress_s() : previous_(KVUI_REG_set_popup_in_progress(1)) {}
  ~popup_in_progress_s() { KVUI_REG_set_popup_in_progress(previous_); }
  popup_in_progress_s(const popup_in_progress_s &) = delete;
  popup_in_progress_s &operator=(const popup_in_progress_s &) = delete;

private:
  int previous_;
};

void playback_error(const char *format, const std::string &line) {
  MACRO__internal_error(kvui::format(format, line.c_str()).c_str());
}

// The recorded choice of the next macro line, carried out in the list.
bool play_back_choice(DYN_POP_manager_list_s *list) {
  // The line is only peeked until it is recognised, so a line holding neither keyword stays for
  // other readers; it is consumed before parsing.
  std::string line;
  if (MACRO__peek_line(&line, nullptr) == 0 ||
      (line.find(TOGGLE_LINE) == std::string::npos && line.find(BUTTON_LINE) == std::string::npos))
    return false;
  MACRO__read_line(&line);
  // Index starts at -1 so a line that yields no index fails below.
  int index = -1, state = 1;
  char *keyword = MACRO_parse_dyn_pop_line(line.c_str(), &index, &state);
  // A null keyword becomes an empty type and is reported as unrecognised.
  const std::string type = keyword != nullptr ? keyword : "";
  SM_free(keyword);
  DYN_POP_item_type_t kind = DYN_POP_BUTTON_ITEM;
  // The toggle keyword plays back a toggle item, the button keyword a button item; any other
  // parsed keyword is reported.
  if (type == TOGGLE_LINE) {
    kind = DYN_POP_TOGGLE_ITEM;
  } else if (type != BUTTON_LINE) {
    playback_error("Unrecognized type from macro %s", line);
    return false;
  }
  // A negative index or a playback the list refuses is reported, and no choice is made.
  if (index < 0 || !DYN_POP_macro_playback_action(list, kind, index, state)) {
    playback_error("Unable to playback macro string %s", line);
    return false;
  }
  return true;
}

// Without a list, the menubar is shown only for a client, and the answer is true when
// MB_show_popup returns 0. With a list, a client gets the live menu, and no client means the
// choice is played back from the next macro line; the cleanup runs either way when given.
bool show_list_or_view(void *cleanup_data, DYN_POP_manager_list_s *list, UIPOPUP_cleanup_cb_t cleanup,
                       const UIPOPUP_client_data_s *client) {
  if (list == nullptr) {
    if (client == nullptr)
      return false;
    popup_in_progress_s in_progress;
    return MB_show_popup(client->window, client->x, client->y, client->menubar) == 0;
  }
  const bool chosen = client != nullptr ? DYN_POP_show_menu(client->window, client->x, client->y, list, true)
                                        : play_back_choice(list);
  if (cleanup != nullptr)
    cleanup(list, cleanup_data);
  return chosen;
}

} // namespace

bool UIPOPUP_show_menu(void *cleanup_data, DYN_POP_manager_list_s *list, UIPOPUP_cleanup_cb_t cleanup,
                       const UIPOPUP_client_data_s *client, int) {
  return show_list_or_view(cleanup_data, list, cleanup, client);
}

bool UIPOPUP_do_popup(void *cleanup_data, DYN_POP_manager_list_s *list, UIPOPUP_cleanup_cb_t cleanup,
                      const UIPOPUP_client_data_s *client, int, void *radial, int radial_item) {
  if (radial == nullptr) {
    const bool chosen = show_list_or_view(cleanup_data, list, cleanup, client);
    DYN_POP_clear_radial_popup();
    return chosen;
  }
  // Whether the radial was displayed is taken before dismissing it; a none answer for one never
  // displayed falls back to the list or menubar.
  const bool displayed = DYN_POP_is_radial_popup_displayed(radial);
  const bool chosen = radial_item != DYN_POP_RADIAL_EMPTY && radial_item != NO_SPOT;
  const int answer = UIPOPUP_dismiss_radial_popup(radial, client, !chosen);
  if (answer == NO_SPOT && !displayed)
    return show_list_or_view(cleanup_data, list, cleanup, client);
  return chosen;
}

void *UIPOPUP_build_radial_popup(DYN_POP_manager_list_s *list, const UIPOPUP_client_data_s *client) {
  bool disabled = false;
  const bool supported = DYN_POP_query_radial_popup_support(&disabled) || list == nullptr ||
                         (DYN_POP_query_radial_popup_state() & DYN_POP_RADIAL_STATE_OWN_SPOTS) != 0;
  if (client == nullptr || !supported || disabled) {
    DYN_POP_clear_radial_popup();
    return nullptr;
  }
  // The flag is set while the radial pop-up is built.
  popup_in_progress_s in_progress;
  return list != nullptr ? DYN_POP_build_radial_popup(client->window, client->x, client->y, list, true)
                         : DYN_POP_build_radial_view_popup(client->window, client->x, client->y, client->menubar, true);
}

void UIPOPUP_display_radial_popup(void *radial) {
  popup_in_progress_s in_progress;
  DYN_POP_display_radial_popup(radial);
}

bool UIPOPUP_is_radial_popup_displayed(void *radial) { return DYN_POP_is_radial_popup_displayed(radial); }

int UIPOPUP_set_radial_popup_button(void *radial, const UIPOPUP_client_data_s *client) {
  if (client == nullptr)
    return NO_SPOT;
  // Same query as the other files, with the last argument true here.
  return DYN_POP_set_radial_popup_button(radial, client->x, client->y, true);
}

int UIPOPUP_dismiss_radial_popup(void *radial, const UIPOPUP_client_data_s *client, bool cancel) {
  // Without a client a radial is dismissed at (-1, -1) only when cancelling, answering empty;
  // otherwise no spot is answered.
  if (client != nullptr)
    return DYN_POP_dismiss_radial_popup(radial, client->x, client->y, cancel);
  if (radial != nullptr && cancel) {
    DYN_POP_dismiss_radial_popup(radial, -1, -1, true);
    return DYN_POP_RADIAL_EMPTY;
  }
  return NO_SPOT;
}
