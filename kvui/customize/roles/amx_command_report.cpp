// The report of the current application's commands in the listing window:
// one line per button, toggle and user command of the menubar and the view
// pop-up, with the menu path that leads to it.
#include <kvui/amx_roles.h>
#include <kvui/listui.h>

#include <string>
#include <unordered_set>

#include "kvui/base/reports.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

using namespace kvui::amx;

namespace {

constexpr const char *LINE_FORMAT = "%-45s %-50s %s";
constexpr const char *PATH_SEPARATOR = "->";

// The text without its first "&".
std::string without_mnemonic(const char *text) {
  std::string out = text != nullptr ? text : "";
  if (const std::size_t at = out.find('&'); at != std::string::npos)
    out.erase(at, 1);
  return out;
}

void report_list(AMX__action_list_s *list, const std::string &prefix, bool titled,
                 std::unordered_set<const AMX__action_list_s *> &seen) {
  if (!seen.insert(list).second) // a menu that holds itself is reported once
    return;
  std::string path = prefix;
  if (titled)
    path += (prefix.empty() ? "" : PATH_SEPARATOR) + without_mnemonic(list->title);
  for (AMX__action_item_s *item : list->items) {
    AMX__action_s *action = item->action;
    if (!item->visible || item->separator || action == nullptr || !action->available)
      continue;
    const char *label = item->title != nullptr ? item->title : action->title != nullptr ? action->title : action->name;
    if (runs_command(action)) {
      listUIaddLine(kvui::format(LINE_FORMAT, action->name != nullptr ? action->name : "", path.c_str(),
                                 without_mnemonic(label).c_str())
                        .c_str());
    } else if (AMX__action_list_s *menu = reported_menu(action)) {
      report_list(menu, path, true, seen);
    }
  }
}

} // namespace

void AMX__report_commands() {
  const char *application = top_application();
  if (application == nullptr)
    return;
  listUIopen(nullptr, nullptr, nullptr);
  std::unordered_set<const AMX__action_list_s *> seen;
  for (AMX__action_list_s *list : AMX__get_action_manager()->lists)
    if (is_reported_top_list(list, application))
      report_list(list, "", false, seen);
}
