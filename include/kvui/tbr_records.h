// Toolbar definitions: the records every toolbar operation shares (a
// toolbar and its items, read from a toolbar file or made in code), the
// reader and writer of toolbar files, the manager's list of loaded
// toolbars, and the operations of the native bars and the toolbar controls
// the store calls.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct AMX__action_s;
struct AMX__action_list_s;
struct AMX__action_item_s;
struct TBR_combobox_s;
struct TBR_optionmenu_s;
struct TBR__item_s;

// ---- Numbers of the definitions ----
// Toolbar flags.
inline constexpr std::uint32_t TBR__FLAG_RELOAD = 0x01;
inline constexpr std::uint32_t TBR__FLAG_CREATED_NOT_SHOWN = 0x02;
inline constexpr std::uint32_t TBR__FLAG_DOCK_GIVEN = 0x04;
inline constexpr std::uint32_t TBR__FLAG_BAR_MADE = 0x08;
inline constexpr std::uint32_t TBR__FLAG_HIDDEN_BY_HIDE_ALL = 0x20;
inline constexpr std::uint32_t TBR__FLAG_UNAVAILABLE = 0x40;

// Load kinds of a toolbar (bits).
inline constexpr std::uint32_t TBR__LOADED_AS_APPLICATION = 0x02;
inline constexpr std::uint32_t TBR__LOADED_FROM_STARTUP = 0x04;
inline constexpr std::uint32_t TBR__LOADED_MANUALLY = 0x08;

// Load kinds of a read and of an item (values).
inline constexpr int TBR__LOAD_APPLICATION = 0;
inline constexpr int TBR__LOAD_STARTUP = 1;
inline constexpr int TBR__LOAD_MANUAL = 2;
inline constexpr int TBR__LOAD_IN_CODE = 3;

// Toolbar types (bits; 0 an ordinary toolbar).
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_DROPDOWN = 0x01;
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_POPUP = 0x02;
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_PALETTE = 0x04;
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_LIST = 0x08;
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_PANEL = 0x10;

// Docking sides (DOCK values).
inline constexpr int TBR__DOCK_NO = 0;
inline constexpr int TBR__DOCK_TOP = 1;
inline constexpr int TBR__DOCK_BOTTOM = 2;
inline constexpr int TBR__DOCK_LEFT = 3;
inline constexpr int TBR__DOCK_RIGHT = 4;

// Item flags.
inline constexpr std::uint32_t TBR__ITEM_HAS_BITMAP = 0x01;
inline constexpr std::uint32_t TBR__ITEM_HAS_LABEL = 0x02;
inline constexpr std::uint32_t TBR__ITEM_HIDDEN = 0x04 | 0x08;
inline constexpr std::uint32_t TBR__ITEM_HIDDEN_SHOWN_BIT = 0x04;

// Item types.
inline constexpr int TBR__BUTTON_ITEM = 0;
inline constexpr int TBR__SEPARATOR_ITEM = 1;
inline constexpr int TBR__EDIT_ITEM = 2;
inline constexpr int TBR__COMBOBOX_ITEM = 3;
inline constexpr int TBR__DROPDOWN_ITEM = 4;
inline constexpr int TBR__OPTIONMENU_ITEM = 5;

// Button kinds and bitmap flags.
inline constexpr int TBR__PUSH_BUTTON = 0;
inline constexpr int TBR__TOGGLE_BUTTON = 1;
inline constexpr std::uint32_t TBR__BITMAP_FIXED_WIDTH = 0x01;
inline constexpr std::uint32_t TBR__TOGGLE_ON = 0x01;

// Action types of a button.
inline constexpr int TBR__ACTION_MACRO = 0;
inline constexpr int TBR__ACTION_PROGRAM = 1;
inline constexpr int TBR__ACTION_USER_FUNCTION = 2;
inline constexpr int TBR__ACTION_USER_TOOL = 3;
inline constexpr int TBR__ACTION_SWITCH = 4;
inline constexpr int TBR__ACTION_NONE = 5;
inline constexpr int TBR__ACTION_JOURNAL = 7;
inline constexpr int TBR__ACTION_UNRESOLVED = 8;

// Switch-list entry states.
inline constexpr int TBR__SWITCH_OFF = 0;
inline constexpr int TBR__SWITCH_ON = 1;

