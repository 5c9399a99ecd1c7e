// The session's user-interface modes (module top, special, extra-special,
// debug, exception, file-operation, confirm-selection and user-exit
// brackets) with their access tests; the global-function command loop that
// the host enters once; and the rewinding of open dialogs before a command
// runs.
#pragma once
#include <kvui/kvui_export.h>

// =============================================================================
// UI states and access tests
// =============================================================================

// Kinds of user exit.
enum QJEXIT_type_e_t : int {
  QJEXIT_keep_dialog_rules = 0, // current dialog rules, no menubar state touched
  QJEXIT_std_dialogs = 1,       // switches to standard dialogs
  QJEXIT_std_dialogs_alt = 2,   // as 1; the two differ only for their callers
  QJEXIT_no_dialogs = 3,        // no dialog may be shown meanwhile
};

// Default selection scope pushed for every special, extra-special, exception
// and debug bracket.
inline constexpr int KVUI_BRACKET_SELECTION_SCOPE = -99;
// The user-exit depth above which a checking run notes a menubar state error.
inline constexpr int KVUI_MAX_USER_EXIT_DEPTH = 4;
// Reason names of the system-services callback lists run around a file
// operation; each callback gets a pointer to the operation.
inline constexpr const char *KVUI_BEGIN_FILE_OP_CB_REASON = "KVUI: begin file operation cb";
inline constexpr const char *KVUI_END_FILE_OP_CB_REASON = "KVUI: end file operation cb";

inline constexpr const char *KVUI_DISPLAY_DEBUG_VARIABLE = "KVII_DISPLAY_DEBUG";

// Module top.
KVUI_EXPORT void kvUIsetModuleTop();
KVUI_EXPORT void kvUIsetModuleTopStates();
KVUI_EXPORT void kvUIunsetModuleTop();
KVUI_EXPORT bool kvUIatModuleTop();
KVUI_EXPORT bool kvUImenuBarInState(int state);

// Special operations.
// Returns whether the special-off state was clear before (on: true at once
// when special is already enabled; off: false at once when it is not).
KVUI_EXPORT bool kvUIsetSpecial(bool on);
KVUI_EXPORT bool kvUIdisableSpecial();
KVUI_EXPORT bool kvUIifSpecial();
KVUI_EXPORT void kvUIbeginSpecial();
KVUI_EXPORT void kvUIendSpecial();
KVUI_EXPORT void KVUI_begin_extra_special();
KVUI_EXPORT void KVUI_end_extra_special();
KVUI_EXPORT bool KVUI_is_extra_special();
#if KVUI_CURRENT_API()
// The earlier release has no debug level.
KVUI_EXPORT void KVUI_begin_debug();
KVUI_EXPORT void KVUI_end_debug();
#endif

// Exceptions.
KVUI_EXPORT void kvUIbeginException();
KVUI_EXPORT void kvUIendException();

// File operations.
KVUI_EXPORT void kvUIbeginFileOp(int operation);
KVUI_EXPORT void kvUIendFileOp(int operation);

// Confirm selection.
KVUI_EXPORT void kvUIbeginConfirmSelection();
KVUI_EXPORT void kvUIendConfirmSelection();
KVUI_EXPORT bool kvUIisConfirmSelection();

// User exits.
KVUI_EXPORT void kvUIbeginUserExit(QJEXIT_type_e_t kind);
KVUI_EXPORT void kvUIendUserExit(QJEXIT_type_e_t kind);

// Other switches.
KVUI_EXPORT void kvUIenableMechAnimate();
KVUI_EXPORT void kvUIdisableMechAnimate();
KVUI_EXPORT void KVUI_enable_quick_access();
KVUI_EXPORT void KVUI_disable_quick_access();
KVUI_EXPORT bool KVUI_is_da2_open();
KVUI_EXPORT void kvUIdisableUndo();
// True when the undo button call answered 0.
KVUI_EXPORT bool kvUIsetUndo(bool unlock);

// Access tests.
KVUI_EXPORT bool KVUI_is_dialog_special(int dialog);
KVUI_EXPORT bool KVUI_is_dialog_extra_special(int dialog);
KVUI_EXPORT void KVUI_set_da2_vis(bool on);
// True when KVII_DISPLAY_DEBUG is exactly "1"; read on first use and kept.
KVUI_EXPORT bool KVUI_is_display_debug();
KVUI_EXPORT void kvUI_set_switch_drawing(const char *drawing);


// =============================================================================
// Global-function command loop
// =============================================================================

// The escape code that restarts the command loop with another function.
inline constexpr int KVUI_GLOBAL_FUNCTION_ESCAPE = 900000;

