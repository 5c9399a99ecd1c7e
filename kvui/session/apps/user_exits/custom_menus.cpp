// Pull-down menus that custom applications add to the main menubar from an
// array of items. The items are checked as a whole first; a faulty array
// adds nothing and a box tells the user why. A sound array becomes legacy
// buttons of the main menubar, each under the menu or cascade open before
// it, and the menubar shows them.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <kvui/mb.h>
#include <kvui/mb_edits.h>
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/sm_ui.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace {

// Cascades may nest two deep below the menu itself.
constexpr int kMaxCascadeDepth = 2;
constexpr const char *kRenameLine = "Button will be renamed.";
// The custom menus are the base application's: they stay whatever
// application is current.
constexpr int kMainApplication = 0;

// What a custom button runs: the application's callback with its data.
struct custom_button_s {
  QJ_UI_button_cb_t callback = nullptr;
  std::string name;
  void *client_data = nullptr;
};

struct state_s {
  std::deque<custom_button_s> buttons; // never moved: the menubar's actions point at them
};
state_s s;
const kvui::session_registration reg{"custom menus", [] { s = state_s{}; }};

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

// A name the menubar already gives a user or a standard button.
bool menubar_has_button_name(const char *name) {
  return MB_ask_user_button_name_data(name, nullptr, nullptr, nullptr) ||
         MB_ask_std_button_name_data(name, nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::string check_names(const QJ_UI_menubar_item_s *items, int count) {
  for (int i = 0; i < count; ++i)
    if (named_type(items[i].type) && items[i].name != nullptr && menubar_has_button_name(items[i].name))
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

void run_custom_button(int id, void *client_data, MB_callback_info_t *) {
  const custom_button_s &button = *static_cast<const custom_button_s *>(client_data);
  // A button that lost its name to a twin answers the name it was given.
  const char *name = button.name.empty() ? MB_ask_button_name(id) : button.name.c_str();
  if (button.callback != nullptr)
    button.callback(id, name != nullptr ? name : "", button.client_data);
}

char button_type(int item_type) {
  switch (item_type) {
  case QJ_UI_PUSH_BUTTON:
    return MB_TYPE_BUTTON;
  case QJ_UI_TOGGLE_BUTTON:
    return MB_TYPE_TOGGLE;
  case QJ_UI_SEPARATOR:
    return MB_TYPE_SEPARATOR;
  default:
    return MB_TYPE_CASCADE;
  }
}

// Whether the instance stands in the menubar's tree already.
bool in_tree(const MB_button_instance_s *instance) {
  return MB_ask_instance_parent(instance) != nullptr || MB_ask_instance_widget_exists(instance);
}

// Whether the menubar's menus have been made natively.
bool has_native_menus(MB_menubar_data_s *menubar) {
  return MB_ask_instance_widget_exists(MB_ask_first_instance(menubar));
}

bool is_button(int item_type) { return item_type == QJ_UI_PUSH_BUTTON || item_type == QJ_UI_TOGGLE_BUTTON; }

// One legacy button per item, each under the innermost menu or cascade
// still open; an end item closes that level. Toggles then take their
// initial states.
void add_to_menubar(MB_menubar_data_s *menubar, const QJ_UI_menubar_item_s *items, int count) {
  std::vector<MB_button_edit_s> records;
  std::vector<std::pair<MB_button_instance_s *, bool>> toggles;
  std::vector<MB_button_instance_s *> open;
  for (int i = 0; i < count; ++i) {
    const QJ_UI_menubar_item_s &item = items[i];
    if (item.type == QJ_UI_END_CASCADE_MENU || item.type == QJ_UI_END_MENU) {
      if (!open.empty())
        open.pop_back();
      continue;
    }
    MB_legacy_fn_t function = nullptr;
    custom_button_s *button = nullptr;
    if (is_button(item.type)) {
      button = &s.buttons.emplace_back(
          custom_button_s{item.button.callback, item.name != nullptr ? item.name : "", item.button.client_data});
      function = run_custom_button;
    }
    MB_button_instance_s *instance =
        MB_create_legacy_button(menubar, kMainApplication, button_type(item.type), item.name,
                                item.label != nullptr ? item.label : "", true, function, button);
    if (instance == nullptr)
      continue;
    if (!in_tree(instance))
      MB_append_button_instance(open.empty() ? nullptr : open.back(), instance);
    MB_button_edit_s record{};
    MB_set_button_edit_data(&record, MB_EDIT_SHOW, instance);
    records.push_back(record);
    if (item.type == QJ_UI_TOGGLE_BUTTON)
      toggles.emplace_back(instance, item.button.flag);
    if (item.type == QJ_UI_MENU || item.type == QJ_UI_CASCADE_MENU)
      open.push_back(instance);
  }
  MB_menubar_edit_s edit;
  MB_init_menubar_edit_data(&edit);
  edit.menubar_id = MB_MAIN_MENUBAR;
  // The list the configuration reads is the records'; it owns none of them.
  edit.edits.records = records.data();
  edit.edits.count = edit.edits.capacity = static_cast<int>(records.size());
  // Items made after the menubar's own are made now, in their menus.
  if (has_native_menus(menubar))
    MB_build_native_menus(menubar);
  MB_configure_menubar(kMainApplication, &edit);
  MB_init_button_edit_list(&edit.edits);
  MB_free_menubar_edit_data(&edit);
  for (const auto &[instance, on] : toggles)
    if (const MB_button_attributes_s *attributes = MB_ask_instance_attributes(instance))
      MB_set_toggle_state(menubar, attributes->button_id, on);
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
  add_to_menubar(MB_ask_main_menubar(), items, count);
  smUImanage(MB_ask_main_menubar());
  return 0;
}