// Codes of the toolbar errors.
inline constexpr int TBR__ERR_BASE = 3045000;
inline constexpr int TBR__ERR_NO_ITEMS = 3045001;
inline constexpr int TBR__ERR_FILENAME_TOO_LONG = 3045002;
inline constexpr int TBR__ERR_SYNTAX = 3045003;
inline constexpr int TBR__ERR_ALREADY_LOADED = 3045004;

// The extension of toolbar files.
inline constexpr const char *TBR__FILE_EXTENSION = ".tbr";
// The longest toolbar file path.
inline constexpr int TBR__MAX_PATH = 256;
// The most items one toolbar file gives (its dropdowns' included), and the
// most toolbars the manager's list holds; a file past either is refused.
inline constexpr int TBR__MAX_FILE_ITEMS = 100000;
inline constexpr int TBR__MAX_LOADED_TOOLBARS = 100000;

// ---- The records ----
// A switch list entry: ON (1) or OFF (0) and the toolbar or menu name.
struct TBR__switch_entry_s {
  int state = TBR__SWITCH_OFF;
  char *name = nullptr;
};
struct TBR__switch_list_s {
  TBR__switch_entry_s *entries = nullptr;
  int capacity = 0;
  int count = 0;
};

using TBR_panel_action_cb_t = void (*)(const char *button_name, void *client_data);
using TBR_panel_sensitivity_cb_t = bool (*)(const char *button_name, void *client_data);

struct TBR__button_data_s {
  char *name = nullptr;
  char *label = nullptr;
  char *bitmap = nullptr;
  std::uint32_t bitmap_flags = 0; // TBR__BITMAP_FIXED_WIDTH
  char *action_text = nullptr;    // ACTION, as written (variables expanded)
  char *action_file = nullptr;    // the resolved file
  std::uint32_t toggle_state = 0; // TBR__TOGGLE_ON
  std::uint8_t switch_enabled = 1;
  TBR__switch_list_s *switch_list = nullptr;
  int kind = TBR__PUSH_BUTTON;
  int action_type = TBR__ACTION_NONE;
  // Panel buttons only.
  TBR_panel_action_cb_t action_cb = nullptr;
  TBR_panel_sensitivity_cb_t sensitivity_cb = nullptr;
  void *client_data = nullptr;
  AMX__action_s *action = nullptr;
};

struct TBR__edit_data_s {
  char *name = nullptr;
  int edit_id = -1;
};

struct TBR__combobox_data_s {
  char *name = nullptr;
  TBR_combobox_s *combobox = nullptr;
};

struct TBR__toolbar_s;
struct TBR__dropdown_data_s {
  char *name = nullptr;
  char *label = nullptr;
  char *bitmap = nullptr;
  TBR__toolbar_s *dropdown_toolbar = nullptr;
  TBR__item_s *first_visible = nullptr;
  AMX__action_s *action = nullptr;
};

struct TBR__optionmenu_data_s {
  char *name = nullptr;
  char *bitmap = nullptr; // "blank"
  TBR_optionmenu_s *optionmenu = nullptr;
};

struct TBR__item_s {
  AMX__action_item_s *widget = nullptr; // the command-model item that shows it
  TBR__item_s *next = nullptr;
  std::uint32_t flags = 0;   // TBR__ITEM_*
  char *directory = nullptr; // manual toolbars: the toolbar file's directory
  int load_kind = TBR__LOAD_APPLICATION;
  int type = TBR__BUTTON_ITEM;
  // Only the one of the item's type is set.
  TBR__button_data_s *button = nullptr;
  TBR__edit_data_s *edit = nullptr;
  TBR__combobox_data_s *combobox = nullptr;
  TBR__dropdown_data_s *dropdown = nullptr;
  TBR__optionmenu_data_s *optionmenu = nullptr;
};

