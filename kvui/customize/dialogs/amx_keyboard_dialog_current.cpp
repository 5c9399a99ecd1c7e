// The "Customize Keyboard" dialog: the user picks a command of the
// menubar, the view pop-up, a toolbar or the user's own commands, sees the
// keys that run it and where they are used or suppressed, presses a new key
// and assigns it for every application or the current one only, removes a
// key (a key program code gave is suppressed instead), resets the user's
// keys and prints a report. Each category holds a hidden dialog bar of the
// commands, so that titles and images come from the live actions.
// In a checking run a record the dialog needs and does not have is an
// assertion naming it; the dialog goes on without it.
#include <kvui/amx.h>
#include <kvui/amx_accel.h>
#include <kvui/amx_customize.h>
#include <kvui/amx_profiles.h>
#include <kvui/desc.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/sm_ui.h>
#include <kvui/tooltl.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace {

// Key codes the windowing layer reports run from 0 to 83.
constexpr int KEY_CODE_COUNT = 84;
// The capture field holds the display text of one key.
constexpr int KEY_FIELD_SIZE = 63;

// Item numbers of the dialog.
enum item_e : int {
  COMMAND_GROUP = 0,
  CATEGORIES_LABEL = 1,
  CATEGORIES_TREE = 2,
  COMMANDS_LABEL = 3,
  COMMANDS_TREE = 4,
  COMMAND_GROUP_END = 5,
  KEY_GROUP = 6,
  KEYS_LABEL = 7,
  KEYS_TREE = 8,
  NEW_KEY_LABEL = 9,
  NEW_KEY_ROW = 10,
  KEY_FIELD = 11,
  SCOPE_MENU = 12,
  NEW_KEY_ROW_END = 13,
  BUTTON_ROW = 14,
  ASSIGN = 15,
  REMOVE = 16,
  RESET = 17,
  REPORT = 18,
  BUTTON_ROW_END = 19,
  ASSIGNED_LABEL = 20,
  KEY_GROUP_END = 21,
  POST_CONSTRUCTOR = 22,
  DESTRUCTOR = 23,
  BACK = 24,
  // POST_CONSTRUCTOR, DESTRUCTOR and BACK carry the dialog's construction, destruction and back
  // callbacks rather than visible controls; ITEM_COUNT sizes dialog_s::items and is the item count
  // passed when the dialog is created.
  ITEM_COUNT = 25,
};

constexpr const char *TITLE = "Customize Keyboard";
constexpr const char *HELP_TOPIC = "gwy_keyboard_cust";
constexpr const char *GLOBAL = "Global";
constexpr const char *APPLICATION_ONLY = "Application Only";
constexpr const char *ASSIGNED_TO = "Currently Assigned to:";
constexpr const char *LOCKED = "locked";
constexpr const char *BLANK = " ";
// Icons of the keys tree: the lock marks a locked binding, the cancel mark a global key suppressed
// by another command, and the green circle a binding in force.
constexpr const char *ICON_LOCK = "lock";
constexpr const char *ICON_CANCEL = "cancel";
constexpr const char *ICON_IN_FORCE = "circle_filled_green";

// Options of the scope menu.
constexpr int SCOPE_GLOBAL = 0;
// Each value is a position in dialog_s::scope_labels, which the option menu writes into
// dialog_s::scope, so the labels and these values must stay in the same order.
constexpr int SCOPE_APPLICATION = 1;

// Column widths of the three tree lists, passed to TOOLTL_add_column in on_post_construct; the
// keys tree uses the USED width for both its second and third columns.
constexpr int COMMAND_COLUMN_WIDTH = 120;
constexpr int ID_COLUMN_WIDTH = 175;
constexpr int KEY_COLUMN_WIDTH = 100;
constexpr int USED_COLUMN_WIDTH = 90;
constexpr int CATEGORY_COLUMN_WIDTH = 200;

// Lists never offered while these applications are current.
constexpr const char *VIEW_POPUP = "KV_VIEW_POPUP_MENU";
// build_categories leaves out the view pop-up list when AMX_ask_top_application names one of
// these.
constexpr const char *NO_VIEW_POPUP_APPS[] = {"KV_APP_NOPART", "KV_APP_FORMWRIGHT"};
constexpr const char *USER_COMMAND_ACTION = "AMX_USER_COMMAND_ACTION";

// Actions of the view pop-up that add_list_category skips, even when the pop-up's own list is
// offered as a category.
constexpr const char *CONTEXT_ACTIONS[] = {
    "KV_VIEW_POPUP_EXPAND_WORK",      "KV_VIEW_POPUP_SELECT_WORK",        "KV_VIEW_POPUP_FIT_ALL",
    "KV_VIEW_POPUP_SET_ROTATE_POINT", "KV_VIEW_POPUP_CLEAR_ROTATE_POINT", "KV_VIEW_POPUP_ORIGIN",
    "KV_VIEW_POPUP_SNAP_VIEW",        "KV_VIEW_POPUP_QUICK_PICK"};

// Key names by the key code the windowing layer reports; 0 has none.
constexpr int KEY_BACK = 37;
// Each value matches the name's position in key_names: "Back" is the first named key at 37, so
// "Shift" is 37 + 3 = 40 and "Escape" 37 + 7 = 44.
constexpr int KEY_SHIFT = 40;
constexpr int KEY_CTRL = 41;
constexpr int KEY_ALT = 42;
constexpr int KEY_ESCAPE = 44;
constexpr int KEY_SPACE = 45;
constexpr int KEY_NUM_FIRST = 57; // "Num *" to "Num /"
constexpr int KEY_NUM_LAST = 61;
constexpr int KEY_NUM_DIGIT_FIRST = 74; // "Num 0" to "Num 9"
constexpr int KEY_NUM_DIGIT_LAST = 83;

