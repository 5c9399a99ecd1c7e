// Lookups, walks and counts over the earlier release's menubar buttons,
// and the few menubar functions only the earlier release has: generated
// user-button names, actions that run a user-tool file named in a menu
// file, the native callback of code-defined buttons, and the suspension of
// availability updates.
#pragma once
#include <string>
#include <vector>

#include <kvui/mb.h>

struct MB__shared_button_data_s;
struct MB__group_slots_s;

// ---- The families' slot tables (mb_objects_earlier.cpp) ----
// Every menubar family (a menubar made on its own and the menubars made
// under it) has its own table and button objects; the main menubar's family
// is the one asked where no menubar is given.
// Gives the menubar's family (null: the main menubar's) its groups before
// any button has a slot (false afterwards, or for a bad list). Without
// groups, id n has slot n - 1.
bool MB__set_family_groups(int count, const MB__group_slots_s *groups);
bool MB__set_family_groups(MB_menubar_data_s *menubar, int count, const MB__group_slots_s *groups);
// The main menubar's family's table; the menubar's family's (null while
// the family has no button yet).
const MB__shared_button_data_s *MB__ask_family_data();
const MB__shared_button_data_s *MB__ask_family_data(const MB_menubar_data_s *menubar);
// Gives the instance's id a slot when it has none and adds the instance to
// its button object: MB_ERROR_INVALID_BUTTON_ID for an id the family has
// no slot for.
int MB__add_button_to_index(MB_menubar_data_s *menubar, MB_button_instance_s *instance);
// The first instance of the id in that menubar, or null.
MB_button_instance_s *MB__find_button_in_menubar(MB_menubar_data_s *menubar, int id);
// Visits, in slot order, the instance in this menubar of every button that
// has attributes: 0 once the visitor answers true, MB_ERROR_INVALID_BUTTON_ID
// when it never does, MB_ERROR_NO_MENUBAR for a null menubar.
int MB_do_cycle_buttons_all(MB_menubar_data_s *menubar, MB_instance_visitor_t visitor, void *data);
// The first id and the slot count of group k of the menubar's family.
bool MB_ask_group_data(MB_menubar_data_s *menubar, int group, int *first_id, int *count);
// The ids of the group's available buttons that are neither separators nor
// cascades, in a new array (SM_free); no array and a count of 0 when none.
void MB_ask_avail_group_buttons(MB_menubar_data_s *menubar, int group, int *count, int **ids);

// ---- Lookups, walks and counts (mb_lookups_earlier.cpp) ----
// The first instance of the id over every menubar.
MB_button_instance_s *MB__find_button_inst_any_menubar(int id);
// The first instance of the id in the first menubar of the search (0, 1 or
// 2, as MB_ask_next_menubar takes it) that is not made under another.
MB_button_instance_s *MB__find_button_inst_by_id(int id, int search_option);
// The first instance over every menubar whose button is not a separator and
// whose name is exactly `name`, through the menubars' name buckets.
MB_button_instance_s *MB_ask_button_inst_by_name(const char *name);
// The button id of an instance (0 for none).
int MB_ask_button_id(const MB_button_instance_s *instance);
// The count of the ids of the menubar's buttons that belong to the
// application, in a new array (SM_free; null when none).
int MB__ask_application_buttons(MB_menubar_data_s *menubar, int application, int **ids);
// The menubar's 256 name buckets made again from its tree: bucket h of a
// name is h = h * 27 + byte over its bytes, kept in 8 bits; the instance
// visited last comes first in its bucket.
void MB__rebuild_name_hash(MB_menubar_data_s *menubar);
// The instances of the menubar's bucket, first to last (for looking at
// the table).
std::vector<MB_button_instance_s *> MB__name_bucket_instances(MB_menubar_data_s *menubar, int bucket);
// The length of a sibling chain.
int MB__count_list(const MB_button_instance_s *first);
// The next generated button name, "KV_USER_BUTTON_<n>" (n from 0).
std::string MB__make_user_button_name();
// The action of a user-tool file a menu file names: the file (a user-tool
// file) is looked for in the application directories, then in the current
// application's; an action of kind 4 registered under its full name gives
// its callback and data, one of another kind gives false, and otherwise a
// new one is registered that runs the file (MB_run_user_tool). False when
// the file is found nowhere.
bool MB__find_action_program_file(const char *file, MB_action_cb_t *callback, void **client_data);

namespace kvui::earlier {
// The position of the user-tool action for the file as
// MB__find_action_program_file finds or makes it; -1 (and a log line that
// says why) when there is none.
int user_tool_action(const char *file);
} // namespace kvui::earlier

// What a code-defined button's native callback is given: the function and
// data the button was made with (MB_create_legacy_button).
struct MB__legacy_callback_s {
  MB_legacy_fn_t callback = nullptr;
  void *client_data = nullptr;
};
// Runs the record's callback for the button, with the toggle state of a
// toggle button (reason 0); MB_CB_CONTINUE.
MB_cb_status_t MB__legacy_button_callback(int id, const MB__legacy_callback_s *record);

// While suspended, availability changes are kept and not shown; resuming
// shows each button's availability as it stands.
void MB_suspend_set_button_availability();
void MB_resume_set_button_availability();
