// The middle-button road: each action of an MB2 gesture becomes the user
// gesture it means for view dynamics, the centre of rotation, a chain's
// completion or the completion of a selection intent, handed to user-gesture
// processing with no context so that the window's context or the dynamics
// take it.
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_context.h>
#include <kvui/macro_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_ui.h>

#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/events/git_trace.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss_windows.h"

namespace {

constexpr const char *TOKEN = "GIT_main";
// A hold released after more than 300 ms only sets the centre of rotation; a shorter hold counts
// as a click.
constexpr int LONG_HOLD_MS = 300;
// A gesture code packs four 4-bit fields: button in bits 0-3, press modifiers in 4-7, current
// modifiers in 8-11, button mask in 12-15. Example: button 2, press modifiers 1, modifiers 1, mask
// 2 give 2+16+256+8192 = 8466.
constexpr int SHIFT_MODIFIERS = 4, SHIFT_PRESS = 4, SHIFT_MASK = 12;
constexpr int FIELD = 0xf;

// The window and start point of the current MB2 gesture, plus the press modifiers and mask at drag
// start, which drag compares against.
struct state_s {
  int window = -1;
  double start[3] = {};
  int start_modifiers = 0;
  int start_mask = 0;
  // Set only while git::process_mb2_action runs, and exposed through git::mb2_action_record.
  const GIT__ACTION *record = nullptr; // the record being processed
};
state_s s;
const kvui::session_registration reg{"middle-button road", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s.window); }};

int code_of(const GIT__ACTION *a) {
  // The press field comes from the stored drag start, not from the record, so it stays the same
  // through a drag.
  return (a->button & FIELD) + ((s.start_modifiers & FIELD) << SHIFT_PRESS) +
         ((a->modifiers & FIELD) << (SHIFT_MODIFIERS + SHIFT_PRESS)) +
         ((a->btn_mask & FIELD) << SHIFT_MASK);
}

void set_start(int window, const double point[3]) {
  s.window = window;
  for (int i = 0; i < 3; ++i)
    s.start[i] = point[i];
}

// The user gesture goes to user-gesture processing; a position gesture
// redraws the rubber band of the dynamics window's context.
void hand_over(const GIT__ACTION *a, int action, int user_gesture) {
  // The gesture goes with no context, from the stored start to the record's pos1.
  GIT_process_user_gesture(nullptr, s.window, 0, action, code_of(a), user_gesture, s.start, a->pos1);
  // Only a pre-position gesture of a real drag redraws; a bogus drag stops here.
  if (user_gesture != GIT_U_PRE_POS || GIT_STATE_is_bogus_drag())
    return;
  if (KVUI_selection_s *c = SEL_ask_git_context(s.window)) {
    git::abort_lock_up();
    // The abort lock taken just above is released on scope exit, even if the redraw leaves early.
    const kvui::on_exit down([] { git::abort_lock_down(); });
    GIT_RUB__display(c, GIT_crosshairs_wanted(c));
  }
}

bool cor_allowed(const GIT__ACTION *a, std::uint32_t tag) {
  // Needs a non-zero view-sequence tag and the dynamics' consent, and is refused while an error
  // box runs the event loop.
  return tag != 0 && GIT_MDYN_allow_cor_mode(tag, false, a->pos1) &&
         EVT_loop_ask_current_context() != EVT_EVENT_ERROR_BOX;
}

