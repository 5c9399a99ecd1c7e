// The command model: actions, action lists and items, the application
// stack, the bar preferences and the status bar.
#pragma once
#include <string>

#include <kvui/kvui_export.h>
#include <cstdint>
#include <vector>

#include "basesvc/memory/cpp_memory.h"

// ==== The command model: actions, action lists and items ===================
// Every command of a menubar, pop-up menu, toolbar, dialog bar or the status
// bar is an action; every bar is an action list; an action's place on a bar
// is an item. The windowing layer ("AMX_MANAGER") makes and changes the
// native widgets; operations on a record that is null or has no widget
// answer a neutral value and call nothing.

struct AMX__action_s;
struct AMX__action_list_s;
struct AMX__action_item_s;
struct AMX_callbacks_record_s;
struct TEXT_s;

// Action types (-1: not set yet).
inline constexpr int AMX_ACTION_NONE = -1;
inline constexpr int AMX_ACTION_BUTTON = 0;
inline constexpr int AMX_ACTION_TOGGLE = 1;
inline constexpr int AMX_ACTION_CASCADE = 2;
inline constexpr int AMX_ACTION_EDIT = 3;
inline constexpr int AMX_ACTION_COMBOBOX = 4;
inline constexpr int AMX_ACTION_SUBSTDROPDOWN = 5;
inline constexpr int AMX_ACTION_OPTIONDROPDOWN = 6;
inline constexpr int AMX_ACTION_ODDBUTTON = 7;
inline constexpr int AMX_ACTION_USRCMD = 8;
inline constexpr int AMX_ACTION_LABEL = 9;
inline constexpr int AMX_ACTION_PROGRESS = 10;

// Action-list types (-1: not set yet).
inline constexpr int AMX_LIST_NONE = -1;
inline constexpr int AMX_LIST_MENUBAR = 0;
inline constexpr int AMX_LIST_TOOLBAR = 1;
inline constexpr int AMX_LIST_POPUPMENU = 2;
inline constexpr int AMX_LIST_POPUPBAR = 3;
inline constexpr int AMX_LIST_PANELTOOLBAR = 4;
inline constexpr int AMX_LIST_DIALOGBAR = 5;
inline constexpr int AMX_LIST_STATUSBAR = 6;

// Dock positions of a bar.
inline constexpr int AMX_DOCK_TOP = 0;
inline constexpr int AMX_DOCK_BOTTOM = 1;
inline constexpr int AMX_DOCK_LEFT = 2;
inline constexpr int AMX_DOCK_RIGHT = 3;
inline constexpr int AMX_DOCK_FLOAT = 4;

// Who made a record: program code, the system's profiles, or the user.
inline constexpr int AMX_ORIGIN_CODE = 0;
inline constexpr int AMX_ORIGIN_INTERNAL = 1;
inline constexpr int AMX_ORIGIN_CUSTOM = 2;

// Item styles.
inline constexpr int AMX_ITEM_STYLE_DEFAULT = 0;
inline constexpr int AMX_ITEM_STYLE_TEXT_ONLY = 1;
inline constexpr int AMX_ITEM_STYLE_TEXT_IN_MENUS = 2;
inline constexpr int AMX_ITEM_STYLE_IMAGE_AND_TEXT = 3;

// Change marks of an action and of an item.
inline constexpr std::uint32_t AMX_ACTION_CHANGED_TITLE = 0x01;
inline constexpr std::uint32_t AMX_ACTION_CHANGED_IMAGE = 0x02;
inline constexpr std::uint32_t AMX_ACTION_CHANGED_PARAMS = 0x08;
inline constexpr std::uint32_t AMX_ITEM_CHANGED_INDEX = 0x01;
inline constexpr std::uint32_t AMX_ITEM_CHANGED_VISIBILITY = 0x02;
inline constexpr std::uint32_t AMX_ITEM_CHANGED_STYLE = 0x04;
inline constexpr std::uint32_t AMX_ITEM_CHANGED_TITLE = 0x08;
inline constexpr std::uint32_t AMX_ITEM_CHANGED_IMAGE = 0x10;

