// What only the toolbar store's files share: blocks and strings in the
// toolbar area, and the reader's hooks into the manager list.
#pragma once
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "basesvc/memory/sm.h"
#include <kvui/tbr_records.h>
#include <kvui/tbr.h>
#include <kvui/tbr_actions.h>

// ---- Numbers of the definitions ----
// Toolbar flags.
inline constexpr std::uint32_t TBR__FLAG_RELOAD = 0x01;
inline constexpr std::uint32_t TBR__FLAG_CREATED_NOT_SHOWN = 0x02;
inline constexpr std::uint32_t TBR__FLAG_DOCK_GIVEN = 0x04;
inline constexpr std::uint32_t TBR__FLAG_BAR_MADE = 0x08;
inline constexpr std::uint32_t TBR__FLAG_UNAVAILABLE = 0x40;

// Load kinds of a toolbar (bits).
inline constexpr std::uint32_t TBR__LOADED_AS_APPLICATION = 0x02;
inline constexpr std::uint32_t TBR__LOADED_FROM_STARTUP = 0x04;
inline constexpr std::uint32_t TBR__LOADED_MANUALLY = 0x08;

// Load kinds of a read and of an item (values).
inline constexpr int TBR__LOAD_APPLICATION = 0;
inline constexpr int TBR__LOAD_STARTUP = 1;
inline constexpr int TBR__LOAD_IN_CODE = 3;

inline constexpr std::uint32_t TBR__B_TOOL_TYPE_POPUP = 0x02;
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_PALETTE = 0x04;
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_LIST = 0x08;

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

// The reader's place, for the messages of a read.
struct TBR__reader_state_s {
  const char *file_name = nullptr;
  int line = 0;
  int result = 0;
};

// ---- The store ----
int TBR__ask_area();
// The keyword of toolbar lines in macros for an item type (3 or 5), or null.
const char *TBR__ask_macro_keyword(int item_type);

// ---- Definitions ----
TBR__toolbar_s *TBR__new_toolbar(const char *identifier);
TBR__item_s *TBR__new_item(int type, int load_kind);
int TBR__ask_items_count(const TBR__toolbar_s *toolbar);
int TBR__ask_item_index(const TBR__toolbar_s *toolbar, const TBR__item_s *item);
TBR__item_s *TBR__ask_item_at(const TBR__toolbar_s *toolbar, int position);
// Puts an item at a position (-1 or the count: at the end).
void TBR__insert_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int position);
// Takes an item out of its list (it is not freed).
void TBR__unlink_item(TBR__toolbar_s *toolbar, TBR__item_s *item);
// The name an item is known by (button, control or dropdown name), or null.
const char *TBR__ask_item_name(const TBR__item_s *item);
void TBR__free_item(TBR__item_s *item, TBR__toolbar_s *toolbar);
// Frees title, file name and items; the native bar must be gone.
void TBR__free_toolbar(TBR__toolbar_s *toolbar);
// Frees the items and title, keeping the file name (before a reload).
void TBR__free_toolbar_contents(TBR__toolbar_s *toolbar);

// ---- Toolbar files ----
// Reads the file at `path` into *toolbar (a new definition when *toolbar is
// null, else the one being reloaded): 0, or an error code (3045003 for a
// syntax error) with *toolbar left as it was given (a new one is freed).
int TBR__load_toolbar_file(TBR__toolbar_s **toolbar, const char *path, bool show, int load_kind);
// Prints the definition in toolbar-file syntax to the listing window.
void TBR__write_toolbar_definition(TBR__toolbar_s *toolbar);

// Toolbars made in code.
TBR__toolbar_s *TBR__create_optionmenu_palette(const char *identifier, int count,
                                               const char *const *names, const char *const *bitmaps);
TBR__toolbar_s *TBR__create_optionmenu_list(const char *identifier, int count,
                                            const char *const *names, const char *const *bitmaps);
void TBR__remove_palette_items(TBR__toolbar_s *toolbar, int first, int count);
void TBR__insert_optionmenu_pushbutton();

// ---- The manager list ----
bool TBR__is_loaded_toolbar(const TBR__toolbar_s *toolbar);
// Names are matched by whole file-name part: "a" finds ".../a.tbr", never
// ".../ba.tbr"; a name without extension matches the part before ".tbr".
TBR__toolbar_s *TBR__find_toolbar_by_file(const char *path);
TBR__toolbar_s *TBR__find_toolbar_by_file_part(const char *text);
TBR__toolbar_s *TBR__find_application_toolbar_by_file_part(const char *text);
bool TBR__is_startup_toolbar_loaded(const char *path);
AMX__action_list_s *TBR__ask_action_list(TBR__toolbar_s *toolbar);