// A toolbar definition; its address is the toolbar id callers hold.
struct TBR__toolbar_s {
  AMX__action_list_s *action_list = nullptr; // the native bar
  char *title = nullptr;
  char *file_name = nullptr; // full path (made in code: the identifier)
  int item_count = 0;
  int version = 0;
  std::uint32_t flags = 0;     // TBR__FLAG_*
  std::uint32_t load_kind = 0; // TBR__LOADED_*
  std::uint32_t type = 0;      // TBR__B_TOOL_TYPE_*
  int dock = TBR__DOCK_NO;     // panel toolbars: the caller's position
  TBR__item_s *first_item = nullptr;
  TBR__toolbar_s *owner_toolbar = nullptr; // a dropdown's sub-toolbar
  TBR__item_s *owner_item = nullptr;
  int columns = 0;
  char *application = nullptr;
  void *parent_window = nullptr;
};
using TBR_toolbar_id = TBR__toolbar_s;

// The manager's list: slots, some empty (null) past the loaded ones.
struct TBR__loaded_tools_s {
  TBR__toolbar_s **tool_list = nullptr;
  std::int32_t num_allocations = 0;
  std::int32_t num_loaded = 0;
};

// The reader's place, for the messages of a read.
struct TBR__reader_state_s {
  const char *file_name = nullptr;
  int line = 0;
  int result = 0;
};

// ---- The store ----
KVUI_EXPORT int TBR__ask_area();
// The keyword of toolbar lines in macros for an item type (3 or 5), or null.
KVUI_EXPORT const char *TBR__ask_macro_keyword(int item_type);
// True when a toolbar control consumed the macro line ("<keyword> <name> ...").
KVUI_EXPORT bool TBR_playback_macro_line(void *control_data, const char *line);
KVUI_EXPORT bool TBR_load_toolbar_file_dialog();

// ---- Definitions ----
KVUI_EXPORT TBR__toolbar_s *TBR__new_toolbar(const char *identifier);
KVUI_EXPORT TBR__item_s *TBR__new_item(int type, int load_kind);
KVUI_EXPORT int TBR__ask_items_count(const TBR__toolbar_s *toolbar);
KVUI_EXPORT int TBR__ask_item_index(const TBR__toolbar_s *toolbar, const TBR__item_s *item);
KVUI_EXPORT TBR__item_s *TBR__ask_item_at(const TBR__toolbar_s *toolbar, int position);
// Puts an item at a position (-1 or the count: at the end).
KVUI_EXPORT void TBR__insert_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int position);
// Takes an item out of its list (it is not freed).
KVUI_EXPORT void TBR__unlink_item(TBR__toolbar_s *toolbar, TBR__item_s *item);
// The name an item is known by (button, control or dropdown name), or null.
KVUI_EXPORT const char *TBR__ask_item_name(const TBR__item_s *item);
KVUI_EXPORT void TBR__free_item(TBR__item_s *item, TBR__toolbar_s *toolbar);
// Frees title, file name and items; the native bar must be gone.
KVUI_EXPORT void TBR__free_toolbar(TBR__toolbar_s *toolbar);
// Frees the items and title, keeping the file name (before a reload).
KVUI_EXPORT void TBR__free_toolbar_contents(TBR__toolbar_s *toolbar);

// ---- Toolbar files ----
// Reads the file at `path` into *toolbar (a new definition when *toolbar is
// null, else the one being reloaded): 0, or an error code (3045003 for a
// syntax error) with *toolbar left as it was given (a new one is freed).
KVUI_EXPORT int TBR__load_toolbar_file(TBR__toolbar_s **toolbar, const char *path, bool show, int load_kind);
// Prints the definition in toolbar-file syntax to the listing window.
KVUI_EXPORT void TBR__write_toolbar_definition(TBR__toolbar_s *toolbar);
// The same lines, one per element (without the listing window).
KVUI_EXPORT void TBR__format_toolbar_definition(TBR__toolbar_s *toolbar, void (*line_fn)(const char *, void *),
                                                void *data);

// Toolbars made in code.
KVUI_EXPORT TBR__toolbar_s *TBR__create_optionmenu_palette(const char *identifier, int count,
                                                           const char *const *names, const char *const *bitmaps);
KVUI_EXPORT TBR__toolbar_s *TBR__create_optionmenu_list(const char *identifier, int count,
                                                        const char *const *names, const char *const *bitmaps);
KVUI_EXPORT void TBR__remove_palette_items(TBR__toolbar_s *toolbar, int first, int count);
KVUI_EXPORT void TBR__insert_optionmenu_pushbutton();

