// The menubar layer: the main menubar and the application buttons that
// dialogs configure (show and enable) while they are current.
#pragma once
#include <string>

#include <kvui/kvui_export.h>

struct MB_menubar_data_s;
// An application's menu-file configuration.
struct MB_menubar_edit_s;

// Button ids a menubar accepts: standard buttons run up to the last id,
// the buttons menu files create follow it.
inline constexpr int MB_FIRST_BUTTON_ID = 1;
#if KVUI_EARLIER_API()
inline constexpr int MB_LAST_BUTTON_ID = 43008;
#elif KVUI_CURRENT_API()
inline constexpr int MB_LAST_BUTTON_ID = 56320;
#endif

// Result of the menubar's queries and setters: 0 or an error code of the
// menubar's range.
using MB_result_t = int;
inline constexpr MB_result_t MB_RESULT_OK = 0;
// An unknown button id or a missing menubar.
inline constexpr MB_result_t MB_ERROR_INVALID_BUTTON_ID = 1485018;

// The main menubar (menubar 0). Four of the functions here are also entry
// points of the windowing layer, which shows the earlier release's main
// menubar: it asks this one, a button's sensitivity and a toggle's state,
// and runs the button chosen.
KVUI_ENTRY MB_menubar_data_s *MB_ask_main_menubar();
// Whether folded (most-recently-used) menus are available: true unless
// KVII_NO_FOLDED_MENUS is set (read once per session).
KVUI_EXPORT bool MB_ask_mru_avail();
// Toggle buttons of the main menubar by id (6200 the listing window's):
// the main menubar's MB_set_toggle_state and MB_ask_toggle_state, with
// their results (MB_ERROR_INVALID_BUTTON_ID for a button no menu defines).
inline constexpr int MB_LISTING_WINDOW_TOGGLE = 6200;
KVUI_EXPORT MB_result_t MB_main_set_toggle_state(int button, bool on);
KVUI_ENTRY MB_result_t MB_main_ask_toggle_state(int button, bool *on);

// Shows and enables, or hides and disables, `count` buttons of the
// application. Ids outside the accepted range are left alone.
KVUI_EXPORT void MB_configure_buttons(int application, const int *ids, int count,
                                      MB_menubar_edit_s *edit);
KVUI_EXPORT void MB_unconfigure_buttons(int application, const int *ids, int count,
                                        MB_menubar_edit_s *edit);

// A button nothing has configured is hidden and not available. A
// registered button the state manager hides is hidden too.
KVUI_EXPORT bool MB_is_button_available(MB_menubar_data_s *menubar, int button_id);
KVUI_EXPORT bool MB_is_button_hidden(MB_menubar_data_s *menubar, int button_id);

// Makes a button sensitive or insensitive (buttons start sensitive), and
// asks it. Both answer MB_ERROR_INVALID_BUTTON_ID for a null menubar or an
// id the menubar does not accept, and leave everything (*sensitive too) as
// it was.
KVUI_EXPORT MB_result_t MB_set_sensitivity(MB_menubar_data_s *menubar, int button_id,
                                           bool sensitive);
KVUI_ENTRY MB_result_t MB_ask_sensitivity(MB_menubar_data_s *menubar, int button_id,
                                          bool *sensitive);

// ---- Buttons that follow the session's states -------------------------------
// The layer's shared button objects as the state manager sees them: each
// button's attributes (its state expressions among them), the word the
// state manager keeps for it, whether it is shown, and the availability of
// its action. Buttons come in through the standard-button registration.

struct AMX__action_s;
struct SM_state_manager_s;

// What a button callback returns: 0 continue; any other value ends a list
// of actions.
using MB_cb_status_t = int;
inline constexpr MB_cb_status_t MB_CB_CONTINUE = 0;
inline constexpr MB_cb_status_t MB_CB_CANCEL = 1;
inline constexpr MB_cb_status_t MB_CB_OVERRIDE_STANDARD = 2;
inline constexpr MB_cb_status_t MB_CB_WARNING = 3;
inline constexpr MB_cb_status_t MB_CB_ERROR = 4;

struct MB__activated_button_s;
// What a button callback receives.
struct MB_callback_info_t {
  int toggle_state;                          // toggle buttons only; false otherwise
  const MB__activated_button_s *activated;   // null for the button's own callback
};
using MB_button_cb_t = MB_cb_status_t (*)(int button_id, void *client_data,
                                          MB_callback_info_t *info);

// The attributes the state manager reads. The expressions are lists of
// state tokens ended by 0 (see sm_ui.h), either may be null.
// A filter of a button's accelerator: false lets the key press pass the
// button by.
using MB_accelerator_filter_t = bool (*)(int id, const char *key, unsigned modifiers);
// One accelerator of a button: modifier bits MB_MOD_*.
struct MB_accelerator_s {
  bool in_use;
  const char *key;
  unsigned modifiers;
  bool scope;
  MB_accelerator_filter_t filter; // or null
};
inline constexpr unsigned MB_MOD_CTRL = 1;
inline constexpr unsigned MB_MOD_ALT = 2;
inline constexpr unsigned MB_MOD_SHIFT = 4;
inline constexpr int MB_ACCELERATOR_SLOTS = 5;