void TBR__add_toolbar(TBR__toolbar_s *toolbar);
TBR__toolbar_s *TBR__load_new_toolbar(const char *path, bool show, int load_kind);
void TBR__unload_all_toolbars();
bool TBR__find_application_toolbar_file(char *path, int size, const char *file_name);

void TBR__set_toolbar_availability(TBR__toolbar_s *toolbar, bool available, bool keep_archive);
// Asked with the file-name part of a toolbar's file: whether it stays available.
using TBR__availability_decider_t = bool (*)(const char *file_name);
void TBR__set_application_toolbars_available_decided(const char *application, bool available,
                                                     TBR__availability_decider_t decider);
bool TBR__is_suspend_show_toolbar();
bool TBR__is_toggle_nav_menu_name(const char *name);

// ---- The native bars (built by the toolbar dialogs) ----
void TBR__build_toolbar(TBR__toolbar_s *toolbar);
void TBR__add_toolbar_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int index);
void TBR__add_toolbar_items(TBR__toolbar_s *toolbar);
void TBR__destroy_toolbar_bar(TBR__toolbar_s *toolbar);
void TBR__set_toolbar_vis(TBR__toolbar_s *toolbar, bool visible);
bool TBR__set_toolbar_vis_hint(TBR__toolbar_s *toolbar, bool visible);
bool TBR__ask_toolbar_vis(TBR__toolbar_s *toolbar);
void TBR__set_item_vis(TBR__toolbar_s *toolbar, TBR__item_s *item, bool visible);
bool TBR__is_item_visible(TBR__toolbar_s *toolbar, TBR__item_s *item);
void TBR__remove_toolbar_item_widget(TBR__toolbar_s *toolbar, TBR__item_s *item);

// ---- Toolbar controls and errors ----
TBR_combobox_s *TBR__find_combobox_by_name(const char *id);
TBR_optionmenu_s *TBR__find_optionmenu_by_name(const char *id);
bool TBR__playback_combobox(void *control_data, const char *arguments);
bool TBR__playback_optionmenu(void *control_data, const char *arguments);
void TBR__clear_optionmenu_registrations();
void TBR__init_edit_items();
void TBR__add_edit_item(int edit_id, TBR__item_s *item, TBR__toolbar_s *toolbar);
void TBR__remove_edit_item(int edit_id, TBR__item_s *item, TBR__toolbar_s *toolbar);
void TBR__register_error_decoder();
void TBR__report_error(int code, const char *text);
void TBR__report_syntax_error(TBR__reader_state_s *reader, const char *text);
void TBR__report_expand_error(TBR__reader_state_s *reader);

// ---- Toolbars ----
TBR_toolbar_list_s *TBR__ask_toolbar_list();

bool TBR__is_toolbar_available(TBR_toolbar_id *toolbar);
void TBR__unload_toolbar(TBR_toolbar_id *toolbar);
void TBR__set_application_toolbars_available(const char *application, bool available);
// The same, answering whether the layout file was written.
bool TBR__save_application_layout(const char *name);
TL_menu_entry_s *TBR__build_toolbar_menu(const char *file_name);
void TBR__free_toolbar_menu(TL_menu_entry_s *menu);
void TBR__add_toggle_nav_menu_name(const char *name);
const char *TBR__set_button_tooltip(const char *button, const char *tooltip);
void TBR__set_control_availability(const char *id, bool available, bool flag);

// ---- Combo boxes ----
void TBR__init_combobox_cb_data(UICOM_toolbar_combobox_cb_data_t *data, int type);

void TBR__init_combobox(const UICOM_toolbar_combobox_attributes_t *attributes);
TBR_combobox_s *TBR__register_combobox(const char *id, const UICOM_toolbar_combobox_data_t *data);
void TBR__unregister_combobox(TBR_combobox_s *combobox);
void TBR__set_combobox_sens(TBR_combobox_s *combobox, bool sensitive);
void TBR__set_combobox_items(TBR_combobox_s *combobox, int count, const char *const *items);
void TBR__set_combobox_items_iti(TBR_combobox_s *combobox, int count, const void *const *items);
void TBR__insert_combobox_items(TBR_combobox_s *combobox, int position, int count,
                                const char *const *items);
void TBR__insert_combobox_items_iti(TBR_combobox_s *combobox, int position, int count,
                                    const void *const *items);
