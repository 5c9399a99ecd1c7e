// Host line for arc centres:
//   arc-centres on|off   arcs, circular edges and sketch conics are picked
//                        at their centres (the toolbar's option)
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/sel.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

// Every context the user picks through now and later: the session's
// persistent one and the one on top.
void pick_at_centres(bool on) {
  for (KVUI_selection_s *context : {SEL_ask_persistent_context(), SEL_ask_current_selection_context()})
    if (context != nullptr)
      SEL_set_select_arcs_at_center(context, on);
  say(std::string("arc centres ") + (on ? "on" : "off"));
}

bool arc_centres_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments != "on" && arguments != "off") {
    *error = "arc-centres takes on or off";
    return false;
  }
  const bool on = arguments == "on";
  *action = HL_action_s{"arc-centres " + arguments, [on] { pick_at_centres(on); }};
  return true;
}

} // namespace

void host_register_arc_centre_commands() {
  HL_register_script_command("arc-centres", arc_centres_command);
}