// Reasons in the call data of an action callback.
inline constexpr int AMX_REASON_ACTIVATE = 502;
inline constexpr int AMX_REASON_TOGGLE_CHANGED = 503;
// Reasons of combo boxes and option menus: the list is opened, another
// entry becomes the value, the text is being edited, the editing ends.
inline constexpr int AMX_REASON_LIST = 509;
inline constexpr int AMX_REASON_VALUE_CHANGED = 513;
inline constexpr int AMX_REASON_EDIT_CHANGED = 514;
inline constexpr int AMX_REASON_EDIT_END = 515;
inline constexpr int AMX_ACTIVATION_PATH_LENGTH = 20;

// What an action's callback receives.
struct AMX_button_action_cb_s {
  int reason = 0;
  int word = 1;
  std::uint32_t toggle_state = 0;
  std::uint8_t flag = 0;
  AMX__action_item_s *path[AMX_ACTIVATION_PATH_LENGTH] = {};
  int path_count = 0;
  // The text an edit event carries (the windowing layer's), null for others.
  const char *text = nullptr;
};

using AMX_action_cb_t = void (*)(AMX__action_s *action, AMX_button_action_cb_s *call_data,
                                 void *client_data);
// Rebuilds an action on reset; clears in *remaining the marks it restored.
using AMX_action_reset_cb_t = void (*)(AMX__action_s *action, std::uint32_t marks,
                                       std::uint32_t *remaining, std::uint32_t param_marks,
                                       std::uint32_t *remaining_params, void *data);
// Refills a list (item null) or restores one item on reset.
using AMX_list_reset_cb_t = void (*)(AMX__action_list_s *list, AMX__action_item_s *item,
                                     int restore, void *context, std::uint32_t marks,
                                     std::uint32_t *remaining, void *data);

inline constexpr int AMX_CALLBACK_REASONS = 5;
// The application's callbacks of one action, one per reason 0 to 4. The
// windowing layer makes it for a widget and frees it.
struct AMX_callbacks_record_s {
  AMX__action_s *action = nullptr;
  AMX_action_cb_t callbacks[AMX_CALLBACK_REASONS] = {};
  void *client_data[AMX_CALLBACK_REASONS] = {};
  void *widget = nullptr;
};

// Parameters of a user command and of a substitute drop-down.
struct AMX__usrcmd_params_s {
  int kind = -1;
  char *command = nullptr;
  std::uint32_t changed = 0; // 0x01 kind, 0x02 command text
};
struct AMX__dropdown_params_s {
  bool show_as_menu = false;
  int columns = 1;
  std::uint32_t changed = 0; // 0x01 show-as-menu, 0x02 columns
};

template <class T> using AMX__array_t = std::vector<T, Tarvex::Memory::SMAlloc<T>>;

// Accelerator scopes: a binding for every application, or only for the
// application on top of the application stack.
inline constexpr int AMX_ACCEL_GLOBAL = 0;
inline constexpr int AMX_ACCEL_APPLICATION = 1;

// One accelerator of an action: its text ("Ctrl+Shift+F5"), scope and
// origin (code or custom).
struct AMX__accel_s {
  std::string text;
  int scope = AMX_ACCEL_GLOBAL;
  int origin = AMX_ORIGIN_CODE;
};

struct AMX__action_s : Tarvex::Memory::CppObject {
  // What an activation reads comes first, so that it lies in one cache
  // line; what destroying the action reads follows, and what only edits
  // and resets read comes last. The small fields lie together, so that no
  // padding pushes the record into a further line.
  std::uint32_t tag = 0;
  int type = AMX_ACTION_NONE;
  void *widget = nullptr;
  AMX_callbacks_record_s *callbacks = nullptr;
  char *name = nullptr;
  int origin = AMX_ORIGIN_CODE;
  std::uint32_t changed = 0;
  bool available = true;
  char *title = nullptr;
  char *image = nullptr;
  void *params = nullptr; // AMX__usrcmd_params_s or AMX__dropdown_params_s by type
  AMX__array_t<AMX__action_item_s *> items;
  AMX__array_t<AMX__accel_s> accelerators;
  AMX__action_list_s *cascade_list = nullptr;
  void *reset_data = nullptr;
  AMX_action_reset_cb_t reset_cb = nullptr;
};

