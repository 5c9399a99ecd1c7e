// Script lines for user commands and the export of the layout:
//   new-user-command <bar>            the user drags "New User Command" onto a bar
//   button-action <bar> <index>       opens the "Button Action" dialog for an entry of a bar
//   click-entry <bar> <index>         clicks an entry of a bar
//   save-layout <file> [application]  exports the layout of one application (or of all)
// The dialog is then worked with the usual lines (choose, set, click, press).
// A layout file named without a directory goes to the temporary directory.
#include "host_user_commands.h"
#include "host_commands.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "headless/headless.h"
#include "headless/headless_commands.h"
#include <kvui/amx.h>
#include <kvui/amx_profiles.h>
#include <kvui/amx_registry.h>
#include <kvui/amx_roles.h>
#include <kvui/amx_usrcmd.h>
#include <kvui/evt.h>

namespace {

// The "New Button" entries of the Customize dialog the user drags from.
constexpr const char *NEW_BUTTONS = "HostNewButtons";
// One string serves both as the user-command action's name and as the item name under which it is
// added to the drag source bar.
constexpr const char *NEW_USER_COMMAND = "AMX_USER_COMMAND_ACTION";
constexpr const char *NEW_USER_COMMAND_TITLE = "New User Command";

// Every message from these commands carries the "host: " prefix.
void say(const std::string &line) { HL_print("host: " + line); }

// Splits on whitespace. Empty or blank text gives no words.
std::vector<std::string> words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;)
    out.push_back(word);
  return out;
}

// The bar's name, found by name or title.
std::string bar_named(const std::string &name_or_title) {
  // Bars are tried in the order HL_command_bar_names gives them, and the first whose name or title
  // matches wins. No match gives an empty string, which callers treat as no bar.
  for (const std::string &name : HL_command_bar_names()) {
    HL_command_bar_s bar;
    if (HL_ask_command_bar(name, &bar) && (bar.name == name_or_title || bar.title == name_or_title))
      return name;
  }
  return {};
}

// A list that already exists is reused, so the drag source bar and its one entry are made only
// once. If either creation fails, the result is null.
AMX__action_list_s *new_buttons() {
  if (AMX__action_list_s *list = AMX__find_action_list(NEW_BUTTONS, -1))
    return list;
  AMX__action_list_s *list = AMX__create_dialog_bar(NEW_BUTTONS);
  AMX__action_s *action = AMX__create_usrcmd_action(NEW_USER_COMMAND);
  if (list == nullptr || action == nullptr)
    return nullptr;
  AMX__set_action_title(action, NEW_USER_COMMAND_TITLE);
  AMX__add_action_item(NEW_USER_COMMAND, list, action, -1);
  return list;
}

// The bar must be exactly one word.
bool new_user_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (words(arguments).size() != 1) {
    *error = "new-user-command needs a bar";
    return false;
  }
  *action = HL_action_s{"new-user-command " + arguments, [arguments] {
                          // The bar is looked up when the action runs, not when the line is
                          // parsed.
                          const std::string bar = bar_named(arguments);
                          HL_command_bar_s before;
                          if (bar.empty() || new_buttons() == nullptr || !HL_ask_command_bar(bar, &before)) {
                            say("there is no bar " + arguments);
                            return;
                          }
                          // Dropped after the last entry (onto the bar itself when it is empty).
                          const int last = static_cast<int>(before.items.size()) - 1;
                          HL_drag_command_item(NEW_BUTTONS, 0, bar, last, last >= 0, false);
                          // Called between the drag and the second read of the bar.
                          EVT__dispatch_workproc_cbs();
                          HL_command_bar_s after;
                          HL_ask_command_bar(bar, &after);
                          // Success is judged only by the count of entries changing, and the new
                          // command is taken to be the bar's last entry.
                          if (after.items.size() == before.items.size()) {
                            say("no user command was made on " + arguments);
                            return;
                          }
                          say("a new user command stands at the end of " + arguments + ": " +
                              after.items.back().action);
                        }};
  return true;
}