// The table is built once, on first call: 1 to 10 hold "0" to "9", 11 to 36 "A" to "Z", 37 to 61
// the named keys, 62 to 73 "F1" to "F12" and 74 to 83 "Num 0" to "Num 9". For example, code 11
// gives "A" and code 62 gives "F1"; entry 0 stays empty.
const std::array<std::string, KEY_CODE_COUNT> &key_names() {
  static const std::array<std::string, KEY_CODE_COUNT> names = [] {
    std::array<std::string, KEY_CODE_COUNT> n{};
    for (int i = 0; i < 10; ++i)
      n[static_cast<std::size_t>(1 + i)] = std::string(1, static_cast<char>('0' + i));
    for (int i = 0; i < 26; ++i)
      n[static_cast<std::size_t>(11 + i)] = std::string(1, static_cast<char>('A' + i));
    const char *named[] = {"Back",       "Tab",         "Enter",      "Shift",     "Ctrl",   "Alt",
                           "Pause",      "Escape",      "Space",      "PgUp",      "PgDown", "End",
                           "Home",       "Left Arrow",  "Up Arrow",   "Right Arrow", "Down Arrow",
                           "Insert",     "Delete",      "Help",       "Num *",     "Num +",  "Num -",
                           "Num .",      "Num /"};
    for (std::size_t i = 0; i < std::size(named); ++i)
      n[37 + i] = named[i];
    for (int i = 0; i < 12; ++i)
      n[static_cast<std::size_t>(62 + i)] = "F" + std::to_string(i + 1);
    for (int i = 0; i < 10; ++i)
      n[static_cast<std::size_t>(74 + i)] = "Num " + std::to_string(i);
    return n;
  }();
  return names;
}

// Removes only the first "&": "&File" gives "File" and "A&&B" gives "A&B". A null text gives an
// empty string.
std::string without_ampersand(const char *text) {
  std::string out = text != nullptr ? text : "";
  if (const auto amp = out.find('&'); amp != std::string::npos)
    out.erase(amp, 1);
  return out;
}

// Wraps DESC_translate_string so that the result is a std::string and can be joined or passed as
// c_str().
std::string translated(const char *text) { return DESC_translate_string(text); }

// ---- Categories ----
struct category_s;

// A table of categories: the top level's, or a category's sub-categories.
struct table_s {
  // TOOLTL_ROOT for the top table; a sub-table takes its category's row, so sub-categories appear
  // as children of that row.
  int row = TOOLTL_ROOT; // the row its categories hang under
  std::vector<category_s *> categories;
};

// One row of the categories tree, with the commands listed under it when it is selected.
struct category_s {
  std::string title;
  // Made in new_category and destroyed in free_categories.
  AMX__action_list_s *bar = nullptr; // the hidden dialog bar of its commands
  int row = 0;                       // its row in the categories tree
  // Made by sub_table_of when add_list_category finds a sub-menu, or when add_my_buttons adds its
  // sub-category.
  std::unique_ptr<table_s> sub_table; // made on first need
  // Parallel to items: add_command pushes both or neither, so commands[i] is the title of
  // items[i], and a row of the commands tree (numbered from 1) is index row - 1 in both.
  std::vector<std::string> commands; // titles, without "&"
  // The dialog bar's items of the commands, in the commands' order.
  std::vector<AMX__action_item_s *> items;
};

// State of one open dialog. It lives on the heap because the toolkit items point into key_field,
// scope and scope_options, and callbacks receive its address as client data.
struct dialog_s {
  void *handle = nullptr;
  TOOLTL_app_s *categories_tree = nullptr;
  TOOLTL_app_s *commands_tree = nullptr;
  TOOLTL_app_s *keys_tree = nullptr;
  table_s top;
  // Holds every category, nested ones included, in creation order, so a category's row number is
  // its position plus one.
  std::vector<std::unique_ptr<category_s>> all; // row n is all[n - 1]
  category_s *current = nullptr;
  // Index into current->items, or -1 when no command is selected.
  int command = -1;
  AMX__action_s *command_action = nullptr;
  // Index into command_action->accelerators of the selected key row, or -1.
  int key_row = -1;
  // new_key_text is the composed accelerator text used to search and assign; new_key_display is
  // what the capture field shows for it.
  std::string new_key_display;
  std::string new_key_text;
  // The action that press_key found holding the captured key, or null.
  AMX__action_s *assigned_to = nullptr;
  DLG_cb_data_s *live = nullptr;

  // Filled by build_items. The key field and scope menu write through pointers into key_field and
  // scope.
  std::array<MT_item_s, ITEM_COUNT> items{};
  std::array<char, KEY_FIELD_SIZE + 1> key_field{};
  int scope = SCOPE_GLOBAL;
  MT_options_s scope_options{};
  std::array<const char *, 2> scope_labels{GLOBAL, APPLICATION_ONLY};
};

// File-wide state: at most one open dialog, plus closed ones that are waiting for their destructor
// callback.
struct state_s {
  dialog_s *open = nullptr;
  // Closed dialogs whose widgets the toolkit has not destroyed yet: their
  // destructor item still calls back with them.
  std::vector<std::unique_ptr<dialog_s>> closing;
  // The size the last dialog had when it closed; on_post_construct applies it when it is above
  // zero.
  int width = 0;
  int height = 0;
  // Sets the initial sensitivity of the Reset button; kept up to date by
  // set_user_accelerators_exist.
  bool user_accelerators_exist = false;
};
state_s s;
// The command model's own reset takes the dialog bars with it.
const kvui::session_registration reg{"keyboard shortcuts dialog", [] {
                                       // Deletes the open dialog record and clears all state,
                                       // including the remembered size and closing records.
                                       // free_categories is not called because the model's reset
                                       // disposes of the bars.
                                       delete s.open;
                                       s = state_s{};
                                     }};

// The handle stored by creation or by on_post_construct, cast to the callback data type the MT
// calls take.
DLG_cb_data_s *handle_of(const dialog_s &d) { return static_cast<DLG_cb_data_s *>(d.handle); }

void sensitive(const dialog_s &d, int item, bool on) { mtChangeItemSensitivity(handle_of(d), item, on ? 1 : 0); }

// Compares by name against CONTEXT_ACTIONS; an action with a null name never matches.
bool is_context_action(const AMX__action_s *action) {
  for (const char *name : CONTEXT_ACTIONS)
    if (action->name != nullptr && std::strcmp(action->name, name) == 0)
      return true;
  return false;
}

