// What the engine does when the selection stack changes the active context:
// whatever the window showed or had pending for the context that was
// active (overlay, held macro event, override cursor, time-outs) goes, and
// persistent-selection clients' actions are processed again. A context
// made active also takes the rubber band a command set up for it before it
// existed.
#include <kvui/git.h>
#include <kvui/git_context.h>

#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "winlayer/graphics/ogp.h"

namespace {

constexpr int NO_OVERRIDE = -1;

struct state_s {
  bool psc_actions_enabled = true;
};
state_s s;
const kvui::session_registration reg{"selection-stack hooks", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// What every change of the active context leaves behind.
void forget_window_work() {
  git::kill_timers();
  git::kill_filter_timer();
  s.psc_actions_enabled = true;
}

void end_feedback(bool display) {
  OGP_delete_prims();
  GIT_set_cached_event_saved(false);
  GIT_CSR_set_override_cursor(NO_OVERRIDE);
  GIT_CSR_update_cursor(display);
  forget_window_work();
}

} // namespace

namespace git {

void set_psc_actions_enabled(bool on) { s.psc_actions_enabled = on; }

} // namespace git

void GIT_sel_stack_was_pushed(KVUI_selection_s *context) {
  git::apply_pending_rub(context);
  end_feedback(true);
}

void GIT_sel_stack_was_popped() { end_feedback(false); }

void GIT_sel_stack_was_unset() {
  git::forget_pending_rub();
  forget_window_work();
  GIT_set_cached_event_saved(false);
}

void GIT_reset_psc_action_processing() { s.psc_actions_enabled = true; }
bool GIT_ask_psc_actions_enabled() { return s.psc_actions_enabled; }
