// A fuzzed session whose main menubar is read from a small base menu file,
// its buttons calling one action, "f_action", that does nothing.
#pragma once
#include <string>

#include "headless/headless.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "session_reset.h"
#include <kvui/mb.h>

namespace fuzz {

inline MB_cb_status_t do_nothing(int, void *, void *) { return MB_CB_CONTINUE; }

// A fresh session (the transcript not looked at) with the menubar of
// `base`, read as the file "base.men"; a base that does not read is a
// fault of the target itself.
inline MB_menubar_data_s *start_menubar_session(const char *base) {
  kvui_test_reset_session();
  HL_set_output([](const std::string &) {});
  MB_init_module();
  static const MB_action_t actions[] = {{"f_action", do_nothing, nullptr, {}}, {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  MB_menubar_data_s *main = nullptr;
  if (kvui::menus::file::create_menubar_from_text("base.men", base, MB_MAIN_MENUBAR, &main) != 0)
    __builtin_trap();
  return main;
}

} // namespace fuzz
