// The Customize dialog: its items, its run, its post-constructor and
// destructor, the Options, Layout and Roles pages and the bottom buttons.
// The Toolbars and Commands pages have files of their own.
#include <kvui/amx_customize.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "commonkit/boxes.h"
#include "commonkit/stub.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"
#include <kvui/amx_profiles.h>
#include <kvui/amx_roles.h>
#include <kvui/desc.h>
#include <kvui/dlg_stack.h>
#include <kvui/kvui_reg.h>
#include <kvui/layui.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>
#include <kvui/sm_ui.h>
#include <kvui/tooltl.h>
#include <kvui/ui_states.h>
#include <kvui/ui_te.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include "kvui/customize/amx_status_bar_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

using namespace kvui::amx;
using namespace kvui::amx::customize;

namespace {

namespace text {
constexpr const char *TITLE = "Customize";
constexpr const char *CUE = "Drag and drop buttons to customize";
constexpr const char *HELP = "gwy_tb_cust";
constexpr const char *COMMANDS_HINT = "To add a command to a toolbar: select a category and drag\n"
                                      "the command out of this dialog box to a toolbar.";
// Shown when the docking priority changes, and when the cue position changes without a
// command-model status bar.
constexpr const char *RESTART = "You must restart Velk for this setting to take effect.";
// The key passed to MT_user_controlled_message with the locked-menubar warning.
constexpr const char *LOCKED_KEY = "Gateway_WarnUserMenubarLocked";
constexpr const char *LOCKED_TITLE = "Menubar Customization";
constexpr const char *LOCKED_TEXT = "You do not have permission to customize the menubar.\n"
                                    "Changes to the menubar will be reset.\n"
                                    "Any other customizations will be saved.";
constexpr const char *LOCKED_LOG = "Menubar Customization is locked\n";
constexpr const char *RESET_TITLE = "Reset Layout";
constexpr const char *RESET_TEXT = "This action will reset all changes made to the menubar and "
                                   "toolbars for the current application.\nDo you want to continue?";
constexpr const char *YES = "&Yes";
constexpr const char *NO = "&No";
constexpr const char *SAVE_TITLE = "New Workspace File";
constexpr const char *SAVE_CUE = "Enter name for Application Workspace File";
constexpr const char *NOT_WRITTEN = "The layout could not be written to %s.";
constexpr const char *ROLE_TITLE = "Open Role File";
constexpr const char *ROLE_CUE = "Choose Role File to open";
} // namespace text

// The number of items build_items adds (0 to 49); it is passed to mtDialogExtended and must change
// with them.
constexpr int ITEM_COUNT = 50;
// Lower bounds for the dialog size restored from the last run.
constexpr int MIN_WIDTH = 300;
constexpr int MIN_HEIGHT = 200;
constexpr int TREE_WIDTH = 200;
constexpr int COMMAND_LIST_HEIGHT = 150;
constexpr int LAYOUT_SEPARATOR_HEIGHT = 15;
constexpr int NAV_BUTTON_STYLE = 4;
constexpr int VIEW_POPUP_FLOAT_XY = 200;
constexpr int VIEW_POPUP_WIDTH = 200;
constexpr int STATUS_BAR_FLOAT_XY = 200;
// The response with which Close ends the dialog's event loop.
constexpr int RESPONSE_CLOSE = -3;
// Pixel sizes by radio-box index, in the order of the icon_sizes labels in options_s.
constexpr std::array<int, 4> ICON_SIZES = {16, 24, 32, 48};
// Used when the current size is none of the four: index 1 (24) for toolbars, index 0 (16) for
// menus.
constexpr int DEFAULT_TOOLBAR_ICON_INDEX = 1;
constexpr int DEFAULT_MENU_ICON_INDEX = 0;
// A dialog bar that post_constructor makes when it is missing.
constexpr const char *DIALOG_BAR_ALL = "DialogBarAll";
constexpr const char *NO_PART = "KV_APP_NOPART";
constexpr const char *FORMWRIGHT = "KV_APP_FORMWRIGHT";

// Items bound or called back by number.
enum item_e : int {
  ITEM_ALWAYS_FULL = 17,
  ITEM_FULL_AFTER_DELAY = 18,
  ITEM_SCREEN_TIPS = 21,
  ITEM_SHORTCUT_TIPS = 22,
  ITEM_TOOLBAR_ICONS = 23,
  ITEM_MENU_ICONS = 24,
  ITEM_CUE_POSITION = 33,
  ITEM_DOCKING = 34,
};

// Session-wide state: width and height stay -1 until a dialog closes; the saved flags are one per
// fixed view pop-up action; roles and report cache the environment answers.
struct state_s {
  AMX__cust_data_s *open = nullptr;
  int width = -1;
  int height = -1;
  bool first_view_popup = true;
  std::array<bool, 8> saved_customizable = {true, true, true, true, true, true, true, true};
  bool view_popup_added = false;
  std::optional<bool> roles;
  std::optional<bool> report;
};
state_s s;
// The session reset puts back the defaults; the open dialog's data lives on
// MT_amx_customize_dialog's stack, not here.
const kvui::session_registration reg{"Customize dialog", [] { s = state_s{}; }};

// Only these exact spellings count as off, e.g. "Off" does not; a null value is not off.
bool switched_off(const char *value) {
  if (value == nullptr)
    return false;
  for (const char *off : {"no", "NO", "off", "OFF", "0"})
    if (std::strcmp(value, off) == 0)
      return true;
  return false;
}

// Offered only when KVII_ROLE_REPORT is set and not switched off; the answer is read once per
// session.
bool report_offered() {
  if (!s.report) {
    const char *value = ENV_translate_variable("KVII_ROLE_REPORT");
    s.report = value != nullptr && !switched_off(value);
  }
  return *s.report;
}

// Example: 32 gives index 2; 20 is not listed and gives the fallback.
int icon_index(int size, int fallback) {
  const auto *found = std::find(ICON_SIZES.begin(), ICON_SIZES.end(), size);
  return found == ICON_SIZES.end() ? fallback : static_cast<int>(found - ICON_SIZES.begin());
}

// A null call_data reads as 0.
int new_value(void *call_data) {
  return call_data != nullptr ? static_cast<KVUI_value_cb_s *>(call_data)->integer_value : 0;
}

// The chosen index of a radio box, as the dialog shows it now.
int chosen(DLG_cb_data_s *dialog, int item) {
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, item, &value);
  return value.integer_value;
}

