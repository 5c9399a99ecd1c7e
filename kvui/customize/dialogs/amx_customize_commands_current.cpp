// The Commands page of the Customize dialog: every command of every bar,
// grouped by category, each category a hidden dialog bar whose commands the
// user drags onto a bar; the templates of new buttons and the user's own.
#include <kvui/amx_customize.h>

#include <string>
#include <unordered_set>

#include "kvui/base/reports.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"
#include <kvui/amx_profiles.h>
#include <kvui/mb.h>
#include <kvui/mt_tree.h>
#include <kvui/sm_ui.h>
#include <kvui/tooltl.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

using namespace kvui::amx;
using namespace kvui::amx::customize;

namespace {

// Each category's dialog bar is named by this prefix followed by the bar's or menu's title, e.g. a
// bar titled "&View" gets "DialogBar_&View".
constexpr const char *DIALOG_BAR_PREFIX = "DialogBar_";
constexpr const char *NEW_BUTTON_LIST = "DialogBar_NewButton";
constexpr const char *MY_BUTTONS_LIST = "DialogBar_mybuttons";
constexpr const char *MY_MENUS_LIST = "DialogBar_MyMenu";
constexpr const char *MY_DROPDOWNS_LIST = "DialogBar_MyDropDown";
constexpr const char *MY_USER_COMMANDS_LIST = "DialogBar_MyUsrcmds";
// Names of the template actions the New Button category offers; template_action reuses them, and
// fill_my_commands leaves them out of the user's own lists.
constexpr const char *NEW_CASCADE = "AMX_NEW_CASCADE_ACTION";
constexpr const char *NEW_DROPDOWN = "AMX_NEW_SUBSTDROPDOWN_ACTION";
constexpr const char *NEW_USER_COMMAND = "AMX_USER_COMMAND_ACTION";
// Command items are named by an index, e.g. index 3 gives "Item3".
constexpr const char *ITEM_NAME = "Item%d";
// Passed as the position to AMX__add_action_item.
constexpr int APPEND = -1;

// These eight actions are never offered as commands; the dialog also makes them non-customizable
// while it is open, one saved flag per name.
const std::vector<const char *> FIXED_VIEW_POPUP_ACTIONS = {
    "KV_VIEW_POPUP_EXPAND_WORK",        "KV_VIEW_POPUP_SELECT_WORK",
    "KV_VIEW_POPUP_FIT_ALL",            "KV_VIEW_POPUP_SET_ROTATE_POINT",
    "KV_VIEW_POPUP_CLEAR_ROTATE_POINT", "KV_VIEW_POPUP_ORIGIN",
    "KV_VIEW_POPUP_SNAP_VIEW",          "KV_VIEW_POPUP_QUICK_PICK"};

// While the main menubar is in this state, the user-command template and the My User Commands
// category are left out.
bool in_formwright() { return smUIinState(MB_ask_main_menubar(), KVSTATE_IN_UIFORMWRIGHT); }

bool is_custom(const AMX__action_list_s *list) { return list->origin == AMX_ORIGIN_CUSTOM; }

// A list becomes a top category when it is a menubar, a toolbar or the view pop-up list (unless
// the application has none), and it also has a widget, a title, is available and is not the user's
// own.
bool is_bar_category(const AMX__action_list_s *list) {
  const bool kind = list->type == AMX_LIST_MENUBAR || list->type == AMX_LIST_TOOLBAR ||
                    (names(list, VIEW_POPUP_LIST) && !without_view_popup());
  return kind && has_widget(list) && list->title != nullptr && list->available && !is_custom(list);
}

// The pop-up menu an entry opens, when it is one to list as a sub-category.
AMX__action_list_s *sub_menu(const AMX__action_item_s *item) {
  const AMX__action_s *action = item->action;
  AMX__action_list_s *menu = action != nullptr ? action->cascade_list : nullptr;
  // A cascade whose menu is not an available, titled pop-up with a widget is listed only as a
  // command, not as a sub-category.
  if (menu == nullptr || menu->type != AMX_LIST_POPUPMENU || !menu->available ||
      !has_widget(menu) || menu->title == nullptr)
    return nullptr;
  return menu;
}

// Returns null and sets nothing when the item cannot be added; otherwise the copy shows the given
// title, image and style and is visible.
AMX__action_item_s *add_command(AMX__action_list_s *list, int index, AMX__action_s *action,
                                const char *title, const char *image, int style) {
  const std::string name = kvui::format(ITEM_NAME, index);
  AMX__action_item_s *item = AMX__add_action_item(name.c_str(), list, action, APPEND);
  if (item == nullptr)
    return nullptr;
  AMX__set_item_title(item, title);
  AMX__set_item_image(item, image);
  AMX__set_item_style(item, style);
  AMX__set_item_visibility(item, true);
  return item;
}

// The category is owned by data.all and its tree node is its 1-based place there, so node n stands
// for data.all[n - 1], as category_event relies on; the node goes under table.parent.
AMX__category_item_s *make_category(AMX__cust_data_s &data, AMX__category_table_s &table,
                                    const std::string &label, const std::string &list_name) {
  auto category = std::make_unique<AMX__category_item_s>();
  category->label = label;
  category->list = AMX__create_dialog_bar(list_name.c_str());
  AMX__category_item_s *made = category.get();
  data.all.push_back(std::move(category));
  TOOLTL_insert_node(data.categories_tree, table.parent, static_cast<int>(data.all.size()),
                     label.c_str());
  table.entries.push_back(made);
  return made;
}

// The node of the category made last, since nodes are numbered by data.all's size.
int node_of(const AMX__cust_data_s &data) { return static_cast<int>(data.all.size()); }

// Two passes: first the source's commands, then, when with_menus is set, each sub-menu as a
// sub-category filled the same way; seen keeps any menu from being listed twice and stops the
// recursion on menus that reach each other.
void fill_bar_category(AMX__cust_data_s &data, AMX__category_item_s &category,
                       AMX__action_list_s *source, bool with_menus,
                       std::unordered_set<const AMX__action_list_s *> &seen) {
  // Both callers make this category just before the call, so the current size is its own node; it
  // is taken before sub-categories add more.
  const int node = node_of(data);
  // When the menubar may not be customized, its cascades are left out so no menu of it can be
  // dragged elsewhere.
  const bool locked_menubar =
      source->type == AMX_LIST_MENUBAR && !AMX__is_menubar_customization_allowed();
  for (AMX__action_item_s *item : source->items) {
    AMX__action_s *action = item->action;
    // Separators, the user's own items, items without an available action and the fixed view
    // pop-up actions are skipped.
    if (item->separator || item->origin == AMX_ORIGIN_CUSTOM || action == nullptr ||
        !action->available || is_view_popup_fixed_action(action))
      continue;
    if (locked_menubar && action->type == AMX_ACTION_CASCADE)
      continue;
    // The copy keeps the source item's index, title, image and style, falling back to the action's
    // title and image.
    add_command(category.list, item->index, action, item->title != nullptr ? item->title : action->title,
                item->image != nullptr ? item->image : action->image, item->style);
  }
  if (!with_menus)
    return;
  for (AMX__action_item_s *item : source->items) {
    AMX__action_list_s *menu = sub_menu(item);
    if (menu == nullptr || !seen.insert(menu).second)
      continue;
    // The sub-table is made only when a first sub-menu is found, hung under this category's node.
    if (!category.sub) {
      category.sub = std::make_unique<AMX__category_table_s>();
      category.sub->parent = node;
    }
    AMX__category_item_s *sub = make_category(data, *category.sub, without_first_ampersand(menu->title),
                                              DIALOG_BAR_PREFIX + std::string(menu->title));
    // The sub-category's node, taken before its own sub-categories are added, so the collapse
    // after filling hits it.
    const int sub_node = node_of(data);
    fill_bar_category(data, *sub, menu, true, seen);
    TOOLTL_collapse_node(data.categories_tree, sub_node);
  }
}

// An existing action of that name and type is reused as it stands; otherwise one is made, a usrcmd
// for any type but cascade and substdropdown, and only a new action gets the title.
AMX__action_s *template_action(const char *name, int type, const char *title) {
  if (AMX__action_s *found = AMX__find_action(name, type))
    return found;
  AMX__action_s *made = nullptr;
  if (type == AMX_ACTION_CASCADE)
    made = AMX__create_cascade_action(name);
  else if (type == AMX_ACTION_SUBSTDROPDOWN)
    made = AMX__create_substdropdown_action(name);
  else
    made = AMX__create_usrcmd_action(name);
  AMX__set_action_title(made, title);
  return made;
}

void add_template(AMX__action_list_s *list, const char *item_name, const char *action_name, int type,
                  const char *title) {
  AMX__action_s *action = template_action(action_name, type, title);
  AMX__action_item_s *item = AMX__add_action_item(item_name, list, action, APPEND);
  AMX__set_item_visibility(item, true);
}

// The user's own commands of one type, named by their place in the
// session's action table.
void fill_my_commands(AMX__action_list_s *list, int type, const char *template_name) {
  const auto &actions = AMX__get_action_manager()->actions;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    AMX__action_s *action = actions[i];
    // Only available actions of the user's own origin and the given type are listed, never the
    // template itself.
    if (action == nullptr || action->origin != AMX_ORIGIN_CUSTOM || action->type != type ||
        !action->available || names_action(action, template_name))
      continue;
    // The item index is the action's place in the table, so each item name is unique within the
    // list.
    add_command(list, static_cast<int>(i), action, action->title, action->image,
                AMX_ITEM_STYLE_DEFAULT);
  }
}