struct MB_button_attributes_s {
  int button_id;
  const char *action_name;       // the button's name
  int action_kind;               // the button's type character
  const int *sensitivity_states; // the required states
  const int *visibility_states;
  bool show_with_availability;   // show and hide together with availability
  bool hide_by_availability;     // mark the action unavailable instead of hiding
  // What all instances of the id share beyond what the state manager reads.
  char type;                     // MB_TYPE_*
  unsigned flags;                // MB_FLAG_*
  MB_button_cb_t callback;       // the standard callback
  void *client_data;
  bool standard;                 // a standard (registered) button, not a user button
  int shared_index;              // -1 until registered
  bool hidden;                   // hidden by definition (toolbar only)
  bool invisible;
  bool folded;
  int radial_position;           // -1 for none
  MB_menubar_data_s *menubar;    // the base menubar that owns the record
  MB_accelerator_s accelerators[MB_ACCELERATOR_SLOTS]; // slot 0: the menu file's
};

// One standard-button registration as callers hand it in.
struct MB_standard_buttons_t {
  int application_id;            // ignored: the registering call supplies it
  int button_id;                 // MB_FIRST_BUTTON_ID to MB_LAST_BUTTON_ID
  char type;                     // 'a' to 'e'
  const char *name;
  const char *source;            // the registering source file, for reports
  const int *required_states;    // blocking state expression, or null
  const int *visibility_states;  // ignored: MB_add_visibility_states fills it
  unsigned owning_menubars;      // bit 0 main menubar, 1 view pop-up, 2 application pop-up
  unsigned initial_flags;
  MB_button_cb_t callback;
  void *client_data;
  int *further_application_ids;
  int further_application_count;
  int reserved;
  int multiple_instance_binding;
  bool hide_and_make_unavailable;
  bool through_customization_action;
};

// How MB_add_visibility_states hides the listed buttons.
struct MB_visibility_style_t {
  bool hide_and_make_unavailable;
  bool through_customization_action;
};


// Error codes of the menubar's button registration and cycling.
inline constexpr int MB_ERROR_NO_MENUBAR = 1485015;
inline constexpr int MB_ERROR_BUTTON_ALREADY_REGISTERED = 1485028;
inline constexpr int MB_ERROR_BUTTON_NOT_REGISTERED = 1485029;

// Registers standard buttons (copies of the records and their state
// lists). Raises MB_ERROR_INVALID_BUTTON_ID for an id outside the accepted
// range and MB_ERROR_BUTTON_ALREADY_REGISTERED for a repeated id; the
// records before the faulty one stay registered.
KVUI_EXPORT void MB_register_standard_buttons(const MB_standard_buttons_t *records, int count);
// Gives each listed button (a copy of) the visibility expression. The count
// includes the terminating 0. An id not registered raises
// MB_ERROR_BUTTON_NOT_REGISTERED, which ends the call.
KVUI_EXPORT void MB_add_visibility_states(const int *states, int state_count, const int *ids,
                                          int id_count, MB_visibility_style_t style);

KVUI_EXPORT const MB_button_attributes_s *MB_ask_button_attributes(MB_menubar_data_s *menubar,
                                                                   int button_id);
// The word the state manager keeps for the button; null for a null menubar
// or an unknown id.
KVUI_EXPORT int *MB_ask_button_state_data(MB_menubar_data_s *menubar, int button_id);
using MB_cycle_visitor_t = bool (*)(const MB_button_attributes_s *attributes, void *data,
                                    int *result);
// Calls the visitor for every registered button, in registration order,
// until it answers true; returns the result word it left (0 unless the
// visitor set it), or MB_ERROR_NO_MENUBAR for a null menubar.
KVUI_EXPORT int MB_do_cycle_buttons(MB_menubar_data_s *menubar, MB_cycle_visitor_t visitor,
                                    void *data);

// One state manager for the whole layer (a null menubar changes nothing;
// a null manager unhooks it).
KVUI_EXPORT void MB_set_state_manager(MB_menubar_data_s *menubar, SM_state_manager_s *manager);
KVUI_EXPORT SM_state_manager_s *MB_ask_state_manager();

// Visibility of registered buttons (they start shown). Showing with
// availability also configures the button; hiding with it unconfigures it.
KVUI_EXPORT void MB_show_button(MB_menubar_data_s *menubar, int button_id);
KVUI_EXPORT void MB_hide_button(MB_menubar_data_s *menubar, int button_id);
KVUI_EXPORT void MB_show_and_set_available(MB_menubar_data_s *menubar, int button_id);
KVUI_EXPORT void MB_hide_and_set_unavailable(MB_menubar_data_s *menubar, int button_id);
// Marks the button's action available or not, without hiding the button.
KVUI_EXPORT void MB_set_button_availability(MB_menubar_data_s *menubar, int button_id,
                                            bool available, bool second);