AMX__cust_data_s &data_of(void *client) { return *static_cast<AMX__cust_data_s *>(client); }

AMX__action_list_s *main_menubar_list() { return state().menubar; }

// Resets the main menubar's list and, when show is set, makes it visible again; without a menubar
// list it does nothing.
void reset_locked_menubar(bool show) {
  AMX__action_list_s *menubar = main_menubar_list();
  if (menubar == nullptr)
    return;
  AMX__reset_action_list(menubar, false, true);
  if (show)
    AMX__set_action_list_visibility(menubar, true);
}

void information(const char *line) { mtMessage(INFORMATION_MB, &line, 1); }
void error_box(const std::string &line) {
  const char *lines[] = {line.c_str()};
  mtMessage(ERROR_MB, lines, 1);
}

// ---- Options ----

int always_full_changed(DLG_cb_data_s *dialog, void *client, void *call_data) {
  // The delay toggle is sensitive only while folded menus are available and Always Show Full Menus
  // is off.
  data_of(client).always_full = new_value(call_data);
  mtChangeItemSensitivity(dialog, ITEM_FULL_AFTER_DELAY,
                          MB_ask_mru_avail() && data_of(client).always_full == 0);
  return 0;
}

int screen_tips_changed(DLG_cb_data_s *dialog, void *client, void *call_data) {
  AMX__cust_data_s &data = data_of(client);
  // The shortcut toggle follows the screen-tips toggle, and both are applied at once.
  data.screen_tips = new_value(call_data);
  mtChangeItemSensitivity(dialog, ITEM_SHORTCUT_TIPS, data.screen_tips != 0);
  AMX__set_screen_tips(data.screen_tips != 0, data.shortcut_tips != 0);
  return 0;
}

int shortcut_tips_changed(DLG_cb_data_s *, void *client, void *call_data) {
  AMX__cust_data_s &data = data_of(client);
  data.shortcut_tips = new_value(call_data);
  AMX__set_screen_tips(data.screen_tips != 0, data.shortcut_tips != 0);
  return 0;
}

// The bound variables already hold the new choice when a callback runs:
// a change is told by what the command model has.
int icon_size_changed(int *stored, int index, int (*ask)(), void (*set)(int)) {
  // An index outside the four sizes changes nothing.
  if (index < 0 || index >= static_cast<int>(ICON_SIZES.size()))
    return 0;
  *stored = index;
  const int size = ICON_SIZES[static_cast<std::size_t>(index)];
  // Example: Medium (32) is index 2; when the size is already 32 the icons are not rebuilt.
  if (size == ask())
    return 0;
  set(size);
  AMX_change_all_icons();
  return 0;
}

int toolbar_icons_changed(DLG_cb_data_s *dialog, void *client, void *) {
  // The choice is read from the radio box, not from call_data.
  return icon_size_changed(&data_of(client).toolbar_icon_index, chosen(dialog, ITEM_TOOLBAR_ICONS),
                           AMX_ask_icon_size, AMX_set_icon_size);
}

