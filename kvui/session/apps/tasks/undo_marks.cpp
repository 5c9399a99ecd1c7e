// The undo marks that frame a task environment's work: the initial mark set
// on entry, the active mark its commands roll back to, the valid-model mark
// of the last good model and update marks between them.
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "datakeep/undo.h"
#include <kvui/ui_te.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace kvui::app {
namespace {

// The names come from UI_TE_init_undo and the three marks are set by the functions below;
// UNDO_NO_MARK means a mark is not set, and initialised guards the calls that need the names.
struct state_s {
  bool initialised = false;
  std::string update_mark_name;
  std::string task_entry_name;
  std::string task_exit_name;
  UNDO_mark_t initial = UNDO_NO_MARK;
  UNDO_mark_t active = UNDO_NO_MARK;
  UNDO_mark_t valid_model = UNDO_NO_MARK;
};
state_s s;
const kvui::session_registration reg{"task undo marks", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Marks of the task journal are not flagged important by the task itself.
constexpr bool kInitialMarkImportance = false;

// Zero passes through; any other code is logged with the message and raised, so the caller goes on
// only after success.
void raise_on_error(int code, const char *message) {
  if (code == 0)
    return;
  ERROR_lprintf("%s\n", message);
  ERROR_raise(code);
}

// Marks are set through the journal session; a nonzero code is logged and raised, so a returned
// mark always comes from a call that answered zero.
UNDO_mark_t set_mark(UNDO_KV_user_visibility_t visibility, const char *name) {
  UNDO_mark_t mark = UNDO_NO_MARK;
  if (const int code = JA_SESSION_set_undo_mark(visibility, name, &mark); code != 0) {
    ERROR_lprintf("Error setting undo mark %d\n", code);
    ERROR_raise(code);
  }
  return mark;
}

// UNDO_NO_MARK is tested first, so the undo service is never asked about an unset mark.
bool exists(UNDO_mark_t mark) { return mark != UNDO_NO_MARK && UNDO_KV_mark_exists(mark); }

// The first mark set after `mark`, or UNDO_NO_MARK.
UNDO_mark_t mark_after(UNDO_mark_t mark) {
  // UI_TE_ask_next_undo_mark below searches the visible and invisible lists together.
  UNDO_mark_t next = UNDO_NO_MARK;
  return UI_TE_ask_next_undo_mark(mark, &next) ? next : UNDO_NO_MARK;
}

// The mark the task's marks are deleted up to: the active one, or the one
// after it when the active mark is the initial mark.
UNDO_mark_t delete_limit() {
  // With initial and active both 10 and mark 12 after it, the limit is 12; with nothing after 10
  // it stays 10.
  if (s.active == s.initial) {
    const UNDO_mark_t after = mark_after(s.initial);
    return after != UNDO_NO_MARK ? after : s.initial;
  }
  return s.active;
}

// The first entry of the list whose id is above the mark (lists are oldest
// first, so this is the next mark of that list).
UNDO_mark_t next_in_list(int list, UNDO_mark_t mark) {
  const UNDO_mark_t *marks = nullptr;
  int count = 0;
  // A failed query and an empty list both answer UNDO_NO_MARK.
  if (UNDO_KV_ask_mark_list(list, &marks, &count) != 0 || count == 0)
    return UNDO_NO_MARK;
  // upper_bound needs the ids ascending and finds the first one strictly above the mark: in {3, 7,
  // 9}, mark 7 gives 9 and mark 9 gives none.
  const UNDO_mark_t *found = std::upper_bound(marks, marks + count, mark);
  return found != marks + count ? *found : UNDO_NO_MARK;
}

} // namespace

} // namespace kvui::app

using namespace kvui::app;

// All three names must be given; otherwise the check reports and the stored names and flag stay as
// they were.
void UI_TE_init_undo(const char *update_mark_name, const char *task_entry_name,
                     const char *task_exit_name) {
  const bool given =
      update_mark_name != nullptr && task_entry_name != nullptr && task_exit_name != nullptr;
  ERROR_check(given,
              "update_mark_name != NULL && task_env_enter_name != NULL && task_env_exit_name != NULL");
  if (!given)
    return;
  s.update_mark_name = update_mark_name;
  s.task_entry_name = task_entry_name;
  s.task_exit_name = task_exit_name;
  s.initialised = true;
}

// Clearing the flag makes UI_TE_set_initial_mark refuse until the names are given again.
void UI_TE_exit_undo() {
  s.update_mark_name.clear();
  s.task_entry_name.clear();
  s.task_exit_name.clear();
  s.initialised = false;
}

int UI_TE_set_undo_mark(int visibility, const char *name) {
  return set_mark(visibility != 0 ? UNDO_KV_VISIBLE : UNDO_KV_INVISIBLE, name);
}

// Update marks are visible and share the update name, but unlike the valid-model mark they are not
// kept in the state.
int UI_TE_set_update_mark() { return set_mark(UNDO_KV_VISIBLE, s.update_mark_name.c_str()); }

int UI_TE_set_valid_model_mark() {
  s.valid_model = set_mark(UNDO_KV_VISIBLE, s.update_mark_name.c_str());
  return s.valid_model;
}