// The command-model action of the button of that name, for the kinds 'a'
// (cascade), 'b' (button) and 'c' (toggle); null for other kinds. Asked
// before any menu defines the name, it is an insensitive placeholder that
// the button adopts when a menu file defines it.
KVUI_EXPORT AMX__action_s *MB_ask_action_by_name(const char *name, int kind);

// ==== Menubars, buttons and menu files ======================================
struct MB_button_instance_s;

// Menubar ids and the registration names of the three base menubars.
inline constexpr int MB_MAIN_MENUBAR = 0;
inline constexpr int MB_VIEW_POPUP = 1;
inline constexpr int MB_APPLICATION_POPUP = 2;
inline constexpr int MB_OTHER_MENUBAR = 3;
inline constexpr const char *MB_MAIN_MENUBAR_NAME = "KV_GATEWAY_MAIN_MENUBAR";
inline constexpr const char *MB_VIEW_POPUP_NAME = "KV_GATEWAY_VIEW_POPUP";
inline constexpr const char *MB_APPLICATION_POPUP_NAME = "KV_APPLICATION_POPUP";

// Buttons that menu files create get ids from here on.
#if KVUI_ONE_RELEASE()
inline constexpr int MB_FIRST_USER_BUTTON = MB_LAST_BUTTON_ID + 1;
#endif

// Button types.
inline constexpr char MB_TYPE_CASCADE = 'a';
inline constexpr char MB_TYPE_BUTTON = 'b';
inline constexpr char MB_TYPE_TOGGLE = 'c';
inline constexpr char MB_TYPE_SEPARATOR = 'd';
inline constexpr char MB_TYPE_APPLICATION = 'e';

// Attribute flags.
inline constexpr unsigned MB_FLAG_TOGGLE_ON = 0x1;
inline constexpr unsigned MB_FLAG_SYSTEM_SENSITIVE = 0x10;
inline constexpr unsigned MB_FLAG_USER_SENSITIVE = 0x20;
inline constexpr unsigned MB_FLAG_SENSITIVE = 0x30;
inline constexpr unsigned MB_FLAG_QJ_STATES = 0x40;
inline constexpr unsigned MB_FLAG_STANDARD_APPLIED = 0x80;
inline constexpr unsigned MB_FLAG_UNREGISTERED_ACTION = 0x100;
inline constexpr unsigned MB_FLAG_LIBRARIES_NOT_FOUND = 0x200;
inline constexpr unsigned MB_FLAG_NO_ACTIONS = 0x400;
inline constexpr unsigned MB_FLAG_STANDARD_ASKED = 0x800;
inline constexpr unsigned MB_FLAG_WRONG_TYPE = 0x1000;
inline constexpr unsigned MB_FLAG_NOT_FOUND = 0x2000;
inline constexpr unsigned MB_FLAG_OWN_STATES = 0x8000;
inline constexpr unsigned MB_FLAG_STD_STATES = 0x10000;
inline constexpr unsigned MB_FLAG_USER_TOOL_STATES = 0x20000;
inline constexpr unsigned MB_FLAG_FORMWRIGHT = 0x40000;
inline constexpr unsigned MB_FLAG_FORMWRIGHT_TOP = 0x80000;
inline constexpr unsigned MB_FLAG_JOURNAL_STATES = 0x200000;

// Error codes of the menubar range (texts registered by MB_init_module).
inline constexpr int MB_ERROR_IMPOSSIBLE_TOKEN = 1485001;
inline constexpr int MB_ERROR_WRONG_BUTTON_TYPE = 1485013;
inline constexpr int MB_ERROR_MENUBAR_EXISTS = 1485014;
inline constexpr int MB_ERROR_MISSING_MENUBAR_NAME = 1485016;
inline constexpr int MB_ERROR_WRONG_MENUBAR = 1485017;
inline constexpr int MB_ERROR_BUTTON_CREATED = 1485020;
inline constexpr int MB_ERROR_MENUBAR_NOT_CREATED = 1485021;
inline constexpr int MB_ERROR_BUTTON_DOES_NOT_EXIST = 1485022;
inline constexpr int MB_ERROR_WRONG_APPLICATION = 1485023;
inline constexpr int MB_ERROR_VERSION_MISSING = 1485025;
inline constexpr int MB_ERROR_INVALID_FORMWRIGHT_NAME = 1485027;
// A menu file that cannot be read or whose lines the reader cannot pass.
inline constexpr int MB_ERROR_MENU_FILE_SYNTAX = 1485030;
inline constexpr int MB_ERROR_MENU_FILE_UNREADABLE = 1485031;
// A menu file that is not found (the application module's range).
inline constexpr int MB_ERROR_MENU_FILE_NOT_FOUND = 1495002;

// Once per session: registers the texts of the menubar error range.
KVUI_EXPORT void MB_init_module();

// ---- Menubar list ----
KVUI_EXPORT const char *MB_ask_menubar_name(int id);
KVUI_EXPORT void MB_register_menubar(MB_menubar_data_s *menubar);