// A list becomes a category only when it has a widget and a title, is available, and its origin is
// not AMX_ORIGIN_CUSTOM.
bool offered_list(const AMX__action_list_s *list) {
  return list != nullptr && list->widget != nullptr && list->title != nullptr && list->available &&
         list->origin != AMX_ORIGIN_CUSTOM;
}

// Only buttons, toggles and user commands are listed as commands that can take keys.
bool takes_keys(const AMX__action_s *action) {
  return action->type == AMX_ACTION_BUTTON || action->type == AMX_ACTION_TOGGLE ||
         action->type == AMX_ACTION_USRCMD;
}

// A sub-menu is an action cascading to an available pop-up menu or bar that has a widget and a
// title; option drop-downs are excluded even if they cascade.
bool is_sub_menu(const AMX__action_s *action) {
  const AMX__action_list_s *cascade = action->cascade_list;
  return cascade != nullptr && action->type != AMX_ACTION_OPTIONDROPDOWN &&
         (cascade->type == AMX_LIST_POPUPMENU || cascade->type == AMX_LIST_POPUPBAR) && cascade->widget != nullptr &&
         cascade->title != nullptr && cascade->available;
}

// A new category in a table: the top level's, or a sub-table whose rows
// show collapsed.
category_s *new_category(dialog_s &d, table_s *table, const std::string &title, const std::string &bar_name) {
  // The category's row is its 1-based position in d.all. Example: with three categories already
  // made, the new one is row 4 and is inserted under table->row.
  if (!ERROR_check(table != nullptr, "table"))
    return nullptr;
  auto category = std::make_unique<category_s>();
  category->title = title;
  category->bar = AMX__create_dialog_bar(bar_name.c_str());
  category_s *made = category.get();
  d.all.push_back(std::move(category));
  made->row = static_cast<int>(d.all.size());
  TOOLTL_insert_node(d.categories_tree, table->row, made->row, title.c_str());
  table->categories.push_back(made);
  // Only the top table's rows show expanded.
  if (table != &d.top)
    TOOLTL_collapse_node(d.categories_tree, made->row);
  return made;
}

// On first use it creates the sub-table and anchors it at the category's own row, so later
// categories hang under that row.
table_s *sub_table_of(category_s &category) {
  if (category.sub_table == nullptr) {
    category.sub_table = std::make_unique<table_s>();
    category.sub_table->row = category.row;
  }
  return category.sub_table.get();
}

void add_command(category_s &category, AMX__action_s *action, const std::string &item_name, const char *title,
                 const char *image, int style) {
  AMX__action_item_s *item = AMX__add_action_item(item_name.c_str(), category.bar, action, -1);
  // Without its item in the dialog bar the command has no keys to show.
  if (!ERROR_check(item != nullptr, "item"))
    return;
  AMX__set_item_title(item, title);
  AMX__set_item_image(item, image);
  AMX__set_item_style(item, style);
  AMX__set_item_visibility(item, true);
  // Both vectors are pushed only after the item exists, which keeps commands and items the same
  // length.
  category.items.push_back(item);
  category.commands.push_back(without_ampersand(title));
}

// Makes the category of a list in a table and, recursively, of its
// sub-menus.
void add_list_category(dialog_s &d, table_s *table, AMX__action_list_s *list) {
  if (!ERROR_check(list != nullptr && list->title != nullptr, "action_list && action_list->title"))
    return;
  const std::string title = without_ampersand(list->title);
  // The bar name uses the raw title, "&" included, while the row shows the title without it.
  category_s *category = new_category(d, table, title, "AccelDialogBar_" + std::string(list->title));
  if (category == nullptr)
    return;
  // Copied: the dialog bars made below join the session's lists.
  const std::vector<AMX__action_item_s *> items(list->items.begin(), list->items.end());
  for (AMX__action_item_s *item : items) {
    if (!ERROR_check(item != nullptr, "item"))
      continue;
    AMX__action_s *action = item->action;
    // Custom, separator, unlisted, missing, unavailable and context-menu entries are skipped;
    // remaining entries become commands or, for sub-menus, sub-categories.
    if (item->origin == AMX_ORIGIN_CUSTOM || item->separator || !item->listed || action == nullptr ||
        !action->available || is_context_action(action))
      continue;
    if (takes_keys(action)) {
      // The item's own title and image take precedence over the action's.
      const char *own_title = item->title != nullptr ? item->title : action->title;
      const char *own_image = item->image != nullptr ? item->image : action->image;
      // The dialog item is named after the source item's index, e.g. index 7 gives "AccelItem7".
      add_command(*category, action, "AccelItem" + std::to_string(item->index), own_title, own_image,
                  item->style);
    } else if (is_sub_menu(action)) {
      // The sub-menu's category is placed in this category's sub-table, so its row appears under
      // this one, collapsed.
      table_s *subs = sub_table_of(*category);
      if (ERROR_check(subs != nullptr, "category_item->sub_table"))
        add_list_category(d, subs, action->cascade_list);
    }
  }
}

// True while the main menubar's UI is in the Formwright state, in which add_my_buttons adds
// nothing.
bool in_formwright() { return smUIinState(MB_ask_main_menubar(), KVSTATE_IN_UIFORMWRIGHT); }

// Adds a top-level "My Buttons" category holding one sub-category, "My User Commands", with the
// user's own custom commands.
void add_my_buttons(dialog_s &d) {
  if (in_formwright())
    return;
  category_s *mine = new_category(d, &d.top, translated("My Buttons"), "ACCEL_DialogBar_mybuttons");
  if (mine == nullptr)
    return;
  table_s *subs = sub_table_of(*mine);
  if (!ERROR_check(subs != nullptr, "category_item->sub_table"))
    return;
  category_s *usrcmds = new_category(d, subs, translated("My User Commands"), "ACCEL_DialogBar_MyUsrcmds");
  if (usrcmds == nullptr)
    return;
  // The position i in the manager's action list names the dialog item, e.g. "ACCEL_Item12".
  const auto &actions = AMX__get_action_manager()->actions;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    AMX__action_s *action = actions[i];
    // Only available, custom-origin user commands are listed, except the one named
    // USER_COMMAND_ACTION.
    if (action->type != AMX_ACTION_USRCMD || action->origin != AMX_ORIGIN_CUSTOM || !action->available ||
        (action->name != nullptr && std::strcmp(action->name, USER_COMMAND_ACTION) == 0))
      continue;
    add_command(*usrcmds, action, "ACCEL_Item" + std::to_string(i), action->title, action->image,
                AMX_ITEM_STYLE_DEFAULT);
  }
}

