// The undo journal: changes recorded since each undo mark, marks that the
// user sees (visible) or that only programs use (invisible), a task journal
// session opened around a task environment, and callbacks told when the
// journal moves. Rolling back to a mark puts every byte recorded since it
// back as it was and forgets the marks set after it.
#pragma once
#include <cstddef>

// An undo mark; 0 is no mark. Ids grow with every mark set.
using UNDO_mark_t = int;
inline constexpr UNDO_mark_t UNDO_NO_MARK = 0;

enum UNDO_KV_user_visibility_t : int { UNDO_KV_INVISIBLE = 0, UNDO_KV_VISIBLE = 1 };

// The two mark lists: the marks the user sees and the others.
inline constexpr int UNDO_KV_VISIBLE_LIST = 0;
inline constexpr int UNDO_KV_INVISIBLE_LIST = 1;

// Error codes of the journal.
inline constexpr int UNDO_ERROR_NO_SUCH_MARK = 1520001;
inline constexpr int UNDO_ERROR_NO_TASK_SESSION = 1520002;
inline constexpr int UNDO_ERROR_BAD_LIST = 1520003;

// ---- Recording ---------------------------------------------------------------
// Keeps the present contents of the bytes, so that rolling back to a mark
// set before this call writes them back. With no mark set nothing can roll
// back to before the change, and nothing is kept.
void UNDO_save_bytes(void *address, std::size_t size);

// Whether a roll-back is running now.
bool UNDO_is_backing();
// A handler the roll-back that takes back the present change calls after
// it has put the bytes back (once; forgotten with the change).
using UNDO_handler_fn_t = void (*)();
void UNDO_set_handler(UNDO_handler_fn_t handler);
// The same with a record: the handler gets it, then the journal frees it
// with SM_free (also when nothing can roll back to before the change, or
// the journal is reset).
using UNDO_record_handler_fn_t = void (*)(void *record);
void UNDO_set_handler(UNDO_record_handler_fn_t handler, void *record);
// The undo logging: `before` runs before every roll-back, `after` after it
// with the mark rolled back to; both once UNDO_KV_log_on has run.
using UNDO_KV_log_fn_t = void (*)();
using UNDO_KV_log_mark_fn_t = void (*)(UNDO_mark_t mark);
void UNDO_KV_init_log_fns(UNDO_KV_log_fn_t before, UNDO_KV_log_mark_fn_t after);
void UNDO_KV_log_on();
// 1 for a mark the user sees, 0 for another, -1 for no such mark.
int UNDO_KV_ask_mark_visibility(UNDO_mark_t mark);
// Changes when a mark is set and when the journal rolls back: an object
// logged in the present epoch need not be logged again.
int UNDO_ask_epoch();
// How many roll-backs have run: what was read before one may be stale.
int UNDO_ask_rollback_count();

// ---- Marks ---------------------------------------------------------------------
// Sets a mark with a copy of the name (null is no name): 0 and the mark.
int JA_SESSION_set_undo_mark(UNDO_KV_user_visibility_t visibility, const char *name,
                             UNDO_mark_t *mark);