using KVUI_global_fn_t = void (*)(int value);
using KVUI_init_global_fn_t = void (*)();
using KVUI_global_cb_t = void (*)();
using KVUI_da2_fn_t = void (*)();
using KVUI_da2_check_fn_t = int (*)();
using KVUI_da2_completion_fn_t = int (*)(int how);

// Completion values of a DA2 request.
inline constexpr int KVUI_DA2_RAN = 1;
inline constexpr int KVUI_DA2_FAILED = 2;

struct MB_callback_info_t;

// Never returns normally. Inside a running loop it raises the escape above;
// outside it becomes the loop. When the windowing layer reports that the
// user has ended the session, the loop ends the session through the
// system-services quit (the host's termination functions run). A null
// function is an internal error and changes nothing.
KVUI_EXPORT void kvUIenterGlobalFunction(KVUI_global_fn_t function, int value);
// A menubar button callback: the data points to the global function.
KVUI_EXPORT void kvUIbranchToGlobal(int id, KVUI_global_fn_t *function, MB_callback_info_t *info);
KVUI_EXPORT void kvUIinitGlobalFunction(KVUI_init_global_fn_t function);
KVUI_EXPORT void kvUIclearGlobalFunction();
KVUI_EXPORT void kvUIregisterGlobalCB(KVUI_global_cb_t callback);
KVUI_EXPORT void kvUIremoveGlobalCB();
KVUI_EXPORT void kvUIenter_task_function(KVUI_global_fn_t function, int value);
KVUI_EXPORT void KVUI_enter_global_da2(KVUI_init_global_fn_t global_func, KVUI_da2_fn_t da2_func,
                                       KVUI_da2_check_fn_t check,
                                       KVUI_da2_completion_fn_t completion);
KVUI_EXPORT bool kvUIinGlobalDa2();
// Around a task environment.
KVUI_EXPORT void kvUIsaveDa2State();
KVUI_EXPORT void kvUIrestoreDa2State();


// =============================================================================
// Rewinding open dialogs
// =============================================================================

enum KVUI_REWIND_LEVEL : int {
  KVUI_REWIND_TO_TOP = 1,
  KVUI_REWIND_OUT_OF_SPECIAL = 2,
  KVUI_REWIND_OUT_OF_EXTRA_SPECIAL = 3,
  KVUI_REWIND_NO_LEVEL = 26, // idle
};

// Results of KVUI_rewind and end states passed to the completion.
enum KVUI_REWIND_STATUS : int {
  KVUI_REWIND_IN_PROGRESS = 13,
  KVUI_REWIND_UNNECESSARY = 14,
  KVUI_REWIND_REJECTED = 15,
  KVUI_REWIND_USER_CANCELLED = 16,
  KVUI_REWIND_COMPLETE = 27,
  KVUI_REWIND_ABORTED = 28,
  KVUI_REWIND_CANCELLED = 29,
  KVUI_REWIND_ERROR_RECOVERY = 30,
};

// Retries of the drivers before they give up.
inline constexpr int KVUI_REWIND_SPECIAL_RETRIES = 7;
inline constexpr int KVUI_REWIND_DA2_RETRIES = 19;

inline constexpr const char *KVUI_REWIND_MSG_CLOSE_DIALOGS =
    "You need to close some application dialogs and then retry your operation.";
inline constexpr const char *KVUI_REWIND_MSG_DIALOG_STOPPED =
    "An application dialog stopped your operation. Close dialog and retry.";
inline constexpr const char *KVUI_REWIND_MSG_UNKNOWN = "Unknown failure reason.";

using KVUI_rewind_cb_t = void (*)(void *client_data, int end_state);
using KVUI_rewind_check_t = bool (*)(void *client_data);

KVUI_EXPORT int KVUI_rewind(int level, KVUI_rewind_cb_t completion, void *client_data,
                            KVUI_rewind_check_t check);
KVUI_EXPORT bool KVUI_ask_rewind_necessary(int level);
KVUI_EXPORT bool KVUI_is_rewind_in_progress(int level);
KVUI_EXPORT bool KVUI_is_any_rewind_in_progress();
KVUI_EXPORT bool KVUI_is_rewind_suspended();
KVUI_EXPORT void KVUI_rewind_finish(int end_state);
KVUI_EXPORT bool KVUI_rewind_note_dialog();
KVUI_EXPORT bool KVUI_rewind_ask_note_dialog();
KVUI_EXPORT void KVUI_rewind_suspend(bool suspend);
KVUI_EXPORT void KVUI_rewind_set_ignore(bool ignore);
KVUI_EXPORT int KVUI_display_rewind_failure_msg(int end_state, const char *text);