struct AMX__action_list_s : Tarvex::Memory::CppObject {
  std::uint32_t tag = 0;
  void *widget = nullptr;
  char *name = nullptr;
  char *title = nullptr;
  char *application = nullptr;
  int type = AMX_LIST_NONE;
  int origin = AMX_ORIGIN_CODE;
  bool visible = false;
  bool text_below_icons = false;
  bool customizable = true;
  bool available = true;
  void *client_data = nullptr;
  void *reset_data = nullptr;
  AMX_list_reset_cb_t reset_cb = nullptr;
  AMX__array_t<AMX__action_item_s *> items; // display order; items[i]->index == i
};

struct AMX__action_item_s : Tarvex::Memory::CppObject {
  // The two small fields lie together, so that no padding lengthens the
  // record (a bar's entries lie side by side).
  std::uint32_t tag = 0;
  std::uint32_t changed = 0;
  void *widget = nullptr;
  AMX__action_s *action = nullptr; // null for a separator
  AMX__action_list_s *parent = nullptr;
  int origin = AMX_ORIGIN_CODE;
  int style = AMX_ITEM_STYLE_DEFAULT;
  bool separator = false;
  bool visible = true;
  bool folded = false;
  bool listed = false;
  int index = 0;
  void *client = nullptr;
  char *title = nullptr;
  char *image = nullptr;
};

// The placement of a bar.
struct AMX__bar_info_s {
  int position = AMX_DOCK_TOP;
  bool visible = false;
  bool text_below_icons = false;
  int row = -1;
  int column = -1;
  int offset = 0;
  int float_x = 0;
  int float_y = 0;
  int width = 0;
  std::uint32_t registry_flag = 0;
};

// The session's actions and lists, in creation order. Only the command
// model changes these tables.
struct AMX__profile_s;
struct AMX__content_s;
// The four repository contents: the system's and the user's bars and
// commands (create), and their edits of existing actions (edit).
enum AMX_repository_e : int {
  AMX_REPOSITORY_INTERNAL_CREATE = 0,
  AMX_REPOSITORY_INTERNAL_EDIT = 1,
  AMX_REPOSITORY_CUSTOM_CREATE = 2,
  AMX_REPOSITORY_CUSTOM_EDIT = 3,
  AMX_REPOSITORY_COUNT = 4
};
struct AMX__action_manager_s {
  std::uint32_t tag = 0;
  AMX__array_t<AMX__action_s *> actions;
  AMX__array_t<AMX__action_list_s *> lists;
  // One profile per application, in the order made; owned by the profile
  // code, as are the repository contents (null until first used).
  AMX__array_t<AMX__profile_s *> profiles;
  AMX__content_s *repository[AMX_REPOSITORY_COUNT] = {};
};
KVUI_EXPORT const AMX__action_manager_s *AMX__get_action_manager();

KVUI_EXPORT bool AMX__is_action(const void *record);
KVUI_EXPORT bool AMX__is_action_list(const void *record);
KVUI_EXPORT bool AMX__is_action_item(const void *record);

