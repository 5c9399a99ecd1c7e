// What the menubar layer's files share: the menubar records with their
// trees of button instances, the shared button object of every button id
// (its instances and the attributes they share) and the action registry.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <kvui/mb.h>
#include <kvui/mb_edits.h>

// Whether a registered button is shown (false for an unknown id).
bool MB__ask_button_shown(MB_menubar_data_s *menubar, int button_id);
// Whether a registered button is hidden (false for an unknown id).
bool MB__ask_button_hidden(MB_menubar_data_s *menubar, int button_id);
// A menubar record, not registered (MB_register_menubar does that); menubars
// 0 to 2 take their registration names.
MB_menubar_data_s *MB__new_menubar(int id, const char *name, MB_menubar_data_s *parent,
                                   bool customizable);
// Builds the instances of a menubar that is not customizable from a table,
// at top level (null parent) or below a cascade instance.
void MB__build_menubar_instances(MB_menubar_data_s *menubar, MB_button_instance_s *parent,
                                 const MB_button_definition_s *definitions);
// Attaches a chain of instances and their menus to their buttons' shared
// objects; false at the first that cannot be.
bool MB__register_button_instances(MB_menubar_data_s *menubar,
                                   MB_button_instance_s *first);
// The registered standard buttons by position in id order (0 to
// MB__ask_num_std_buttons() - 1), as the reports walk them.
int MB__ask_num_std_buttons();
bool MB__ask_std_button_by_index(int position, int *application, char *type, int *id,
                                 const char **name, const char **source,
                                 unsigned *flags);
// A new persistent array (SM_free) of the button's first application id
// followed by its further ids; its length, 0 for an unknown id.
int MB__ask_std_button_app_ids(int id, int **list);
// Drops the user buttons above `highest` and restarts the counter there.
void MB__reset_user_buttons(int highest);
int MB__ask_last_user_button_id();
// The instance of the id for the application (null menubar: any menubar).
MB_button_instance_s *MB__find_button_instance(MB_menubar_data_s *menubar, int id,
                                               int application, bool task_like);
bool MB__is_button_invisible(int id);
// Macro playback of a recorded menu choice: the button of that menubar, a
// toggle set to the recorded state, run and recorded; false when the
// menubar (after a synchronisation error) or the button is not there.
bool MB__replay_menu_button(const char *menubar_name, const char *button_name,
                            bool toggle_state);
// Hides the instances' items (an invisible instance only loses its shown
// flag), or shows them unless hidden by definition or invisible.
void MB__unmanage_buttons(MB_button_instance_s *const *instances, int count);
void MB__set_item_visible(MB_button_instance_s *const *instances, int count);
// The native items of a tree are forgotten (not destroyed).
void MB__clear_item_pointers(MB_button_instance_s *first);
// Hands the menu file's accelerators of the main menubar's and the view
// pop-up's entries to their commands ("F1" locked to its command).
void MB__update_accelerator_texts();

// The record ("velk_mru.txt" in KVII_VELK_MRU_DIR, else in the per-user
// application folder) is read at its first use. True when the button name
// was used in the sessions recorded; the unused-time figure grows with them.
bool MB__mru_known(const char *name, long *unused_time);

struct AMX__action_s;
struct AMX__action_item_s;
struct AMX__action_list_s;

struct MB_button_instance_s {
  AMX__action_item_s *native_item = nullptr;
  AMX__action_list_s *native_list = nullptr; // a cascade's sub-menu
  MB_menubar_data_s *menubar = nullptr;
  MB_button_instance_s *parent = nullptr;
  MB_button_instance_s *first_child = nullptr;
  MB_button_instance_s *previous = nullptr;
  MB_button_instance_s *next = nullptr;
  MB_button_attributes_s *attributes = nullptr;
  bool suppressed = false; // hidden by the menubar's configuration
  bool shown = true;       // managed
  int application = 0;     // 0 every application, 87 every one above 1024
  std::string label;
  std::string popup_label;
  std::string bitmap;
  std::string mnemonic_label;
  bool folded = false;
  unsigned item_state = 0; // marks of the instance's native item
  bool removed = false;    // deleted from its menubar; the block keeps it
  // An edit file's HIDE or SHOW sets the suppressed flag as it is read;
  // the flag it had before is kept, with the file's application, until
  // that application's configuration has judged what was on the screen
  // (-1: nothing kept).
  int edit_application = -1;
  bool suppressed_before_edit = false;
  // The levels of menus below this one (0 when no entry opens a menu) and
  // how many entries reach that deep: kept as entries come and go, so that
  // placing a cascade asks its own record, not its whole sub-tree.
  int levels_below = 0;
  int deepest_entries = 0;
  // The earlier release's native entry (the "MBMenuBar" table's) exists.
  bool native_prepared = false;
  // The next instance of its menubar's name bucket (earlier release).
  MB_button_instance_s *name_next = nullptr;
};