int menu_icons_changed(DLG_cb_data_s *dialog, void *client, void *) {
  return icon_size_changed(&data_of(client).menu_icon_index, chosen(dialog, ITEM_MENU_ICONS),
                           AMX_ask_menu_icon_size, AMX_set_menu_icon_size);
}

int single_toolbar_changed(DLG_cb_data_s *, void *client, void *call_data) {
  AMX__cust_data_s &data = data_of(client);
  data.single_toolbar = new_value(call_data);
  AMX__set_chevron_option(data.single_toolbar != 0);
  return 0;
}

// Null when the status bar is not a command-model bar.
AMX__action_list_s *command_model_status_bar() {
  return AMX__is_amx_statusbar() ? AMX__create_status_bar() : nullptr;
}

int cue_position_changed(DLG_cb_data_s *dialog, void *client, void *) {
  AMX__cust_data_s &data = data_of(client);
  // Value 1 is Bottom, as in cue_positions; with a command-model status bar the bar is docked at
  // once, otherwise the user is told to restart.
  const int value = chosen(dialog, ITEM_CUE_POSITION);
  data.cue_bottom = value;
  if (value == AMX_ask_cue_pos())
    return 0;
  AMX_set_cue_pos(value);
  if (AMX__action_list_s *bar = command_model_status_bar()) {
    AMX__bar_info_s info;
    info.position = value != 0 ? AMX_DOCK_BOTTOM : AMX_DOCK_TOP;
    info.visible = true;
    info.float_x = STATUS_BAR_FLOAT_XY;
    info.float_y = STATUS_BAR_FLOAT_XY;
    AMX__set_bar_info(bar, &info);
  } else {
    information(text::RESTART);
  }
  return 0;
}

int docking_changed(DLG_cb_data_s *dialog, void *client, void *) {
  AMX__cust_data_s &data = data_of(client);
  // Any change of the docking priority takes effect only after a restart.
  const int value = chosen(dialog, ITEM_DOCKING);
  data.vertical_docking = value;
  if (value == AMX_ask_docking_priority())
    return 0;
  AMX_set_docking_priority(value);
  information(text::RESTART);
  return 0;
}

int reset_folded_menus(DLG_cb_data_s *, void *, void *) {
  MB_clear_mru_state();
  return 0;
}

// ---- Layout page ----

int save_layout(DLG_cb_data_s *, void *, void *) {
  // Without a proposed name, nothing is saved; a cancelled or empty choice, a choice that gives no
  // layout file name, or no current application also stop here.
  const std::string proposed = AMX__default_layout_file_name();
  if (proposed.empty())
    return 0;
  char chosen[MT_FILE_NAME_SIZE] = {};
  MT_file_dialog_s box;
  MT_init_file_data(&box);
  box.title = text::SAVE_TITLE;
  box.cue = text::SAVE_CUE;
  box.default_name = proposed.c_str();
  box.file_name = chosen;
  box.types[0] = MT_FILE_TYPE_PATTERN;
  std::strncpy(box.patterns[0], "*.rws", MT_FILE_PATTERN_SIZE - 1);
  if (MT_create_file_dialog(&box) != MT_RESPONSE_OK || chosen[0] == '\0')
    return 0;
  std::string file;
  const char *application = top_application();
  if (!AMX__layout_file_name(chosen, &file) || application == nullptr)
    return 0;
  // A locked menubar is saved as it stands reset, never as changed here.
  const bool locked = !AMX__is_menubar_customization_allowed();
  if (locked)
    reset_locked_menubar(true);
  AMX_store_profile(application);
  const bool written = AMX_write_profile_to_file(application, file.c_str());
  // The menubar is hidden again, as the dialog keeps a locked menubar hidden while open.
  if (locked && main_menubar_list() != nullptr)
    AMX__set_action_list_visibility(main_menubar_list(), false);
  // A failed write is reported with the file name.
  if (!written)
    error_box(kvui::format(text::NOT_WRITTEN, file.c_str()));
  return 0;
}

int reset_layout(DLG_cb_data_s *, void *, void *) {
  // Only an explicit Yes resets.
  if (mtWarningDialog(text::RESET_TITLE, text::RESET_TEXT, text::YES, text::NO) != MT_WARNING_YES)
    return 0;
  AMX_reset_current_application_profile();
  // A locked menubar is hidden and reset again without being shown, so it stays hidden while the
  // dialog is open.
  if (!AMX__is_menubar_customization_allowed()) {
    if (AMX__action_list_s *menubar = main_menubar_list())
      AMX__set_action_list_visibility(menubar, false);
    reset_locked_menubar(false);
  }
  return 0;
}

// ---- Roles page ----

