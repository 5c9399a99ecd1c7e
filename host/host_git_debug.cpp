// The developer's lines of graphics interaction: "git-debug" opens the
// selection debug dialog, "show-git-debug" prints what the newest one
// shows (the context's address and name, its gesture bits, the numbers of
// types and subtypes its filter admits and their rows), and "git-dump
// <message>" prints the selection dump of the current window's context.
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "host_commands.h"
#include "host_release.h"
#include "modeldoc/display/view_table.h"
#include <kvui/git.h>

namespace {

constexpr const char *TITLE = "GIT/SEL Debug Info";
constexpr int GRAPHICS_WINDOW = 0;
// The items the script shows, by number.
constexpr int ADDRESS = 2, NAME = 3, GESTURES = 4, TYPE_COUNT = 16, TYPES = 17, SUBTYPE_COUNT = 25,
              SUBTYPES = 26;

void say(const std::string &line) { HL_print("host: " + line); }

// The newest debug dialog on the screen, DLG_NULL_DIALOG when none is.
int debug_dialog() {
  const std::vector<int> shown = HL_dialogs_on_screen();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (HL_dialog_title(*it) == TITLE)
      return *it;
  return DLG_NULL_DIALOG;
}

const HL_desc_widget_s *widget(int dialog, int item) {
  for (void *handle : HL_desc_dialog_widgets(dialog))
    if (const HL_desc_widget_s *w = HL_desc_find_widget(handle); w != nullptr && w->mt_index == item)
      return w;
  return nullptr;
}

std::string value_of(int dialog, int item) {
  const HL_desc_widget_s *w = widget(dialog, item);
  return w != nullptr ? w->value : "";
}

void show_rows(int dialog, int item, const std::string &heading) {
  const HL_desc_widget_s *w = widget(dialog, item);
  if (w == nullptr)
    return;
  std::string rows;
  for (int row : w->selected)
    if (row >= 0 && static_cast<std::size_t>(row) < w->items.size())
      rows += " " + w->items[static_cast<std::size_t>(row)];
  say("  " + heading + ":" + (rows.empty() ? " none" : rows));
}

void show_git_debug() {
  const int dialog = debug_dialog();
  if (dialog == DLG_NULL_DIALOG) {
    say(std::string("the ").append(TITLE).append(" dialog is closed"));
    return;
  }
  say(std::string(TITLE)
          .append(": context ")
          .append(value_of(dialog, ADDRESS))
          .append(" named \"")
          .append(value_of(dialog, NAME))
          .append("\""));
  show_rows(dialog, GESTURES, "gesture bits");
  say("  enabled types: " + value_of(dialog, TYPE_COUNT));
  show_rows(dialog, TYPES, "types");
  say("  enabled subtypes: " + value_of(dialog, SUBTYPE_COUNT));
  show_rows(dialog, SUBTYPES, "subtypes");
}

// The dump is of the current window's context: the developer asks it of
// the host's graphics window, which is made the current one for it.
void dump(const std::string &message) {
  const int current = DSS_DVC_ask_current_device();
  DSS_DVC_set_current_device(GRAPHICS_WINDOW);
  GIT_debug_sel(message.c_str());
  DSS_DVC_set_current_device(current);
}

bool no_arguments(const char *name, const std::string &arguments, std::string *error) {
  if (arguments.empty())
    return true;
  *error = std::string(name) + " takes no arguments";
  return false;
}

} // namespace

void host_register_git_debug_commands() {
  HL_register_script_command("git-debug", [](const std::string &arguments, HL_action_s *action,
                                             std::string *error) {
    if (!no_arguments("git-debug", arguments, error))
      return false;
    *action = HL_action_s{"git-debug", [] {
#if KVUI_CURRENT_API()
                            GIT_DBG__create_dialog();
#elif KVUI_EARLIER_API()
                            host_say_not_in_release("git-debug");
#endif
                          }};
    return true;
  });
  HL_register_script_command("show-git-debug", [](const std::string &arguments, HL_action_s *action,
                                                  std::string *error) {
    if (!no_arguments("show-git-debug", arguments, error))
      return false;
    *action = HL_action_s{"show-git-debug", show_git_debug};
    return true;
  });
  HL_register_script_command("git-dump", [](const std::string &arguments, HL_action_s *action,
                                            std::string *error) {
    if (arguments.empty()) {
      *error = "git-dump takes a message";
      return false;
    }
    *action = HL_action_s{"git-dump " + arguments, [arguments] { dump(arguments); }};
    return true;
  });
}
