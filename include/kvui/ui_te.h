// Task environments (a registered application run inside the current one
// for a focused job), the undo marks that frame their work, and the command
// wrappers that run menubar commands with recovery through those marks.
#pragma once
#include <kvui/kvui_export.h>

struct MB_callback_info_t;
struct SEL_list_s;

// ---- Task environments ----------------------------------------------------------
KVUI_EXPORT void UI_APP_enter_task_environment(int button_id, int task_id, void *client_data);
// Enters the task once the session is in the application (a request made
// while another waits is ignored).
KVUI_EXPORT void UI_APP_enter_app_and_task_environment(int button_id, int task_id,
                                                       int application_id, void *client_data);
KVUI_EXPORT bool UI_APP_is_task_environment();
// New copies (free with SM_free), null outside a task.
KVUI_EXPORT char *UI_APP_ask_task_environment_name();
KVUI_EXPORT char *UI_APP_ask_task_environment_cue();
// 0 outside a task.
KVUI_EXPORT int UI_APP_ask_task_environment_id();

// ---- Undo marks -------------------------------------------------------------------
KVUI_EXPORT void UI_TE_init_undo(const char *update_mark_name, const char *task_entry_name,
                                 const char *task_exit_name);
KVUI_EXPORT void UI_TE_exit_undo();
// visibility: 0 invisible, else visible.
KVUI_EXPORT int UI_TE_set_undo_mark(int visibility, const char *name);
KVUI_EXPORT int UI_TE_set_update_mark();
KVUI_EXPORT int UI_TE_set_valid_model_mark();
KVUI_EXPORT int UI_TE_set_sel_mark(const char *name, SEL_list_s *list);
KVUI_EXPORT void UI_TE_set_initial_mark();
KVUI_EXPORT void UI_TE_set_active_mark(const char *name);
KVUI_EXPORT int UI_TE_ask_active_mark();
KVUI_EXPORT int UI_TE_ask_valid_model_mark();
KVUI_EXPORT void UI_TE_reset_initial_mark();
KVUI_EXPORT void UI_TE_compress_task_marks();
KVUI_EXPORT bool UI_TE_ask_next_undo_mark(int mark, int *next);
KVUI_EXPORT void UI_TE_replace_undo_marks(int mark);
KVUI_EXPORT void UI_TE_undo_to_mark(int mark, bool delete_mark);

// ---- Command wrappers and recovery ---------------------------------------------------
// Menubar button callbacks; the client data points to the command function.
using UI_TE_command_fn_t = void (*)();
KVUI_EXPORT int UI_TE_command(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int UI_TE_modal_command(int button_id, void *client_data, MB_callback_info_t *info);
inline constexpr const char *UI_TE_RECOVERED_TEXT = "Error recovery completed";
inline constexpr const char *UI_TE_NOT_RECOVERED_TEXT = "Nothing was recovered";
// Rolls back the work of a failed command and reports the code: 0 when
// something was rolled back and the code is shown, else the code (or the
// journal's error).
KVUI_EXPORT int UI_TE_try_to_recover(int code, const char *title, bool regenerate);
