// The Customize dialog's state, shared by its pages' files.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <kvui/amx.h>
#include <kvui/amx_customize.h>
#include <kvui/amx_toolbar_properties.h>

// Mirrors the change in the toolbar tree of the open dialog; 0, or -1 when
// the list is not a row of it (kinds other than added).
int AMX__notify_customize_dialog(AMX__action_list_s *list, int kind);
// Rebuilds the commands of "My Menus", "My Drop-downs" and "My User
// Commands" of the open dialog, as the flags ask.
void AMX__update_customize_my_buttons(bool menus, bool dropdowns, bool user_commands);

// ---- What the dialog's buttons open ----
// A new custom toolbar with its properties dialog; the properties of an
// existing one; the deletion of one, after asking.
void AMX__new_custom_toolbar();
void AMX__edit_toolbar_properties(AMX__action_list_s *list);
void AMX__delete_custom_toolbar(AMX__action_list_s *list);

// AMX__new_custom_toolbar, AMX__edit_toolbar_properties and
// AMX__delete_custom_toolbar (kvui/amx_customize.h): a new toolbar is
// titled by the next free "Custom %d" and Cancel of its dialog leaves none.
std::string AMX__next_custom_toolbar_title();
// Whether `name` is one of the whole comma-separated names of `list`.
bool AMX__application_list_has(const char *list, const char *name);

struct DLG_cb_data_s;
struct TOOLTL_app_s;
struct AMX__category_item_s;

// The categories owned by one node (0: the root) of the categories tree.
struct AMX__category_table_s {
  int parent = 0;
  std::vector<AMX__category_item_s *> entries;
};

// A category: its label, the dialog-bar list that holds its commands, and
// its sub-categories.
struct AMX__category_item_s {
  std::string label;
  AMX__action_list_s *list = nullptr;
  std::unique_ptr<AMX__category_table_s> sub;
};

struct AMX__cust_data_s {
  TOOLTL_app_s *toolbar_tree = nullptr;
  // Row n of the toolbar tree is rows[n - 1]; row_of finds a list's row.
  std::vector<AMX__action_list_s *> rows;
  std::unordered_map<const AMX__action_list_s *, int> row_of;
  AMX__action_list_s *current = nullptr;
  int text_below = 0;
  TOOLTL_app_s *categories_tree = nullptr;
  AMX__category_table_s root;
  // Node n of the categories tree is all[n - 1].
  std::vector<std::unique_ptr<AMX__category_item_s>> all;
  // Bound to the items of the Options and Layout pages.
  int always_full = 0;
  int full_after_delay = 0;
  int screen_tips = 0;
  int shortcut_tips = 0;
  int toolbar_icon_index = 0;
  int menu_icon_index = 0;
  int single_toolbar = 0;
  int coloured = 0;
  int cue_bottom = 0;
  int vertical_docking = 0;
  DLG_cb_data_s *dialog = nullptr;
};

namespace kvui::amx::customize {

// Items of the dialog that its pages change.
inline constexpr int ITEM_TOOLBAR_BUTTONS = 3;
inline constexpr int ITEM_TEXT_BELOW = 4;
inline constexpr int ITEM_TOOLBAR_TREE = 6;
inline constexpr int ITEM_CATEGORIES_TREE = 11;
inline constexpr int ITEM_COMMAND_LIST = 13;
inline constexpr int ITEM_ROLES_PAGE = 36;
inline constexpr int ITEM_REPORT = 41;

inline constexpr const char *VIEW_POPUP_LIST = "KV_VIEW_POPUP_MENU";
inline constexpr const char *RED = "#ff0000";
inline constexpr const char *BLACK = "#000000";

// The open dialog's record, null while none is open.
AMX__cust_data_s *open_dialog();

// ---- Toolbars page (amx_customize_toolbars.cpp) ----
void fill_toolbar_tree(AMX__cust_data_s &data);
void update_page_buttons(AMX__cust_data_s &data);
void toolbar_tree_event(TOOLTL_app_s *app, int node, int event, void *client_data);
int toolbar_buttons_pressed(DLG_cb_data_s *dialog, void *client_data, void *call_data);
int text_below_changed(DLG_cb_data_s *dialog, void *client_data, void *call_data);

// ---- Commands page (amx_customize_commands.cpp) ----
void fill_categories(AMX__cust_data_s &data);
void free_categories(AMX__cust_data_s &data);
void category_event(TOOLTL_app_s *app, int node, int event, void *client_data);
bool names_action(const AMX__action_s *action, const char *name);
// The eight view pop-up commands never offered as commands.
bool is_view_popup_fixed_action(const AMX__action_s *action);
const std::vector<const char *> &view_popup_fixed_actions();

// Whether the top application is one without the view pop-up bar.
bool without_view_popup();
// The list's title without its first "&".
std::string without_first_ampersand(const char *title);

} // namespace kvui::amx::customize