// ---- Records and the session tables ----
KVUI_EXPORT AMX__action_s *AMX__new_action(const char *name);
KVUI_EXPORT AMX__action_list_s *AMX__new_action_list(const char *name);
KVUI_EXPORT AMX__action_item_s *AMX__new_separator_item();
// Only for an action that is in the session table.
KVUI_EXPORT AMX__action_item_s *AMX__new_action_item(AMX__action_s *action);
// Freeing requires that the widget is already gone.
KVUI_EXPORT void AMX__free_action(AMX__action_s *action);
KVUI_EXPORT void AMX__free_action_list(AMX__action_list_s *list);
KVUI_EXPORT void AMX__free_action_item(AMX__action_item_s *item);
KVUI_EXPORT void AMX__register_action(AMX__action_s *action);
KVUI_EXPORT void AMX__register_action_list(AMX__action_list_s *list);
KVUI_EXPORT void AMX__unregister_action(AMX__action_s *action);
KVUI_EXPORT void AMX__unregister_action_list(AMX__action_list_s *list);
// Inserts at `index` (below 0 or beyond the count appends); answers the
// index, -1 when the item already is in a list.
KVUI_EXPORT int AMX__insert_item(AMX__action_list_s *list, AMX__action_item_s *item, int index);
KVUI_EXPORT void AMX__unlink_item(AMX__action_item_s *item);

// ---- Creation ----
KVUI_EXPORT AMX__action_s *AMX__create_button_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_toggle_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_cascade_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_edit_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_combobox_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_substdropdown_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_optiondropdown_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_oddbutton_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_usrcmd_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_label_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_progress_action(const char *name);

KVUI_EXPORT AMX__action_list_s *AMX__create_popup_menu(const char *name);
KVUI_EXPORT AMX__action_list_s *AMX__create_popup_bar(const char *name);
KVUI_EXPORT AMX__action_list_s *AMX__create_view_popup_menu(const char *name);
KVUI_EXPORT AMX__action_list_s *AMX__create_toolbar(const char *name);
KVUI_EXPORT AMX__action_list_s *AMX__create_dialog_bar(const char *name);
KVUI_EXPORT AMX__action_list_s *AMX__create_panel_toolbar(const char *name, void *parent,
                                                          int position);
// Once per session; later calls refresh the native menubar.
KVUI_EXPORT AMX__action_list_s *AMX__create_menubar();

// ---- Lookup (names exact and case-sensitive; type -1 matches any) ----
KVUI_EXPORT AMX__action_s *AMX__find_action(const char *name, int type);
KVUI_EXPORT AMX__action_s *AMX__find_action_by_name(const char *name);
KVUI_EXPORT AMX__action_list_s *AMX__find_action_list(const char *name, int type);
KVUI_EXPORT AMX__action_list_s *AMX__find_action_list_by_name(const char *name);
KVUI_ENTRY AMX__action_list_s *AMX__find_action_list_by_widget(void *widget);
KVUI_EXPORT AMX__action_s *AMX__find_action_by_widget(void *widget);
KVUI_EXPORT AMX__action_item_s *AMX__find_item_by_widget(AMX__action_list_s *list, void *widget);
KVUI_EXPORT AMX__action_item_s *AMX__find_item_of_action(AMX__action_list_s *list,
                                                         AMX__action_s *action, bool hidden_only);

// ---- Entry points the windowing layer calls ----
KVUI_ENTRY void AMX__launch_action_activate_callback(AMX__action_s *action);
// The same for an entry the user chose in a menu: the widgets of the
// entry's items, the chosen one first, up to the top-level menu.
KVUI_ENTRY void AMX__launch_menu_item_activate_callback(AMX__action_s *action, void *const *widgets,
                                                        int count);
KVUI_ENTRY void AMX__init_activation_path(AMX_button_action_cb_s *call_data, void *const *widgets,
                                          int count);
KVUI_ENTRY bool AMX__is_menu_item_activation(void *list_widget, void *widget);
KVUI_ENTRY AMX_callbacks_record_s *AMX__create_callback_record(void *widget);
KVUI_ENTRY void AMX__delete_callback_record(AMX_callbacks_record_s *record);
// Location 3 drops after the target item, anything else before it; drag
// operation 1 moves the item out of its source list; drop operation 1 lets
// the target list receive it.
inline constexpr int AMX_DROP_AFTER = 3;
KVUI_ENTRY void AMX__on_drop_item(void *source_list_widget, void *source_item_widget,
                                  void *target_list_widget, void *target_item_widget,
                                  int location, int drag_operation, int drop_operation);

