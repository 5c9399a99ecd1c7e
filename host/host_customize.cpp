// Script line of the Customize dialog:
//   drag-command <bar> > <entry> to <bar> [> <entry>]
// drags an entry (named by its title without "&", else its command's name) of one bar
// (named by its name or title) and drops it after the target entry, or on
// the target bar when no entry is named. While the Customize dialog is open
// the drop moves the command; the Commands page's bars ("DialogBar_...")
// are named like any other bar.
#include "host_customize.h"
#include "host_release.h"

#include <string>

#include "headless/headless.h"
#include "headless/headless_commands.h"
#include <kvui/amx_customize.h>
#include <kvui/evt.h>
#include <kvui/mb.h>

namespace {

constexpr int CUSTOMIZE_BUTTON = 1300;
constexpr const char *SEPARATOR = " > ";

void say(const std::string &line) { HL_print("host: " + line); }

std::string trim(const std::string &text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

struct place_s {
  std::string bar;
  std::string entry; // empty: the bar itself
};

bool parse_place(const std::string &text, place_s *place) {
  const auto at = text.find(SEPARATOR);
  place->bar = trim(text.substr(0, at));
  place->entry = at == std::string::npos ? std::string() : trim(text.substr(at + 3));
  return !place->bar.empty();
}

// The bar's name, found by name or title.
std::string bar_named(const std::string &name_or_title) {
  for (const std::string &name : HL_command_bar_names()) {
    HL_command_bar_s bar;
    if (HL_ask_command_bar(name, &bar) && (bar.name == name_or_title || bar.title == name_or_title))
      return name;
  }
  return {};
}

// A title as the user reads it: without the "&" that marks its mnemonic.
std::string readable(std::string title) {
  if (const auto at = title.find('&'); at != std::string::npos)
    title.erase(at, 1);
  return title;
}

int entry_index(const std::string &bar_name, const std::string &entry) {
  HL_command_bar_s bar;
  if (!HL_ask_command_bar(bar_name, &bar))
    return -1;
  for (std::size_t i = 0; i < bar.items.size(); ++i)
    if (bar.items[i].visible && !bar.items[i].separator &&
        (readable(bar.items[i].title) == entry || bar.items[i].action == entry))
      return static_cast<int>(i);
  return -1;
}

void drag(const place_s &from, const place_s &to) {
  const std::string source = bar_named(from.bar);
  const std::string target = bar_named(to.bar);
  const int index = source.empty() ? -1 : entry_index(source, from.entry);
  const int target_index = to.entry.empty() || target.empty() ? -1 : entry_index(target, to.entry);
  if (index < 0 || target.empty() || (!to.entry.empty() && target_index < 0)) {
    say("nothing to drag from " + from.bar + " > " + from.entry + " to " + to.bar +
        (to.entry.empty() ? "" : " > " + to.entry));
    return;
  }
  const bool customizing = HL_command_customize_mode();
  HL_drag_command_item(source, index, target, target_index, target_index >= 0, customizing);
  EVT__dispatch_workproc_cbs();
  say(from.entry + " dragged to " + to.bar + (to.entry.empty() ? "" : " after " + to.entry));
}

bool drag_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const auto to = arguments.find(" to ");
  place_s from;
  place_s target;
  if (to == std::string::npos || !parse_place(arguments.substr(0, to), &from) || from.entry.empty() ||
      !parse_place(arguments.substr(to + 4), &target)) {
    *error = "drag-command needs <bar> > <entry> to <bar> [> <entry>]";
    return false;
  }
  *action = HL_action_s{"drag-command " + arguments, [from, target] { drag(from, target); }};
  return true;
}

MB_cb_status_t open_customize(int, void *, MB_callback_info_t *) {
#if KVUI_CURRENT_API()
  MT_amx_customize_dialog();
#elif KVUI_EARLIER_API()
  host_say_not_in_release("Customize");
#endif
  return MB_CB_CONTINUE;
}

} // namespace

void host_register_customize_commands() { HL_register_script_command("drag-command", drag_command); }

void host_register_customize_button() {
  MB_standard_buttons_t customize{};
  customize.button_id = CUSTOMIZE_BUTTON;
  customize.type = MB_TYPE_BUTTON;
  customize.name = "KV_TOOLS_CUSTOMIZE";
  customize.source = "host_customize.cpp";
  customize.owning_menubars = 1;
  customize.callback = open_customize;
  MB_register_standard_button(&customize);
}
