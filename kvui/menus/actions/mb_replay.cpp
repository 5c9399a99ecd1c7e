// Macro playback of a recorded menu choice: the menubar and the button by
// their names, the toggle set to the recorded state, then the same road as
// the user's choice (recorded again, so a recording in progress keeps it).
#include "kvui/menus/menus_internal.h"
#include <kvui/macro_control.h>
#include <kvui/mb.h>

namespace {
constexpr const char *NO_MENUBAR = "The menu bar recorded in the macro is not available in playback.";
} // namespace

bool MB__replay_menu_button(const char *menubar_name, const char *button_name, bool toggle_state) {
  MB_menubar_data_s *menubar = MB_ask_menubar_by_name(menubar_name);
  if (menubar == nullptr) {
    MACRO_sync_error(NO_MENUBAR, nullptr, nullptr, menubar_name != nullptr ? menubar_name : "");
    return false;
  }
  int id = 0;
  if (button_name == nullptr || !MB_is_defined_button(button_name, &id))
    return false;
  MB_button_instance_s *instance =
      MB__find_button_instance(menubar, id, kvui::menus::current_application(), true);
  if (instance == nullptr)
    return false;
  if (MB_ask_button_type(menubar, id) == MB_TYPE_TOGGLE)
    MB_set_toggle_state(menubar, id, toggle_state);
  MB_launch_callback(instance, true, true);
  return true;
}