// "<bar> <index>" of a line; the error names the line when they are missing.
bool bar_and_index(const char *line, const std::string &arguments, std::string *bar, int *index,
                   std::string *error) {
  // index becomes -1 unless there are exactly two words and the second is a whole number. A
  // negative number is refused as well, so "Bar 2" passes while "Bar", "Bar x" and "Bar -1" fail.
  const std::vector<std::string> parts = words(arguments);
  if (parts.size() != 2 || !host_whole_number(parts[1], index))
    *index = -1;
  if (*index < 0) {
    *error = std::string(line) + " needs a bar and the number of an entry";
    return false;
  }
  *bar = parts[0];
  return true;
}

bool button_action(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string bar;
  int index = -1;
  if (!bar_and_index("button-action", arguments, &bar, &index, error))
    return false;
  *action = HL_action_s{"button-action " + arguments, [bar, index] {
                          // The bar is found by name or title when the action runs. Only the upper
                          // bound of index needs checking here, because a negative index was
                          // refused at parse.
                          AMX__action_list_s *list = AMX__find_action_list(bar_named(bar).c_str(), -1);
                          if (list == nullptr || index >= static_cast<int>(list->items.size())) {
                            say("there is no entry " + std::to_string(index) + " on " + bar);
                            return;
                          }
                          AMX__edit_user_command(list->items[static_cast<std::size_t>(index)]);
                        }};
  return true;
}

bool click_entry(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string bar;
  int index = -1;
  if (!bar_and_index("click-entry", arguments, &bar, &index, error))
    return false;
  *action = HL_action_s{"click-entry " + arguments, [bar, index] {
                          HL_command_bar_s shown;
                          // A missing bar, an index past the bar's last entry, and an activation
                          // that returns false all print the same line.
                          if (!HL_ask_command_bar(bar_named(bar), &shown) ||
                              index >= static_cast<int>(shown.items.size()) ||
                              !HL_activate_command(shown.items[static_cast<std::size_t>(index)].action))
                            say("there is no entry " + std::to_string(index) + " on " + bar);
                        }};
  return true;
}

// A bare name such as "layout.txt" goes into the temporary directory, or into "." when there is
// none. A name with a directory, such as "out/layout.txt", is used as it stands.
std::string layout_path(const std::string &file) {
  if (std::filesystem::path(file).has_parent_path())
    return file;
  const char *temporary = CFI_ask_temporary_directory();
  return (std::filesystem::path(temporary != nullptr ? temporary : ".") / file).string();
}

bool save_layout(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> parts = words(arguments);
  // One word (the file) or two (the file and an application).
  if (parts.empty() || parts.size() > 2) {
    *error = "save-layout needs a file and may name an application";
    return false;
  }
  const std::string path = layout_path(parts[0]);
  // No application word leaves this empty, and an empty application is passed as nullptr to export
  // every application.
  const std::string application = parts.size() == 2 ? parts[1] : "";
  *action = HL_action_s{"save-layout " + arguments, [path, application] {
                          // The session's layout goes into the current application's
                          // profile first.
                          if (const char *current = AMX_ask_top_application())
                            AMX_store_profile(current);
                          // The write is judged by the file's modification time. A file absent
                          // before counts as written if it exists after. A file present before
                          // counts as written only if its time changed. A file still absent
                          // afterwards makes the second query fail, so it counts as not written.
                          std::error_code error;
                          const auto before = std::filesystem::last_write_time(path, error);
                          const bool existed = !error;
                          AMX_write_profile_to_file(application.empty() ? nullptr : application.c_str(),
                                                    path.c_str());
                          const auto after = std::filesystem::last_write_time(path, error);
                          const bool written = !error && (!existed || after != before);
                          say(written ? "the layout of " + (application.empty() ? std::string("every application")
                                                                                : application) +
                                            " is in " + path
                                      : "the layout is not written to " + path);
                        }};
  return true;
}

} // namespace

// Binds each script word to its parser.
void host_register_user_command_commands() {
  HL_register_script_command("new-user-command", new_user_command);
  HL_register_script_command("button-action", button_action);
  HL_register_script_command("click-entry", click_entry);
  HL_register_script_command("save-layout", save_layout);
}