int load_role(DLG_cb_data_s *, void *, void *) {
  char chosen[MT_FILE_NAME_SIZE] = {};
  MT_file_dialog_s box;
  MT_init_file_data(&box);
  box.title = text::ROLE_TITLE;
  box.cue = text::ROLE_CUE;
  box.file_name = chosen;
  box.types[0] = MT_FILE_TYPE_PATTERN;
  std::strncpy(box.patterns[0], "*.mtx", MT_FILE_PATTERN_SIZE - 1);
  // A role file is loaded only on OK with a non-empty name.
  if (MT_create_file_dialog(&box) == MT_RESPONSE_OK && chosen[0] != '\0')
    AMX_load_workspace(chosen);
  return 0;
}

int create_role(DLG_cb_data_s *, void *, void *) {
  // The returned result is freed at once with SM_free.
  SM_free(AMX_create_new_workspace(nullptr, nullptr));
  return 0;
}

int report_roles(DLG_cb_data_s *, void *, void *) {
  AMX__report_commands();
  return 0;
}

// ---- Bottom buttons ----

int bottom_buttons(DLG_cb_data_s *dialog, void *, void *call_data) {
  // Button 0 is Keyboard..., which opens the keyboard dialog; any other ends the event loop with
  // RESPONSE_CLOSE.
  if (new_value(call_data) == 0)
    MT_amx_keyboard_dialog();
  else
    mtEndEventLoop(dialog, RESPONSE_CLOSE);
  return 0;
}

int back_answers_one(DLG_cb_data_s *, void *, void *) { return 1; }

// ---- View pop-up bar ----

bool view_popup_menubar_exists() { return MB_ask_menubar_by_id(1) != nullptr; }

AMX__action_list_s *view_popup_list() {
  return AMX__find_action_list(VIEW_POPUP_LIST, AMX_LIST_POPUPMENU);
}

void add_view_popup_bar() {
  // The flag is set only after the bar is placed, so take_view_popup_bar_away knows whether there
  // is anything to take away.
  s.view_popup_added = false;
  if (without_view_popup() || !AMX__is_menubar_customization_allowed() ||
      !view_popup_menubar_exists())
    return;
  const bool visible = AMX_ask_viewpopup_visibility();
  AMX__action_list_s *list = view_popup_list();
  const auto &fixed = view_popup_fixed_actions();
  // Each fixed action's flag as AMX__set_action_customizable returns it is kept, one slot per
  // name, for take_view_popup_bar_away to pass back.
  for (std::size_t i = 0; i < fixed.size(); ++i)
    s.saved_customizable[i] =
        AMX__set_action_customizable(AMX__find_action_by_name(fixed[i]), false);
  if (list == nullptr)
    return;
  // The first time in a session the bar floats at 200, 200 with width 200 and no row or column;
  // later it is only shown per the saved visibility.
  if (s.first_view_popup) {
    AMX__bar_info_s info;
    info.position = AMX_DOCK_FLOAT;
    info.visible = visible;
    info.float_x = VIEW_POPUP_FLOAT_XY;
    info.float_y = VIEW_POPUP_FLOAT_XY;
    info.width = VIEW_POPUP_WIDTH;
    info.row = -1;
    info.column = -1;
    AMX__set_bar_info(list, &info);
    s.first_view_popup = false;
  } else {
    AMX__show_action_list(list, visible);
  }
  s.view_popup_added = true;
  AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_ADDED);
}

void take_view_popup_bar_away() {
  // The list's visibility is saved so the next opening shows the bar the same way; the dialog is
  // told of the removal before the bar is hidden.
  if (!s.view_popup_added || without_view_popup() || !view_popup_menubar_exists())
    return;
  s.view_popup_added = false;
  if (AMX__action_list_s *list = view_popup_list()) {
    AMX_set_viewpopup_visibility(list->visible);
    AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_REMOVED);
    AMX__show_action_list(list, false);
  }
  const auto &fixed = view_popup_fixed_actions();
  for (std::size_t i = 0; i < fixed.size(); ++i)
    AMX__set_action_customizable(AMX__find_action_by_name(fixed[i]), s.saved_customizable[i]);
}

// ---- Post-constructor and destructor ----

