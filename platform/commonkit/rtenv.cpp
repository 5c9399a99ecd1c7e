/*
 * Holds the process's run state in one static record: the run environment, whether the data
 * manager is active, and the abort state. The abort state is a pending request, a lock level that
 * holds the request back, and a registered routine with its first-abort mark. Reset restores the
 * defaults.
 */
#include "commonkit/rtenv.h"

#include "basesvc/errors/error.h"

namespace {

struct run_s {
  int environment = RTENV_INTERACTIVE;
  bool data_manager = false;
  bool abort_requested = false;
  int lock_level = 0;
  bool first_abort = false;
  ABORT_routine_t routine = nullptr;
};
run_s g_run;

} // namespace

int RTENV_ask_env() { return g_run.environment; }

bool RTENV_set_env(int environment) {
  if (environment < RTENV_FIRST || environment > RTENV_LAST)
    return false;
  g_run.environment = environment;
  return true;
}

bool ATEST_is_interactive() { return g_run.environment == RTENV_INTERACTIVE; }

bool RTENV_is_data_manager_active() { return g_run.data_manager; }
void RTENV_set_data_manager_active(bool active) { g_run.data_manager = active; }

// The first-abort mark is raised only while a routine is registered, and registering a routine
// clears it.
void ABORT_request_abort() {
  g_run.abort_requested = true;
  if (g_run.routine != nullptr)
    g_run.first_abort = true;
}

bool ABORT_is_abort_requested() { return g_run.abort_requested; }
// A pending request counts only when no lock is held; at lock level 2 it waits for two decrements.
bool ABORT_ask_flag_status() { return g_run.abort_requested && g_run.lock_level == 0; }
void ABORT_clear_abort() { g_run.abort_requested = false; }
void ABORT_increment_lock_level() { ++g_run.lock_level; }
void ABORT_decrement_lock_level() {
  if (g_run.lock_level > 0)
    --g_run.lock_level;
}
int ABORT_ask_lock_level() { return g_run.lock_level; }
void ABORT_reset_lock_level() { g_run.lock_level = 0; }
bool ABORT_is_first_abort_since_registered() { return g_run.first_abort; }
void ABORT_clear_first_abort() { g_run.first_abort = false; }

void ABORT_set_abort_routine(ABORT_routine_t routine) {
  g_run.routine = routine;
  g_run.first_abort = false;
}

ABORT_routine_t ABORT_ask_abort_routine() { return g_run.routine; }

// The request is noted; the operation that polls it raises the abort.
void ABORT_standard_kv_abort() { g_run.abort_requested = true; }

void ERROR_user_abort() { ERROR_raise(ERROR_USER_ABORT); }

void RTENV__reset_for_tests() { g_run = run_s{}; }