// An MB2 click: a chain is completed, or the selection intent.
bool single_point(const GIT__ACTION *a, int *user_gesture) {
  KVUI_selection_s *c = SEL_ask_git_context(a->window);
  if (c != nullptr) {
    // The context's view is set to the window's default view, and any cached motion is written
    // before the click.
    c->vsn = VLL_ask_default_vsn(a->window);
    GIT_record_cached_event(c);
  }
  // With modifiers held or no context, true is returned and no user gesture is set.
  if (a->modifiers != 0 || c == nullptr)
    return true;
  // While chaining, the click completes the chain. The window is stored because hand_over sends
  // from s.window.
  if (SEL_is_toolbar_state_on(SEL_IN_CHAINING)) {
    *user_gesture = GIT_U_COMPLETE_CHN;
    s.window = a->window;
    return false;
  }
  git::trace(TOKEN,
             "\nprocess_mb2_action(sel=%p(%s)): GIT_U_SC_END:\n....BEFORE Calling "
             "UI_SC_process_completion(sel)\n",
             static_cast<void *>(c), c->debug_name != nullptr ? c->debug_name : "");
  const bool completed = UI_SC_process_completion(c);
  git::trace(TOKEN, "\n ....AFTER UI_SC_process_completion() retd %s\n", completed ? "TRUE" : "FALSE");
  if (completed) {
    MACRO_record_cursor_event(c->vsn, a->action, GIT_MB2, GIT_U_SC_END);
    double point[3] = {a->pos1[0], a->pos1[1], a->pos1[2]};
    // The point is copied because MACRO_cpos takes a non-const array.
    MACRO_cpos(c->vsn, point);
  }
  // True when the completion did not take the click.
  return !completed;
}

bool hold_released(GIT__ACTION *a) {
  const std::uint32_t tag = DISPLAY_ask_tag_of_active_vseq(a->view);
  // With no active view sequence, the dynamics are reset and false returned.
  if (tag == 0) {
    GIT_MDYN__reset();
    return false;
  }
  int user_gesture = GIT_U_NONE;
  if (cor_allowed(a, tag)) {
    set_start(a->window, a->pos1);
    // The centre of rotation goes to processing at once, with both points at the release position.
    GIT_process_user_gesture(nullptr, a->window, 0, GIT_A_mb2_hold_rel, GIT_MB2, GIT_U_COR,
                             a->pos1, a->pos1);
    user_gesture = GIT_U_COR;
  }
  if (GIT_STATE_ask_mb2_hold_delay() > LONG_HOLD_MS) {
    if (user_gesture != GIT_U_NONE)
      hand_over(a, a->action, user_gesture);
    GIT_MDYN__reset();
    return false;
  }
  // A short hold becomes a click in the record itself. Chaining may then replace the centre of
  // rotation with chain completion.
  a->action = GIT_A_single_pt;
  bool result = single_point(a, &user_gesture);
  if (user_gesture != GIT_U_NONE)
    hand_over(a, a->action, user_gesture);
  GIT_MDYN__reset();
  return result;
}

void begin_drag(GIT__ACTION *a) {
  int user_gesture = GIT_U_NONE;
  // If the dynamics do not apply to these modifiers and buttons, the drag is flagged bogus, so
  // later pre-position gestures do not redraw.
  if (GIT_MDYN__is_applicable(a->press_modifiers, a->btn_mask)) {
    user_gesture = GIT_U_PRE_POS;
    if (!GIT_is_qp_active())
      SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  } else {
    GIT_STATE_set_bogus_drag(true);
  }
  // The drag starts from pos2, with the press modifiers and mask stored for code_of and drag.
  set_start(a->window, a->pos2);
  s.start_modifiers = a->press_modifiers;
  s.start_mask = a->btn_mask;
  if (user_gesture != GIT_U_NONE)
    hand_over(a, a->action, user_gesture);
}

// A key or button pressed or let go mid-drag ends the dynamics and begins
// the one the hand now asks for.
void drag(GIT__ACTION *a) {
  int action = GIT_A_drag;
  if (GIT_MDYN__is_applicable(a->modifiers, a->btn_mask) &&
      (a->modifiers != s.start_modifiers || a->btn_mask != s.start_mask)) {
    GIT_process_user_gesture(nullptr, s.window, 0, GIT_A_two_pt, code_of(a), GIT_U_DRAG_RLS,
                             s.start, a->pos1);
    set_start(s.window, a->pos1);
    s.start_modifiers = a->modifiers;
    s.start_mask = a->btn_mask;
    action = GIT_A_begin_drag;
  }
  hand_over(a, action, GIT_U_PRE_POS);
}

