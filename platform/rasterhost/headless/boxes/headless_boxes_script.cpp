// The script commands through which a person answers boxes:
//   answer <button label>, enter <text>, tick <toggle label>,
//   untick <toggle label>.
#include <string>

#include "boxes/headless_boxes_internal.h"

namespace hl::boxes {
namespace {

bool answer_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "answer needs a button label";
    return false;
  }
  *action = HL_action_s{"answer " + arguments, [arguments] { answer(arguments); }};
  return true;
}

// An empty text is a valid answer: it clears the field.
bool enter_command(const std::string &arguments, HL_action_s *action, std::string *) {
  *action = HL_action_s{"enter " + arguments, [arguments] { enter(arguments); }};
  return true;
}

HL_script_command_fn_t tick_command(bool on) {
  return [on](const std::string &arguments, HL_action_s *action, std::string *error) {
    const std::string name = on ? "tick" : "untick";
    if (arguments.empty()) {
      *error = name + " needs a toggle label";
      return false;
    }
    *action = HL_action_s{name + " " + arguments, [arguments, on] { tick(arguments, on); }};
    return true;
  };
}

} // namespace

void register_script_commands() {
  HL_register_script_command("answer", answer_command);
  HL_register_script_command("enter", enter_command);
  HL_register_script_command("tick", tick_command(true));
  HL_register_script_command("untick", tick_command(false));
}

} // namespace hl::boxes
