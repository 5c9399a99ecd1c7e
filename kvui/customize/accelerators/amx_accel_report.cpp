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

using namespace kvui::amx;

namespace {

constexpr const char *LINE_FORMAT = "%-45s %-20s %-40s %s";
constexpr const char *USER_COMMANDS = "My User Commands";
constexpr const char *USER_COMMAND_TEMPLATE = "AMX_USER_COMMAND_ACTION";
constexpr const char *NO_VIEW_POPUP[] = {"KV_APP_NOPART", "KV_APP_FORMWRIGHT"};

std::string strip_mnemonic(const char *text) {
  std::string out;
  for (const char *c = text; c != nullptr && *c != '\0'; ++c)
    if (*c != '&')
      out += *c;
  return out;
}

bool takes_keys(const AMX__action_s *action) {
  return action->type == AMX_ACTION_BUTTON || action->type == AMX_ACTION_TOGGLE ||
         action->type == AMX_ACTION_USRCMD;
}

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
  if (!seen.insert(list).second)
    return;
  const std::string label = unlabelled ? "" : strip_mnemonic(list->title);
  const std::string path = parent + (parent.empty() ? "" : "-") + label;
  for (AMX__action_item_s *item : list->items) {
    AMX__action_s *action = item->action;
    if (item->origin == AMX_ORIGIN_CUSTOM || item->separator || action == nullptr || !action->available)
      continue;
    const char *title = item->title != nullptr ? item->title : action->title != nullptr ? action->title : action->name;
    if (takes_keys(action)) {
      report_action(action, path, strip_mnemonic(title));
    } else if (action->type == AMX_ACTION_CASCADE) {
      AMX__action_list_s *menu = action->cascade_list;
      if (menu != nullptr && menu->type == AMX_LIST_POPUPMENU && menu->widget != nullptr && menu->title != nullptr &&
          menu->available)
        report_list(menu, path, false, seen);
    }
  }
}

bool shows_view_popup(const char *application) {
  for (const char *name : NO_VIEW_POPUP)
    if (same_text(application, name))
      return false;
  return true;
}

} // namespace

void AMX__report_accelerators() {
  const char *application = top_application();
  if (application == nullptr)
    return;
  listUIopen(nullptr, nullptr, nullptr);
  std::unordered_set<const AMX__action_list_s *> seen;
  for (AMX__action_list_s *list : AMX__get_action_manager()->lists) {
    const bool menubar = list->type == AMX_LIST_MENUBAR;
    const bool view_popup = names(list, VIEW_POPUP_MENU) && shows_view_popup(application);
    if ((menubar || view_popup) && list->widget != nullptr && list->title != nullptr && list->available &&
        list->origin != AMX_ORIGIN_CUSTOM)
      report_list(list, "", true, seen);
  }
  const std::string category = DESC_translate_string(USER_COMMANDS);
  for (AMX__action_s *action : AMX__get_action_manager()->actions)
    if (action->type == AMX_ACTION_USRCMD && action->origin == AMX_ORIGIN_CUSTOM && action->available &&
        !same_text(action->name, USER_COMMAND_TEMPLATE))
      report_action(action, category, action->title != nullptr ? action->title : action->name);
}
