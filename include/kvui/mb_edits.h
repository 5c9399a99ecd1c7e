// What an application's menu files change in the shared menubars: one
// record per shown, hidden or created button, kept per file, and the two
// passes that apply those records while the application is current and
// withdraw them when it stops.
#pragma once
#include <kvui/kvui_export.h>

struct MB_button_instance_s;
struct MB_menubar_data_s;

// What a record does to its button.
using MB_operator_e_t = int;
inline constexpr MB_operator_e_t MB_EDIT_RESTORE_ONLY = 0;
inline constexpr MB_operator_e_t MB_EDIT_SHOW = 1;
inline constexpr MB_operator_e_t MB_EDIT_HIDE = 2;

// A record's configuration state.
inline constexpr int MB_EDIT_NOT_CONFIGURED = 0;
inline constexpr int MB_EDIT_WAS_VISIBLE = 1;
inline constexpr int MB_EDIT_WAS_HIDDEN = 2; // or the application's own button

struct MB_button_edit_s {
  MB_operator_e_t operation;
  int state;
  MB_button_instance_s *instance;
};

// Sort orders a list remembers, so that a list in the wanted order is not
// sorted again.
inline constexpr int MB_EDITS_UNSORTED = 0;
inline constexpr int MB_EDITS_BY_BUTTON_ID = 1;
inline constexpr int MB_EDITS_BY_DEPTH = 2;

// All zero is an empty list. A list owns its records.
struct MB_button_edit_list_s {
  int sort_order;
  int capacity;
  int count;
  MB_button_edit_s *records;
};

struct MB__menubar_build_data_s;
// Menubar ids 3, no top level.
KVUI_EXPORT void MB_init_menubar_build_data(MB__menubar_build_data_s *build);

// The edits of one menu file of an application.
struct MB_menubar_edit_s {
  char *file_name;        // owned copy, or null
  bool merged;            // merged into the application's configuration
  bool not_app_popup;     // the file edits a menubar other than the application pop-up
  int menubar_id;         // MB_OTHER_MENUBAR (3) for none
  MB_button_edit_list_s edits;
  // Not owned; kept by MB_init_menubar_edit_data and MB_free_menubar_edit_data.
  MB__menubar_build_data_s *build = nullptr;
};

KVUI_EXPORT void MB_init_button_edit(MB_button_edit_s *record, MB_operator_e_t operation,
                                     int state, MB_button_instance_s *instance);
KVUI_EXPORT void MB_set_button_edit_data(MB_button_edit_s *record, MB_operator_e_t operation,
                                         MB_button_instance_s *instance);
// Empties a list without freeing its records: use on a list that owns none.
KVUI_EXPORT void MB_init_button_edit_list(MB_button_edit_list_s *list);
KVUI_EXPORT void MB_free_button_edit_list(MB_button_edit_list_s *list);
// No file name, not merged, another menubar than the application pop-up,
// menubar 3, an empty list (an earlier file name and list are not freed).
KVUI_EXPORT void MB_init_menubar_edit_data(MB_menubar_edit_s *edit);
// Frees the file name and the list and leaves the record initialised.
KVUI_EXPORT void MB_free_menubar_edit_data(MB_menubar_edit_s *edit);
// Copies the records into `into`: a record for a button id already there
// changes that record's operation (and its state when that was 0).
KVUI_EXPORT void MB_merge_edit_lists(const MB_button_edit_list_s *from, MB_button_edit_list_s *into);

// Applies one file's edits while application `application` becomes current.
KVUI_EXPORT void MB_configure_menubar(int application, MB_menubar_edit_s *edit);
// Withdraws them: what was visible before shows again, the rest is hidden.
KVUI_EXPORT void MB_unconfigure_menubar(MB_menubar_edit_s *edit);
// Hides every instance the list names.
KVUI_EXPORT void MB_set_non_auto_config_buttons(int application, MB_menubar_edit_s *edit);

// Keeps a copy of the application's edit data (its file name and menubar,
// with an empty list) for the menus about to be created for it; the
// buttons created meanwhile record themselves in that list.
KVUI_EXPORT void MB_store_app_id_for_creation(int application, const MB_menubar_edit_s *edits);
// The kept edit data when `application` is the kept one, else null.
KVUI_EXPORT MB_menubar_edit_s *MB_recall_app_id_for_creation(int application);

// Functions that run once after an application's menu files are loaded
// (application 0: after those of any application but the base application
// without a part). Each runs the first time its application's menus load.
using MB_post_load_fn_t = void (*)(int application);
KVUI_EXPORT void MB_register_post_load_callback(MB_post_load_fn_t function, int application);
KVUI_EXPORT void MB_dispatch_post_load_cbs(int application);

// ---- Top levels of their own --------------------------------------------
// An application whose top level replaces the menubar's keeps it in a
// record on the menubar; while it is on the menubar the record keeps the
// top level it replaced.
struct MB_root_button_s {
  int application;
  MB_button_instance_s *root; // the first button of the kept top level
  bool on_menubar;            // the application's top level is the menubar's now
};
// Puts a chain of buttons (and their menus) on the screen for the current
// application, or takes all of them off; nothing while the menubar is not
// on the screen.
KVUI_EXPORT void MB_set_manage_top_level(MB_button_instance_s *first, bool manage);