int post_constructor(DLG_cb_data_s *dialog, void *client, void *) {
  AMX__cust_data_s &data = data_of(client);
  // The dialog bar is made before the check below, so it exists even when there is no action
  // manager, in which case the pages stay unfilled.
  if (AMX__find_action_list(DIALOG_BAR_ALL, AMX_LIST_DIALOGBAR) == nullptr)
    AMX__create_dialog_bar(DIALOG_BAR_ALL);
  if (AMX__get_action_manager() == nullptr)
    return 0;
  mtChangeItemVisibility(dialog, ITEM_ROLES_PAGE, AMX_ask_roles_availability());
  mtChangeItemVisibility(dialog, ITEM_REPORT, report_offered());
  TOOLTL_init_schema();
  data.toolbar_tree = TOOLTL_create_app(dialog, ITEM_TOOLBAR_TREE, "TOOLBARS",
                                        DESC_translate_string("Toolbars"), toolbar_tree_event, &data);
  // The toolbar tree has one state icon, used for a checked row.
  const char *state_icons[] = {"checkred"};
  TOOLTL_set_state_icons(data.toolbar_tree, state_icons, 1);
  data.categories_tree = TOOLTL_create_app(dialog, ITEM_CATEGORIES_TREE, "CATEGORIES",
                                           DESC_translate_string("Categories"), category_event, &data);
  // data.dialog is set before the fill functions and category_event, which show commands through
  // it.
  data.dialog = dialog;
  fill_toolbar_tree(data);
  fill_categories(data);
  update_page_buttons(data);
  add_view_popup_bar();
  MT_set_customize_mode(true);
  // The first category is selected and its commands shown, as a user selection would.
  if (!data.all.empty()) {
    TOOLTL_select_node(data.categories_tree, 1);
    category_event(data.categories_tree, 1, TOOLTL_EVENT_SELECTED, &data);
  }
  // A size saved by the last destructor comes back, no smaller than the minimums.
  if (s.width >= 0)
    mtSetDialogWidth(dialog, std::max(s.width, MIN_WIDTH));
  if (s.height >= 0)
    MT_set_dialog_height(dialog, std::max(s.height, MIN_HEIGHT));
  // A locked menubar is hidden for the whole run, and the user is warned and the lock logged.
  if (!AMX__is_menubar_customization_allowed()) {
    if (AMX__action_list_s *menubar = main_menubar_list())
      AMX__set_action_list_visibility(menubar, false);
    MT_user_controlled_message(text::LOCKED_KEY, text::LOCKED_TITLE, text::LOCKED_TEXT);
    ERROR_lprintf("%s", text::LOCKED_LOG);
  }
  return 0;
}

void apply_menu_options(const AMX__cust_data_s &data) {
  // Always Show Full Menus is the inverse of folding; each option goes to both the command model
  // and the LAYUI settings.
  const bool folding = data.always_full == 0;
  AMX__set_menu_folding(folding, data.full_after_delay != 0);
  LAYUI_set_use_menu_folding(folding);
  LAYUI_set_use_menu_folding_delay(data.full_after_delay != 0);
  AMX__set_screen_tips(data.screen_tips != 0, data.shortcut_tips != 0);
  LAYUI_set_show_screentips(data.screen_tips != 0);
  LAYUI_set_show_shortcut_screentips(data.shortcut_tips != 0);
  AMX__set_chevron_option(data.single_toolbar != 0);
  LAYUI_set_chevron_option(data.single_toolbar != 0);
}

// The trees are destroyed and the toolbar rows and categories dropped; the pointers are nulled for
// refresh_customize_dialog's check.
void free_pages(AMX__cust_data_s &data) {
  TOOLTL_destroy_app(data.toolbar_tree);
  TOOLTL_destroy_app(data.categories_tree);
  data.toolbar_tree = nullptr;
  data.categories_tree = nullptr;
  data.rows.clear();
  data.row_of.clear();
  data.current = nullptr;
  free_categories(data);
}

int destructor(DLG_cb_data_s *dialog, void *client, void *) {
  AMX__cust_data_s &data = data_of(client);
  // Pulls the bound fields' final values before they are applied below.
  MT_update_dialog_data(dialog);
  take_view_popup_bar_away();
  if (!AMX__is_menubar_customization_allowed())
    reset_locked_menubar(true);
  // The size is kept for the next opening in this session.
  s.width = MT_ask_dialog_width(dialog);
  s.height = MT_ask_dialog_height(dialog);
  MT_set_customize_mode(false);
  apply_menu_options(data);
  free_pages(data);
  data.dialog = nullptr;
  return 0;
}

// ---- Items ----

using kvui::mt::build::item;

struct builder_s {
  std::vector<MT_item_s> items;

  // The item is copied into the vector and at most one callback, with a terminating entry, is
  // attached to the copy.
  void add(MT_item_s made, int reason = 0, KVUI_cb_fn_t fn = nullptr, void *client = nullptr) {
    items.push_back(made);
    if (fn != nullptr) {
      KVUI_cb_list_s list[2] = {{reason, fn, client, 0, 1}, {0, nullptr, nullptr, 0, 0}};
      MT_set_item_callbacks(&items.back(), list);
    }
  }
  // Sizes the item added last; height 0 is passed when only a width is given.
  void size(int width, int height = 0) {
    mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &items.back(), MT_KEY_WIDTH, width, MT_KEY_HEIGHT,
                              height, MT_KEY_END, 0);
  }
};