const char *with(int modifiers, int bit, const char *word) { return (modifiers & bit) != 0 ? word : ""; }

} // namespace

namespace git {

bool process_mb2_action(GIT__ACTION *a) {
  // A null record is treated as nothing left for redirection.
  if (a == nullptr)
    return false;
  s.record = a;
  // The record pointer is cleared on every exit from this function.
  const kvui::on_exit forget([] { s.record = nullptr; });
  trace(TOKEN, "\nMB2 Action: %s <%s> <%s>\n", GIT_ask_action_str(a->action),
        with(a->modifiers, GIT_MOD_CTRL, "CTRL"), with(a->modifiers, GIT_MOD_SHIFT, "SHIFT"));
  bool result = false;
  switch (a->action) {
  case GIT_A_mb2_hold_rel: result = hold_released(a); break;
  case GIT_A_single_pt: {
    int user_gesture = GIT_U_NONE;
    result = single_point(a, &user_gesture);
    if (user_gesture != GIT_U_NONE)
      hand_over(a, a->action, user_gesture);
    GIT_MDYN__reset();
    break;
  }
  case GIT_A_two_pt:
    hand_over(a, a->action, GIT_U_DRAG_RLS);
    GIT_MDYN__reset();
    break;
  case GIT_A_begin_drag: begin_drag(a); break;
  case GIT_A_drag: drag(a); break;
  case GIT_A_term_drag: {
    static constexpr double ZERO[3] = {};
    // Unlike the other actions, the window's context receives this one, with zero points and the
    // bare button as code.
    GIT_process_user_gesture(SEL_ask_git_context(a->window), s.window, 0, GIT_A_term_drag,
                             a->button, GIT_U_NONE, ZERO, ZERO);
    result = a->may_redirect;
    GIT_MDYN__reset();
    break;
  }
  case GIT_A_cor_timeout:
  case GIT_A_mb1x_cor: {
    const std::uint32_t tag = DISPLAY_ask_tag_of_active_vseq(a->view);
    if (cor_allowed(a, tag)) {
      set_start(a->window, a->pos1);
      hand_over(a, a->action, GIT_U_COR);
    }
    break;
  }
  default: break;
  }
  trace(TOKEN, "\nprocess_mb2_action(): ret may_redirect = %s\n", result ? "TRUE" : "FALSE");
  return result;
}

const GIT__ACTION *mb2_action_record() { return s.record; }

bool process_mb2_gesture(int window, int view, int action, int code, int user_gesture,
                         const double *point, bool *result) {
  *result = true;
  // A centre-of-rotation gesture from a click, a hold release or either centre-of-rotation action
  // defines the centre directly.
  if (user_gesture == GIT_U_COR &&
      (action == GIT_A_single_pt || action == GIT_A_mb2_hold_rel || action == GIT_A_cor_timeout ||
       action == GIT_A_mb1x_cor)) {
    GIT_MDYN_define_cor(action, view, point);
    return true;
  }
  if (action == GIT_A_begin_drag) {
    // Decodes the fields code_of packed. Example: 8466 gives press modifiers 1 and mask 2. True
    // when there is no context, or the dynamics did start.
    const int press_modifiers = (code >> SHIFT_PRESS) & FIELD;
    const int mask = (code >> SHIFT_MASK) & FIELD;
    KVUI_selection_s *c = GIT_MDYN__begin(window, press_modifiers, mask, point);
    return c == nullptr || GIT_MDYN_ask_dragging();
  }
  // The release of the drag, or a drag cut short, ends the dynamics.
  if ((action == GIT_A_term_drag || (action == GIT_A_two_pt && user_gesture == GIT_U_DRAG_RLS)) &&
      GIT_MDYN_ask_dragging()) {
    GIT_MDYN__process_end_drag();
    // Ending a drag by a two-point release arms the guard that makes the next MB1 release skip the
    // confirmation dialog.
    if (action == GIT_A_two_pt)
      arm_qp_guard();
    return true;
  }
  // False: the gesture is not a dynamics one, and *result stays true.
  return false;
}

} // namespace git
