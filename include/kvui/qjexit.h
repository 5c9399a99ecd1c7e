// User exits (numbered hooks at fixed points of the application, each
// bound through an environment variable to a user-function library or a
// program of the application's language) and custom applications (user
// programs that lock the user interface while they work, show dialogs under
// a protocol and add pull-down menus of their own).
#pragma once
#include <kvui/kvui_export.h>

// ---- User exits -----------------------------------------------------------------
inline constexpr int QJEXIT_ROW_COUNT = 72;
inline constexpr int QJEXIT_FIRST = 1;
inline constexpr int QJEXIT_LAST = 71;
inline constexpr const char *QJEXIT_DEFAULT_VARIABLE = "USER_DEFAULT";
// Row states.
inline constexpr int QJEXIT_UNRESOLVED = 0;
inline constexpr int QJEXIT_LIBRARY = 1;
inline constexpr int QJEXIT_PROGRAM = 2;
inline constexpr int QJEXIT_UNBOUND = 3;
// The status of an exit that could not be run.
inline constexpr int QJEXIT_STATUS_FAILED = -1;

// The entry of a user-function library: (file specification, response) ->
// status.
using QJEXIT_entry_fn_t = int (*)(const char *file_spec, int *response);
using QJEXIT_working_fn_t = int (*)(bool on);

KVUI_EXPORT void qjexit(const int *exit_number, const char *file_spec, int *response,
                        int *status);
// Loads the library at an absolute path and calls its entry; a relative
// path, a library that does not load or a missing entry answers
// QJEXIT_STATUS_FAILED with a log line.
KVUI_EXPORT int QJEXIT_run_user_function(const char *path, const char *file_spec, int *response,
                                         const char *entry, QJEXIT_working_fn_t working);
KVUI_EXPORT void QJEXIT_no_part_to_gwy_interact(bool on);

// ---- Custom applications -------------------------------------------------------------
inline constexpr int KVUI_LOCK_STATE_LOCKED = 2;
inline constexpr int KVUI_LOCK_STATE_UNLOCKED = 3;
inline constexpr int KVUI_LOCK_GRANTED = 5;
inline constexpr int KVUI_LOCK_ALREADY = 6;
inline constexpr int KVUI_LOCK_REFUSED = 7;
inline constexpr int KVUI_UNLOCKED = 8;
inline constexpr int KVUI_NOT_LOCKED = 9;
inline constexpr int KVUI_UNLOCKED_OUTSIDE_FUNCTION = 10;
inline constexpr const char *KVUI_PROTOCOL_TEXT =
    "The correct protocol has not been called to display this dialog";

using KVUI_change_state_fn_t = void (*)(int state);
using KVUI_special_ufun_fn_t = void (*)(bool on);

KVUI_EXPORT int KVUI_register_change_state(KVUI_change_state_fn_t fn, const char *appl_name);
KVUI_EXPORT int KVUI_lock_kv_access(int lock_kind);
KVUI_EXPORT int KVUI_unlock_kv_access(int lock_kind);
KVUI_EXPORT int KVUI_ask_lock_status();
KVUI_EXPORT int KVUI_set_force_unlock_flag();
// Whether a custom application holds a lock.
KVUI_EXPORT bool KVUI_is_locked_by_custom_application();
KVUI_EXPORT void KVUI_enter_user_function(bool *allowed);
KVUI_EXPORT void KVUI_exit_user_function();
KVUI_EXPORT void kvui_ftn_enter_user_function(int *allowed);
KVUI_EXPORT void kvui_ftn_exit_user_function();
KVUI_EXPORT int KVUI_cancel_qj_dialog(int kind);
KVUI_EXPORT void KVUI_register_SpecialUFun(KVUI_special_ufun_fn_t fn);
KVUI_EXPORT void KVUI_set_broken_image_flag(bool on);
KVUI_EXPORT bool KVUI_ask_broken_image_flag();
KVUI_EXPORT int KVUI_dismiss_da2_dialog();
KVUI_EXPORT bool KVUI_ask_had_exception();
KVUI_EXPORT void KVUI_had_exception();
KVUI_EXPORT void KVUI_set_had_exception();
KVUI_EXPORT void KVUI_clear_had_exception();

// ---- Custom pull-down menus ---------------------------------------------------------------
enum QJ_UI_item_type_t : int {
  QJ_UI_MENU = 1,
  QJ_UI_CASCADE_MENU = 2,
  QJ_UI_PUSH_BUTTON = 3,
  QJ_UI_TOGGLE_BUTTON = 4,
  QJ_UI_SEPARATOR = 5,
  QJ_UI_END_CASCADE_MENU = 6,
  QJ_UI_END_MENU = 7,
};
using QJ_UI_button_cb_t = void (*)(int button_id, const char *name, void *client_data);
struct QJ_UI_button_s {
  bool flag; // the initial state of a toggle
  QJ_UI_button_cb_t callback;
  void *client_data;
};
struct QJ_UI_menubar_item_s {
  int type;
  const char *name; // null for an item without a name
  const char *label;
  QJ_UI_button_s button;
};
inline constexpr int QJ_UI_MAX_ITEMS = 127;
inline constexpr const char *QJ_UI_BOX_TITLE = "User Function Custom Application state";
// 0, 1 (the items were refused and a box says why) or 1485015 (no main
// menubar).
KVUI_EXPORT int KVUI_append_to_kv_menu(QJ_UI_menubar_item_s *items,
                                       KVUI_change_state_fn_t change_state,
                                       const char *appl_name);