// Does nothing when the dialog bar was never made; otherwise it is emptied from the back and
// filled again from the current action table.
void refill(const char *list_name, int type, const char *template_name) {
  AMX__action_list_s *list = AMX__find_action_list(list_name, AMX_LIST_DIALOGBAR);
  if (list == nullptr)
    return;
  while (!list->items.empty())
    AMX__remove_action_item(list->items.back());
  fill_my_commands(list, type, template_name);
}

} // namespace

namespace kvui::amx::customize {

// An action without a name never matches.
bool names_action(const AMX__action_s *action, const char *name) {
  return action->name != nullptr && std::string_view(action->name) == name;
}

const std::vector<const char *> &view_popup_fixed_actions() { return FIXED_VIEW_POPUP_ACTIONS; }

bool is_view_popup_fixed_action(const AMX__action_s *action) {
  for (const char *name : FIXED_VIEW_POPUP_ACTIONS)
    if (names_action(action, name))
      return true;
  return false;
}

// Without the categories tree nothing is built; the loop walks a copy of the manager's lists taken
// before any category's dialog bar is made.
void fill_categories(AMX__cust_data_s &data) {
  if (data.categories_tree == nullptr)
    return;
  const std::vector<AMX__action_list_s *> lists(AMX__get_action_manager()->lists.begin(),
                                                AMX__get_action_manager()->lists.end());
  std::unordered_set<const AMX__action_list_s *> seen;
  for (AMX__action_list_s *list : lists) {
    if (list == nullptr || !is_bar_category(list))
      continue;
    // A list shown as a top category is marked so it is not added again as a sub-category.
    seen.insert(list);
    AMX__category_item_s *category = make_category(data, data.root, without_first_ampersand(list->title),
                                                   DIALOG_BAR_PREFIX + std::string(list->title));
    // Toolbars get no sub-categories; menubars and the view pop-up list get one per pop-up menu
    // they open.
    fill_bar_category(data, *category, list, list->type != AMX_LIST_TOOLBAR, seen);
  }
  const bool formwright = in_formwright();
  // The New Button category holds the templates a new menu, drop-down or user command is dragged
  // from.
  AMX__category_item_s *new_button = make_category(data, data.root, "New Button", NEW_BUTTON_LIST);
  add_template(new_button->list, "NewMenuItem", NEW_CASCADE, AMX_ACTION_CASCADE, "New Menu");
  add_template(new_button->list, "NewDropDownItem", NEW_DROPDOWN, AMX_ACTION_SUBSTDROPDOWN,
               "New Drop-down");
  if (!formwright)
    add_template(new_button->list, "NewUsrCmdItem", NEW_USER_COMMAND, AMX_ACTION_USRCMD,
                 "New User Command");
  // My Buttons has no commands of its own; its sub-categories hang under its node.
  AMX__category_item_s *mine = make_category(data, data.root, "My Buttons", MY_BUTTONS_LIST);
  mine->sub = std::make_unique<AMX__category_table_s>();
  mine->sub->parent = node_of(data);
  fill_my_commands(make_category(data, *mine->sub, "My Menus", MY_MENUS_LIST)->list,
                   AMX_ACTION_CASCADE, NEW_CASCADE);
  fill_my_commands(make_category(data, *mine->sub, "My Drop-downs", MY_DROPDOWNS_LIST)->list,
                   AMX_ACTION_SUBSTDROPDOWN, NEW_DROPDOWN);
  if (!formwright)
    fill_my_commands(make_category(data, *mine->sub, "My User Commands", MY_USER_COMMANDS_LIST)->list,
                     AMX_ACTION_USRCMD, NEW_USER_COMMAND);
}

// Each category's dialog bar is destroyed before the records go; clearing data.all also restarts
// the node numbering at 1.
void free_categories(AMX__cust_data_s &data) {
  for (auto &category : data.all)
    if (category->list != nullptr)
      AMX__destroy_action_list(category->list);
  data.all.clear();
  data.root = AMX__category_table_s{};
}

// Only a selection of a node that has a category counts; node n shows data.all[n - 1]'s widget in
// the command list, or none when the category has no list.
void category_event(TOOLTL_app_s *, int node, int event, void *client_data) {
  auto &data = *static_cast<AMX__cust_data_s *>(client_data);
  if (event != TOOLTL_EVENT_SELECTED || node < 1 || node > static_cast<int>(data.all.size()))
    return;
  const AMX__action_list_s *list = data.all[static_cast<std::size_t>(node - 1)]->list;
  MT_ask_action_list_view_item(data.dialog, ITEM_COMMAND_LIST, list != nullptr ? list->widget : nullptr);
}

} // namespace kvui::amx::customize

// Does nothing while the Customize dialog is closed; each flag refills one of the user's lists.
void AMX__update_customize_my_buttons(bool menus, bool dropdowns, bool user_commands) {
  if (open_dialog() == nullptr)
    return;
  if (menus)
    refill(MY_MENUS_LIST, AMX_ACTION_CASCADE, NEW_CASCADE);
  if (dropdowns)
    refill(MY_DROPDOWNS_LIST, AMX_ACTION_SUBSTDROPDOWN, NEW_DROPDOWN);
  if (user_commands && !in_formwright())
    refill(MY_USER_COMMANDS_LIST, AMX_ACTION_USRCMD, NEW_USER_COMMAND);
}