// The option records the items point at, alive while the dialog runs.
struct options_s {
  // Button labels by index, as toolbar_buttons_pressed and bottom_buttons receive them; a choice
  // of -1 is none.
  const char *toolbar_buttons[5] = {"New...", "Properties...", "Delete", "Reset", "Load..."};
  const char *bottom_buttons[2] = {"Keyboard...", "Close"};
  const char *icon_sizes[4] = {"Extra Small (16)", "Small (24)", "Medium (32)", "Large (48)"};
  const char *cue_positions[2] = {"Top", "Bottom"};
  const char *docking[2] = {"Horizontal", "Vertical"};
  UICOM_button_layout_options_t toolbar_layout{};
  UICOM_button_layout_options_t bottom_layout{};
  // Both icon radio boxes share the four size labels.
  MT_options_s toolbar_icons{4, icon_sizes, nullptr};
  MT_options_s menu_icons{4, icon_sizes, nullptr};
  MT_options_s cue{2, cue_positions, nullptr};
  MT_options_s dock{2, docking, nullptr};
  int toolbar_choice = -1;
  int bottom_choice = -1;
};

void build_items(AMX__cust_data_s &data, options_s &o, builder_s &b) {
  // The toolbar row has five buttons, the bottom row two.
  MT_init_button_layout_options(&o.toolbar_layout, 5, const_cast<char **>(o.toolbar_buttons), 0, 1,
                                nullptr, false);
  MT_init_button_layout_options(&o.bottom_layout, 2, const_cast<char **>(o.bottom_buttons), 0, 2,
                                nullptr, false);
  const int v = KVUI_VALUE_CHANGED_REASON;
  const int a = KVUI_ACTIVATE_REASON;
  // Each trailing number is the item's place, which item_e and the ITEM_ numbers used with
  // mtChangeItemVisibility and TOOLTL_create_app rely on; inserting an item shifts all later ones.
  b.add(item(MT_BEGIN_TAB_CONTROL));                                          // 0
  b.add(item(MT_BEGIN_PROPERTY_PAGE, "Toolbars"));                            // 1
  b.add(item(MT_BEGIN_ROW_COLUMN));                                           // 2
  MT_item_s buttons = item(MT_BUTTON_LAYOUT, nullptr, &o.toolbar_choice);
  buttons.options = &o.toolbar_layout;
  b.add(buttons, a, toolbar_buttons_pressed, &data);                          // 3
  b.add(item(MT_TOGGLE_BUTTON, "Text Below Icon", &data.text_below), v, text_below_changed, &data);
  b.add(item(MT_END_ROW_COLUMN));                                             // 5
  b.add(item(MT_TREE_CONTROL));                                               // 6
  b.add(item(MT_END_PROPERTY_PAGE));                                          // 7
  b.add(item(MT_BEGIN_PROPERTY_PAGE, "Commands"));                            // 8
  b.add(item(MT_LABEL, text::COMMANDS_HINT));                                 // 9
  b.add(item(MT_LABEL, "Categories:"));                                       // 10
  b.add(item(MT_TREE_CONTROL));                                               // 11
  b.size(TREE_WIDTH);
  b.add(item(MT_LABEL, "Commands:"));                                         // 12
  b.add(item(MT_ACTIONLISTVIEW));                                             // 13
  b.size(TREE_WIDTH, COMMAND_LIST_HEIGHT);
  b.add(item(MT_END_PROPERTY_PAGE));                                          // 14
  b.add(item(MT_BEGIN_PROPERTY_PAGE, "Options"));                             // 15
  b.add(item(MT_BEGIN_GROUP, "Personalized Menus"));                          // 16
  b.add(item(MT_TOGGLE_BUTTON, "Always Show Full Menus", &data.always_full), v, always_full_changed, &data);
  // No callback: the delay setting is applied only when the dialog closes.
  b.add(item(MT_TOGGLE_BUTTON, "Show Full Menus After a Short Delay", &data.full_after_delay));
  b.add(item(MT_ACTION_BUTTON, "Reset Folded Menus"), a, reset_folded_menus, &data); // 19
  b.add(item(MT_END_GROUP));                                                  // 20
  b.add(item(MT_TOGGLE_BUTTON, "Show ScreenTips on Toolbars", &data.screen_tips), v, screen_tips_changed, &data);
  b.add(item(MT_TOGGLE_BUTTON, "Show Shortcut Keys in ScreenTips", &data.shortcut_tips), v,
        shortcut_tips_changed, &data);                                        // 22
  MT_item_s toolbar_icons = item(MT_RADIO_BOX, "Toolbar Icon Size", &data.toolbar_icon_index);
  toolbar_icons.options = &o.toolbar_icons;
  b.add(toolbar_icons, v, toolbar_icons_changed, &data);                      // 23
  MT_item_s menu_icons = item(MT_RADIO_BOX, "Menu Icon Size", &data.menu_icon_index);
  menu_icons.options = &o.menu_icons;
  b.add(menu_icons, v, menu_icons_changed, &data);                            // 24
  b.add(item(MT_TOGGLE_BUTTON, "Show Single Toolbar in Toolbar Options", &data.single_toolbar), v,
        single_toolbar_changed, &data);                                       // 25
  b.add(item(MT_END_PROPERTY_PAGE));                                          // 26
  b.add(item(MT_BEGIN_PROPERTY_PAGE, "Layout"));                              // 27
  b.add(item(MT_BEGIN_GROUP, "Current Application"));                         // 28
  b.add(item(MT_ACTION_BUTTON, "Save Layout"), a, save_layout, &data);        // 29
  b.add(item(MT_ACTION_BUTTON, "Reset Layout"), a, reset_layout, &data);      // 30
  b.add(item(MT_END_GROUP));                                                  // 31
  b.add(item(MT_SEPARATOR));                                                  // 32
  b.size(0, LAYOUT_SEPARATOR_HEIGHT);
  MT_item_s cue = item(MT_RADIO_BOX, "Cue/Status Position", &data.cue_bottom);
  cue.options = &o.cue;
  b.add(cue, v, cue_position_changed, &data);                                 // 33
  MT_item_s dock = item(MT_RADIO_BOX, "Docking Priority", &data.vertical_docking);
  dock.options = &o.dock;
  b.add(dock, v, docking_changed, &data);                                     // 34
  b.add(item(MT_END_PROPERTY_PAGE));                                          // 35
  b.add(item(MT_BEGIN_PROPERTY_PAGE, "Roles"));                               // 36
  b.add(item(MT_BEGIN_GROUP, "Roles"));                                       // 37
  b.add(item(MT_ACTION_BUTTON, "Load..."), a, load_role, &data);              // 38
  b.add(item(MT_ACTION_BUTTON, "Create..."), a, create_role, &data);          // 39
  b.add(item(MT_END_GROUP));                                                  // 40
  b.add(item(MT_ACTION_BUTTON, "Report..."), a, report_roles, &data);         // 41
  b.add(item(MT_END_PROPERTY_PAGE));                                          // 42
  b.add(item(MT_END_TAB_CONTROL));                                            // 43
  b.add(item(MT_BEGIN_ROW_COLUMN));                                           // 44
  MT_item_s bottom = item(MT_BUTTON_LAYOUT, nullptr, &o.bottom_choice);
  bottom.options = &o.bottom_layout;
  // Keyboard... and Close share one callback that tells them apart by index.
  b.add(bottom, a, bottom_buttons, &data);                                    // 45
  b.add(item(MT_END_ROW_COLUMN));                                             // 46
  // Post-constructor and destructor get the same data the other items are bound to.
  MT_item_s post = item(MT_DIALOG_POST_CONSTRUCTOR);
  post.proc1 = post_constructor;
  post.data1 = &data;
  b.add(post);                                                                // 47
  MT_item_s destroy = item(MT_DIALOG_DESTRUCTOR);
  destroy.proc1 = destructor;
  destroy.data1 = &data;
  b.add(destroy);                                                             // 48
  MT_item_s back = item(MT_BACK);
  back.proc1 = back_answers_one;
  b.add(back);                                                                // 49
}