// A button of a menubar that code builds (a table ends with a definition of
// type 0); a cascade's menu is a table of its own.
struct MB_button_definition_s {
  int button_id;
  char type;                        // MB_TYPE_*; 0 ends the table
  const char *name;
  const char *label;
  MB_button_cb_t callback;
  void *client_data;
  const MB_button_definition_s *menu; // a cascade's entries, or null
  const char *accelerator_key;      // or null
  unsigned accelerator_modifiers;   // MB_MOD_*
};
// Frees the menubar (its instances leave every shared button object).
KVUI_EXPORT void MB_unregister_menubar(MB_menubar_data_s *menubar);
// Frees a menubar's instances and records; one still registered leaves
// the list first, so nothing keeps a pointer to it.
KVUI_EXPORT void MB_free_custom_data(MB_menubar_data_s *menubar);
KVUI_EXPORT int MB_ask_num_menubars();
// Option 0 customizable, 1 not customizable, 2 any; the cursor starts at 0.
KVUI_EXPORT bool MB_ask_next_menubar(int option, int *cursor, MB_menubar_data_s **menubar);
KVUI_EXPORT MB_menubar_data_s *MB_ask_menubar_by_id(int id);
KVUI_EXPORT MB_menubar_data_s *MB_ask_menubar_by_name(const char *name);
KVUI_EXPORT const char *MB_ask_menubar_name_by_mbar(const MB_menubar_data_s *menubar);
KVUI_EXPORT int MB_ask_menubar_id(const MB_menubar_data_s *menubar);
KVUI_EXPORT const char *MB_ask_menubar_title(const MB_menubar_data_s *menubar);

// ---- Standard and user buttons ----
KVUI_EXPORT void MB_register_standard_button(const MB_standard_buttons_t *record);
KVUI_EXPORT void MB_register_app_std_buttons(int application, const MB_standard_buttons_t *records,
                                             int count);
KVUI_EXPORT void MB_register_app_std_button(int application, const MB_standard_buttons_t *record);
KVUI_EXPORT void MB_override_standard_button(const MB_standard_buttons_t *record);
// Takes the callback and client data of the registration; registers it
// with application 0 when the id is not registered yet.
KVUI_EXPORT void MB_override_standard_buttons(const MB_standard_buttons_t *records, int count);
KVUI_EXPORT bool MB_is_standard_button(const char *name, int *id);
KVUI_EXPORT bool MB_is_standard_button_id(int id);
// The fields of a standard button found by name or by id; false when none
// is registered. Any output may be null.
KVUI_EXPORT bool MB_ask_std_button_name_data(const char *name, int *application, char *type, int *id,
                                             const char **source, unsigned *flags);
KVUI_EXPORT bool MB_ask_std_button_id_data(int id, int *application, char *type, const char **name,
                                           const char **source, unsigned *flags);
// Gives the button another application: the first id when it is 0 (every
// application) or -2 (none yet), a further id otherwise. Unknown ids are
// ignored.
KVUI_EXPORT void MB_set_app_id(int id, int application);
// MB_set_app_id for the id of each registration.
KVUI_EXPORT void MB_set_app_id_list(int application, const MB_standard_buttons_t *records,
                                    int count);
// Resets the button to no application and assigns the listed ones (the list
// ends with -1; -2 is skipped; ids the session does not know are logged and
// assigned all the same).
KVUI_EXPORT void MB_va_set_app_ids(int id, int application, ...);
// Resets the button and assigns every known application the list (ended by
// -1) does not name.
KVUI_EXPORT void MB_va_set_all_app_ids_but(int id, int application, ...);
KVUI_EXPORT void MB_set_multiple_instance_binding(int id);
// Whether the button belongs to the application (0 every application, 87
// every application above 1024).
KVUI_EXPORT bool MB_is_button_in_app(int id, int application);
KVUI_EXPORT int MB_register_user_button(const char *name, int application, char type);
KVUI_EXPORT void MB_unregister_user_button(const char *name);
KVUI_EXPORT bool MB_is_user_button(const char *name, int *id);
KVUI_EXPORT bool MB_ask_user_button_name_data(const char *name, int *application, char *type,
                                              int *id);
KVUI_EXPORT bool MB_ask_user_button_id_data(int id, int *application, char *type,
                                            const char **name);
// A standard or user button of that name.
KVUI_EXPORT bool MB_is_defined_button(const char *name, int *id);
// Whether the name is a button of the application: a user button, or a
// standard button that belongs to it. A standard button of other
// applications gives its id, *error MB_ERROR_WRONG_APPLICATION and false;
// an unknown name gives *id -1 and `accept_unknown`.
KVUI_EXPORT bool MB_is_defined_button_in_app(bool accept_unknown, const char *name, int *id,
                                             int application, int *error);