// ---- Modes and global options ----
KVUI_EXPORT void MT_set_customize_mode(bool on);
KVUI_EXPORT bool AMX__ask_customize_mode();
KVUI_EXPORT void AMX__set_formwright_state(bool on);
KVUI_EXPORT void AMX__set_all_icons(int icon_size, int menu_icon_size, bool coloured,
                                    bool high_quality);
KVUI_EXPORT void AMX__set_menu_folding(bool use_folding, bool use_delay);
KVUI_EXPORT void AMX__set_screen_tips(bool show, bool show_shortcuts);
KVUI_EXPORT void AMX__set_chevron_option(bool on);
KVUI_EXPORT void AMX__set_customize_subdialog_open(bool open);

// ---- Action lists ----
KVUI_EXPORT void AMX__set_action_list_title(AMX__action_list_s *list, const char *title);
KVUI_EXPORT void AMX__set_action_list_customizable(AMX__action_list_s *list, bool on);
KVUI_EXPORT bool AMX__set_action_list_visibility(AMX__action_list_s *list, bool visible);
KVUI_EXPORT bool AMX__show_action_list(AMX__action_list_s *list, bool visible);
KVUI_EXPORT bool AMX__ask_action_list_visibility(AMX__action_list_s *list);
KVUI_EXPORT bool AMX__set_action_list_available(AMX__action_list_s *list, bool available);
KVUI_EXPORT void AMX__set_bar_info(AMX__action_list_s *list, AMX__bar_info_s *info);
KVUI_EXPORT void AMX__ask_bar_info(AMX__action_list_s *list, AMX__bar_info_s *info);
KVUI_EXPORT bool AMX__set_text_below_icons(AMX__action_list_s *list, bool on);
KVUI_EXPORT bool AMX__ask_text_below_icons(AMX__action_list_s *list);
KVUI_EXPORT void *AMX__set_action_list_data(AMX__action_list_s *list, void *data);
KVUI_EXPORT void *AMX__ask_action_list_data(AMX__action_list_s *list);
KVUI_EXPORT bool AMX__set_action_list_reset_callback(AMX__action_list_s *list,
                                                     AMX_list_reset_cb_t callback, void *data);
KVUI_EXPORT AMX__action_s *AMX__popup_action_list(AMX__action_list_s *list, void *parent, int x,
                                                  int y, int a, int b, int c, int d);
KVUI_EXPORT AMX__action_list_s *AMX__destroy_action_list(AMX__action_list_s *list);
KVUI_EXPORT void AMX__reset_action_list(AMX__action_list_s *list, bool restore, bool recursive);

// ---- Layout hold: bar changes batched until the next idle moment ----
KVUI_EXPORT bool AMX__hold_layout(bool on);
KVUI_EXPORT bool AMX__is_layout_held();

// ---- Actions ----
KVUI_EXPORT void AMX__set_action_title(AMX__action_s *action, const char *title);
KVUI_EXPORT void AMX__set_action_image(AMX__action_s *action, const char *image);
KVUI_EXPORT void AMX__update_accelerator_text(AMX__action_s *action, const char *text);
KVUI_EXPORT AMX__action_list_s *AMX__set_cascade_list(AMX__action_s *action,
                                                      AMX__action_list_s *list);
