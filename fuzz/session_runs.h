// How a fuzzed session ends. The script ends it: used up while the session
// waits for the user, or the user quit. An error that one of the user's
// actions raised is told (as the host tells it) and the session goes on
// with the next action. Any other error that stops the session is a
// finding, as is one that recurs without an action taken.
#pragma once
#include <cstddef>

#include "basesvc/error.h"
#include "basesvc/reg.h"
#include "headless/headless.h"

namespace fuzz {

// A session per input costs what the session writes: the registry lives in
// memory and the system log is captured, not synced to files per line.
// Call at the start of every input.
inline void quiet_session() {
  static const bool quiet = (REG__keep_in_memory_for_tests(), ERROR_capture_log(true), true);
  (void)quiet;
  ERROR_take_captured_log();
}

inline bool script_ended(int code) { return code == HL_ERR_SCRIPT_EXHAUSTED || code == HL_ERR_SESSION_QUIT; }

// Runs `session` (a dialog, the host's command level) again after each
// action that failed, until it returns or the script ends it.
template <typename Session> void run_session(Session session) {
  for (;;) {
    const std::size_t pending = HL_pending_actions();
    try {
      session();
      return;
    } catch (const ERROR_exception_s &error) {
      if (script_ended(error.code()))
        return;
      if (error.code() == HL_ERR_IDLE_WORK_ENDLESS || HL_pending_actions() >= pending)
        __builtin_trap(); // the session stopped on its own
    }
  }
}

} // namespace fuzz