// The id of a defined button, 0 for none (the menubar and the third
// argument are not looked at: ids are the same in every menubar).
KVUI_EXPORT int MB_ask_button_id_by_name(const char *name, MB_menubar_data_s *menubar, int unused);
// The bitmap of the button's instance in the menubar, null when it has none.
KVUI_EXPORT const char *MB_ask_button_bitmap(MB_menubar_data_s *menubar, int id);
// The label of the button's instance in the menubar for the current
// application, null when the menubar has none.
KVUI_EXPORT const char *MB_ask_label(MB_menubar_data_s *menubar, int id);
KVUI_EXPORT const char *MB_ask_label_by_name(MB_menubar_data_s *menubar, const char *name);
// ---- Start-up and the files of applications ----
// Loads an application's shared library, named plainly (no directory): it
// is looked up in the site's "application" directories, then in the
// application's directory below KVII_BASE_DIR, with or without the native
// extension, and its entry "qjsta" runs. 0, or MB_ERROR_APPLICATION_LIBRARY
// when it cannot be found or loaded; each is logged.
inline constexpr int MB_ERROR_APPLICATION_LIBRARY = 1485010;
KVUI_EXPORT int MB_load_application_library(const char *application_name, const char *library);
// A file of the type (CFI_*_FILE_TYPE; -1 any) in the application's
// directory below KVII_BASE_DIR (the application's name in lower case):
// true and its path, else false and an empty path.
KVUI_EXPORT bool MB_find_application_file(int application, const char *name, int type,
                                          std::string *path);
// The same, then in the default menu directory (KVII_DEFAULT_MENU_DIR, or
// its sub-directory when one is given).
KVUI_EXPORT bool MB_find_default_file(const char *sub_directory, const char *name, int type,
                                      std::string *path);
// A shared library of the application, by its name or with the native
// extension added.
KVUI_EXPORT bool MB_find_app_shared_library(int application, const char *name, std::string *path);
// A base menu file that is missing or broken ends the session.
inline constexpr int MB_ERROR_DEFAULT_MENU_FILE = 1485007;
// Builds the session's menus: the libraries of the start-up directories,
// the three base menu files, the start-up menu files as edits, then the
// native menus. Returns the main menubar; raises MB_ERROR_DEFAULT_MENU_FILE
// when a base menu file cannot be read.
KVUI_EXPORT MB_menubar_data_s *MB_startup();

// ---- Instances and trees ----
KVUI_EXPORT MB_button_instance_s *MB_ask_first_instance(const MB_menubar_data_s *menubar);
KVUI_EXPORT MB_button_instance_s *MB_ask_instance_next(const MB_button_instance_s *instance);
KVUI_EXPORT MB_button_instance_s *MB_ask_instance_child(const MB_button_instance_s *instance);
KVUI_EXPORT MB_button_instance_s *MB_ask_instance_parent(const MB_button_instance_s *instance);
KVUI_EXPORT const MB_button_attributes_s *MB_ask_instance_attributes(
    const MB_button_instance_s *instance);
KVUI_EXPORT const char *MB_ask_instance_label(const MB_button_instance_s *instance);
KVUI_EXPORT bool MB_ask_instance_shown(const MB_button_instance_s *instance);
// Depth-first; a false answer stops the walk.
using MB_walk_visitor_t = bool (*)(MB_button_instance_s *instance, int depth, void *data);
KVUI_EXPORT void MB_walk_button_tree(MB_button_instance_s *first, MB_walk_visitor_t visitor,
                                     void *data);
// Over the tree of the menubar with that id: the visitor gets each
// instance, its position (how many earlier siblings it answered 1 for:
// those that have a native item, say) and the data; an answer of 1 counts
// the instance and goes down into a cascade's menu, any other skips the
// menu. The siblings are visited in any case.
using MB_current_tree_visitor_t = int (*)(MB_button_instance_s *instance, int position, void *data);
KVUI_EXPORT void MB_walk_current_button_tree(int menubar_id, MB_current_tree_visitor_t visitor,
                                             void *data);
using MB_instance_visitor_t = bool (*)(MB_button_instance_s *instance, void *data, int *result);
KVUI_EXPORT int MB_do_cycle_button_instances(MB_menubar_data_s *menubar, int id,
                                             MB_instance_visitor_t visitor, void *data);
// With a menu, the instance goes last in it; without, last on the top
// level but before a last menu whose name ends in "_HELP".
KVUI_EXPORT void MB_append_button_instance(MB_button_instance_s *menu,
                                           MB_button_instance_s *instance);
KVUI_EXPORT int MB_ask_button_by_name(MB_menubar_data_s *menubar, const char *name);

// ---- Attributes ----
KVUI_EXPORT char MB_ask_button_type(MB_menubar_data_s *menubar, int id);
KVUI_EXPORT const char *MB_ask_button_type_name(char type);
KVUI_EXPORT const char *MB_ask_button_name(int id);
KVUI_EXPORT int MB_ask_num_states(const MB_button_attributes_s *attributes);
KVUI_EXPORT bool MB_ask_button_has_state(int id, int state);
KVUI_EXPORT bool MB_ask_button_has_actions(const MB_button_attributes_s *attributes);
KVUI_EXPORT bool MB_ask_pre_action_name(const MB_button_attributes_s *attributes, int *index,
                                        const char **name);
KVUI_EXPORT bool MB_ask_post_action_name(const MB_button_attributes_s *attributes, int *index,
                                         const char **name);