void TBR__select_combobox_value(TBR_combobox_s *combobox, int index);
// Entries first to last, both included.
void TBR__remove_combobox_items(TBR_combobox_s *combobox, int first, int last);
void TBR__set_combobox_value(TBR_combobox_s *combobox, const void *value, bool international);
void TBR__set_combobox_tooltip(TBR_combobox_s *combobox, const char *tooltip);
// Asks whether text in another language may be lost; true to go on.
bool TBR__confirm_text_loss();
bool TBR__find_combobox(const char *id, int *index);
// The box, its widget made first when it has none.
TBR_combobox_s *TBR__find_combobox_by_name(const char *id);
AMX__action_s *TBR__ask_combobox_action(const char *id);
void TBR__dispatch_combobox_callback(TBR__item_s *item, UICOM_toolbar_combobox_cb_data_t *data);
void TBR__dispatch_combobox_callback_ex(TBR_combobox_s *combobox,
                                        UICOM_toolbar_combobox_cb_data_t *data);
void TBR__dispatch_init_cb(TBR__item_s *item);
// Plays a recorded "COMBO" line back (the arguments behind the keyword);
// false after a synchronisation error.
bool TBR__playback_combobox(void *control_data, const char *arguments);

// ---- Option menus ----
void TBR__init_optionmenu_cb_data(UICOM_toolbar_optionmenu_cb_data_t *data, int type);

void TBR__init_optionmenu(const UICOM_toolbar_optionmenu_attributes_t *attributes);
TBR_optionmenu_s *TBR__register_optionmenu(const char *id,
                                           const UICOM_toolbar_optionmenu_data_t *data);
void TBR__unregister_optionmenu(TBR_optionmenu_s *optionmenu);
void TBR__set_optionmenu_sens(TBR_optionmenu_s *optionmenu, bool sensitive);
void TBR__set_optionmenu_items(TBR_optionmenu_s *optionmenu, int count, const char *const *labels,
                               const char *const *bitmaps);
void TBR__insert_optionmenu_items(TBR_optionmenu_s *optionmenu, int position, int count,
                                  const char *const *labels, const char *const *bitmaps);
void TBR__remove_optionmenu_items(TBR_optionmenu_s *optionmenu, int first, int last);
void TBR__set_optionmenu_item_sens(TBR_optionmenu_s *optionmenu, int index, bool sensitive);
void TBR__set_optionmenu_item_visibility(TBR_optionmenu_s *optionmenu, int index, bool visible);
void TBR__set_optionmenu_dimension(TBR_optionmenu_s *optionmenu, int dimension);
bool TBR__find_optionmenu(const char *id, int *index);
// The menu, a palette's widget made first when it has none.
TBR_optionmenu_s *TBR__find_optionmenu_by_name(const char *id);
AMX__action_s *TBR__ask_optionmenu_action(const char *id);
void TBR__dispatch_optionmenu_callback(TBR__item_s *item, UICOM_toolbar_optionmenu_cb_data_t *data);
void TBR__dispatch_optionmenu_callback_ex(TBR_optionmenu_s *optionmenu,
                                          UICOM_toolbar_optionmenu_cb_data_t *data);
void TBR__dispatch_optionmenu_init_cb(TBR__item_s *item);
// Plays a recorded "OPTIONMENU" line back; false after a synchronisation
// error.
bool TBR__playback_optionmenu(void *control_data, const char *arguments);

// ---- Edit controls on toolbars ----
// The toolbar items that show each edit control; the value and
// sensitivity an application sets reach no widget of their own.
void TBR__init_edit_items();
void TBR__add_edit_item(int edit_id, TBR__item_s *item, TBR__toolbar_s *toolbar);
void TBR__remove_edit_item(int edit_id, TBR__item_s *item, TBR__toolbar_s *toolbar);
void TBR__set_edit_sens(int edit_id, bool sensitive);
void TBR__set_edit_value(int edit_id, int data_type, const MT_ec_value_t *value);
void TBR__dispatch_edit_cb(TBR__item_s *item, int reason, const char *text);
void TBR__notify_edit_control();

// ---- Toolbar errors ----
void TBR__register_error_decoder();
// Shows the box for a code of the toolbar range (or a negative file-system
// error); `text` names the file or toolbar concerned.
void TBR__report_error(int code, const char *text);
// Shows the syntax error of the reader's line; its result becomes 3045003.
void TBR__report_syntax_error(TBR__reader_state_s *reader, const char *text);
void TBR__report_expand_error(TBR__reader_state_s *reader);
// Clears the option menus' registration state (the module's start).
void TBR__clear_optionmenu_registrations();

