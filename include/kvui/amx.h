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
  void *params = nullptr; // a user command's or a drop-down's parameters, by type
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

// The four repository contents: the system's and the user's bars and
// commands (create), and their edits of existing actions (edit).
enum AMX_repository_e : int {
  AMX_REPOSITORY_INTERNAL_CREATE = 0,
  AMX_REPOSITORY_INTERNAL_EDIT = 1,
  AMX_REPOSITORY_CUSTOM_CREATE = 2,
  AMX_REPOSITORY_CUSTOM_EDIT = 3,
  AMX_REPOSITORY_COUNT = 4
};

// ---- Creation ----
KVUI_EXPORT AMX__action_s *AMX__create_button_action(const char *name);
KVUI_EXPORT AMX__action_s *AMX__create_usrcmd_action(const char *name);

KVUI_EXPORT AMX__action_list_s *AMX__create_toolbar(const char *name);
KVUI_EXPORT AMX__action_list_s *AMX__create_dialog_bar(const char *name);

// ---- Lookup (names exact and case-sensitive; type -1 matches any) ----
KVUI_EXPORT AMX__action_s *AMX__find_action(const char *name, int type);
KVUI_EXPORT AMX__action_list_s *AMX__find_action_list(const char *name, int type);
KVUI_ENTRY AMX__action_list_s *AMX__find_action_list_by_widget(void *widget);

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

// ---- Action lists ----
KVUI_EXPORT void AMX__set_action_list_title(AMX__action_list_s *list, const char *title);
KVUI_EXPORT void AMX__set_bar_info(AMX__action_list_s *list, AMX__bar_info_s *info);

// ---- Actions ----
KVUI_EXPORT void AMX__set_action_title(AMX__action_s *action, const char *title);
KVUI_EXPORT AMX_callbacks_record_s *AMX__add_action_callback(AMX__action_s *action, int reason,
                                                             AMX_action_cb_t callback, void *data);

// ---- Items ----
KVUI_EXPORT AMX__action_item_s *AMX__add_action_item(const char *name, AMX__action_list_s *list,
                                                     AMX__action_s *action, int index);

// What the open Customize dialog learns of a change to the bars: a bar was
// added (0) or removed (1).
inline constexpr int AMX_CUSTOMIZE_BAR_ADDED = 0;
inline constexpr int AMX_CUSTOMIZE_BAR_REMOVED = 1;
// ==== end of the command model ==============================================

// ---- The status bar: "StatusBar" of three actions (the prompt line with
// its progress meter, the status line and the bitmap area) ----
// The host calls it once its main window exists: the bar with its three
// areas, placed by the cue position. A second call makes nothing.
KVUI_ENTRY void *AMX__load_status_bar();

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
// Brackets of an application's user-interface start and of leaving it.
KVUI_EXPORT void AMX_suspend_application_ui_init();
KVUI_EXPORT void AMX_resume_application_ui_init();
KVUI_EXPORT void AMX_suspend_application_ui_exit();
KVUI_EXPORT void AMX_resume_application_ui_exit();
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
// Every bar redraws its images with the preferences and the quality of the
// application on top.
KVUI_EXPORT void AMX_change_all_icons();
// The pop-up menu over the bars (the windowing layer calls it on a right
// click): the applications' toolbars, the user's and "Customize...".
KVUI_ENTRY void AMX__show_common_popup_menu(int x, int y);
// Resets the toolbar layout of the application on top.
KVUI_EXPORT void AMX_reset_current_application_profile();

// The command model's other exported headers: a host includes this one.
#include <kvui/amx_accel.h>
#include <kvui/amx_content.h>
#include <kvui/amx_customize.h>
#include <kvui/amx_item_edit.h>
#include <kvui/amx_profiles.h>
#include <kvui/amx_registry.h>
#include <kvui/amx_roles.h>
#include <kvui/amx_toolbar_properties.h>
#include <kvui/amx_usrcmd.h>