void read_options(AMX__cust_data_s &data) {
  // The bound values are ints 0 or 1; only a value of exactly 1 from the cue and docking queries
  // counts as Bottom or Vertical.
  data.always_full = LAYUI_ask_use_menu_folding() ? 0 : 1;
  data.full_after_delay = LAYUI_ask_use_menu_folding_delay() ? 1 : 0;
  data.screen_tips = LAYUI_ask_show_screentips() ? 1 : 0;
  data.shortcut_tips = LAYUI_ask_show_shortcut_screentips() ? 1 : 0;
  data.single_toolbar = LAYUI_ask_chevron_option() ? 1 : 0;
  data.toolbar_icon_index = icon_index(AMX_ask_icon_size(), DEFAULT_TOOLBAR_ICON_INDEX);
  data.menu_icon_index = icon_index(AMX_ask_menu_icon_size(), DEFAULT_MENU_ICON_INDEX);
  data.coloured = AMX_ask_icon_color() ? 1 : 0;
  data.cue_bottom = AMX_ask_cue_pos() == 1 ? 1 : 0;
  data.vertical_docking = AMX_ask_docking_priority() == 1 ? 1 : 0;
  // With a command-model status bar, its docked position wins over the stored cue position and is
  // written back.
  if (AMX__action_list_s *bar = command_model_status_bar()) {
    AMX__bar_info_s info;
    AMX__ask_bar_info(bar, &info);
    data.cue_bottom = info.position == AMX_DOCK_BOTTOM ? 1 : 0;
    AMX_set_cue_pos(data.cue_bottom);
  }
}

