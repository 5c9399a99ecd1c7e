// Command lines of actions outside the dialogs' items: menu commands and
// the view pop-up menu.
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mb.h>
#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "rendersvc/vll.h"

namespace {

namespace text {
constexpr const char *MENU = "MENU";
constexpr const char *POPUP = "POPUP";
constexpr const char *USER_ENTRY_CONTINUE = "User Entry Continue";
constexpr const char *QUIT_PLAYBACK = "Macro Quit Playback";
constexpr const char *NO_POPUP_NAME = "popup_name is NULL";
constexpr const char *NO_VIEW_INDEX = "Unable to convert view sequence number to vli.";
constexpr const char *RECORDING_STOPS = "Macro recording will stop.";
} // namespace text

// The macro buttons whose presses a macro never repeats, and the two
// standard buttons that are not recorded either.
constexpr const char *NEVER_RECORDED[] = {"KV_MACRO_START_TIMER", "KV_MACRO_PAUSE",
                                          "KV_MACRO_USER_ENTRY_FSD"};
constexpr int NEVER_RECORDED_IDS[] = {16387, 16388};

struct names_s {
  bool looked_up = false;
  std::string standard[2];
};
names_s g_names;
const kvui::session_registration registration{"macro menu lines", [] { g_names = names_s{}; }};

// Button names are looked up once by their standard numbers.
const names_s &names() {
  if (!g_names.looked_up) {
    g_names.looked_up = true;
    for (std::size_t i = 0; i < std::size(NEVER_RECORDED_IDS); ++i) {
      const char *name = nullptr;
      if (MB_ask_std_button_id_data(NEVER_RECORDED_IDS[i], nullptr, nullptr, &name, nullptr,
                                    nullptr) &&
          name != nullptr)
        g_names.standard[i] = name;
    }
  }
  return g_names;
}

bool never_recorded(const char *button) {
  for (const char *name : NEVER_RECORDED)
    if (std::strcmp(button, name) == 0)
      return true;
  for (const std::string &name : names().standard)
    if (!name.empty() && name == button)
      return true;
  return false;
}

// The note a macro button's line carries while a playback runs.
const char *playback_note(const char *button, const char *note) {
  if (!MACRO_isPlayback())
    return note;
  if (std::strcmp(button, "KV_MACRO_USER_ENTRY") == 0 ||
      std::strcmp(button, "KV_MACRO_USER_ENTRY_INS") == 0)
    return text::USER_ENTRY_CONTINUE;
  if (std::strcmp(button, "KV_MACRO_PLAYBACK") == 0 && !MACRO__is_playback_idle())
    return text::QUIT_PLAYBACK;
  return note;
}

// The label the button shows on its menubar, without its mnemonic mark; a
// button without one is known by its name, as the menus show it.
std::string label_of(const char *menubar, const char *button) {
  MB_menubar_data_s *bar = menubar != nullptr ? MB_ask_menubar_by_name(menubar) : nullptr;
  const char *label = bar != nullptr ? MB_ask_label_by_name(bar, button) : nullptr;
  return label != nullptr && *label != '\0' ? label : button;
}

} // namespace

void MACRO_record_menu_event(const char *menubar, const char *button, const char *note,
                             int toggle_state) {
  // The menubar's name goes before the comment: playback replays the
  // button on that menubar. The comment shows the label the user chose.
  const char *name = button != nullptr ? button : "";
  const char *shown = playback_note(name, note);
  const std::string label = label_of(menubar, name);
  const auto write = [&] {
    MACRO_log_printf("%s, %d, %s %s ! %s %s", text::MENU, toggle_state, name,
                     menubar != nullptr ? menubar : "", label.c_str(), shown != nullptr ? shown : "");
  };
  // A press a macro never repeats is written for the system log only.
  if (never_recorded(name)) {
    const MACRO_suspension_guard_s log_only;
    write();
    return;
  }
  write();
}

void MACRO_record_popup_event(const char *popup_name, int view, const double point[3]) {
  if (popup_name == nullptr) {
    ERROR_internal(text::NO_POPUP_NAME);
    return;
  }
  const int index = VLL_ask_vli(view);
  if (index < 0) {
    if (MACRO_isRecord())
      kvui::macro::lines::record_error(text::NO_VIEW_INDEX, text::RECORDING_STOPS);
    return;
  }
  const double origin[3] = {0.0, 0.0, 0.0};
  const double *at = point != nullptr ? point : origin;
  MACRO_log_printf("%s %s %d, %.15g, %.15g, %.15g", text::POPUP, popup_name, index, at[0], at[1],
                   at[2]);
}
