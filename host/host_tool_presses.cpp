// The user's hands and eyes on toolbars read from files:
//   tool <title> > <entry>[ > <entry>]   presses an entry of the toolbar,
//                                        through the dropdowns on the way
//   bars                                 each toolbar read from a file: where
//                                        it stands and whether it is shown
// and what such a toolbar shows when "showbar" or "showbars" looks at it.
#include <functional>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "headless/headless_toolbar_view.h"
#include "host_commands.h"
#include <kvui/amx.h>
#include <kvui/evt.h>
#include <kvui/tbr.h>

namespace {

// Turns the script lines "tool" and "bars" into deferred actions and prints what a toolbar read
// from a file shows. "tool" splits its arguments on '>' into a toolbar title and a path of
// entries; its action lets pending work procedures run, then presses the entry through the
// headless layer. "bars" walks the toolbar manager's loaded list, skips dropdowns and bars the
// headless layer cannot describe, and prints each one's placement. host_print_file_toolbar lists a
// file toolbar's entries, with shortcuts from a lookup the caller supplies. POSITIONS is indexed
// by the dock position in a bar's placement.
constexpr const char *POSITIONS[] = {"top", "bottom", "left", "right", "float"};

void say(const std::string &line) { HL_print("host: " + line); }

// Strips spaces only, not tabs; text that is empty or all spaces gives an empty string, and "
// Edit " gives "Edit".
std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The loop runs while start <= size, so a trailing '>' adds an empty last part and empty text
// gives one empty part: "A > B" gives {"A", "B"} and "A >" gives {"A", ""}. Clamping a missing '>'
// to size makes the last part run to the end and sets start past size, which ends the loop.
std::vector<std::string> split_path(const std::string &text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('>', start), text.size());
    parts.push_back(trimmed(text.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

bool tool_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::vector<std::string> parts = split_path(arguments);
  bool empty_part = false;
  for (const std::string &part : parts)
    empty_part = empty_part || part.empty();
  // A title and at least one entry are needed, and an empty segment such as the middle of "A > >
  // B" rejects the whole line.
  if (parts.size() < 2 || empty_part) {
    *error = "tool needs a toolbar's title and an entry: tool <title> > <entry>[ > <entry>]";
    return false;
  }
  // The title and the remaining entries are captured by value, because the action runs later than
  // this parse.
  const std::string bar = parts.front();
  parts.erase(parts.begin());
  *action = HL_action_s{"tool " + arguments, [bar, parts] {
                          // The screen settles before the user looks for the entry.
                          EVT__dispatch_workproc_cbs();
                          std::string why;
                          // On failure the pressing routine fills why, and the line reports it
                          // instead of failing the script.
                          if (!HL_press_toolbar_entry(bar, parts, &why))
                            say("cannot press: " + why);
                        }};
  return true;
}

std::string placement(const HL_command_bar_s &bar) {
  const AMX__bar_info_s &at = bar.placement;
  // A position outside 0..AMX_DOCK_FLOAT prints "?" instead of indexing POSITIONS.
  std::string text = at.position >= 0 && at.position <= AMX_DOCK_FLOAT ? POSITIONS[at.position] : "?";
  if (at.position == AMX_DOCK_FLOAT)
    text += " at " + std::to_string(at.float_x) + "," + std::to_string(at.float_y);
  return text + (bar.shown ? ", shown" : ", hidden");
}

bool bars_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "bars takes no arguments";
    return false;
  }
  *action = HL_action_s{"bars", [] {
                          EVT__dispatch_workproc_cbs();
                          const TBR__loaded_tools_s *tools = TBR__ask_manager_list();
                          int listed = 0;
                          // A null manager list lists nothing, so the "no toolbar" line follows.
                          for (int i = 0; tools != nullptr && i < tools->num_loaded; ++i) {
                            const TBR__toolbar_s *toolbar = tools->tool_list[i];
                            HL_command_bar_s bar;
                            // A bar is skipped if it has no action list or no name, is a dropdown,
                            // or is unknown to the headless layer; only the rest count toward
                            // listed.
                            if (toolbar == nullptr || toolbar->action_list == nullptr ||
                                (toolbar->type & TBR__B_TOOL_TYPE_DROPDOWN) != 0 ||
                                toolbar->action_list->name == nullptr ||
                                !HL_ask_command_bar(toolbar->action_list->name, &bar))
                              continue;
                            say("toolbar " + bar.title + " (" + bar.name + "): " + placement(bar));
                            ++listed;
                          }
                          if (listed == 0)
                            say("no toolbar is read from a file");
                        }};
  return true;
}

} // namespace

// Returns false if no toolbar matches the file ending or the headless layer cannot list its
// entries. keys turns an entry's command into shortcut text; it is called only for entries that
// have a command, and an empty result adds nothing to the line.
bool host_print_file_toolbar(const std::string &bar_name, const std::function<std::string(const std::string &)> &keys) {
  if (TBR__find_toolbar_by_file_ending(bar_name.c_str()) == nullptr)
    return false;
  std::vector<HL_toolbar_entry_s> entries;
  if (!HL_ask_toolbar_entries(bar_name, &entries))
    return false;
  for (const HL_toolbar_entry_s &entry : entries) {
    std::string line = "  " + entry.text;
    if (const std::string shortcut = entry.command.empty() ? "" : keys(entry.command); !shortcut.empty())
      line += "    " + shortcut;
    say(line);
  }
  return true;
}

// "tool" and "bars" must be registered before a script uses them.
void host_register_tool_commands() {
  HL_register_script_command("tool", tool_command);
  HL_register_script_command("bars", bars_command);
}