// ---- Panel toolbars ----
TBR_toolbar_id *TBR__create_panel_toolbar(const char *id, void *parent_window, int kind);
void TBR__insert_panel_button(TBR_toolbar_id *toolbar, int position, const char *name,
                              const char *label, const char *bitmap, bool flag,
                              TBR_panel_action_cb_t action_cb,
                              TBR_panel_sensitivity_cb_t sensitivity_cb, void *client_data);
void TBR__insert_panel_combobox(TBR_toolbar_id *toolbar, int position, const char *name);
void TBR__insert_panel_optionmenu(TBR_toolbar_id *toolbar, int position, const char *name);

// ---- Navigators and docking dialogs ----
struct TBR__navigator_registration_s {
  const char *name;
  void *handle;
  bool docking_dialog;
};
struct TBR__registered_navigators_s {
  const TBR__navigator_registration_s *navigators;
  std::int16_t num_allocations;
  std::int16_t num_navigators;
};
const TBR__registered_navigators_s *TBR__ask_NAV_manager_list();
// The toolbar layouts of the per-user registry, stored at exit.
void TBR__store_registry_layouts();

// ---- The Customize Toolbars dialog ----
// Most toolbars it lists, and most entries of one toolbar it shows.
inline constexpr int TBR__MAX_ACTIVE_TOOLBARS = 70;
// The dialog's identifier.
inline constexpr unsigned TBR__CUSTOMIZE_DIALOG_ID = 6701;
struct TBR__cust_data_s;
// Builds and runs the dialog; returns when it is closed.
void TBR__customize_dialog(TBR__loaded_tools_s *manager_list);
// Shows the listed toolbars again in the dialog's toolbar toggles.
void TBR__update_customize_toolbar_list(TBR__cust_data_s *state, DLG_cb_data_s *dialog);

// Runs the action of a pressed button of a toolbar read from a file: an
// ACTION text is first resolved to a file by the directories of the
// toolbar's origin, then run as its kind of user command; a switch button
// hides its OFF entries and then shows its ON entries. A failure shows an
// information message and runs nothing.
void TBR__action_cb(TBR__item_s *item);
// A button of a panel toolbar: its own callback when it has one, else as
// TBR__action_cb.
void TBR__panel_action_cb(TBR__item_s *item);

// The load kind of the toolbar whose bar the list is (the toolbar is the
// list's client data); 0 for any other list.
std::uint32_t TBR__ask_item_toolbar_flags(AMX__action_list_s *list);

// The next place of a toolbar that floats: the layout store's initial tool
// place, then 10 further right and down for each next toolbar, starting
// again once the cascade has moved more than 120 to the right.
void TBR__next_float_position(int *x, int *y);

namespace kvui::toolbars {

// A record made in the toolbar area (freed with destroy()).
template <class T> T *make() {
  void *block = SM_calloc_in_area(TBR__ask_area(), 1, sizeof(T));
  return new (block) T{};
}
template <class T> void destroy(T *record) {
  if (record == nullptr)
    return;
  record->~T();
  SM_free(record);
}
// A copy of a text in the toolbar area (null stays null).
char *copy(std::string_view text);
char *copy(const char *text);
inline void free_text(char *&text) {
  SM_free(text);
  text = nullptr;
}

// The file-name part of a path ("a.tbr" of "/x/a.tbr").
std::string_view file_part(std::string_view path);
// Whether a name names this file by its whole file-name part: "a.tbr", or
// "a" for "a.tbr"; a name with a directory part must match the path's end
// at a directory boundary.
bool names_file(std::string_view name, std::string_view path);

// Enters a read definition and its dropdowns' sub-toolbars (first) in the
// list and makes their bars.
void enter_read_toolbar(TBR__toolbar_s *toolbar);
// Takes the sub-toolbars of a definition's dropdowns out of the list
// (recursively), unloading them.
void unload_sub_toolbars(TBR__toolbar_s *toolbar);
// The index of names is told when a definition's file name changes.
void forget_file_name(TBR__toolbar_s *toolbar);
void note_file_name(TBR__toolbar_s *toolbar);

// Whether an item's file hid it (HIDE).
inline bool item_hidden(const TBR__item_s *item) { return (item->flags & TBR__ITEM_HIDDEN) != 0; }

} // namespace kvui::toolbars