// State lists of the action families, taken by reference.
KVUI_EXPORT void MB_register_qj_states(const int *states);
KVUI_EXPORT void MB_register_user_tool_states(const int *states);
KVUI_EXPORT void MB_register_formwright_states(const int *dialog_states,
                                               const int *top_dialog_states);
KVUI_EXPORT const int *MB_ask_qj_states();
// What an application button runs: the callback (its client data carries
// the application's id as a std::intptr_t) and the states a button without
// states of its own requires. Without a registration the button changes application itself.
KVUI_EXPORT void MB_register_change_application(MB_button_cb_t callback, const int *states);
KVUI_EXPORT void MB_ask_change_application(MB_button_cb_t *callback, const int **states);
// The required state at an index from 0 to MB_ask_num_states - 1; false
// outside.
KVUI_EXPORT bool MB_ask_next_state(int index, const MB_button_attributes_s *attributes, int *state);
KVUI_EXPORT bool MB_ask_button_has_std_action(const MB_button_attributes_s *attributes);
// Whether the id may appear on menubar 0, 1 or 2: true unless it is a
// registered standard button whose owning menubars leave that one out.
KVUI_EXPORT bool MB_is_valid_button_owner(int id, int menubar);
KVUI_EXPORT bool MB_ask_instance_widget_exists(const MB_button_instance_s *instance);
// Whether the current application has an instance of the button in any
// menubar; then whether it is sensitive and available, and whether it is
// shown (not hidden by configuration and, unless hidden by definition,
// managed).
KVUI_EXPORT bool MB_is_button_currently_defined(int id, bool *sensitive, bool *shown);

// Buttons made by code. An invisible button (type 'b', labelled
// "Invisible") has no visible item; it follows the application's button
// 1025 in the menubar. False when the menubar already has it for the
// current application or has no button 1025 for it.
KVUI_EXPORT bool MB_create_invisible_button(MB_menubar_data_s *menubar, const char *name,
                                            const char *popup_label, const char *bitmap);
// A legacy button's function receives the id, its client data and the
// toggle state (no description).
using MB_legacy_fn_t = void (*)(int id, void *client_data, MB_callback_info_t *info);
// The menubar's instance of the named button for the application (an
// existing one is returned as it is); with a function, the button runs it.
// `qj_states` merges the user-function states.
KVUI_EXPORT MB_button_instance_s *MB_create_legacy_button(MB_menubar_data_s *menubar,
                                                          int application, char type,
                                                          const char *name, const char *label,
                                                          bool qj_states, MB_legacy_fn_t function,
                                                          void *client_data);
// An application button names an application: one not registered yet is
// registered under the button's name.
KVUI_EXPORT void MB_init_button_application(const MB_button_attributes_s *attributes);

// ---- Actions ----
using MB_action_cb_t = MB_cb_status_t (*)(int id, void *client_data, void *info);
struct MB_action_t {
  const char *name;
  MB_action_cb_t callback;
  void *client_data;
  int reserved[5];
};
inline constexpr int MB_ACTION_NAME_SIZE = 136;
inline constexpr int MB_KIND_QJ_ROUTINE = 0;
inline constexpr int MB_KIND_QJ_PROGRAM = 1;
inline constexpr int MB_KIND_PROGRAM_FILE = 2;
inline constexpr int MB_KIND_SYSTEM_COMMAND = 3;
inline constexpr int MB_KIND_USER_TOOL = 4;
inline constexpr int MB_KIND_FORMWRIGHT = 5;
inline constexpr int MB_KIND_FORMWRIGHT_TOP = 6;
inline constexpr int MB_KIND_LEGACY = 7;
// Calling style 1: callback(0, client data, description); any other:
// callback(id, client data, MB_callback_info_t).
KVUI_EXPORT void MB_register_user_actions(const MB_action_t *actions, int style);
KVUI_EXPORT void MB_register_special_actions();
KVUI_EXPORT void MB_register_error_actions();
KVUI_EXPORT const char *MB_ask_action_type_name(int kind);

// Dialog actions. A record names a dialog file and, optionally, the
// dialog's callback table (entries of a name and three words, the last one
// named MB_FORMWRIGHT_NULL_OBJECT). Arrays end with a record whose name is
// null.
inline constexpr const char *MB_FORMWRIGHT_NULL_OBJECT = "QJ_FORMWRIGHT_NULL_OBJECT";
struct QJ_MB_formwright_callback_s {
  const char *name;
  void *function;
  void *client_data;
  long reserved;
};
struct QJ_MB_formwright_actions_s {
  const char *name;                              // the dialog file
  long data;                                     // handed through to the dialog callback
  const QJ_MB_formwright_callback_s *callbacks;  // or null
  int top_dialog;
};
// 0, or MB_ERROR_INVALID_FORMWRIGHT_NAME when a record was refused (a name
// with another extension than ".dlg", or an action of that name that
// already has a table or data, or a record that brings no table for it).
KVUI_EXPORT int MB_register_formwright_actions(const QJ_MB_formwright_actions_s *records);
// The one routine that runs dialog actions: a non-zero answer is a failure.
using MB_formwright_fn_t = int (*)(QJ_MB_formwright_actions_s *record);
KVUI_EXPORT void MB_register_formwright_action(MB_formwright_fn_t callback);
// The one routine that runs knowledge files (by name, without ".dfa"): a
// non-zero answer is success.
using MB_knowledge_fn_t = int (*)(const char *name);
KVUI_EXPORT void MB_register_kf(MB_knowledge_fn_t callback);
// Runs the current application's instance of the button as a special
// action or as the user tool at the path; the status.
KVUI_EXPORT MB_cb_status_t MB_run_as_special_action(int id);
KVUI_EXPORT MB_cb_status_t MB_run_user_tool(int id, const char *path);

