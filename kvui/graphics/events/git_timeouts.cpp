// The engine's small one-shot time-outs that belong to no single step of
// the state machine: the freeze after the host moved the view, the guards
// after a middle-button drag release and after a selection, the
// confirmation time-out, the overlay render after a posted motion and the
// pointer-left time-out. Each callback forgets its handle first; arming
// removes a pending one.
#include "kvui/graphics/events/git_timeout_handle.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_context.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>
#include <kvui/ui_qp.h>

#include "basesvc/errors/debug.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include "kvui/graphics/events/git_trace.h"
#include "winlayer/graphics/ogp.h"

namespace {

// While the freeze timer is pending, every motion is dropped; once it has fired,
// freeze_drops_motion drops this many more motions, one per call.
constexpr int FREEZE_MOTIONS = 15;
constexpr unsigned QP_GUARD_MS = 150;
constexpr unsigned SELECTION_GUARD_MS = 1000;
constexpr unsigned RENDER_DELAY_MS = 300;
constexpr unsigned POINTER_LEFT_MS = 300;
// Debug token under which this file's trace lines print.
constexpr const char *TOKEN = "GIT_main";
// With checking on and this token's flag on, grot_timeout returns before tearing anything down.
constexpr const char *KILL_GROT_TOKEN = "GIT kill grot";

// One handle per time-out, null whenever none is pending; freeze_count is the number of motions
// still to drop after the freeze timer has fired.
struct state_s {
  EVT_registered_timeout_s *freeze = nullptr;
  int freeze_count = 0;
  EVT_registered_timeout_s *qp_guard = nullptr;
  EVT_registered_timeout_s *selection_guard = nullptr;
  EVT_registered_timeout_s *conf = nullptr;
  EVT_registered_timeout_s *render = nullptr;
  EVT_registered_timeout_s *pointer_left = nullptr;
};
state_s s;
// At the normal session reset phase the whole record goes back to its defaults, and record_digest
// records it.
const kvui::session_registration reg{"graphics engine time-outs", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Removes a pending time-out and leaves the handle null, so a second call does nothing.
void remove(EVT_registered_timeout_s *&handle) { git::remove_timeout(handle); }

// Any pending time-out on the same handle is removed first, so each handle has at most one
// registration; the callback gets null data.
void arm(EVT_registered_timeout_s *&handle, EVT_timeout_proc_t proc, unsigned ms) {
  git::rearm_timeout(handle, proc, nullptr, ms);
}

// Each callback nulls its handle first, so the pending queries report false and a later remove
// does not touch a registration that has already fired.
unsigned freeze_timeout(void *) {
  s.freeze = nullptr;
  return 0;
}
unsigned qp_guard_timeout(void *) {
  s.qp_guard = nullptr;
  return 0;
}
unsigned selection_guard_timeout(void *) {
  s.selection_guard = nullptr;
  return 0;
}

// Returns without acting when the handle was already cleared; otherwise it opens the confirmation
// zone and refreshes the cursor.
unsigned conf_timeout(void *) {
  if (s.conf == nullptr)
    return 0;
  s.conf = nullptr;
  git::trace(TOKEN, "\nCONFIRMATION timer expired; displaying ELLIPSIS\n");
  GIT_STATE_begin_conf_zone();
  GIT_CSR_update_cursor(true);
  return 0;
}

unsigned render_ogp_timeout(void *) {
  s.render = nullptr;
  OGP_render_prims();
  return 0;
}

// Does nothing while the drag button is down or the cursor is back inside the window, so a brief
// exit is ignored.
unsigned grot_timeout(void *) {
  s.pointer_left = nullptr;
  if (GIT_STATE_ask_drag_button(true) != 0 || GIT_is_cursor_inside_gw())
    return 0;
  git::trace(TOKEN, "\n<<<< grot_timeout(): GIT_is_cursor_inside_gw() returned FALSE!!!!!\n");
  if (kvui::checking() && RDEBUG_ask_flag(KILL_GROT_TOKEN, RDEBUG_FLAG_ON))
    return 0;
  // Teardown order: stop-motion time-out, engine timers and overlay primitives, then preselection
  // feedback, last position and re-entry, and only then the exit callback of the cursor window's
  // context.
  GIT_arm_stop_motion_timeout(nullptr);
  git::kill_timers();
  OGP_delete_prims();
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
  GIT_STATE_reset_last_pos();
  git::set_reentry();
  KVUI_selection_s *c = git::cursor_context();
  if (c != nullptr && c->exit_gw_cb != nullptr)
    c->exit_gw_cb(c);
  git::trace(TOKEN, "\nEXIT grot_timeout() >>>>>\n");
  return 0;
}

// Which confirmation UI counts depends on the quick-pick setting.
bool confirmation_up() {
  return GIT_ask_use_quick_pick() ? UI_QP_is_active() : MT_CONF_is_dialog_up();
}

} // namespace

namespace git {

// Also removes the pending overlay render and traces it, but only when one was pending.
void kill_timers() {
  kill_action_timers();
  kill_conf_timer();
  kill_post_motion_timer();
  if (s.render != nullptr)
    trace(TOKEN, "\nGIT_kill_timers(): kill renderOGPPrims timer!!!\n");
  remove(s.render);
}

void end_freeze() {
  remove(s.freeze);
  s.freeze_count = 0;
}

// Example: after GIT_do_freeze_timeout_with_value, motions drop while the timer runs, with no
// count spent; after it fires, 15 more drop (count 15 down to 0) and the 16th passes.
bool freeze_drops_motion() {
  if (s.freeze != nullptr)
    return true;
  if (s.freeze_count <= 0)
    return false;
  --s.freeze_count;
  return true;
}

void reset_freeze_count() { s.freeze_count = 0; }
bool freeze_timer_pending() { return s.freeze != nullptr; }

// The guard is armed only while a confirmation is up; otherwise any pending guard is removed and
// none replaces it.
void arm_qp_guard() {
  remove(s.qp_guard);
  if (confirmation_up())
    s.qp_guard = EVT_add_timeout(qp_guard_timeout, nullptr, QP_GUARD_MS);
}
void kill_qp_guard() { remove(s.qp_guard); }
bool qp_guard_pending() { return s.qp_guard != nullptr; }

void arm_selection_guard() { arm(s.selection_guard, selection_guard_timeout, SELECTION_GUARD_MS); }
bool selection_guard_pending() { return s.selection_guard != nullptr; }

void arm_conf_timer(unsigned ms) { arm(s.conf, conf_timeout, ms); }
void kill_conf_timer() { remove(s.conf); }
bool conf_timer_pending() { return s.conf != nullptr; }

void arm_render_timer() { arm(s.render, render_ogp_timeout, RENDER_DELAY_MS); }
void kill_render_timer() { remove(s.render); }
bool render_timer_pending() { return s.render != nullptr; }

void arm_pointer_left_timer() { arm(s.pointer_left, grot_timeout, POINTER_LEFT_MS); }
void kill_pointer_left_timer() { remove(s.pointer_left); }
bool pointer_left_timer_pending() { return s.pointer_left != nullptr; }

// Handles are written in the order freeze, quick-pick guard, selection guard, confirmation,
// render, pointer-left.
void ask_engine_timeouts(const void *handles[ENGINE_TIMEOUTS]) {
  const EVT_registered_timeout_s *all[ENGINE_TIMEOUTS] = {
      s.freeze, s.qp_guard, s.selection_guard, s.conf, s.render, s.pointer_left};
  for (int i = 0; i < ENGINE_TIMEOUTS; ++i)
    handles[i] = all[i];
}

} // namespace git

void GIT_kill_timers() { git::kill_timers(); }

// A non-positive delay arms a zero-delay timer. While a macro plays, the pending freeze is
// removed, none is armed, and freeze_count is left unchanged.
void GIT_do_freeze_timeout_with_value(int milliseconds) {
  git::trace(TOKEN, "\ndo_freeze_timeout()\n");
  remove(s.freeze);
  if (git::macro_playing())
    return;
  s.freeze = EVT_add_timeout(freeze_timeout, nullptr,
                             milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0u);
  s.freeze_count = FREEZE_MOTIONS;
}

void GIT_kill_mb2_dynamics() {
  git::trace(TOKEN, "\nGIT_kill_mb2_dynamics(): calling GIT_MDYN__process_end_drag().\n");
  GIT_MDYN__process_end_drag();
}