KVUI_EXPORT void AMX__set_action_sensitivity(AMX__action_s *action, bool sensitive);
KVUI_EXPORT bool AMX__ask_action_sensitivity(AMX__action_s *action);
KVUI_EXPORT void AMX__set_toggle_state(AMX__action_s *action, int state);
// Gives a button action the toggle type, or a toggle the button type: the
// windowing layer makes its widget anew, of that type, with its title,
// image, sensitivity and availability, and makes each of its items anew in
// its place. The records stay (whatever holds them still does); callbacks
// given to the old widget go with it. False for an action of another type
// or without a widget.
KVUI_EXPORT bool AMX__change_action_type(AMX__action_s *action, int type);
KVUI_EXPORT int AMX__ask_toggle_state(AMX__action_s *action);
KVUI_EXPORT bool AMX__set_action_available(AMX__action_s *action, bool available, bool show_items);
KVUI_EXPORT bool AMX__ask_action_available(AMX__action_s *action);
KVUI_EXPORT bool AMX__set_action_customizable(AMX__action_s *action, bool on);
KVUI_EXPORT void AMX__set_action_journal_indicator(AMX__action_s *action, int bits);
KVUI_EXPORT AMX_callbacks_record_s *AMX__add_action_callback(AMX__action_s *action, int reason,
                                                             AMX_action_cb_t callback, void *data);
KVUI_EXPORT bool AMX__set_action_reset_callback(AMX__action_s *action,
                                                AMX_action_reset_cb_t callback, void *data);
KVUI_EXPORT void AMX__set_usrcmd_kind(AMX__action_s *action, int kind);
KVUI_EXPORT void AMX__set_usrcmd_command(AMX__action_s *action, const char *command);
KVUI_EXPORT void AMX__set_dropdown_show_as_menu(AMX__action_s *action, bool on);
KVUI_EXPORT void AMX__set_dropdown_columns(AMX__action_s *action, int columns);
KVUI_EXPORT AMX__action_s *AMX__set_dropdown_current_action(AMX__action_s *dropdown,
                                                            AMX__action_s *action,
                                                            AMX__action_item_s *item);
KVUI_EXPORT void AMX__set_cascade_show_as_menu(AMX__action_s *action, bool on);
KVUI_EXPORT void AMX__set_cascade_columns(AMX__action_s *action, int columns);
KVUI_EXPORT void AMX__destroy_action(AMX__action_s *action);
KVUI_EXPORT void AMX__reset_action(AMX__action_s *action, std::uint32_t marks,
                                   std::uint32_t param_marks);

// Edit fields, combo boxes, option menus and progress meters: passed
// through to the windowing layer. Texts answered are the caller's to free
// (SM_free).
KVUI_EXPORT void AMX__set_edit_field_text(AMX__action_s *action, const char *text);
KVUI_EXPORT int AMX__set_combobox_width(AMX__action_s *action, int width);
KVUI_EXPORT int AMX__set_combobox_list_size(AMX__action_s *action, int size);
KVUI_EXPORT int AMX__set_combobox_limit(AMX__action_s *action, int limit);
KVUI_EXPORT void AMX__set_combobox_editable(AMX__action_s *action, bool editable);
KVUI_EXPORT void AMX__set_combobox_text(AMX__action_s *action, const char *text);
KVUI_EXPORT char *AMX__ask_combobox_text(AMX__action_s *action);
KVUI_EXPORT char *AMX__ask_combobox_item(AMX__action_s *action, int index);
// The box's text as a text object, or null; the caller frees it (SM_free).
KVUI_EXPORT void AMX__ask_combobox_text_value(AMX__action_s *action, TEXT_s **text);
KVUI_EXPORT void AMX__set_combobox_items(AMX__action_s *action, int count,
                                         const char *const *strings);
KVUI_EXPORT void AMX__insert_combobox_items(AMX__action_s *action, int index, int count,
                                            const char *const *strings);
KVUI_EXPORT void AMX__remove_combobox_items(AMX__action_s *action, int first, int last);
KVUI_EXPORT bool AMX__find_combobox_item(AMX__action_s *action, const char *text, int a, int b);
KVUI_EXPORT void AMX__set_optionmenu_dimension(AMX__action_s *action, int dimension);
KVUI_EXPORT void AMX__select_optionmenu_value(AMX__action_s *action, int index);
KVUI_EXPORT void AMX__set_optionmenu_items(AMX__action_s *action, int count,
                                           const char *const *labels, const char *const *bitmaps);