// ---- Sensitivity, toggle, availability, visibility ----
KVUI_EXPORT MB_result_t MB_set_user_sensitivity(MB_menubar_data_s *menubar, int id, bool on);
KVUI_EXPORT MB_result_t MB_ask_toggle_state(MB_menubar_data_s *menubar, int id, bool *state);
KVUI_EXPORT MB_result_t MB_set_toggle_state(MB_menubar_data_s *menubar, int id, bool state);
KVUI_EXPORT void MB_set_availability(MB_menubar_data_s *menubar, int id, bool available);
KVUI_EXPORT void MB_flush_hides_and_shows();
KVUI_EXPORT void MB_set_main_menubar(MB_menubar_data_s *menubar);
KVUI_EXPORT const char *MB_ask_main_menubar_title();
KVUI_EXPORT bool MB_main_set_sensitivity(int id, bool on);
KVUI_EXPORT bool MB_main_set_user_sensitivity(int id, bool on);
KVUI_EXPORT bool MB_main_set_availability(int id, bool available);
// Sets the label of every instance of the button; one "&" marks the
// mnemonic letter (the label shows the text without it).
KVUI_EXPORT void MB_set_label(MB_menubar_data_s *menubar, int id, const char *label,
                              bool untranslated);
KVUI_EXPORT void MB_main_set_label(int id, const char *label);
// The name of the Exit button (left as it was when the button is not
// registered) and the main menubar's name for the windowing layer.
inline constexpr int MB_EXIT_BUTTON = 1106;
inline constexpr const char *MB_MAIN_MENUBAR_WINDOW_NAME = "KVmainMenuBar";
KVUI_EXPORT void MB_main_ask_quit_button_info(const char **name, const char **menubar_name);
// Keeps the main menubar's view toggles in step with the display's
// reasons and its single-view-layout state with the views of the layout.
KVUI_EXPORT void MB_statecb_init_reasons();

// ---- Activation ----
KVUI_EXPORT const char *MB_ask_callback_status_name(MB_cb_status_t status);
// Runs the button as if the user chose it; false when nothing ran.
KVUI_ENTRY bool MB_launch_callback_by_id(int id);
KVUI_EXPORT bool MB_activate_button(MB_menubar_data_s *menubar, int id);
KVUI_EXPORT void MB_launch_callback(MB_button_instance_s *instance, bool keep_toggle, bool record);
KVUI_EXPORT bool MB_is_menu_item_sensitive(const char *name);
// The toggle state of the button found by name as MB_is_menu_item_sensitive
// finds it (false for a button that is not a toggle); false when there is
// no such button.
KVUI_EXPORT bool MB_ask_toggle_state_by_name(const char *name, bool *state);
KVUI_EXPORT bool MB_do_usrt_callback(const char *name);
using MB_activation_watch_fn_t = void (*)(int reason, void *attributes, void *data);
KVUI_EXPORT bool MB_add_pre_action_callback(MB_activation_watch_fn_t function, void *data);
KVUI_EXPORT bool MB_add_pre_rewind_callback(MB_activation_watch_fn_t function, void *data);
// Activates the main menubar's button from the event loop, after the call
// that asks for it has returned; a pending request is replaced.
KVUI_EXPORT void MB_main_activate_button_from_event_loop(int id);
// Runs the post-actions of the current application's instance of the named
// button in the menubar; true when they all continued.
KVUI_EXPORT bool MB_run_post_actions(MB_menubar_data_s *menubar, const char *name);

// ---- Menu files ----
struct MB_menubar_edit_s;
// Reads a create file for menubar `id` (0 to 2); 0 and the menubar, or an
// error code and a null menubar (nothing of the read is left).
KVUI_EXPORT int MB_create_menubar_from_file(const char *path, int id, int based_on, int creator,
                                            void *creator_data, MB_menubar_data_s **menubar);
// Reads an edit file for the application; on an error the menubar is as it
// was before the read.
KVUI_EXPORT int MB_edit_menubar_from_file(const char *path, int application,
                                          MB_menubar_edit_s *edit, bool edit_only);
