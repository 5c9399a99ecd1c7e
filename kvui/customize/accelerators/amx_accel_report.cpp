// The report of all keyboard accelerators in the listing window: every key
// in force on the menubar and the view pop-up, by the path of its entry,
// then the user's own commands.
#include <kvui/amx_accel.h>
#include <kvui/desc.h>
#include <kvui/listui.h>

#include <string>
#include <unordered_set>

#include "kvui/base/reports.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"

using namespace kvui::amx;

namespace {

// One report line has four columns: the entry's path, padded to 45; the key, padded to 20; the
// action name, padded to 40; and the scope word.
constexpr const char *LINE_FORMAT = "%-45s %-20s %-40s %s";
constexpr const char *USER_COMMANDS = "My User Commands";
constexpr const char *USER_COMMAND_TEMPLATE = "AMX_USER_COMMAND_ACTION";

// Drops every '&' mnemonic marker, so "&File" becomes "File"; a null text gives "".
std::string AMX__strip_mnemonic(const char *text) {
  std::string out;
  for (const char *c = text; c != nullptr && *c != '\0'; ++c)
    if (*c != '&')
      out += *c;
  return out;
}

// Prints one line for each record whose binding this action holds in the record's scope and that
// no application binding overrides. Only the first printed line carries "path-title" and the
// action's name; later lines put " " there, so they read as more keys of the same entry.
void report_action(AMX__action_s *action, const std::string &path, const std::string &title) {
  bool first = true;
  for (const AMX__accel_s &record : action->accelerators) {
    AMX__action_s *over = nullptr;
    if (!AMX__ask_accelerator_binding(&record, action, nullptr, &over) || over != nullptr)
      continue;
    const std::string where = first ? path + "-" + title : " ";
    const char *scope = DESC_translate_string(record.scope == AMX_ACCEL_APPLICATION ? "Application Only" : "Global");
    listUIaddLine(kvui::format(LINE_FORMAT, where.c_str(), AMX__accelerator_display_text(record.text.c_str()).c_str(),
                               first ? action->name : " ", scope)
                      .c_str());
    first = false;
  }
}

void report_list(AMX__action_list_s *list, const std::string &parent, bool unlabelled,
                 std::unordered_set<const AMX__action_list_s *> &seen) {
  // A list reached again, through another cascade or a cycle, is neither reported twice nor walked
  // without end.
  if (!seen.insert(list).second)
    return;
  // Top lists are unlabelled, so a path starts at the first cascade: "&Edit" gives the path
  // "Edit", and its "&Find" entry shows as "Edit-Find".
  const std::string label = unlabelled ? "" : AMX__strip_mnemonic(list->title);
  const std::string path = parent + (parent.empty() ? "" : "-") + label;
  for (AMX__action_item_s *item : list->items) {
    AMX__action_s *action = item->action;
    // Custom-origin items are left here because the user's commands are listed after the bars;
    // separators, items without an action and unavailable actions are skipped too.
    if (item->origin == AMX_ORIGIN_CUSTOM || item->separator || action == nullptr || !action->available)
      continue;
    // The item's own title wins, then the action's title, then its name.
    const char *title = item->title != nullptr ? item->title : action->title != nullptr ? action->title : action->name;
    // Command actions get key lines; a cascade is followed into the menu reported_menu gives; any
    // other action is skipped.
    if (runs_command(action)) {
      report_action(action, path, AMX__strip_mnemonic(title));
    } else if (AMX__action_list_s *menu = action->type == AMX_ACTION_CASCADE ? reported_menu(action) : nullptr) {
      report_list(menu, path, false, seen);
    }
  }
}

} // namespace

// Without a top application nothing is opened or written.
void AMX__report_accelerators() {
  const char *application = top_application();
  if (application == nullptr)
    return;
  listUIopen(nullptr, nullptr, nullptr);
  std::unordered_set<const AMX__action_list_s *> seen;
  for (AMX__action_list_s *list : AMX__get_action_manager()->lists)
    if (is_reported_top_list(list, application))
      report_list(list, "", true, seen);
  // The user's commands are reported under this translated category, leaving out the template
  // action they are made from.
  const std::string category = DESC_translate_string(USER_COMMANDS);
  for (AMX__action_s *action : AMX__get_action_manager()->actions)
    if (action->type == AMX_ACTION_USRCMD && action->origin == AMX_ORIGIN_CUSTOM && action->available &&
        !same_text(action->name, USER_COMMAND_TEMPLATE))
      report_action(action, category, action->title != nullptr ? action->title : action->name);
}
