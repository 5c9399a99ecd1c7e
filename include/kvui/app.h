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

// Reads the application's menu files that are not loaded yet into its
// configurations and, unless the configuration is kept, configures the
// main menubar with them: 0 or APP_ERROR_BAD_ID. Unloading undoes that.
KVUI_EXPORT int APP_load_all_menu_files(int id, bool keep_configuration);
KVUI_EXPORT int APP_unload_all_menu_files(int id, bool keep_configuration, bool unmanage);
// Reads one menu file into the application's configurations (a file read
// before is not read again); while the application is current its edits
// apply at once. 0, APP_ERROR_BAD_ID, APP_ERROR_BAD_MENU_FILE or the
// reader's error, which the managed form also shows in a box.
KVUI_EXPORT int APP_load_menu_file(int id, const char *path);
KVUI_EXPORT int APP_load_menu_file_unmanaged(int id, const char *path);

// ---- Cue line ----
KVUI_EXPORT void APP_set_current_application_cue();

// ---- Application switching ---------------------------------------------------
// Errors of the switch: the application has no loop word (it cannot be
// entered), and a task environment asked for inside another one.
inline constexpr int APP_ERROR_NO_LOOP = 1495000;
inline constexpr int APP_ERROR_TASK_IN_TASK = 1495004;

// Escapes that carry control across the stack. An application change
// restarts the command loop with APP_CHANGE_ESCAPE + the new id; the codes
// up to APP_CHANGE_ESCAPE_LAST are the ones the menubar treats as changes.
inline constexpr int APP_CHANGE_ESCAPE = 896084;
inline constexpr int APP_CHANGE_ESCAPE_LAST = 896184;
inline constexpr int APP_LEAVE_TASK_ESCAPE = 3280000;
inline constexpr int APP_ABORT_ESCAPE = 1010001;

// Application ids with a fixed meaning.
inline constexpr int APP_DRAFTING_ID = 1;
inline constexpr int APP_MODELING_ID = 40;
inline constexpr int APP_STUDIO_ID = 88;
inline constexpr int APP_SIMULATION_ID = 68;
inline constexpr int APP_SIMULATION_ALT_ID = 89;

// The loop word of an application: the event loop it runs (usually
// UI_APP_event_loop). The task word of a task environment: its own loop,
// given the client data of the entry (usually UI_APP_task_event_loop).
using APP_loop_fn_t = void (*)();
using APP_task_fn_t = void (*)(void *client_data);

// Changes to a registered application (escaping to the command loop when
// asked), or enters it when it is a task environment. The title is copied.
KVUI_EXPORT void UI_APP__change_application(int id, const char *title, bool escape);
// Returns the session to the base application (48 with a root part, else
// 80), escaping.
KVUI_EXPORT void UI_APP_return_to_gateway();
// Leaves and initialises the current application again and escapes.
KVUI_EXPORT void UI_APP_reenter_application();
// Escapes with APP_LEAVE_TASK_ESCAPE (a box when no application is current).
KVUI_EXPORT void UI_APP_exit_task_environment();
KVUI_EXPORT void UI_APP_exit_generic_app();

// ---- Event loops (none returns but by an error or escape) --------------------
KVUI_EXPORT void UI_APP_event_loop();
KVUI_EXPORT void UI_APP_task_event_loop(void *client_data);
KVUI_EXPORT void UI_ThirdPartyApp_event_loop();
KVUI_EXPORT void UI_APP_activate_da1_button(int button_id);

// ---- Help, buttons and the part -----------------------------------------------
KVUI_EXPORT void UI_APP_set_help();
KVUI_EXPORT void UI_APP_hide_and_set_unavailable();
inline constexpr int UI_APP_FIRST_BUTTON = 12289;
inline constexpr int UI_APP_LAST_BUTTON = 12329;
KVUI_EXPORT void UI_APP_ask_button_range(int *first, int *last);
enum UI_WCS_draw_flag_t : int { UI_WCS_DRAW_ON_OPEN = 2 };
using UI_WCS_callback_t = void (*)(UI_WCS_draw_flag_t flag);
KVUI_EXPORT void UI_APP_register_wcs_callbacks(UI_WCS_callback_t callback);
// Called by the host whenever parts are opened or closed.
KVUI_EXPORT void UI_APP_update_part_state();
// The variable that, set to 0, tells the layout when the first part opens.
inline constexpr const char *UI_APP_BACKGROUND_NOPART_VARIABLE = "KVII_BACKGROUND_NOPART";

// ---- Abort ---------------------------------------------------------------------
inline constexpr const char *UI_ABORT_MESSAGE = "Your operation has been aborted";
KVUI_EXPORT void UI_ABORT_operation_aborted();
// Cleans up after the first abort since registration; always escapes with
// APP_ABORT_ESCAPE.
[[noreturn]] KVUI_EXPORT void UI_ABORT_cleanup_and_return();

// ---- Custom applications -----------------------------------------------------
// Tells the functions registered for state changes of custom dialogs about a
// state change (2 lock, 3 unlock) made by `owner` (1 a descriptor).
KVUI_EXPORT void KVUI_call_change_state(int state, int owner);