// With no top application the pop-up is offered; otherwise it is offered unless the application is
// in NO_VIEW_POPUP_APPS.
bool view_popup_offered() {
  const char *application = AMX_ask_top_application();
  if (application == nullptr)
    return true;
  for (const char *name : NO_VIEW_POPUP_APPS)
    if (std::strcmp(application, name) == 0)
      return false;
  return true;
}

// Top-level categories follow the manager's list order: every offered menubar and toolbar, plus
// the view pop-up when allowed, then the user's buttons.
void build_categories(dialog_s &d) {
  const auto &lists = AMX__get_action_manager()->lists;
  std::vector<AMX__action_list_s *> offered;
  const bool view_popup = view_popup_offered();
  // Lists are gathered first because add_list_category creates dialog bars that join this same
  // list of lists.
  for (AMX__action_list_s *list : lists) {
    const bool kind = list->type == AMX_LIST_MENUBAR || list->type == AMX_LIST_TOOLBAR ||
                      (view_popup && list->name != nullptr && std::strcmp(list->name, VIEW_POPUP) == 0);
    if (kind && offered_list(list))
      offered.push_back(list);
  }
  for (AMX__action_list_s *list : offered)
    add_list_category(d, &d.top, list);
  add_my_buttons(d);
}

// Destroys each category's bar, empties the tables and clears the current category. The tree rows
// are not removed here.
void free_categories(dialog_s &d) {
  for (auto &category : d.all)
    AMX__destroy_action_list(category->bar);
  d.all.clear();
  d.top.categories.clear();
  d.current = nullptr;
}

// ---- Keys ----
struct binding_view_s {
  // in_force is what AMX__ask_accelerator_binding returns; locked and over are its out-values,
  // where over is the command that suppresses the key, or null.
  bool in_force = false;
  bool locked = false;
  AMX__action_s *over = nullptr;
};

// Reads a record's binding state for one action.
binding_view_s view_of(const AMX__accel_s &record, const AMX__action_s *action) {
  binding_view_s v;
  v.in_force = AMX__ask_accelerator_binding(&record, action, &v.locked, &v.over);
  return v;
}

// The record, and its binding, that holds a text now.
struct holder_s {
  AMX__action_s *action = nullptr;
  AMX__accel_s *record = nullptr;
  binding_view_s binding;
};

// Searches by text; the search writes the scope of the key it finds into scope, which then selects
// the record. If no action or record is found, the fields stay null and the binding stays false.
holder_s holder_of(const std::string &text) {
  holder_s h;
  int scope = AMX_ACCEL_GLOBAL;
  h.action = AMX__find_action_by_accelerator_text(text.c_str(), &scope);
  if (h.action != nullptr) {
    h.record = AMX__find_accel(h.action, text.c_str(), scope);
    if (h.record != nullptr)
      h.binding = view_of(*h.record, h.action);
  }
  return h;
}

// E.g. the title "&Save" with the name "SAVE" gives "Save (SAVE)"; a null name leaves the
// parentheses empty.
std::string command_name(const AMX__action_s *action) {
  return without_ampersand(action->title) + " (" + (action->name != nullptr ? action->name : "") + ")";
}

// Rebuilds the keys tree for the selected command, resetting the key selection. A captured key is
// checked again, because a change may have locked the binding that holds it.
void show_keys(dialog_s &d) {
  TOOLTL_remove_all_nodes(d.keys_tree);
  d.key_row = -1;
  d.command_action = nullptr;
  if (d.current != nullptr && d.command >= 0 && d.command < static_cast<int>(d.current->items.size()))
    d.command_action = d.current->items[static_cast<std::size_t>(d.command)]->action;
  if (!d.new_key_text.empty()) {
    const holder_s h = holder_of(d.new_key_text);
    sensitive(d, ASSIGN, !(h.record != nullptr && h.binding.locked));
  }
  if (d.command_action != nullptr)
    for (const AMX__accel_s &record : d.command_action->accelerators) {
      // The raw record text is shown when it has no display text.
      std::string shown = AMX__accelerator_display_text(record.text.c_str());
      if (shown.empty())
        shown = record.text;
      const int row = TOOLTL_append_node(d.keys_tree, TOOLTL_ROOT, shown.c_str());
      // Column 1 shows the scope; column 2 is filled only for suppressed keys.
      TOOLTL_set_cell_text(d.keys_tree, row, 1,
                           translated(record.scope == AMX_ACCEL_APPLICATION ? APPLICATION_ONLY : GLOBAL).c_str());
      const binding_view_s b = view_of(record, d.command_action);
      // At most one icon is set: locked wins over suppressed, which applies only to global keys
      // with an overriding command, and that wins over in force.
      if (b.locked) {
        TOOLTL_set_node_icon(d.keys_tree, row, ICON_LOCK);
      } else if (record.scope == AMX_ACCEL_GLOBAL && b.over != nullptr) {
        TOOLTL_set_node_icon(d.keys_tree, row, ICON_CANCEL);
        TOOLTL_set_cell_text(d.keys_tree, row, 2, command_name(b.over).c_str());
      } else if (b.in_force) {
        TOOLTL_set_node_icon(d.keys_tree, row, ICON_IN_FORCE);
      }
    }
  // The key rows were just rebuilt, so no row is selected and Remove is disabled until select_key
  // runs.
  sensitive(d, REMOVE, false);
}

