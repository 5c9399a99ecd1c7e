// The undo state on entering an application: a task environment's work
// runs in a task journal session of its own, opened as the task is entered
// and closed as it is left.
#include "basesvc/errors/error.h"
#include "datakeep/undo.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace kvui::app {
namespace {

struct state_s {
  bool journal_open = false;
};
state_s s;
const kvui::session_registration reg{"task journal session", [] { s = state_s{}; }};

} // namespace

void set_undo_state(bool undo_bit, bool task_environment) {
  if (task_environment) {
    if (!s.journal_open) {
      JA_SESSION_begin_task_environment();
      s.journal_open = true;
    } else {
      JA_SESSION_end_task_environment();
      s.journal_open = false;
    }
  } else if (s.journal_open) {
    JA_SESSION_end_task_environment();
    s.journal_open = false;
  } else if (const int code = UNDO_KV_delete_all_marks(); code != 0) {
    ERROR_lprintf("UNDO_KV_delete_all_marks error: %d\n", code);
    ERROR_raise(code);
  }
  UNDO_KV_set_application_undo_state(undo_bit);
}

} // namespace kvui::app