// Reads a menu file from text (the name is used in messages); for the
// fuzzing of the reader and for hosts that hold menus in memory.
KVUI_EXPORT int MB_edit_menubar_from_text(const char *name, const char *text, int application);
// Builds (again) the native menus of a menubar as the user sees them.
KVUI_EXPORT void MB_build_native_menus(MB_menubar_data_s *menubar);
// Finds an application's (or a start-up) menu file by name in the menu
// directories and reads it as an edit file: 0, MB_ERROR_MENU_FILE_NOT_FOUND
// or the read's error.
KVUI_EXPORT int MB_ask_menu_file_edits(int application, bool startup, const char *name,
                                       MB_menubar_edit_s *edit, bool edit_only);

// ---- Native menus -----------------------------------------------------------
// Shows the view pop-up at (x, y) in the window and runs the entry chosen:
// 0; 1 without a menubar or its native list, 2 without a window, 3 while
// the bars are being customized.
inline constexpr int MB_POPUP_NO_MENU = 1;
inline constexpr int MB_POPUP_NO_WINDOW = 2;
inline constexpr int MB_POPUP_CUSTOMIZING = 3;
KVUI_EXPORT int MB_show_popup(void *window, int x, int y, MB_menubar_data_s *menubar);
// The view pop-up's buttons by radial position: a new array of `count`
// ids (-1 where no button sits), the caller's to free (SM_free); null
// for another menubar.
KVUI_EXPORT void MB_ask_view_radial_buttons(MB_menubar_data_s *menubar, int **ids, int count);
// Hides the items of invisible instances of the chain and of cascades
// whose menus show nothing; true when some instance stays visible.
KVUI_EXPORT bool MB_check_vis(MB_button_instance_s *first);
// Makes the button's action the current one of the drop-down action of
// that name: the command model's answer (the action current before),
// null when either is missing.
KVUI_EXPORT AMX__action_s *MB_set_dropdown_button(const char *dropdown_name, int id);
// Shows the main menubar's Orphans menu when it holds a button, hides it
// otherwise.
KVUI_EXPORT void MB_regenerate_main_menus();
// Hands a resource file to the windowing layer's menubar table; its answer.
KVUI_EXPORT MB_result_t MB_load_resource_file(const char *file);


// ==== Accelerators, labels and bitmaps of buttons ===========================
// Gives the button an accelerator in the first free slot from 1 to 4 (the
// key in upper case when modifiers are given and `keep_case` is false);
// false for a null key, a button no menubar has, or four slots in use.
KVUI_EXPORT bool MB_add_accelerator(int id, bool keep_case, const char *key, unsigned modifiers,
                                    MB_accelerator_filter_t filter);
// Takes away the first accelerator of slots 1 to 4 with that key and
// modifiers (slot 0 stays the menu file's); true when one went.
KVUI_EXPORT bool MB_remove_accelerator(int id, const char *key, unsigned modifiers);
// The id of the button the key press selects, or 0: the accelerator added
// last wins, passing over insensitive and hidden buttons and refusing filters.
KVUI_EXPORT int MB_ask_button_by_accelerator(unsigned modifiers, const char *key);
// The label of the current application's instance in the menubar (of the
// task environment's application while one is active), or null.
KVUI_EXPORT void MB_set_single_label_in_app(MB_menubar_data_s *menubar, int id, const char *label,
                                            bool untranslated, int application);
// The pop-up label of the button (its label, else its name, when it has
// none); "Unknown label" for a null menubar; null for a button without
// instances.
KVUI_EXPORT const char *MB_ask_popup_label(MB_menubar_data_s *menubar, int id);
// Whether the current application (the task environment's while one is
// active) is one that runs inside another ('C', 'O' or 'V').
KVUI_EXPORT bool MB_is_current_app_task_like();

// ==== Command-usage record and menu folding =================================
// Asks the user ("Reset Folded Menus") and, on "Yes", forgets the record
// and deletes its file; true when cleared.
KVUI_EXPORT bool MB_mru_reset();
// MB_mru_reset, then every entry folds where its menu file marked it.
KVUI_EXPORT void MB_clear_mru_state();
// Writes the record at the end of the session (nothing when it was never
// used). A session shorter than KVII_MRU_SESSION_TIME minutes (300 when
// unset), and under an hour, adds to the last session's column.
KVUI_EXPORT void MB_mru_dump();

// ==== Menubar reports =======================================================
// Button callbacks of the menubar, each written to the listing window: the
// "Menubar Report Tool" dialog, the custom items of every menubar, the
// keyboard accelerators, and the library and menu-file usage report of a
// system log the user chooses.
KVUI_EXPORT MB_cb_status_t MB_info_menubar_report_tool(int id, void *client_data,
                                                       MB_callback_info_t *info);
KVUI_EXPORT MB_cb_status_t MB_info_menubar_custom_items(int id, void *client_data,
                                                        MB_callback_info_t *info);
KVUI_EXPORT MB_cb_status_t MB_info_menubar_report_accl(int id, void *client_data,
                                                       MB_callback_info_t *info);
KVUI_EXPORT MB_cb_status_t MB_info_menubar_file_usage(int id, void *client_data,
                                                      MB_callback_info_t *info);

// The rest of the family, read after what its headers build on: a host
// includes this header alone.
#include <kvui/mb_edits.h>
