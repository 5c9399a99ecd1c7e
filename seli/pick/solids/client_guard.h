// The state a client's procedure (a filter procedure, an application's
// candidate test) may leave changed, put back when it returns or throws:
// the abort lock, raised while it runs; the preselection feedback lock;
// the context's action and user gesture; the run-time environment.
#pragma once
#include "commonkit/rtenv.h"
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>

namespace solid_pick {

class client_guard {
public:
  explicit client_guard(KVUI_selection_s *context)
      : context_(context), abort_level_(ABORT_ask_lock_level()),
        feedback_locked_(SEL_ask_presel_feedback_locked()), action_(context->action),
        user_gesture_(context->user_gesture), environment_(RTENV_ask_env()) {
    ABORT_increment_lock_level();
  }
  client_guard(const client_guard &) = delete;
  client_guard &operator=(const client_guard &) = delete;
  ~client_guard() {
    ABORT_reset_lock_level();
    for (int i = 0; i < abort_level_; ++i)
      ABORT_increment_lock_level();
    SEL_lock_presel_feedback(feedback_locked_);
    context_->action = action_;
    context_->user_gesture = user_gesture_;
    RTENV_set_env(environment_);
  }

private:
  KVUI_selection_s *context_;
  int abort_level_;
  bool feedback_locked_;
  std::int32_t action_;
  std::int32_t user_gesture_;
  int environment_;
};

} // namespace solid_pick