// ---- The manager list ----
KVUI_EXPORT TBR__loaded_tools_s *TBR__ask_manager_list();
KVUI_EXPORT bool TBR__is_loaded_toolbar(const TBR__toolbar_s *toolbar);
// Names are matched by whole file-name part: "a" finds ".../a.tbr", never
// ".../ba.tbr"; a name without extension matches the part before ".tbr".
KVUI_EXPORT TBR__toolbar_s *TBR__find_toolbar_by_file(const char *path);
KVUI_EXPORT TBR__toolbar_s *TBR__find_toolbar_by_file_part(const char *text);
KVUI_EXPORT TBR__toolbar_s *TBR__find_application_toolbar_by_file_part(const char *text);
KVUI_EXPORT bool TBR__is_startup_toolbar_loaded(const char *path);
KVUI_EXPORT TBR__toolbar_s *TBR__find_toolbar_by_file_ending(const char *text);
// Finds a loaded toolbar by path, file name or title (the host's lookup).
KVUI_EXPORT TBR__toolbar_s *TBR__find_toolbar(const char *name);
KVUI_EXPORT AMX__action_list_s *TBR__ask_action_list(TBR__toolbar_s *toolbar);

KVUI_EXPORT void TBR__add_toolbar(TBR__toolbar_s *toolbar);
KVUI_EXPORT TBR__toolbar_s *TBR__load_new_toolbar(const char *path, bool show, int load_kind);
KVUI_EXPORT TBR__toolbar_s *TBR__load_toolbar_from_path(const char *path, bool show, int load_kind);
KVUI_EXPORT bool TBR__reload_toolbar(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__unload_all_toolbars();
KVUI_EXPORT bool TBR__find_application_toolbar_file(char *path, int size, const char *file_name);

KVUI_EXPORT void TBR__set_toolbar_availability(TBR__toolbar_s *toolbar, bool available, bool keep_archive);
// Asked with the file-name part of a toolbar's file: whether it stays available.
using TBR__availability_decider_t = bool (*)(const char *file_name);
KVUI_EXPORT void TBR__set_application_toolbars_available_decided(const char *application, bool available,
                                                                 TBR__availability_decider_t decider);
KVUI_EXPORT bool TBR__is_suspend_show_toolbar();
KVUI_EXPORT bool TBR__is_toggle_nav_menu_name(const char *name);

// ---- The native bars (built by the toolbar dialogs) ----
KVUI_EXPORT void TBR__build_toolbar(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__add_toolbar_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int index);
KVUI_EXPORT void TBR__add_toolbar_items(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__destroy_toolbar_bar(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__set_toolbar_vis(TBR__toolbar_s *toolbar, bool visible);
KVUI_EXPORT bool TBR__set_toolbar_vis_hint(TBR__toolbar_s *toolbar, bool visible);
KVUI_EXPORT bool TBR__ask_toolbar_vis(TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__set_item_vis(TBR__toolbar_s *toolbar, TBR__item_s *item, bool visible);
KVUI_EXPORT bool TBR__is_item_visible(TBR__toolbar_s *toolbar, TBR__item_s *item);
KVUI_EXPORT void TBR__remove_toolbar_item_widget(TBR__toolbar_s *toolbar, TBR__item_s *item);

// ---- Toolbar controls and errors ----
KVUI_EXPORT TBR_combobox_s *TBR__find_combobox_by_name(const char *id);
KVUI_EXPORT TBR_optionmenu_s *TBR__find_optionmenu_by_name(const char *id);
KVUI_EXPORT bool TBR__playback_combobox(void *control_data, const char *arguments);
KVUI_EXPORT bool TBR__playback_optionmenu(void *control_data, const char *arguments);
KVUI_EXPORT void TBR__clear_optionmenu_registrations();
KVUI_EXPORT void TBR__init_edit_items();
KVUI_EXPORT void TBR__add_edit_item(int edit_id, TBR__item_s *item, TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__remove_edit_item(int edit_id, TBR__item_s *item, TBR__toolbar_s *toolbar);
KVUI_EXPORT void TBR__register_error_decoder();
KVUI_EXPORT void TBR__report_error(int code, const char *text);
KVUI_EXPORT void TBR__report_syntax_error(TBR__reader_state_s *reader, const char *text);
KVUI_EXPORT void TBR__report_expand_error(TBR__reader_state_s *reader);