// Forgets every mark set after `mark` (the mark itself stays); what was
// recorded after them now belongs to `mark`. `compress` (1 at the end of a
// task, 0 on the way) is kept for the journal's own storage; the changes
// stay either way.
int JA_SESSION_delete_undo_marks_up_to_mark(UNDO_mark_t mark, int compress);
// Rolls back to the mark (which stays) and forgets the marks after it.
int JA_SESSION_undo_to_mark(UNDO_mark_t mark);
int UNDO_KV_undo_to_mark(UNDO_mark_t mark);
// Sets a mark of the data manager with a copy of the name (null is no
// name): 0 and the mark, as JA_SESSION_set_undo_mark.
int UNDO_KV_set_mark(UNDO_KV_user_visibility_t visibility, const char *name, UNDO_mark_t *mark);
// Forgets one mark; its changes belong to the mark before it.
int UNDO_KV_delete_mark(UNDO_mark_t mark);
int JA_SESSION_delete_undo_mark(UNDO_mark_t mark);
int UNDO_KV_delete_all_marks();
bool UNDO_KV_mark_exists(UNDO_mark_t mark);
int UNDO_KV_set_mark_visibility(UNDO_mark_t mark, UNDO_KV_user_visibility_t visibility);
int UNDO_KV_rename_mark(UNDO_mark_t mark, const char *name);
// The mark's name ("" for none), null for no such mark.
const char *UNDO_KV_ask_mark_name(UNDO_mark_t mark);
// Marks a mark important (kept when the journal is trimmed); the name, when
// given, replaces the mark's.
int UNDO_KV_set_mark_importance(UNDO_mark_t mark, const char *name, bool important);
bool UNDO_KV_is_mark_important(UNDO_mark_t mark);
// The marks of one list, oldest first, valid until the journal next
// changes: 0 or UNDO_ERROR_BAD_LIST.
int UNDO_KV_ask_mark_list(int list, const UNDO_mark_t **marks, int *count);
// The newest visible mark set after `mark` (the one an undo goes back to),
// or UNDO_NO_MARK: 0 or UNDO_ERROR_NO_SUCH_MARK for a mark that is gone.
int UNDO_KV_ask_next_vis_mark(UNDO_mark_t mark, UNDO_mark_t *next);
UNDO_mark_t JAX_SESSION_get_newest_visible_undo_mark();

// Whether undo follows the application (the application's undo bit).
void UNDO_KV_set_application_undo_state(bool on);
bool UNDO_KV_ask_application_undo_state();

// ---- The task journal session ----------------------------------------------------
void JA_SESSION_begin_task_environment();
// UNDO_ERROR_NO_TASK_SESSION when none is open.
int JA_SESSION_end_task_environment();
bool JA_SESSION_in_task_environment();

// ---- The user's undo ------------------------------------------------------------
// The user's undo: calls the callbacks of the reason "KVII: user undo", then
// rolls back to the newest visible mark, forgets it and calls those of
// "KVII: post user undo". False when there is nothing to undo.
bool UNDO_KV_user_undo();
// The display's part of a user's undo: `before` runs once there is a mark
// to go back to, before the roll-back, and `after` once it is done. Set
// once by the display as it loads; a session reset keeps them.
using UNDO_KV_user_undo_hook_t = void (*)();
void UNDO_KV_set_user_undo_hooks(UNDO_KV_user_undo_hook_t before, UNDO_KV_user_undo_hook_t after);

// ---- Journal callbacks -----------------------------------------------------------
// Events the journal tells: 0 a roll-back (phase 0 before, 1 after), 4 a mark
// forgotten (phase 0). A mark of -2 listens to every mark.
inline constexpr int UNDO_KV_EVENT_UNDO = 0;
inline constexpr int UNDO_KV_EVENT_DELETE = 4;
inline constexpr int UNDO_KV_ANY_MARK = -2;
using UNDO_KV_misc_cb_t = void (*)(int event, UNDO_mark_t mark, int phase, void *data);
// A handle (never 0) for the unregistration.
int UNDO_KV_register_misc_cb(int event, UNDO_mark_t mark, int phase, UNDO_KV_misc_cb_t fn,
                             void *data);
void UNDO_KV_unregister_misc_cb(int handle);
int UNDO_KV__misc_cb_count();

// ---- The data manager's lists ----------------------------------------------------
// Abort the lists open in the data manager; each answers how many it closed.
int LM_abort_list();
int lm_abort();
// Test support: opens a data manager list that an abort closes.
void LM__open_list();
int LM__open_list_count();

// Test support: while `code` is not 0, setting a mark (either form) fails
// with it and sets none.
void UNDO__fail_marks(int code);

// Back to an empty journal.
void DATAKEEP_reset_session();