// Sensitivity of the items that follow the folded-menu state, set once
// the dialog stands.
void set_folded_menu_sensitivity(builder_s &b, const AMX__cust_data_s &data) {
  const bool available = MB_ask_mru_avail();
  // One attribute list covers items 16 to 19, 21 and 22; the lone 0 ends it.
  mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &b.items[16], MT_KEY_SENSITIVITY, available ? 1 : 0,
                            MT_KEY_END, 1, &b.items[ITEM_ALWAYS_FULL], MT_KEY_SENSITIVITY,
                            available ? 1 : 0, MT_KEY_END, 1, &b.items[ITEM_FULL_AFTER_DELAY],
                            MT_KEY_SENSITIVITY, available && data.always_full == 0 ? 1 : 0,
                            MT_KEY_END, 1, &b.items[19], MT_KEY_SENSITIVITY, available ? 1 : 0,
                            MT_KEY_END, 1, &b.items[ITEM_SHORTCUT_TIPS], MT_KEY_SENSITIVITY,
                            data.screen_tips != 0 ? 1 : 0, MT_KEY_END, 0);
}

// Puts the session back when the run ends, by return or by an exception.
struct run_guard_s {
  AMX__cust_data_s &data;
  bool normal_end = false;
  // Runs on every end of the run; on an abnormal end it also does the destructor's cleanup so the
  // session is not left in customize mode.
  ~run_guard_s() {
    s.open = nullptr;
    KVUI_REG_reset_help_context();
    DLG_set_da1_sensitivity(true);
    kvUIendSpecial();
    if (!normal_end) {
      if (!AMX__is_menubar_customization_allowed())
        reset_locked_menubar(true);
      MT_set_customize_mode(false);
      free_pages(data);
    }
  }
};

} // namespace

namespace kvui::amx::customize {

AMX__cust_data_s *open_dialog() { return s.open; }

bool without_view_popup() {
  // No current application means the view pop-up is offered.
  const char *application = top_application();
  return application != nullptr &&
         (std::strcmp(application, NO_PART) == 0 || std::strcmp(application, FORMWRIGHT) == 0);
}

// Only the first '&' goes, e.g. "&File" gives "File" and "A&&B" gives "A&B"; a null title gives
// "".
std::string without_first_ampersand(const char *title) {
  std::string out = title != nullptr ? title : "";
  if (const std::size_t at = out.find('&'); at != std::string::npos)
    out.erase(at, 1);
  return out;
}

} // namespace kvui::amx::customize

namespace kvui::amx {

void open_customize_dialog() { MT_amx_customize_dialog(); }

// Rebuilds the toolbar tree from nothing, announces the view pop-up bar again if it was added, and
// refills the user's own lists.
void refresh_customize_dialog() {
  AMX__cust_data_s *data = s.open;
  if (data == nullptr || data->toolbar_tree == nullptr)
    return;
  data->rows.clear();
  data->row_of.clear();
  data->current = nullptr;
  TOOLTL_remove_all_nodes(data->toolbar_tree);
  fill_toolbar_tree(*data);
  if (s.view_popup_added)
    if (AMX__action_list_s *list = view_popup_list())
      AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_ADDED);
  update_page_buttons(*data);
  AMX__update_customize_my_buttons(true, true, true);
}

} // namespace kvui::amx

// Unlike the report, roles are available unless KVII_ROLE_PALETTE is switched off; the answer is
// read once per session.
bool AMX_ask_roles_availability() {
  if (!s.roles)
    s.roles = !switched_off(ENV_translate_variable("KVII_ROLE_PALETTE"));
  return *s.roles;
}

void MT_amx_customize_dialog() {
  // A second call while the dialog runs does nothing.
  if (s.open != nullptr)
    return;
  AMX__cust_data_s data;
  read_options(data);
  options_s options;
  builder_s builder;
  build_items(data, options, builder);
  // Sensitivity needs the built items and the options read, so it follows both.
  set_folded_menu_sensitivity(builder, data);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.has_nav_buttons = false;
  attributes.nav_button_style = NAV_BUTTON_STYLE;
  attributes.relaxed = true;
  KVUI_REG_set_help_context(text::HELP);
  DLG_set_da1_sensitivity(false);
  kvUIbeginSpecial();
  s.open = &data;
  // The guard is made only after s.open is set, so every end of the run clears it; normal_end is
  // set only when mtDialogExtended returns.
  run_guard_s guard{data};
  mtDialogExtended(text::CUE, text::TITLE, ITEM_COUNT, builder.items.data(), &attributes);
  guard.normal_end = true;
}