KVUI_EXPORT void AMX__set_optionmenu_style(AMX__action_s *action, bool on);
KVUI_EXPORT void AMX__set_optionmenu_item_sensitivity(AMX__action_s *action, int index,
                                                      bool sensitive);
KVUI_EXPORT void AMX__set_optionmenu_item_visibility(AMX__action_s *action, int index,
                                                     bool visible);
KVUI_EXPORT void AMX__set_progress_shown(AMX__action_s *action, bool on);
KVUI_EXPORT void AMX__set_progress_option(AMX__action_s *action, int option);
KVUI_EXPORT void AMX__set_progress_action_text(AMX__action_s *action, const char *text);
KVUI_EXPORT void AMX__set_progress_action_range(AMX__action_s *action, int low, int high);
KVUI_EXPORT void AMX__set_progress_action_value(AMX__action_s *action, int value);

// ---- Items ----
KVUI_EXPORT AMX__action_item_s *AMX__add_action_item(const char *name, AMX__action_list_s *list,
                                                     AMX__action_s *action, int index);
KVUI_EXPORT AMX__action_item_s *AMX__add_separator_item(AMX__action_list_s *list, int index);
KVUI_EXPORT void AMX__remove_action_item(AMX__action_item_s *item);
KVUI_EXPORT int AMX__move_action_item(AMX__action_item_s *item, int index);
KVUI_EXPORT bool AMX__set_item_visibility(AMX__action_item_s *item, bool visible);
KVUI_EXPORT bool AMX__ask_item_visibility(AMX__action_item_s *item);
KVUI_EXPORT void AMX__set_item_title(AMX__action_item_s *item, const char *title);
KVUI_EXPORT void AMX__set_item_image(AMX__action_item_s *item, const char *image);
KVUI_EXPORT int AMX__set_item_style(AMX__action_item_s *item, int style);
KVUI_EXPORT void AMX__set_item_folded(AMX__action_item_s *item, bool folded);
KVUI_EXPORT void AMX__set_item_default(AMX__action_item_s *item, bool on);
KVUI_EXPORT void AMX__set_item_fixed_width(AMX__action_item_s *item, bool on);
KVUI_EXPORT void AMX__set_item_stretch(AMX__action_item_s *item, bool on);
KVUI_EXPORT int AMX__set_item_width(AMX__action_item_s *item, int width);
KVUI_EXPORT void *AMX__set_item_data(AMX__action_item_s *item, void *record);
KVUI_EXPORT AMX__action_s *AMX__ask_item_action(AMX__action_item_s *item);
KVUI_EXPORT void AMX__mark_item_changed(AMX__action_item_s *item, int kind);
KVUI_EXPORT void AMX__reset_item(AMX__action_item_s *item, std::uint32_t marks);

// The open Customize dialog learns of changes to bars through
// AMX__notify_customize_dialog (kvui/amx_customize.h): a bar was added (0)
// or removed (1).
inline constexpr int AMX_CUSTOMIZE_BAR_ADDED = 0;
inline constexpr int AMX_CUSTOMIZE_BAR_REMOVED = 1;
// ==== end of the command model ==============================================


// ---- The status bar: "StatusBar" of three actions (the prompt line with
// its progress meter, the status line and the bitmap area) ----
// Whether the command model builds the status bar (KVII_AMX_STATUSBAR
// "no", "NO", "off", "OFF" or "0" switch it off).
KVUI_EXPORT bool AMX__is_amx_statusbar();
// The status bar's list, made once; null when the command model builds none.
KVUI_EXPORT AMX__action_list_s *AMX__create_status_bar();
// The host calls it once its main window exists: the bar with its three
// areas, placed by the cue position. A second call makes nothing.
KVUI_ENTRY void *AMX__load_status_bar();
// Area 0 is the prompt line, 1 the status line; an empty text shows as " ".
// Nothing happens before the status bar is loaded.
KVUI_EXPORT void AMX__set_status_message(int area, const char *text, bool translate, const char *image);
KVUI_EXPORT void AMX__show_record_indicator(const char *image);
KVUI_EXPORT void AMX__hide_record_indicator();
KVUI_EXPORT void AMX__start_progress(int option);
KVUI_EXPORT void AMX__end_progress();
KVUI_EXPORT void AMX__set_progress_text(const char *text, bool translate);
KVUI_EXPORT void AMX__set_progress_range(int low, int high);
KVUI_EXPORT void AMX__set_progress_value(int value);

