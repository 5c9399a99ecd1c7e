// Selections a command asks for by call rather than by mouse, on the
// sample gesture command's context (else the persistent context), whose
// reports and status lines print:
//   select-name <name> [all]   the first (or every) object of that name
//   select-all [<view tag>]    everything selectable in the view (0 or
//                              none: the work view)
//   up-one-level               the last selected object gives way to its
//                              group, user-defined object or feature
// and the work coordinate system in picks:
//   wcs on                     the host's five WCS functions are registered
//                              over the model's WCS and print their calls
//                              as a pick asks whether the cursor is on it
#include <charconv>
#include <cstdint>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/model/model.h"
#include <kvui/git_context.h>
#include <kvui/sel.h>

namespace {

constexpr std::size_t NAME_LIMIT = 30;

struct state_s {
  bool prehighlighted = false;
};
state_s s;

void say(const std::string &line) { HL_print("host: " + line); }

KVUI_selection_s *target() {
  KVUI_selection_s *c = host_gesture_context();
  return c != nullptr ? c : SEL_ask_persistent_context();
}

void report(const char *what, bool finished) {
  KVUI_selection_s *c = target();
  const int count = c != nullptr ? SEL_ask_num_objects_in_list(&c->selected_list) : 0;
  say(std::string(what) + (finished ? ": the command finished" : ": the command goes on") +
      ", selected " + std::to_string(count));
}

bool select_name_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string name = arguments;
  bool all = false;
  if (const std::size_t blank = arguments.find(' '); blank != std::string::npos) {
    name = arguments.substr(0, blank);
    all = arguments.substr(blank + 1) == "all";
    if (!all) {
      *error = "select-name takes a name and may end with \"all\"";
      return false;
    }
  }
  if (name.empty() || name.size() > NAME_LIMIT) {
    *error = "select-name needs a name of 1 to 30 characters";
    return false;
  }
  *action = HL_action_s{"select-name " + arguments, [name, all] {
                          report("select-name", GIT_select_by_name(target(), name.c_str(), all));
                        }};
  return true;
}

bool select_all_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::uint32_t view = 0;
  if (!arguments.empty()) {
    const auto [end, ec] = std::from_chars(arguments.data(), arguments.data() + arguments.size(), view);
    if (ec != std::errc{} || end != arguments.data() + arguments.size()) {
      *error = "select-all takes nothing or a view tag";
      return false;
    }
  }
  *action = HL_action_s{"select-all " + arguments,
                        [view] { report("select-all", GIT_select_all(target(), view)); }};
  return true;
}

bool up_one_level_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "up-one-level takes no arguments";
    return false;
  }
  *action = HL_action_s{"up-one-level",
                        [] { report("up-one-level", GIT_process_up_one_level(target())); }};
  return true;
}

// The application's side of the WCS in picks, over the model's WCS.
bool wcs_available() { return WCS_ask_display_object() != 0; }
bool wcs_preselected() { return s.prehighlighted; }
void wcs_highlight(bool on) {
  if (on != s.prehighlighted)
    say(std::string("wcs prehighlight ") + (on ? "on" : "off"));
  s.prehighlighted = on;
}
bool wcs_is_object(std::uint32_t tag) { return tag != 0 && tag == WCS_ask_display_object(); }
void wcs_set_selectable(bool on) {
  WCS_set_selectable(on);
  say(std::string("wcs selectable ") + (on ? "on" : "off"));
}

bool wcs_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments != "on") {
    *error = "wcs takes \"on\"";
    return false;
  }
  *action = HL_action_s{"wcs on", [] {
                          s = state_s{};
                          GIT_register_wcs_callbacks(wcs_available, wcs_preselected, wcs_highlight,
                                                     wcs_is_object, wcs_set_selectable);
                          say("the WCS functions are registered");
                        }};
  return true;
}

} // namespace

void host_register_programmatic_commands() {
  HL_register_script_command("select-name", select_name_command);
  HL_register_script_command("select-all", select_all_command);
  HL_register_script_command("up-one-level", up_one_level_command);
  HL_register_script_command("wcs", wcs_command);
}
