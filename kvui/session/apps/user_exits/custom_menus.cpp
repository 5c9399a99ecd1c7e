// Pull-down menus that custom applications add to the main menubar from an
// array of items. The items are checked as a whole first; a faulty array
// adds nothing and a box tells the user why.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/sm_ui.h>
#include "kvui/base/reports.h"
#include "kvui/session/apps/app_switch_internal.h"
#include "kvui/session/apps/user_exits/custom_menus_internal.h"

namespace {

// Cascades may nest two deep below the menu itself.
constexpr int kMaxCascadeDepth = 2;
constexpr const char *kRenameLine = "Button will be renamed.";

bool named_type(int type) { return type >= QJ_UI_MENU && type <= QJ_UI_TOGGLE_BUTTON; }

int refuse(const std::string &reason, const char *second = "The menu was not added.") {
  const char *lines[] = {reason.c_str(), second};
  kvui::app::show_box(INFORMATION_MB, QJ_UI_BOX_TITLE, lines, 2);
  return 1;
}

// The reason the items cannot be added, "" when they can; `count` receives
// the number of items up to the end of the menu.
std::string check_items(const QJ_UI_menubar_item_s *items, int *count) {
  if (items[0].type != QJ_UI_MENU)
    return "First item in the menu button description array must be of type QJ_UI_MENU.";
  int depth = 0;
  for (int i = 1;; ++i) {
    if (i >= QJ_UI_MAX_ITEMS)
      return "The total number of items defined exceed the limit of 128.";
    const QJ_UI_menubar_item_s &item = items[i];
    if (item.type == QJ_UI_END_MENU) {
      if (depth == 1)
        return "Second level hierarchy does not have a QJ_UI_END_CASCADE_MENU.";
      if (depth > 1)
        return "Second and third level hierarchy do not have QJ_UI_END_CASCADE_MENU.";
      *count = i + 1;
      return "";
    }
    if (item.type < QJ_UI_MENU || item.type > QJ_UI_END_MENU)
      return kvui::format("QJ_UI_END_MENU is missing.  Unsupported QJ_UI_Menu item %d ", i);
    if (item.type == QJ_UI_MENU)
      return "More than one QJ_UI_MENU item is defined.";
    if (item.type == QJ_UI_CASCADE_MENU && ++depth > kMaxCascadeDepth)
      return "More than 3 levels deep of pulldown hierarchy are defined.";
    if (item.type == QJ_UI_END_CASCADE_MENU && depth-- == 0)
      return kvui::format("No QJ_UI_CASCADE_MENU to go with QJ_UI_END_CASCADE_MENU item %d ", i);
  }
}

std::string check_names(const QJ_UI_menubar_item_s *items, int count) {
  for (int i = 0; i < count; ++i)
    if (named_type(items[i].type) && items[i].name != nullptr &&
        kvui::app::menubar_has_button_name(items[i].name))
      return kvui::format("A button named %s exists already.", items[i].name);
  return "";
}

// Two items of the same name: the first of the pair loses its name.
void rename_duplicates(QJ_UI_menubar_item_s *items, int count) {
  std::vector<QJ_UI_menubar_item_s *> named;
  for (int i = 0; i < count; ++i)
    if (named_type(items[i].type) && items[i].name != nullptr && *items[i].name != '\0')
      named.push_back(&items[i]);
  std::stable_sort(named.begin(), named.end(), [](const auto *a, const auto *b) {
    return std::strcmp(a->name, b->name) < 0;
  });
  for (std::size_t i = 0; i + 1 < named.size(); ++i)
    if (named[i]->name != nullptr && std::strcmp(named[i]->name, named[i + 1]->name) == 0) {
      refuse(kvui::format("Found 2 buttons named %s.  Button names must be unique.", named[i]->name),
             kRenameLine);
      // The pointer is dropped, not the text: the text may be read-only.
      named[i]->name = nullptr;
    }
}

} // namespace

int KVUI_append_to_kv_menu(QJ_UI_menubar_item_s *items, KVUI_change_state_fn_t change_state,
                           const char *appl_name) {
  if (MB_ask_main_menubar() == nullptr)
    return MB_ERROR_NO_MENUBAR;
  if (change_state != nullptr)
    KVUI_register_change_state(change_state, appl_name);
  if (items == nullptr)
    return refuse("First item in the menu button description array must be of type QJ_UI_MENU.");
  int count = 0;
  if (std::string reason = check_items(items, &count); !reason.empty())
    return refuse(reason);
  if (std::string reason = check_names(items, count); !reason.empty())
    return refuse(reason);
  rename_duplicates(items, count);
  kvui::app::add_custom_menu(items, count);
  smUImanage(MB_ask_main_menubar());
  return 0;
}