// ---- Start-up read of customization ------------------------------------------------
// Called last by the layout registry's start-up reader: reads the UI
// preferences, the master profile, the registry workspace, the system role
// files and the user's profile file.
KVUI_EXPORT void AMX_read_profiles();
// Writes the profiles back at the end of the session.
KVUI_EXPORT void AMX_write_profiles();
// The application stack: the name on top is the current application (null
// when the stack is empty). Entering an application replaces the top entry,
// a task environment stacks on top until it is popped; the bottom entry
// stays for the session.
KVUI_EXPORT const char *AMX_ask_top_application();
KVUI_EXPORT void AMX_push_application(const char *name);
KVUI_EXPORT void AMX_push_task(const char *name);
KVUI_EXPORT void AMX_pop_task(const char *name);
// Walks from the bottom up. The next is found by a pointer these functions
// returned; the previous by the text of the name.
KVUI_EXPORT const char *AMX_find_first_application();
KVUI_EXPORT const char *AMX_find_next_application(const char *name);
KVUI_EXPORT const char *AMX_find_previous_application(const char *name);
// Set whenever the stack changes or an application is pushed again; cleared
// when its user-interface start ends.
KVUI_EXPORT bool AMX__application_changed();
// Brackets of an application's user-interface start and of leaving it.
KVUI_EXPORT void AMX_suspend_application_ui_init();
KVUI_EXPORT void AMX_resume_application_ui_init();
KVUI_EXPORT void AMX_suspend_application_ui_exit();
KVUI_EXPORT void AMX_resume_application_ui_exit();
KVUI_EXPORT bool AMX__ask_suspend_ui_init();
KVUI_EXPORT bool AMX__ask_suspend_ui_exit();
// The user's preferences for the bars. Icon sizes are 16, 24, 32 or 48
// (another size is logged and refused); the flags take 0 or 1 and ignore
// other values.
KVUI_EXPORT int AMX_ask_icon_size();
KVUI_EXPORT void AMX_set_icon_size(int size);
KVUI_EXPORT int AMX_ask_menu_icon_size();
KVUI_EXPORT void AMX_set_menu_icon_size(int size);
KVUI_EXPORT bool AMX_ask_icon_color();
KVUI_EXPORT void AMX_set_icon_color(int value);
KVUI_EXPORT int AMX_ask_cue_pos();
KVUI_EXPORT void AMX_set_cue_pos(int value);
KVUI_EXPORT int AMX_ask_docking_priority();
KVUI_EXPORT void AMX_set_docking_priority(int value);
KVUI_EXPORT bool AMX_ask_viewpopup_visibility();
KVUI_EXPORT void AMX_set_viewpopup_visibility(bool visible);
// Whether the application draws high-quality bitmaps (KVII_BITMAP_QUALITY:
// "HIGH" or unset for all, "STANDARD" for none, "APPLICATION" for a fixed
// list of applications).
KVUI_EXPORT bool AMX__bitmap_quality(const char *name);
// Every bar redraws its images with the preferences and the quality of the
// application on top.
KVUI_EXPORT void AMX_change_all_icons();
// The pop-up menu over the bars (the windowing layer calls it on a right
// click): the applications' toolbars, the user's and "Customize...".
KVUI_ENTRY void AMX__show_common_popup_menu(int x, int y);
// Resets the toolbar layout of the application on top.
KVUI_EXPORT void AMX_reset_current_application_profile();