void set_label(dialog_s &d, const std::string &text) {
  MT_change_item_label(handle_of(d), ASSIGNED_LABEL, text.c_str(), false);
}

// Clears the captured key from the record, the field and the label, and disables Assign until a
// new key is pressed.
void clear_new_key(dialog_s &d) {
  d.assigned_to = nullptr;
  set_label(d, BLANK);
  d.new_key_display.clear();
  d.new_key_text.clear();
  d.key_field.fill('\0');
  mtSetItemValue(handle_of(d), KEY_FIELD, d.key_field.data());
  sensitive(d, ASSIGN, false);
}

// ---- Selections ----
void select_command(dialog_s &d, int row) {
  // Tree rows start at 1, so row 1 is command 0.
  d.command = row - 1;
  show_keys(d);
}

// A row outside 1 to all.size() only disables Assign. Otherwise the commands tree is refilled with
// the title in column 0 and the action name in column 1, and the first command is selected.
void select_category(dialog_s &d, int row) {
  if (row < 1 || row > static_cast<int>(d.all.size())) {
    sensitive(d, ASSIGN, false);
    return;
  }
  TOOLTL_remove_all_nodes(d.commands_tree);
  TOOLTL_remove_all_nodes(d.keys_tree);
  sensitive(d, REMOVE, false);
  category_s &category = *d.all[static_cast<std::size_t>(row - 1)];
  if (category.commands.empty())
    sensitive(d, ASSIGN, false);
  d.current = &category;
  d.command = -1;
  d.command_action = nullptr;
  for (std::size_t i = 0; i < category.commands.size(); ++i) {
    const int node = TOOLTL_append_node(d.commands_tree, TOOLTL_ROOT, category.commands[i].c_str());
    const AMX__action_s *action = category.items[i]->action;
    TOOLTL_set_cell_text(d.commands_tree, node, 1, action != nullptr && action->name != nullptr ? action->name : "");
  }
  if (!category.commands.empty()) {
    TOOLTL_select_node(d.commands_tree, 1);
    select_command(d, 1);
  }
}

// A row is removable unless its binding is both in force and locked.
void select_key(dialog_s &d, int row) {
  d.key_row = row - 1;
  bool removable = false;
  if (d.command_action != nullptr && d.key_row >= 0 &&
      d.key_row < static_cast<int>(d.command_action->accelerators.size())) {
    const binding_view_s b = view_of(d.command_action->accelerators[static_cast<std::size_t>(d.key_row)],
                                     d.command_action);
    removable = !b.in_force || !b.locked;
  }
  sensitive(d, REMOVE, removable);
}

// The dialog record a tree list's selections come with, or null.
dialog_s *accel_data_of(void *client) {
  auto *d = static_cast<dialog_s *>(client);
  return ERROR_check(d != nullptr, "accel_data") ? d : nullptr;
}

// The three tree callbacks react only to selection events and pass the 1-based node on with the
// dialog record.
void on_category(TOOLTL_app_s *, int node, int event, void *client) {
  if (event != TOOLTL_EVENT_SELECTED)
    return;
  if (dialog_s *d = accel_data_of(client))
    select_category(*d, node);
}
void on_command(TOOLTL_app_s *, int node, int event, void *client) {
  if (event != TOOLTL_EVENT_SELECTED)
    return;
  if (dialog_s *d = accel_data_of(client))
    select_command(*d, node);
}
void on_key_row(TOOLTL_app_s *, int node, int event, void *client) {
  if (event != TOOLTL_EVENT_SELECTED)
    return;
  if (dialog_s *d = accel_data_of(client))
    select_key(*d, node);
}

// The dialog record an item callback comes with, or null.
dialog_s *dialog_of(void *client) {
  auto *d = static_cast<dialog_s *>(client);
  return ERROR_check(d != nullptr, "dialog_data") ? d : nullptr;
}

// ---- Key capture ----
bool ignored_bare_key(int code) {
  // Without a modifier, Escape, Space and the numeric-pad keys (codes 57 to 61 and 74 to 83) are
  // swallowed, so the captured key stays unchanged.
  return code == KEY_ESCAPE || code == KEY_SPACE || (code >= KEY_NUM_FIRST && code <= KEY_NUM_LAST) ||
         (code >= KEY_NUM_DIGIT_FIRST && code <= KEY_NUM_DIGIT_LAST);
}


// Returns null outside 1 to 83; the caller has already excluded 0 and codes outside the table.
const char *key_name(int code) {
  if (code < 1 || code >= KEY_CODE_COUNT)
    return nullptr;
  return key_names()[static_cast<std::size_t>(code)].c_str();
}

// Returns true when the dialog handled the key. For example, Ctrl with code 11 composes the text
// for Ctrl and "A", looks up which action holds it, fills the label and field, and enables Assign
// if a command is selected and the key is not held by a binding that is both in force and locked.
bool press_key(dialog_s &d, int code, int flags) {
  // Codes outside the table come from no key the dialog knows: refused.
  if (code < 0 || code >= KEY_CODE_COUNT)
    return false;
  // Only Ctrl, Alt and Shift bits of the flags count; other bits are dropped.
  const int modifiers = flags & (AMX_ACCEL_CTRL | AMX_ACCEL_ALT | AMX_ACCEL_SHIFT);
  if (modifiers == 0 && ignored_bare_key(code))
    return true;
  // Back clears the capture instead of becoming a key, even with modifiers.
  if (code == KEY_BACK) {
    clear_new_key(d);
    return true;
  }
  // Code 0 and a modifier pressed alone are refused without changing the capture.
  if (code == 0 || code == KEY_SHIFT || code == KEY_CTRL || code == KEY_ALT)
    return false;
  const std::string text = AMX__compose_accelerator_text(key_name(code), modifiers);
  bool may_assign = true;
  int scope = AMX_ACCEL_GLOBAL;
  AMX__action_s *holder = AMX__find_action_by_accelerator_text(text.c_str(), &scope);
  d.assigned_to = holder;
  std::string label = BLANK;
  // A key held only by the suppressed-keys action leaves the label blank and stays assignable.
  if (holder != nullptr && holder != AMX__find_action_by_name(AMX_SUPPRESSED_KEYS_ACTION)) {
    if (AMX__accel_s *record = AMX__find_accel(holder, text.c_str(), scope)) {
      const binding_view_s b = view_of(*record, holder);
      label = translated(ASSIGNED_TO) + "  " + command_name(holder) + ", " +
              translated(scope == AMX_ACCEL_APPLICATION ? APPLICATION_ONLY : GLOBAL);
      if (b.locked)
        label += ", " + translated(LOCKED);
      // A locked binding that is not in force still allows assignment; only in force and locked
      // blocks it.
      may_assign = !(b.in_force && b.locked);
    }
  }
  set_label(d, label);
  d.new_key_text = text;
  d.new_key_display = AMX__accelerator_display_text(text.c_str());
  d.key_field.fill('\0');
  // snprintf cuts the display text to 63 characters and always ends the field with a null
  // character.
  std::snprintf(d.key_field.data(), d.key_field.size(), "%s", d.new_key_display.c_str());
  mtSetItemValue(handle_of(d), KEY_FIELD, d.key_field.data());
  sensitive(d, ASSIGN, d.command_action != nullptr && may_assign);
  return true;
}