struct MB_menubar_data_s {
  int id = MB_OTHER_MENUBAR;
  MB_menubar_data_s *parent = nullptr;
  bool customizable = false;
  std::string name;
  std::string title;
  MB_button_instance_s *orphans = nullptr;
  MB_button_instance_s *first = nullptr;
  // Instances never move (a deque), so pointers to them stay valid until
  // the menubar is freed.
  std::deque<MB_button_instance_s> instances;
  AMX__action_list_s *native_list = nullptr;
  // The top levels applications keep for this menubar while another one
  // is on it (the latest first; never moved).
  std::deque<MB_root_button_s> root_buttons;
  // The earlier release's name buckets (empty until made) and the number of
  // instances the tree had when they were made.
  std::vector<MB_button_instance_s *> name_buckets;
  std::size_t named_instances = 0;
};

// What actions of calling style 1 receive: the activated button.
struct MB__activated_button_s {
  int id = 0;
  char type = 0;
  std::string name;
  std::string menubar;
  std::vector<std::string> menus; // the innermost menu first
  int application = 0;
};

namespace kvui::menus {

// Back to the start of a session (called with the main menubar's reset).
void reset_mru_answer();
void reset_toolbar_store();

// ---- Shared button objects (one per button id) ----
inline constexpr int APPLICATION_ALL = 0;
inline constexpr int APPLICATION_ANY_RUNTIME = 87;
inline constexpr int RUNTIME_APPLICATIONS_ABOVE = 1024;

// What the attributes of a button own: they point into it.
struct button_data_s {
  std::string name;
  std::vector<int> required;    // ended by 0; empty for none
  std::vector<int> visibility;  // ended by 0; empty for none
  std::vector<int> pre_actions; // action registry positions
  std::vector<int> post_actions;
  std::string accelerator_key;
  // The keys of the accelerators code added (slots 1 to 4; slot 0 unused).
  std::string added_accelerator_keys[MB_ACCELERATOR_SLOTS];
};

// A standard button's registration.
struct registration_s {
  int application = 0;
  std::vector<int> further_applications;
  char type = 0;
  std::string source;
  std::vector<int> required;
  unsigned owning_menubars = 0;
  unsigned flags = 0;
  MB_button_cb_t callback = nullptr;
  void *client_data = nullptr;
  bool multiple_binding = false;
};

struct button_obj_s {
  int id = 0;
  std::vector<MB_button_instance_s *> instances;
  bool has_attributes = false;
  MB_button_attributes_s attributes{};
  button_data_s data;
  int state_data = 0;
  int availability = 0; // 0 not set, 1 available, 2 unavailable
  AMX__action_s *action = nullptr;
  bool action_set_up = false;   // image, callback and toggle state installed
  bool action_available = true; // what MB_set_button_availability last said
  bool shown = true;    // as the state manager shows and hides it
  bool is_standard = false;
  registration_s registration;