// The selection highlight is off while the mark is set and is turned back on afterwards.
int UI_TE_set_sel_mark(const char *name, SEL_list_s *list) {
  highlight_selection_list(list, false);
  const UNDO_mark_t mark = set_mark(UNDO_KV_INVISIBLE, name);
  highlight_selection_list(list, true);
  return mark;
}

void UI_TE_set_initial_mark() {
  if (!s.initialised) {
    kvui::report(std::source_location::current(), "UI_TE_init_undo must be called first");
    return;
  }
  // The initial mark is invisible, carries the entry name and is set not important; a valid-model
  // mark follows it under the update name.
  s.initial = set_mark(UNDO_KV_INVISIBLE, s.task_entry_name.c_str());
  UNDO_KV_set_mark_importance(s.initial, nullptr, kInitialMarkImportance);
  s.valid_model = set_mark(UNDO_KV_INVISIBLE, s.update_mark_name.c_str());
  // An active mark newer than the new initial mark is kept; otherwise active and valid model both
  // become the initial mark, and the valid-model mark just set stays in the journal unreferenced.
  if (s.active == UNDO_NO_MARK || s.active < s.initial) {
    s.active = s.initial;
    s.valid_model = s.initial;
  }
}

void UI_TE_set_active_mark(const char *name) {
  // A caller that passes its own name does not need the names from UI_TE_init_undo.
  if (name == nullptr && !s.initialised) {
    kvui::report(std::source_location::current(), "UI_TE_init_undo must be called first");
    return;
  }
  // Before the new active mark is set, marks are deleted up to the limit with flag 0; compressing
  // passes 1.
  if (exists(s.active))
    raise_on_error(JA_SESSION_delete_undo_marks_up_to_mark(delete_limit(), 0),
                   "Error deleting undo marks");
  s.active = set_mark(UNDO_KV_INVISIBLE, name != nullptr ? name : s.task_entry_name.c_str());
  s.valid_model = s.active;
}

int UI_TE_ask_active_mark() { return s.active; }

// Fallback order: the valid-model mark, then the initial mark, then the first mark after it, which
// may be UNDO_NO_MARK.
int UI_TE_ask_valid_model_mark() {
  if (exists(s.valid_model))
    return s.valid_model;
  if (exists(s.initial))
    return s.initial;
  return mark_after(s.initial);
}

// The initial mark stays in the journal under the exit name; a failed rename is only logged, and
// all three marks are unset.
void UI_TE_reset_initial_mark() {
  if (UNDO_KV_rename_mark(s.initial, s.task_exit_name.c_str()) != 0)
    ERROR_lprintf("Failed to rename initial UNDO mark on TE exit\n");
  s.initial = UNDO_NO_MARK;
  s.active = UNDO_NO_MARK;
  s.valid_model = UNDO_NO_MARK;
}

// The deletion is the same as in UI_TE_set_active_mark but with flag 1, and nothing happens when
// no active mark exists.
void UI_TE_compress_task_marks() {
  if (!exists(s.active))
    return;
  raise_on_error(JA_SESSION_delete_undo_marks_up_to_mark(delete_limit(), 1),
                 "Error compressing task undo marks");
}

// The answer is the smaller of the two lists' next ids: visible 12 and invisible 11 give 11; when
// both are missing, false is returned and *next is left unchanged.
bool UI_TE_ask_next_undo_mark(int mark, int *next) {
  const UNDO_mark_t visible = next_in_list(UNDO_KV_VISIBLE_LIST, mark);
  const UNDO_mark_t invisible = next_in_list(UNDO_KV_INVISIBLE_LIST, mark);
  if (visible == UNDO_NO_MARK && invisible == UNDO_NO_MARK)
    return false;
  if (visible == UNDO_NO_MARK || invisible == UNDO_NO_MARK)
    *next = visible != UNDO_NO_MARK ? visible : invisible;
  else
    *next = std::min(visible, invisible);
  return true;
}

// Marks are deleted up to this one only when some mark follows it, and that call's result is not
// checked; a failed visibility change raises only in checking mode.
void UI_TE_replace_undo_marks(int mark) {
  const UNDO_mark_t after = mark_after(mark);
  if (after != UNDO_NO_MARK)
    JA_SESSION_delete_undo_marks_up_to_mark(mark, 0);
  if (UNDO_KV_set_mark_visibility(mark, UNDO_KV_INVISIBLE) != 0 && kvui::checking()) {
    ERROR_lprintf("Error changing visibility of undo mark\n");
    ERROR_raise(UNDO_ERROR_NO_SUCH_MARK);
  }
}

// An unset or unknown mark does nothing; a failed rollback raises, while a failed deletion raises
// only in checking mode.
void UI_TE_undo_to_mark(int mark, bool delete_mark) {
  if (!exists(mark))
    return;
  raise_on_error(JA_SESSION_undo_to_mark(mark), "Error rolling back to undo mark");
  if (delete_mark) {
    const int code = UNDO_KV_delete_mark(mark);
    if (code != 0 && kvui::checking())
      raise_on_error(code, "Error deleting undo mark");
  }
}
