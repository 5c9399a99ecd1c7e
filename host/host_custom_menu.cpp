// Host line for a custom application's menu:
//   custom-menu   the host's sample custom application, "Cam", adds its
//                 pull-down menu to the main menubar; choosing an entry
//                 runs the application's function for it
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/qjexit.h>

namespace {

// The application name given to KVUI_append_to_kv_menu with the menu.
constexpr const char *APPLICATION = "Cam";

void say(const std::string &line) { HL_print("host: " + line); }

// Each button's client data is a sentence saying what it does; this prints the button's name with
// that sentence.
void run_cam_button(int, const char *name, void *client_data) {
  say(std::string("the Cam application runs ") + name + ": " + static_cast<const char *>(client_data));
}

// Any state other than KVUI_LOCK_STATE_LOCKED is reported as unlocked.
void cam_lock_changed(int state) {
  say(std::string("the Cam application hears the interface is ") +
      (state == KVUI_LOCK_STATE_LOCKED ? "locked" : "unlocked"));
}

void add_cam_menu() {
  // The client-data strings are static, so the buttons' pointers to them stay valid after
  // add_cam_menu returns.
  static char run[] = "the tool path is computed";
  static char fast[] = "fast feed switched";
  static char report[] = "the tool list is printed";
  QJ_UI_menubar_item_s items[] = {
      {QJ_UI_MENU, "HOST_CAM_MENU", "Cam", {}},
      {QJ_UI_PUSH_BUTTON, "HOST_CAM_RUN", "Run Tool Path", {false, run_cam_button, run}},
      {QJ_UI_TOGGLE_BUTTON, "HOST_CAM_FAST", "Fast Feed", {true, run_cam_button, fast}},
      {QJ_UI_SEPARATOR, nullptr, nullptr, {}},
      {QJ_UI_CASCADE_MENU, "HOST_CAM_MORE", "More", {}},
      {QJ_UI_PUSH_BUTTON, "HOST_CAM_REPORT", "Tool Report", {false, run_cam_button, report}},
      {QJ_UI_END_CASCADE_MENU, nullptr, nullptr, {}},
      {QJ_UI_END_MENU, nullptr, nullptr, {}},
  };
  // The items nest a More cascade inside the Cam menu, closed by the END markers. A result of 0
  // means the menu was added; any other result is printed.
  const int result = KVUI_append_to_kv_menu(items, cam_lock_changed, APPLICATION);
  say(result == 0 ? std::string("the Cam application's menu is added")
                  : "the Cam application's menu is not added (" + std::to_string(result) + ")");
}

bool custom_menu_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // Any argument text is an error; the line takes nothing.
  if (!arguments.empty()) {
    *error = "custom-menu takes nothing";
    return false;
  }
  *action = HL_action_s{"custom-menu", [] { add_cam_menu(); }};
  return true;
}

} // namespace

void host_register_custom_menu_commands() { HL_register_script_command("custom-menu", custom_menu_command); }