// event_value1 is passed as the key code and event_value2 as the modifier flags; without call data
// or a dialog record the key is refused.
int on_key(DLG_cb_data_s *, void *client, void *call_data) {
  if (call_data == nullptr)
    return 0;
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  dialog_s *d = dialog_of(client);
  return d != nullptr && press_key(*d, value->event_value1, value->event_value2) ? 1 : 0;
}

// ---- Buttons ----
int on_assign(DLG_cb_data_s *, void *client, void *) {
  // Assigns the captured key to the selected command in the chosen scope, then refreshes the keys
  // and clears the capture, and enables Reset.
  dialog_s *data = dialog_of(client);
  if (data == nullptr)
    return 0;
  dialog_s &d = *data;
  // Copies the widgets' values into the record, so d.scope holds the option menu's current choice.
  MT_update_dialog_data(d.handle);
  if (d.new_key_text.empty() || d.command_action == nullptr)
    return 0;
  // Application scope adds a custom-origin accelerator for that scope; any other value adds a
  // custom global one.
  if (d.scope == SCOPE_APPLICATION)
    AMX__add_accelerator_with_origin(d.command_action, d.new_key_text.c_str(), AMX_ORIGIN_CUSTOM,
                                     AMX_ACCEL_APPLICATION);
  else
    AMX__add_custom_global_accelerator(d.command_action, d.new_key_text.c_str());
  kvui::amx::refresh_keyboard_dialog();
  kvui::amx::set_user_accelerators_exist(true);
  return 0;
}

AMX__action_s *suppressed_keys_action() { return AMX__find_action_by_name(AMX_SUPPRESSED_KEYS_ACTION); }

// Acts on the selected key row; with no command or row it does nothing.
int on_remove(DLG_cb_data_s *, void *client, void *) {
  dialog_s *data = dialog_of(client);
  if (data == nullptr)
    return 0;
  dialog_s &d = *data;
  AMX__action_s *action = d.command_action;
  if (action == nullptr || d.key_row < 0 || d.key_row >= static_cast<int>(action->accelerators.size()))
    return 0;
  // Copied, because removing the accelerator changes the vector it came from.
  const AMX__accel_s record = action->accelerators[static_cast<std::size_t>(d.key_row)];
  // An application key the user added is removed; one with any other origin is suppressed for the
  // application through the suppressed-keys action.
  if (record.scope == AMX_ACCEL_APPLICATION) {
    if (record.origin == AMX_ORIGIN_CUSTOM)
      AMX__remove_accelerator(action, record.text.c_str(), record.scope);
    else if (AMX__action_s *suppressed = suppressed_keys_action())
      AMX__add_accelerator_with_origin(suppressed, record.text.c_str(), AMX_ORIGIN_CUSTOM, AMX_ACCEL_APPLICATION);
  } else {
    // A global custom key is removed, and every global key, custom or not, is also added to the
    // suppressed-keys action.
    if (record.origin == AMX_ORIGIN_CUSTOM)
      AMX__remove_accelerator(action, record.text.c_str(), record.scope);
    if (AMX__action_s *suppressed = suppressed_keys_action())
      AMX__add_custom_global_accelerator(suppressed, record.text.c_str());
  }
  // Refreshes only the keys list; the capture is kept.
  show_keys(d);
  kvui::amx::set_user_accelerators_exist(true);
  return 0;
}

// ---- Reset Keyboard ----
constexpr const char *RESET_TITLE = "Reset Keyboard";
constexpr const char *RESET_HELP_TOPIC = "gwy_reset_keyboard_cust";
// Position of "current application only" in reset_dialog_s::labels, which the radio box writes
// into choice.
constexpr int RESET_CURRENT_APPLICATION = 0;

// The modal reset question. Each record is owned by its dialog and freed by close_reset from OK or
// Cancel.
struct reset_dialog_s {
  void *handle = nullptr;
  int choice = RESET_CURRENT_APPLICATION;
  std::array<MT_item_s, 3> items{};
  MT_options_s options{};
  std::array<const char *, 2> labels{"current application only", "all applications and globally"};
};

// Hides and deletes the reset dialog, restores the help context and frees the record, so r is
// invalid afterwards.
void close_reset(reset_dialog_s *r) {
  MT_unmanage_persistent_dialog(r->handle);
  MT_delete_persistent_dialog(r->handle);
  KVUI_REG_reset_help_context();
  delete r;
}

int on_reset_ok(DLG_cb_data_s *, void *client, void *) {
  auto *r = static_cast<reset_dialog_s *>(client);
  MT_update_dialog_data(r->handle);
  // The choice is read before close_reset frees the record.
  const bool current_only = r->choice == RESET_CURRENT_APPLICATION;
  close_reset(r);
  if (current_only)
    AMX__reset_application_accelerators();
  else
    AMX__reset_all_accelerators();
  return 1;
}

