// The script commands through which a person works a file box and the
// listing window: pick, type, filter, item-enter, accept, dismiss,
// listing-find.
#include <charconv>
#include <string>

#include "files/headless_files_internal.h"
#include "headless_internal.h"
#include "thumbnails/headless_thumbnails_internal.h"

namespace hl::files {
namespace {

// The command passes its whole argument text, spaces included, to `act` when the action runs, and
// uses it in the action's label; for example "type my file.dat" calls type_name("my file.dat").
// Empty arguments are refused before any action is made.
HL_script_command_fn_t with_text(const std::string &name, void (*act)(const std::string &)) {
  return [name, act](const std::string &arguments, HL_action_s *action, std::string *error) {
    if (arguments.empty()) {
      *error = name + " needs a text";
      return false;
    }
    *action = HL_action_s{name + " " + arguments, [act, arguments] { act(arguments); }};
    return true;
  };
}

// A command that takes one number (0 or more) and acts on it.
HL_script_command_fn_t with_index(const std::string &name, const std::string &what,
                                  void (*act)(int)) {
  // The argument must be one whole non-negative decimal number with nothing around it: "filter 2"
  // calls choose_filter(2), while "filter 2x", "filter -1", "filter  2" and an empty argument
  // fail. The index is checked here only; whether it names an existing filter or item is left to
  // `act`.
  return [name, what, act](const std::string &arguments, HL_action_s *action, std::string *error) {
    int index = 0;
    const auto [end, failure] =
        std::from_chars(arguments.data(), arguments.data() + arguments.size(), index);
    if (failure != std::errc{} || end != arguments.data() + arguments.size() || index < 0) {
      *error = name + " needs " + what + " (0 the first)";
      return false;
    }
    *action = HL_action_s{name + " " + arguments, [act, index] { act(index); }};
    return true;
  };
}

// accept and dismiss both end the box on screen, with `accept` passed to end_box; any argument
// text is an error.
HL_script_command_fn_t ending(bool accept) {
  return [accept](const std::string &arguments, HL_action_s *action, std::string *error) {
    const std::string name = accept ? "accept" : "dismiss";
    if (!arguments.empty()) {
      *error = name + " takes no arguments";
      return false;
    }
    *action = HL_action_s{name, [accept] { end_box(accept); }};
    return true;
  };
}

// This runs the search at once when the action runs, unlike queue_find, which puts it in the call
// queue.
void find_text(const std::string &text) { find_now(text); }

// "pick thumbnail ..." picks in a thumbnail list; any other text is a file.
bool pick_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // Only the exact word "thumbnail", or that word followed by a space, goes to the thumbnail list,
  // so "thumbnails.dat" is still picked as a file name.
  if (arguments == "thumbnail" || arguments.starts_with("thumbnail "))
    return hl::thumbs::pick_command(arguments, action, error);
  return with_text("pick", pick)(arguments, action, error);
}

} // namespace

// Each command is registered under the same name it puts at the start of its action's label.
void register_script_commands() {
  HL_register_script_command("pick", pick_command);
  HL_register_script_command("type", with_text("type", type_name));
  HL_register_script_command("filter", with_index("filter", "the filter's number", choose_filter));
  HL_register_script_command("item-enter",
                             with_index("item-enter", "the extra item's number", press_extra_item));
  HL_register_script_command("accept", ending(true));
  HL_register_script_command("dismiss", ending(false));
  HL_register_script_command("listing-find", with_text("listing-find", find_text));
}

} // namespace hl::files