  // Points the attributes at the data (after any copy or change).
  void link();
};

// Where each id's button object sits (its position among the objects):
// the current release pages ids, the earlier release keeps a slot table per
// menubar family and answers by id alone from the main menubar's family
// (else from the first registered menubar's that has the id). -1 for an id
// without an object; setting refuses (false) an id the index has no place
// for.
int button_position(int id);
bool set_button_position(int id, int position);
bool button_id_accepted(int id);
void reset_button_positions();
// The same by menubar: the current release has one index for every
// menubar; in the earlier release each menubar family (a menubar and those
// made under it) has its own, and a null menubar means the main menubar's.
int button_position_in(const MB_menubar_data_s *menubar, int id);
bool set_button_position_in(const MB_menubar_data_s *menubar, int id, int position);
// Whether the object is the one the menubar's index holds for its id.
bool object_in_family(const MB_menubar_data_s *menubar, const button_obj_s &object);
// Whether another object of the same id still has instances (a button kept
// by another menubar family of the earlier release).
bool id_held_elsewhere(const button_obj_s &object);
// A menubar was made: one made on its own starts its family's button
// record in the earlier release (the current release keeps one index).
void menubar_made(const MB_menubar_data_s *menubar);
// The object of a family that went: its place among the objects is taken by
// the next object made, and its name no longer leads to it.
void release_button_obj(button_obj_s &object);
// Gives a new instance of a menubar to its button's object: the earlier
// release first gives the id its slot when it has none (MB_RESULT_OK, or
// the refusal of an id without a slot).
int add_instance_to_index(MB_menubar_data_s *menubar, MB_button_instance_s *instance);

// Suspends availability updates (kept, not shown) or resumes them, showing
// each button's availability as it stands.
void MB__suspend_availability(bool suspend);

// An attributes record as a fresh button has it.
MB_button_attributes_s initial_attributes();

// Turns the standard buttons registered so far into shared objects with
// their name index, before the menu files ask for them.
void MB__init_shared_data();
button_obj_s *MB__get_button_obj(int id);        // null when the id has no object
// The object of the id in the menubar's index (see button_position_in).
button_obj_s *MB__get_button_obj_in(const MB_menubar_data_s *menubar, int id);
// The object position of an id; -1 when it has no object or no instances.
int MB__find_button_obj_index(int id);
// The object of the instance's button (through its attributes), or null.
button_obj_s *MB__ask_instance_button_obj(const MB_button_instance_s *instance);
button_obj_s *object_of(const MB_button_attributes_s *attributes);
button_obj_s &MB__new_button_obj(int id);          // made on first use
// Made on first use in the menubar's index; a standard button's object
// made there takes the registration of the id.
button_obj_s &MB__new_button_obj_in(const MB_menubar_data_s *menubar, int id);
// The menubar the state manager follows (null when none is hooked).
MB_menubar_data_s *MB__ask_state_manager_menubar();
// The state manager takes up every button that has attributes and a state
// word still UNINITIALIZED. So that it need not walk every object for the
// few a read adds, the layer notes each object that may be waiting: one
// that gained attributes, or whose word was set back.
void note_awaiting_take_up(button_obj_s &object);
void note_awaiting_take_up(const MB_menubar_data_s *menubar, int id);
// Calls `take` for the attributes of each noted object of the menubar's
// family that still has attributes, in object order, and forgets them; the
// notes of other families stay. What `take` notes stays for the next call.
void take_up_noted(const MB_menubar_data_s *menubar, void (*take)(const MB_button_attributes_s &, void *),
                   void *data);
// Only objects that have attributes are found by name.
button_obj_s *MB__find_button_obj_by_name(const std::string &name);
void index_object_name(button_obj_s &object);
std::deque<button_obj_s> &objects();

// Attaches an instance to its button's object (the object takes the
// instance's attributes when it has none).
void MB__register_instance(MB_button_instance_s *instance);
// Drops the menubar's instances from the object; a user button without
// instances is unregistered and the object loses its attributes.
void MB__remove_menubar_instances(button_obj_s &object, const MB_menubar_data_s *menubar);
// Takes one unlinked instance out of its object (same rule for user buttons).
void remove_instance(MB_button_instance_s *instance);

// ---- Instances ----
MB_button_instance_s *new_instance(MB_menubar_data_s *menubar, int application);
void MB__insert_child(MB_button_instance_s *menu, MB_button_instance_s *after,
                  MB_button_instance_s *instance);
void MB__append_child(MB_button_instance_s *menu, MB_button_instance_s *instance);
// Refuses (MB_ERROR_BUTTON_CREATED) while the instance has a native item.
int MB__unlink_instance(MB_button_instance_s *instance);
// Takes the instance out of its menu and the instances of its menubar out of
// its object; the instance forgets its menubar. 0, or the unlink's refusal.
int MB__remove_button_instance(MB_button_instance_s *instance);
// Calls `visit` for every instance of the chain from `first`, a cascade's
// menu before the cascade; a true answer stops the walk of that chain.
bool MB__walk_tree(MB_button_instance_s *first, const std::function<bool(MB_button_instance_s *)> &visit);
MB_button_instance_s *MB__last_child(MB_button_instance_s *menu);
bool MB__is_help_menu(const MB_button_instance_s *instance);
bool MB__is_menu_ancestor(const MB_button_instance_s *button, const MB_button_instance_s *menu);
// Empty or only hidden entries.
bool MB__is_empty_menu(const MB_button_instance_s *menu);
bool instance_belongs(const MB_button_instance_s *instance, int application);
// MB_is_button_hidden for a caller that holds the button's object already
// (null: the id has none).
bool is_button_hidden(MB_menubar_data_s *menubar, const button_obj_s *object, int id);

// ---- Attributes and definitions ----
// Makes an instance and defines its button (0 or MB_ERROR_*).
int MB__new_instance_and_button(MB_menubar_data_s *menubar, int application, char type,
                            const char *name, const char *label,
                            MB_button_instance_s **instance);
bool MB__apply_std_registration(MB_button_attributes_s *attributes);
bool MB__apply_std_registration(button_obj_s &object);
bool MB__add_button_action(MB_button_attributes_s *attributes, const char *word);
// The same as a post-action (a user tool cannot be one).
bool MB__add_post_action(MB_button_attributes_s *attributes, const char *word);
void add_action_index(MB_button_attributes_s *attributes, int action, bool post);
// Resolves the word as a top dialog and makes it the button's post-action.
bool MB__add_formwright_top_action(MB_button_attributes_s *attributes, const char *word);
// Merges the user-function states into the button's required states.
void merge_qj_states(MB_button_attributes_s *attributes);
void MB__clear_button_actions(MB_button_attributes_s *attributes);
// Only the states: out of the state manager's lists, the list and its bits gone.
void MB__unregister_button_states(MB_button_attributes_s *attributes);
// An application button's command, for an application the session knows
// (false otherwise): a standard button's registration, else the registered
// change-application callback (or the session's own change) with the
// application's id as client data; a button without required states takes
// the standard registration's, else the change-application states.
bool MB__init_application_button(MB_button_attributes_s *attributes);
bool MB__init_application_button(button_obj_s &object);
// Gives the target the source's button: id, type, name, flags, standard
// flag, visibility states, both action lists (with their room), standard
// callback and client data. The required states are merged again family
// by family as the source's bits name them, so the target's list is its
// own; an application button takes its command from
// MB__init_application_button. Accelerators, hide flags, the owning
// menubar and the shared index stay the target's. The target is a record
// the state manager does not follow yet.
void MB__copy_button_attributes(const button_obj_s &source, button_obj_s &target);
void MB__clear_post_actions(MB_button_attributes_s *attributes);
const char *type_keyword(char type);
const char *base_name(const MB_menubar_data_s *menubar);
bool is_standard_id(int id);
const registration_s *MB__find_std_button_by_id(int id);
// What MB_is_defined_button_in_app answers for the button's name, found
// through the button's id (its name is looked up only when the id's
// record is not the name's).
bool is_defined_in_app(const MB_button_attributes_s &attributes, bool accept_unknown, int application);
// The shared object of the standard button of that name; null for none.
const button_obj_s *MB__find_std_button_by_name(const char *name);

// ---- Actions ----
struct action_s {
  char name[MB_ACTION_NAME_SIZE] = {};
  MB_action_cb_t callback = nullptr;
  void *client_data = nullptr;
  int kind = 0;
  int style = 2;
  std::string text; // a system command's line, a file's path, an error message
  std::string display; // what reports and logs call it, when not its name
  int special_button = 0; // the standard button a special action runs
};
// A dialog action's record: the dialog file, the data word and its copy of
// the callback table, as the dialog routine receives it.
struct formwright_s {
  std::string file;
  std::vector<std::string> callback_names;
  std::vector<QJ_MB_formwright_callback_s> callbacks;
  QJ_MB_formwright_actions_s record{};
  // Points the record at the copies (after any change).
  void link();
};
MB_formwright_fn_t formwright_routine();
MB_knowledge_fn_t knowledge_routine();
// The library that registers a dialog's callbacks: its entry "qjsta" runs
// for the button before the dialog's first use (nothing when the table is
// there or no library is found).
void MB__load_formwright_library(const MB_button_attributes_s &attributes);
// The position of the first action of that name, -1 when none.
int MB__find_action_by_name(const char *name);
const action_s *MB__ask_action_by_index(int position);
// The first action with that callback and client data: its display name (a
// system command's text as written, in double quotes), kind and style;
// false for none.
bool MB__find_action_by_callback(MB_action_cb_t callback, const void *client_data,
                                 std::string *display, int *kind, int *style);
// A user-tool action (kind 4) of that name that runs the file; -1 when the
// name does not fit its field.
int MB__register_user_tool_action(const std::string &name, const std::string &path);
// -1 when the name does not fit its field.
int MB__add_action(const char *name, int kind, MB_action_cb_t callback, void *client_data, int style);
// Resolves an action word to a registered action (registering what it
// finds); -1 when it cannot be resolved.
int MB__resolve_action(const char *word);
// Resolves a word as a dialog action (a dialog file found is registered as
// a top dialog when `top`); -1 when it cannot be resolved.
int MB__resolve_formwright_action(const char *word, bool top);
// The name reports show: a system command's text in double quotes, else
// the registered name ("" outside the registry).
const char *display_name(int position);
inline constexpr const char *ERROR_NO_ACTIONS = "<no actions specified>";
inline constexpr const char *ERROR_NOT_REGISTERED = "<actions not registered>";
inline constexpr const char *ERROR_NO_LIBRARIES = "<libraries not found>";
inline constexpr const char *ERROR_WRONG_APPLICATION = "<wrong button application>";
inline constexpr const char *ERROR_WRONG_TYPE = "<wrong button type>";
inline constexpr const char *ERROR_NOT_FOUND = "<button not found>";
// Gives the button the error action of that name (registering the error
// actions when needed).
void set_error_action(MB_button_attributes_s *attributes, const char *error_action);
// The directories searched for files that menu files name; set by the host
// (KVII_DEFAULT_MENU_DIR and the directory of the file being read).
std::string find_file_in_search_dirs(const std::string &name);
void push_search_dir(const std::string &dir);
void pop_search_dir();

// ---- Activation and native menus ----
void show_error_box(const char *title, const std::vector<std::string> &lines);
int current_application();
bool is_task_like(int application);
// Builds (or brings up to date) the native menus of a menubar.
void build_native_menus(MB_menubar_data_s *menubar);
void update_native_visibility(MB_button_instance_s *instance);
// What the native entry of an instance shows: it is shown and not
// suppressed, its button may be shown, and a cascade's menu has something
// to show.
bool shows_on_screen(const MB_button_instance_s *instance);
// Applies the queued hides and shows in order and empties the queue.
void MB__flush_visibility();
void MB__set_action_sensitivity(const button_obj_s &object);
void MB__set_action_toggle(const button_obj_s &object);
void release_native_menus(MB_menubar_data_s *menubar);
// Gives the chain's instances of the current application their items on
// the screen, or takes every instance's item away.
void manage_native_chain(MB_button_instance_s *first, bool manage);

// ---- Native items and the actions behind them ----
// Item styles handed to the command model.
inline constexpr int ITEM_STYLE_IMAGE_AND_TEXT = 0;
inline constexpr int ITEM_STYLE_CASCADE = 1;
inline constexpr int ITEM_STYLE_TEXT_ONLY = 2;
// The mark an instance's native item carries.
inline constexpr unsigned ITEM_STATE_MENU_ITEM = 0x4000;
// The pop-up list of the view pop-up's native menu.
inline constexpr const char *VIEW_POPUP_LIST_NAME = "KV_VIEW_POPUP_MENU";

// The command-model action of the instance's button: made (or adopted
// from the placeholder made for its name) when `create` is set; *set_up
// points at the button's flag that says its image, callback and toggle
// state are installed.
AMX__action_s *MB__ensure_action(MB_button_instance_s *instance, bool create, bool *created,
                             bool **set_up);
// Drops the placeholders (a new session, or a menubar freed whole).
void reset_pending_actions();
// The instance's item in the list at the instance's place among its
// siblings (`index` -1), or at `index`; `filter` leaves out instances of
// other applications and hides insensitive ones.
AMX__action_item_s *MB__create_item(AMX__action_list_s *list, MB_button_instance_s *instance,
                                bool visible, bool filter, int index);
// The items of a chain and of its cascades' menus; no leading, trailing or
// doubled separators, and cascades whose menus show nothing are hidden.
void MB__create_items(MB_menubar_data_s *menubar, AMX__action_list_s *list,
                  MB_button_instance_s *first, bool filter);
// Gives an instance without item a hidden one and marks it suppressed
// (nothing while its menu has no list on the screen).
void MB__create_item_if_missing(MB_button_instance_s *instance);
// Drops an instance's item from the screen for good (a cascade's menu
// list with it; its entries forget theirs).
void drop_native_item(MB_button_instance_s *instance);
// Whether a menu shows nothing (suppressed, hidden, invisible or, with
// `count_insensitive`, insensitive entries and separators only).
bool shows_nothing(const MB_button_instance_s *cascade, bool count_insensitive);
bool MB__is_instance_shown(const MB_button_instance_s *instance);
// Hides the items of a shown, unsuppressed cascade whose menu shows nothing
// and of its later siblings, as a chain is made.
void MB__hide_empty_menus(MB_button_instance_s *instance);
// A choice in a menu: the entry and its menus unfold; the use is recorded.
void unfold_chosen(MB_button_instance_s *instance);
// Notes one use of the button chosen in a menu (the command-usage record).
void record_command_use(MB_button_instance_s *instance);
// While the view pop-up is up, a choice is only remembered (its use noted
// when made in a menu) and run once the pop-up is down: true then.
bool popup_choice_pending(MB_button_instance_s *instance, bool in_menu);
// A button's sensitivity changed: a view pop-up being shown follows it.
void popup_sensitivity_changed();

// ---- Menu files read at start-up ----
// The reads of the base menu files and of the start-up menu files, which
// write their own log lines.
int read_base_menu_file(const char *path, int id, int based_on, MB_menubar_data_s **menubar);
// What the user sees of the menus start-up read (one file per release):
// the main menubar, the view pop-up and the applications' pop-up (null
// when start-up has none of it).
void make_startup_native_menus(MB_menubar_data_s *main, MB_menubar_data_s *view,
                               MB_menubar_data_s *applications);
int read_edit_file(const char *path, int application, MB_menubar_edit_s *edits);
// The text of a read's error code.
std::string MB__error_text(int code);

// ---- Accelerators, labels and the command-usage record ----
// "Ctrl+", "Alt+", "Shift+" as the modifiers have them, then the key.
std::string accelerator_text(const char *key, unsigned modifiers);
// The index from accelerator texts to the buttons that have them (the
// menu-file reader keeps slot 0 in it when a file changes an accelerator).
void MB__add_accelerator_index(MB_button_attributes_s *attributes, const char *key, unsigned modifiers);
void MB__remove_accelerator_index(MB_button_attributes_s *attributes, const char *key,
                              unsigned modifiers);
// The attributes indexed under an accelerator text ("Ctrl+O"), in the
// order they were added (empty for a text never indexed), and their
// replacement: what a failed menu-file read puts back.
std::vector<MB_button_attributes_s *> accelerator_index_entries(const std::string &text);
void set_accelerator_index_entries(const std::string &text, std::vector<MB_button_attributes_s *> entries);
// Hands the menu file's accelerator of the instance to its item's command
// (when the item is made, and by MB__update_accelerator_texts).
void hand_accelerator_text(const MB_button_instance_s *instance);
// Sets an instance's label from a text with one "&" before its mnemonic
// letter (the native item shows the full text).
void MB__set_instance_label(MB_button_instance_s *instance, const std::string &text);
// One use of the button chosen in a menu, for the session's record.
void MB__mru_record_button_id(int id);
// Folds or unfolds the instance's new item as the record says.
void MB__apply_fold_state(MB_button_instance_s *instance);

// ---- Reports ----
// The Menubar Report Tool's Apply and Extract Labels with the settings it
// keeps (or shows, while its dialog is up).
void write_menubar_report();
void write_menubar_labels();
// The report's duplicate-actions section alone.
void write_duplicate_actions();
// What the tool's dialog would be set to: the menubar's place in the
// menubar list, the reports, the "Show:" toggles (type, name, label,
// actions, states) and the format.
void set_report_choice(int menubar, bool customization, bool standard_items, bool complete);
void set_report_format(const bool show[5], bool compress, bool clear);
// The library and menu-file usage report of a system log, written to the
// listing window; false (and one error box) when the log cannot be read.
bool write_usage_report(const char *log);

// ---- Menubar list ----
void free_menubar(MB_menubar_data_s *menubar);
// Drops the kept records of buttons created in a menubar that goes.
void forget_created_buttons(const MB_menubar_data_s *menubar);

} // namespace kvui::menus
