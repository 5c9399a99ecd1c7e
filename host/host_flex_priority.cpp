// The host's flexible priority: the main menubar's category buttons of the
// "Flexible Priority" dropdown, and the script line that pushes and pops
// priority sets as the selection toolbar's flexible-priority switch does:
//   priority-set push|pop <set>   pushes or pops a priority set (0 to 2) for
//                                 the view type of the work view
#include <cstdio>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/mb.h>
#include <kvui/sel_fp.h>

namespace {

constexpr const char *BUTTON_NAME = "SEL_FLEX_PRI_STATE__%d";

void say(const std::string &line) { HL_print("host: " + line); }

bool read_set(const std::string &text, int *set) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '0' + SEL_FP_SET_MAX)
    return false;
  *set = text[0] - '0';
  return true;
}

void push_or_pop(bool push, int set) {
  const int key = SEL_ask_fp_view_type(0);
  if (push) {
    SEL_push_fp_set(key, set);
    say("priority set " + std::to_string(set) + " pushed");
  } else if (SEL_pop_fp_set(key, set)) {
    say("priority set " + std::to_string(set) + " popped");
  } else {
    say("priority set " + std::to_string(set) + " was not pushed");
  }
}

bool priority_set_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::size_t space = arguments.find(' ');
  const std::string verb = arguments.substr(0, space);
  int set = 0;
  if ((verb != "push" && verb != "pop") || space == std::string::npos ||
      !read_set(arguments.substr(space + 1), &set)) {
    *error = "priority-set push|pop <set 0 to " + std::to_string(SEL_FP_SET_MAX) + ">";
    return false;
  }
  const bool push = verb == "push";
  *action = HL_action_s{"priority-set " + arguments, [push, set] { push_or_pop(push, set); }};
  return true;
}

} // namespace

void host_register_flex_priority_buttons() {
  for (int id = SEL_FP_FIRST_BUTTON; id <= SEL_FP_LAST_BUTTON; ++id) {
    char name[32];
    std::snprintf(name, sizeof name, BUTTON_NAME, id);
    MB_standard_buttons_t record{};
    record.button_id = id;
    record.type = MB_TYPE_BUTTON;
    record.name = name;
    record.source = "host_flex_priority.cpp";
    record.owning_menubars = 1;
    record.callback = SEL_flex_priority_button;
    MB_register_standard_button(&record);
  }
}

void host_register_flex_priority_commands() {
  HL_register_script_command("priority-set", priority_set_command);
}