int on_reset_cancel(DLG_cb_data_s *, void *client, void *) {
  close_reset(static_cast<reset_dialog_s *>(client));
  return 1;
}

// Opens the reset question with its own help context; if creation fails, the context is restored
// and the record freed at once.
int on_reset(DLG_cb_data_s *, void *, void *) {
  KVUI_REG_set_help_context(RESET_HELP_TOPIC);
  auto *r = new reset_dialog_s;
  MT_init_options_def(&r->options);
  r->options.num_options = static_cast<int>(r->labels.size());
  r->options.labels = r->labels.data();
  r->items[0] = kvui::mt::build::item(MT_RADIO_BOX, "Remove all user-defined shortcut keys in:", &r->choice);
  r->items[0].options = &r->options;
  r->items[1] = kvui::mt::build::item(MT_OK);
  MT_add_ok_proc(&r->items[1], on_reset_ok, r);
  r->items[2] = kvui::mt::build::item(MT_CANCEL);
  MT_add_cancel_proc(&r->items[2], on_reset_cancel, r);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  r->handle = MT_create_persistent_dialog(nullptr, RESET_TITLE, static_cast<int>(r->items.size()), r->items.data(),
                                          &attributes, false);
  if (r->handle == nullptr) {
    KVUI_REG_reset_help_context();
    delete r;
    return 0;
  }
  MT_manage_persistent_dialog(r->handle);
  return 0;
}

int on_report(DLG_cb_data_s *, void *, void *) {
  AMX__report_accelerators();
  return 0;
}

// ---- Building, filling and closing ----
int on_post_construct(DLG_cb_data_s *dialog, void *client, void *) {
  // Runs once the widgets exist: creates the three tree lists, fills the categories and selects
  // the first command, then applies the remembered size.
  dialog_s *data = dialog_of(client);
  if (data == nullptr)
    return 0;
  dialog_s &d = *data;
  // The handle is taken from the callback when creation has not stored it yet.
  if (d.handle == nullptr)
    d.handle = dialog;
  set_label(d, BLANK);
  TOOLTL_init_schema();
  // Without a tree list its part of the dialog stays empty; the rest works.
  d.categories_tree = TOOLTL_create_app(dialog, CATEGORIES_TREE, "Categories", "Categories", on_category, &d);
  ERROR_check(d.categories_tree != nullptr, "tree_list != NULL");
  TOOLTL_add_column(d.categories_tree, translated("Categories").c_str(), CATEGORY_COLUMN_WIDTH);
  d.commands_tree = TOOLTL_create_app(dialog, COMMANDS_TREE, "Commands", "Commands", on_command, &d);
  ERROR_check(d.commands_tree != nullptr, "tree_list != NULL");
  TOOLTL_add_column(d.commands_tree, translated("Command").c_str(), COMMAND_COLUMN_WIDTH);
  TOOLTL_add_column(d.commands_tree, translated("id").c_str(), ID_COLUMN_WIDTH);
  d.keys_tree = TOOLTL_create_app(dialog, KEYS_TREE, "Keys", "Current keys", on_key_row, &d);
  ERROR_check(d.keys_tree != nullptr, "tree_list != NULL");
  TOOLTL_add_column(d.keys_tree, translated("Key").c_str(), KEY_COLUMN_WIDTH);
  TOOLTL_add_column(d.keys_tree, translated("Used in").c_str(), USED_COLUMN_WIDTH);
  TOOLTL_add_column(d.keys_tree, translated("Suppressed by").c_str(), USED_COLUMN_WIDTH);
  // The live handle is recorded before the categories are built and selected.
  d.live = dialog;
  build_categories(d);
  // With two or more categories row 2 is selected first, with one row 1, and with none nothing.
  const int first = d.all.size() > 1 ? 2 : d.all.size() == 1 ? 1 : 0;
  if (first > 0) {
    TOOLTL_select_node(d.categories_tree, first);
    select_category(d, first);
  }
  if (s.width > 0)
    mtSetDialogWidth(dialog, s.width);
  if (s.height > 0)
    MT_set_dialog_height(dialog, s.height);
  return 0;
}

// Kept in the file state, so the next dialog opens at this size.
void remember_size(DLG_cb_data_s *dialog) {
  s.width = MT_ask_dialog_width(dialog);
  s.height = MT_ask_dialog_height(dialog);
}

// The toolkit destroys the dialog's widgets some time after it was closed,
// or without a close when the session unwinds.
int on_destroy(DLG_cb_data_s *dialog, void *client, void *) {
  // A dialog that was closed is only removed from closing, which frees its record; a dialog
  // destroyed while still open saves its size, frees its bars and is deleted here.
  for (auto at = s.closing.begin(); at != s.closing.end(); ++at)
    if (at->get() == client) {
      s.closing.erase(at);
      return 0;
    }
  if (s.open == client) {
    remember_size(dialog);
    free_categories(*s.open);
    delete s.open;
    s.open = nullptr;
  }
  return 0;
}

// Only the open dialog is closed. Its record moves to closing and stays allocated until
// on_destroy, because the toolkit still calls back with it.
void close(dialog_s *d) {
  if (d == nullptr || d != s.open)
    return;
  s.open = nullptr;
  s.closing.emplace_back(d);
  void *handle = d->handle;
  remember_size(handle_of(*d));
  // The trees go first and are nulled so that nothing refers to them after destruction.
  for (TOOLTL_app_s *tree : {d->categories_tree, d->commands_tree, d->keys_tree})
    TOOLTL_destroy_app(tree);
  d->categories_tree = d->commands_tree = d->keys_tree = nullptr;
  free_categories(*d);
  MT_unmanage_persistent_dialog(handle);
  MT_delete_persistent_dialog(handle);
  KVUI_REG_reset_help_context();
}

// Closes the dialog named in the callback data; a null record is ignored by close.
int on_back(DLG_cb_data_s *, void *client, void *) {
  close(dialog_of(client));
  return 1;
}

