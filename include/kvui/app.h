// The application registry: the applications registered in the session,
// the libraries each needs and the menu files that extend the main menubar
// for it, and the cue line naming the current application.
#pragma once
#include "commonkit/app.h"
#include <kvui/kvui_export.h>

// An id that is not in 1..APP_LAST_APPLICATION_ID or not registered.
inline constexpr int APP_ERROR_BAD_ID = 1495001;
// No application is registered under the name.
inline constexpr int APP_ERROR_NAME_NOT_REGISTERED = 1495003;
// A menu-file path that is too long or not a menu file.
inline constexpr int APP_ERROR_BAD_MENU_FILE = -5;
inline constexpr int APP_MENU_FILE_PATH_MAX = 256;

// The first id given to an application that does not carry its own.
inline constexpr int APP_FIRST_AUTOMATIC_ID = 1025;
inline constexpr int APP_STANDARD_ID_COUNT = 40;

// A library an application needs.
struct APP_library_s {
  bool loaded;
  int status;
  char *name;  // owned by the table
  void *handle;
  void (*unload)();  // called when the application is left
  void *data;
};

// Once per session; later calls return at once.
KVUI_EXPORT void APP_init_interactive();

// Register a copy of the record and answer its id (its own id when it is
// built-in, else the next automatic one). A registration that finds no id
// left answers APP_NO_APPLICATION and registers nothing.
KVUI_EXPORT int APP_register_application(const APP_application_data_s *data);
KVUI_EXPORT int APP_register_task_environment(const APP_application_data_s *data);
// Replaces the record registered under the same name, keeping its id:
// 0 or APP_ERROR_NAME_NOT_REGISTERED.
KVUI_EXPORT int APP_update_user_application(const APP_application_data_s *data);

KVUI_EXPORT bool APP_ask_application_by_name(const char *name, APP_application_data_s *out);
KVUI_EXPORT bool APP_ask_application_by_id(int id, APP_application_data_s *out);
KVUI_EXPORT void APP_set_current(int id);
// A new persistent copy of the standard ids (free with SM_free).
KVUI_EXPORT void APP_ask_all_application_ids(int **ids, int *count);
KVUI_EXPORT bool APP_ask_gateway_application_change();
KVUI_EXPORT void APP_set_gateway_application_change(bool changed);

// ---- Libraries ----
KVUI_EXPORT bool APP_add_library_to_application(int id, const char *name);
KVUI_EXPORT int APP_delete_all_app_libraries(int id);
// The count; *libraries is the table's own list (null with count 0 for an
// id that is not registered).
KVUI_EXPORT int APP_ask_libraries(int id, APP_library_s **libraries);
KVUI_EXPORT int APP_ask_current_libraries(APP_library_s **libraries);

// ---- Menu files ----
// 0, APP_ERROR_BAD_ID or APP_ERROR_BAD_MENU_FILE. A path without a type is
// taken as the menu file of that name; a file already named is not added
// again.
KVUI_EXPORT int APP_add_file_to_application(int id, const char *path);
KVUI_EXPORT int APP_delete_all_app_files(int id);
// Apply to each of the application's configurations that is not
// auto-configured: 0 or APP_ERROR_BAD_ID.
KVUI_EXPORT int APP_configure_buttons(int id, const int *ids, int count);
KVUI_EXPORT int APP_unconfigure_buttons(int id, const int *ids, int count);
// The first menu file of the current application (owned by the table), or
// null.
KVUI_EXPORT const char *APP_ask_current_application_men_file();

// ---- Cue line ----
KVUI_EXPORT void APP_set_current_application_cue();

// ---- Application switching ---------------------------------------------------
// Changes to a registered application (escaping to the command loop when
// asked), or enters it when it is a task environment.
KVUI_EXPORT void UI_APP__change_application(int id, const char *title, bool escape);
// Returns the session to the base application.
KVUI_EXPORT void UI_APP_return_to_gateway();

// ---- Custom applications -----------------------------------------------------
// Tells the functions registered for state changes of custom dialogs about a
// state change (2 lock, 3 unlock) made by `owner` (1 a descriptor).
KVUI_EXPORT void KVUI_call_change_state(int state, int owner);
