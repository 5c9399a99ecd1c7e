// The host's State Monitor: "state-monitor" opens it as the menu's State
// Monitor button would (the states are also listed on standard output), and
// "show-monitor" prints its first page's count of set states and whether the
// drawing application's state is among them.
#include <string>

#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "host_commands.h"
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/state_monitor.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

// The first page: its label (item 1) and the states selected in its list
// (item 3).
void show_monitor() {
  void *monitor = STATE__ask_menubar_monitor();
  if (monitor == nullptr) {
    say("the State Monitor is closed");
    return;
  }
  // The monitor is the dialog on top while the script looks at it.
  const HL_desc_widget_s *label = HL_desc_find_widget(HL_desc_find_item("#1"));
  const HL_desc_widget_s *list = HL_desc_find_widget(HL_desc_find_item("#3"));
  if (label == nullptr || list == nullptr)
    return;
  say("State Monitor: " + label->label);
  for (int row : list->selected)
    if (list->items[static_cast<std::size_t>(row)] == "KVSTATE_IN_DRAWING_APP")
      say("  the drawing application's state is set");
}

bool no_arguments(const char *name, const std::string &arguments, std::string *error) {
  if (arguments.empty())
    return true;
  *error = std::string(name) + " takes no arguments";
  return false;
}

} // namespace

void host_register_state_monitor_commands() {
  HL_register_script_command("state-monitor", [](const std::string &arguments, HL_action_s *action,
                                                 std::string *error) {
    if (!no_arguments("state-monitor", arguments, error))
      return false;
    *action = HL_action_s{"state-monitor", [] {
                            smUImanage(MB_ask_main_menubar());
                            smUIlistStates(0, nullptr, nullptr);
                          }};
    return true;
  });
  HL_register_script_command("show-monitor", [](const std::string &arguments, HL_action_s *action,
                                                std::string *error) {
    if (!no_arguments("show-monitor", arguments, error))
      return false;
    *action = HL_action_s{"show-monitor", show_monitor};
    return true;
  });
}