// Attaches one callback for one reason, using a list that ends with KVUI_NULL_REASON.
void on(MT_item_s &item, int reason, KVUI_cb_fn_t fn, void *client) {
  const KVUI_cb_list_s list[] = {{static_cast<KVUI_CB_REASON>(reason), fn, client, 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&item, list);
}

// Items point into d (key field, scope, option labels and the callbacks' client data), so d must
// outlive the dialog.
void build_items(dialog_s &d) {
  auto &it = d.items;
  it[COMMAND_GROUP] = kvui::mt::build::item(MT_BEGIN_GROUP, "Specify a command");
  it[CATEGORIES_LABEL] = kvui::mt::build::item(MT_LABEL, "Categories:");
  it[CATEGORIES_TREE] = kvui::mt::build::item(MT_TREE_CONTROL);
  it[COMMANDS_LABEL] = kvui::mt::build::item(MT_LABEL, "Commands:");
  it[COMMANDS_TREE] = kvui::mt::build::item(MT_TREE_CONTROL);
  it[COMMAND_GROUP_END] = kvui::mt::build::item(MT_END_GROUP);
  it[KEY_GROUP] = kvui::mt::build::item(MT_BEGIN_GROUP, "Specify keyboard sequence");
  it[KEYS_LABEL] = kvui::mt::build::item(MT_LABEL, "Current keys:");
  it[KEYS_TREE] = kvui::mt::build::item(MT_TREE_CONTROL);
  it[NEW_KEY_LABEL] = kvui::mt::build::item(MT_LABEL, "Press new shortcut key:");
  it[NEW_KEY_ROW] = kvui::mt::build::item(MT_BEGIN_ROW_COLUMN);
  // The row holds one column: the key field and the scope menu.
  it[NEW_KEY_ROW].size = 1;
  // Key events on the field go to on_key; the field shows d.key_field.
  it[KEY_FIELD] = kvui::mt::build::item(MT_KEY_STRING, "", d.key_field.data());
  on(it[KEY_FIELD], KVUI_KEY_REASON, on_key, &d);
  MT_init_options_def(&d.scope_options);
  d.scope_options.num_options = static_cast<int>(d.scope_labels.size());
  d.scope_options.labels = d.scope_labels.data();
  it[SCOPE_MENU] = kvui::mt::build::item(MT_OPTION_MENU, "Use new shortcut in:", &d.scope);
  it[SCOPE_MENU].options = &d.scope_options;
  it[NEW_KEY_ROW_END] = kvui::mt::build::item(MT_END_ROW_COLUMN);
  it[BUTTON_ROW] = kvui::mt::build::item(MT_BEGIN_ROW_COLUMN);
  it[BUTTON_ROW].size = 4;
  struct button_s {
    int item;
    const char *label;
    KVUI_cb_fn_t fn;
    bool sensitive;
  };
  // Assign and Remove start disabled until a key or row is chosen; Reset follows whether the user
  // has accelerators; Report is always enabled.
  const button_s buttons[] = {{ASSIGN, "Assign", on_assign, false},
                              {REMOVE, "Remove", on_remove, false},
                              {RESET, "Reset...", on_reset, s.user_accelerators_exist},
                              {REPORT, "Report", on_report, true}};
  for (const button_s &b : buttons) {
    MT_item_s &item = it[static_cast<std::size_t>(b.item)];
    item = kvui::mt::build::item(MT_ACTION_BUTTON, b.label);
    on(item, KVUI_ACTIVATE_REASON, b.fn, &d);
    // Sensitivity is set only when the built item has attributes.
    if (item.attribs != nullptr)
      item.attribs->sensitivity = b.sensitive;
  }
  it[BUTTON_ROW_END] = kvui::mt::build::item(MT_END_ROW_COLUMN);
  it[ASSIGNED_LABEL] = kvui::mt::build::item(MT_LABEL, ASSIGNED_TO);
  it[KEY_GROUP_END] = kvui::mt::build::item(MT_END_GROUP);
  it[POST_CONSTRUCTOR] = kvui::mt::build::item(MT_DIALOG_POST_CONSTRUCTOR);
  it[POST_CONSTRUCTOR].proc1 = on_post_construct;
  it[POST_CONSTRUCTOR].data1 = &d;
  it[DESTRUCTOR] = kvui::mt::build::item(MT_DIALOG_DESTRUCTOR);
  it[DESTRUCTOR].proc1 = on_destroy;
  it[DESTRUCTOR].data1 = &d;
  it[BACK] = kvui::mt::build::item(MT_BACK);
  it[BACK].proc1 = on_back;
  it[BACK].data1 = &d;
}

} // namespace


namespace kvui::amx {

// Re-reads the keys of the open dialog's selected command and clears the capture; it does nothing
// when no dialog is open.
void refresh_keyboard_dialog() {
  dialog_s *d = s.open;
  if (d == nullptr)
    return;
  show_keys(*d);
  clear_new_key(*d);
}

// Acts only on a change, and updates Reset's sensitivity in an open dialog.
void set_user_accelerators_exist(bool exist) {
  if (s.user_accelerators_exist == exist)
    return;
  s.user_accelerators_exist = exist;
  if (s.open != nullptr)
    sensitive(*s.open, RESET, exist);
}

bool user_accelerators_exist() { return s.user_accelerators_exist; }

} // namespace kvui::amx

// Opens the dialog; while one is open, a new call does nothing.
void MT_amx_keyboard_dialog() {
  if (s.open != nullptr)
    return; // one at a time: the open one stays
  KVUI_REG_set_help_context(HELP_TOPIC);
  auto *d = new dialog_s;
  build_items(*d);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.nav_button_style = MT_NAV_STYLE_BACK_ONLY;
  // The record is registered as open before creation; if creation fails, it is unregistered, its
  // bars freed and the record deleted.
  s.open = d;
  void *handle = MT_create_persistent_dialog(nullptr, TITLE, ITEM_COUNT, d->items.data(), &attributes, false);
  if (handle == nullptr) {
    s.open = nullptr;
    free_categories(*d);
    KVUI_REG_reset_help_context();
    delete d;
    return;
  }
  d->handle = handle;
  MT_manage_persistent_dialog(handle);
}
