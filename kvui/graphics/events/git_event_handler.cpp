// The single entry for every event of every graphics window: it filters the
// event, keeps the engine's time-outs in step with it and routes it to the
// wheel, the middle-button road, the MB3 pop-up, or through the gesture
// state machine into the action processing of the window's context.
#include "kvui/base/release.h"
#include "kvui/graphics/events/git_earlier_hooks.h"
#include "kvui/graphics/events/git_timeout_handle.h"
#include <climits>
#include <cstdio>

#include <kvui/git_polygon.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_qp.h>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/display_layout.h"
#include "modeldoc/display/hilite.h"
#include "rendersvc/dss_windows.h"

namespace {

// Sentinel for the remembered motion position. After a reset, the next motion is dropped as a
// repeat only if it lands exactly on these coordinates.
constexpr int NO_POSITION = -999;
// Each event that passes the early filters re-arms the idle timer, so the cursor is refreshed 50
// ms after the last event.
constexpr unsigned IDLE_DELAY_MS = 50;
// Delay before crosshairs are drawn after a dynamics-device event.
constexpr unsigned CROSSHAIR_DEVICE_DELAY_MS = 500;
// Delay before crosshairs are drawn after a button press, release or double click.
constexpr unsigned CROSSHAIR_CLICK_DELAY_MS = 30;
// The value git::csr_dyn_device_kind must return for a DYN_DEVICE event to become a GIT_A_input3d
// action.
constexpr int INPUT3D_DEVICE_KIND = 2;
// An accelerator key with any of these flags set is turned into a motion by function_keys.
constexpr int FKEY_FLAGS = GIT_FKEY_PAN | GIT_FKEY_ZOOM | GIT_FKEY_ROTATE;
constexpr const char *DIAGNOSTIC_HEADING = "============== CTRL-ALT-SHIFT-MB1-DOWN ================";
// A printf format; the handler formats it into a 128-byte buffer with the context's address.
constexpr const char *BAD_MAGIC = "GIT__VALIDATE_CTX( ctx=%p ) failed: Bad Magic Number!!!!!";

// State shared by the handler, the road helpers and the git:: accessors below. The session
// registration resets it to these defaults and digests it.
struct state_s {
  // The last motion position, used to drop motions that repeat it. Any event other than a motion
  // or key forgets it.
  int prev_x = NO_POSITION, prev_y = NO_POSITION;
  // Set when the last position is forgotten (MB3 release, window exit, git::set_reentry). While
  // the state machine's last position is negative, the next MB1-alone press is swallowed and its
  // release becomes a buttonless motion.
  bool reentry = false;
  // Null whenever no time-out is pending; each time-out proc clears its own handle before acting.
  EVT_registered_timeout_s *idle_timer = nullptr;
  EVT_registered_timeout_s *crosshair_timer = nullptr;
  // Filled by the state machine on the middle-button road and handed to git::process_mb2_action.
  // It lives here because it must outlast the call.
  GIT__ACTION mb2_action{};
  // Client data of the last MB3 event that reached the pop-up, returned by git::popup_client_data.
  void *popup_client_data = nullptr;
};
state_s s;
const kvui::session_registration reg{"graphics event handler", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

void remove(EVT_registered_timeout_s *&handle) { git::remove_timeout(handle); }

unsigned idle_timeout(void *) {
  // Cleared first, so git::idle_timer_pending reads false while the cursor is being updated.
  s.idle_timer = nullptr;
  git::csr_trace(git::CSR_TIPS_TOKEN, "\n[%d] idle_timeout()-->GIT_CSR_update_cursor(T)",
                 DSS_DVC_ask_cursor_window());
  GIT_CSR_update_cursor(true);
  return 0;
}
// The crosshairs once the cursor has settled, when the cursor window's
// context and cursor take them.
unsigned xhr_timeout(void *) {
  // Cleared first, so a later motion in the handler may draw crosshairs directly instead of
  // waiting.
  s.crosshair_timer = nullptr;
  if (GIT_crosshairs_wanted(SEL_ask_git_context(DSS_DVC_ask_cursor_window())))
    GIT_RUB__display_crosshairs();
  return 0;
}

void arm(EVT_registered_timeout_s *&handle, EVT_timeout_proc_t proc, void *data, unsigned ms) {
  // Replaces any pending time-out on the same handle, so repeated calls keep at most one pending.
  git::rearm_timeout(handle, proc, data, ms);
}

bool is_button_event(const GIT_physical_gesture_s *g) {
  // Press, release and double click only; WHEEL, MOTION and key events are not button events.
  return g->evt_type == MB_DOWN || g->evt_type == MB_UP || g->evt_type == DBCLICK;
}

// Out-of-range words are the windowing layer's business: the event goes
// back to it untouched.
bool in_range(const GIT_physical_gesture_s *g) {
  return g->evt_type >= GIT_PG_TYPE_FIRST && g->evt_type <= GIT_PG_TYPE_LAST && g->button >= 0 &&
         g->button <= GIT_LAST_BUTTON && (g->button_mask & ~GIT_MASK_ALL) == 0 &&
         (g->modifiers & ~GIT_MOD_ALL) == 0 && g->window >= 0;
}

// The state machine still sees an event no context takes, so that its
// timing stays right.
bool unclaimed(const GIT_physical_gesture_s *g) {
  // Every setting is off and the action goes to a throwaway record. The result is ignored and true
  // is returned, so the event goes back to the windowing layer.
  GIT__ACTION local{};
  const GIT_STATE_settings_s off{};
  GIT_STATE_ask_action(g, &off, &local);
  return true;
}

// Synthesises an MB2 terminate-drag so the middle-button road ends view dynamics. Used when a
// motion without buttons arrives, or the MB2 road finds no action, while dynamics still drag.
void end_dynamics_drag() {
  GIT__ACTION a{};
  a.action = GIT_A_term_drag;
  a.button = GIT_MB2;
  a.btn_mask = GIT_MASK_MB2;
  git::process_mb2_action(&a);
}

bool resolve(int three_way) {
  // ON gives true; DEFAULT follows git::dm_drag(); any other value gives false.
  return three_way == GIT_3WAY_ON || (three_way == GIT_3WAY_DEFAULT && git::dm_drag());
}

// Declared ahead because the MB2 and MB3 roads use these quick-pick helpers, which are defined
// further down.
bool quick_pick_up();
bool shift_held(const GIT_physical_gesture_s *g);
void to_quick_pick(const GIT_physical_gesture_s *g, int code, bool shift);

// The MB3 gesture road.
bool mb3(const GIT_physical_gesture_s *g, void *client_data) {
  // While a quick pick is active, MB3 is consumed. Only a press with MB3 alone is forwarded, and
  // only when quick pick is in use.
  if (GIT_is_qp_active()) {
    if (g->evt_type == MB_DOWN && g->button_mask == GIT_MASK_MB3 && GIT_ask_use_quick_pick())
      to_quick_pick(g, UI_QP_EVENT_MB3_DOWN, shift_held(g));
    return false;
  }
  // Another button is dragging, so the MB3 event goes back untouched.
  if (GIT_STATE_ask_drag_button(false) != 0 && GIT_STATE_ask_drag_button(false) != GIT_MB3)
    return true;
  s.popup_client_data = client_data;
  // An MB3 release forgets the last position and sets reentry, so the next MB1 click after the
  // pop-up is not taken as a pick.
  if (g->evt_type == MB_UP) {
    GIT_STATE_reset_last_pos();
    s.reentry = true;
  }
  GIT__popup_event(g, client_data);
  int last[2];
  GIT_STATE_ask_last_pos(last);
  // The pop-up may itself have reset the last position; in that case reentry is set as well.
  if (last[0] < 0)
    s.reentry = true;
  return false;
}

// The middle-button road.
bool mb2(const GIT_physical_gesture_s *g) {
  // Every event on this road first removes the overlay and all preselection feedback.
  git::delete_overlay();
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
  const int drag_button = GIT_STATE_ask_drag_button(false);
  // MB2 pressed during an MB1 drag is consumed and ignored.
  if (g->evt_type == MB_DOWN && g->button == GIT_MB2 && drag_button == GIT_MB1)
    return false;
  // A motion or MB2 release while some button drags but the dynamics do not is consumed without an
  // action.
  if ((g->evt_type == MOTION || (g->evt_type == MB_UP && g->button == GIT_MB2)) &&
      drag_button != 0 && !GIT_MDYN_ask_dragging())
    return false;
  // Every setting is on, unlike a context's settings, which come from its own fields.
  const GIT_STATE_settings_s all{true, true, true, true, true};
  GIT_STATE_ask_action(g, &all, &s.mb2_action);
  if (s.mb2_action.dbclick_canceled)
    GIT_report_dbclick_canceled(nullptr);
  if (s.mb2_action.action != GIT_A_none) {
    const bool result = git::process_mb2_action(&s.mb2_action);
    // A false result, meaning nothing left for redirection, refreshes the cursor and its
    // extensions.
    if (!result) {
      GIT_CSR_update_cursor(true);
      GIT_update_cursor_extensions();
    }
    // An MB2 click or hold released browses an open quick pick.
    if ((s.mb2_action.action == GIT_A_single_pt || s.mb2_action.action == GIT_A_mb2_hold_rel) &&
        quick_pick_up()) {
      to_quick_pick(g, UI_QP_EVENT_MB2, shift_held(g));
      return false;
    }
    return result;
  }
  // No action, but dynamics still drag: they are ended here, so they cannot outlive the gesture.
  if (GIT_MDYN_ask_dragging()) {
    end_dynamics_drag();
    GIT_CSR_update_cursor(true);
  }
  return s.mb2_action.may_redirect;
}

bool wheel(const GIT_physical_gesture_s *g) {
  const int mode = GIT_ask_mouse_wheel_mode();
  // Mode 0 turns the wheel off: the event is consumed with no effect.
  if (mode == 0)
    return false;
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  GIT__ACTION local{};
  GIT_STATE_ask_action(g, nullptr, &local);
  if (local.dbclick_canceled)
    GIT_report_dbclick_canceled(nullptr);
  // Only a plain wheel turn with no button and no modifier becomes a gesture; anything else is
  // consumed. Example: reversed mode with 3 ticks sends -3.
  if (g->button == 0 && g->modifiers == 0 && local.action == GIT_A_wheel) {
    // INT_MIN has no negative in an int: it turns into INT_MAX.
    const int ticks = mode != GIT_WHEEL_REVERSED ? g->wheel_ticks
                      : g->wheel_ticks == INT_MIN ? INT_MAX
                                                  : -g->wheel_ticks;
    double vdc[3];
    // Fills vdc from the window coordinates; it picks the view and is recorded as the point.
    git::window_test(g->window, g->x, g->y, vdc);
    const int window = g->window != -1 ? g->window : git::cursor_window();
    git::wheel_gesture(window, git::view_at(window, vdc), ticks, GIT_U_NONE, vdc);
  }
  return false;
}

// A dynamics key pressed with the pointer in a graphics window is a motion
// there; the function-key dynamics see every event first. False when they
// consumed it.
bool function_keys(GIT_physical_gesture_s *g) {
  // The cursor position is asked for in the cursor window, not in the event's window.
  int position[2];
  const int window = DSS_DVC_ask_cursor_window();
  // Example: a pan key pressed while the pointer sits at (120, 80) inside a graphics window
  // becomes a MOTION there at (120, 80). The event is rewritten in place, so the handler continues
  // with the motion.
  if (g->evt_type == ACCEL_KEY && (g->accel_flags & FKEY_FLAGS) != 0 && GIT_is_cursor_inside_gw() &&
      GIT_CSR_ask_cursor_pos(window, position)) {
    g->evt_type = MOTION;
    g->window = window;
    g->x = position[0];
    g->y = position[1];
  }
  return GIT_FKEY__process_event(g);
}

// A null context only removes a pending stop-motion time-out.
void restart_stop_motion(KVUI_selection_s *c) {
  // The time-out is re-armed with the context only when no macro is playing and the context has a
  // stop-motion callback. Otherwise passing null only removes it.
  const bool wanted = !git::macro_playing() && c->stop_motion_cb != nullptr;
  GIT_arm_stop_motion_timeout(wanted ? c : nullptr);
}

// In checking runs the debug dialog follows the context, and the diagnostic
// gesture (MB1 alone with Ctrl, Alt and Shift held) is swallowed, its
// release dumping the current context.
bool diagnostic(const GIT_physical_gesture_s *g) {
  if (ERROR_ask_checking_level() <= 0)
    return false;
  // The debug dialog follows every event in checking runs, not only the diagnostic one.
  GIT_DBG__update_context();
  // The modifiers must equal all of Ctrl, Alt and Shift exactly. Any other event returns false and
  // goes on normally.
  if (g->button != GIT_MB1 || g->modifiers != GIT_MOD_ALL ||
      (g->evt_type != MB_DOWN && g->evt_type != MB_UP && g->evt_type != MOTION))
    return false;
  if (g->evt_type == MB_UP)
    GIT_debug_sel(DIAGNOSTIC_HEADING);
  return true;
}

// ---- A quick pick or confirmation dialog up: the mouse goes to it ----

bool quick_pick_up() { return GIT_ask_use_quick_pick() && UI_QP_is_active(); }
// With quick pick in use, the quick pick stands for the confirmation dialog; otherwise the
// confirmation dialog itself is asked.
bool confirmation_up() { return GIT_ask_use_quick_pick() ? UI_QP_is_active() : MT_CONF_is_dialog_up(); }
// Exactly Shift, in contrast to shift_held, which accepts Shift combined with other modifiers.
bool shift_alone(const GIT_physical_gesture_s *g) { return g->modifiers == GIT_MOD_SHIFT; }
bool shift_held(const GIT_physical_gesture_s *g) { return (g->modifiers & GIT_MOD_SHIFT) != 0; }

void to_quick_pick(const GIT_physical_gesture_s *g, int code, bool shift) {
  const int position[2] = {g->x, g->y};
  UI_QP_handle_git_event(g->window, code, position, shift);
}

// An MB1 press or release with MB1 alone while the confirmation is up.
void mb1_to_confirmation(const GIT_physical_gesture_s *g) {
  // A press reaches only the quick pick; the confirmation dialog reacts only to the release.
  if (g->evt_type == MB_DOWN) {
    if (GIT_ask_use_quick_pick())
      to_quick_pick(g, UI_QP_EVENT_MB1_DOWN, shift_held(g));
    return;
  }
  // The release is ignored while a drag is reported, or while the guard armed after an MB2 drag
  // was cut short is pending.
  if (GIT_STATE_ask_drag_button(true) != 0 || git::qp_guard_pending())
    return;
  if (GIT_ask_use_quick_pick()) {
    to_quick_pick(g, UI_QP_EVENT_MB1_UP, shift_held(g));
  } else {
    // The dialog receives a pointer to 1 for Shift alone and to 0 for anything else.
    const int shift = shift_alone(g) ? 1 : 0;
    MT_CONF_handle_event(&shift);
  }
}

} // namespace

namespace git {

// Lets other files force the reentry handling for the next MB1 click.
void set_reentry() { s.reentry = true; }
void forget_motion_position() { s.prev_x = s.prev_y = NO_POSITION; }
bool crosshair_timer_pending() { return s.crosshair_timer != nullptr; }
void arm_crosshair_timer(unsigned ms) { arm(s.crosshair_timer, xhr_timeout, nullptr, ms); }
void kill_crosshair_timer() { remove(s.crosshair_timer); }
bool idle_timer_pending() { return s.idle_timer != nullptr; }
void *popup_client_data() { return s.popup_client_data; }

// The gesture is recorded into the macro before it is processed.
void wheel_gesture(int window, int view, int ticks, int user_gesture, const double point[3]) {
  // A macro line carries the ticks where other gestures carry their button.
  record_window_gesture(view, GIT_A_wheel, ticks, user_gesture, point);
  process_wheel_event(window, ticks, point);
}

} // namespace git


// Returns true to give the event back to the windowing layer and false when it was consumed.
// Filters run in a fixed order, and an early return skips every later step, including the timer
// updates.
bool GIT_event_handler(GIT_physical_gesture_s *g, void *client_data) {
  bool result = true;
  // Null or out-of-range events are given back before any state changes.
  if (g == nullptr || !in_range(g))
    return true;
  if (!DSS_is_display_open()) {
    // With no display open, pending timers are dropped and the event is given back.
    git::kill_timers();
    return true;
  }
  if (diagnostic(g))
    return true;
  // Pressing and moving push a pending repair of wireframe erasures back;
  // a release arms one.
  if constexpr (kvui::earlier_release) {
    if (g->evt_type == MB_DOWN || g->evt_type == MOTION)
      kvui::git::earlier_hooks.repair_wireframe_erasures(false);
    else if (g->evt_type == MB_UP)
      kvui::git::earlier_hooks.repair_wireframe_erasures(true);
  }
  // Key and dynamics-device events leave the cursor window alone. Entering another window clears
  // the overlay and preselection that belonged to the old one.
  if (g->evt_type != ACCEL_KEY && g->evt_type != DYN_DEVICE) {
    if (g->window != git::cursor_window()) {
      git::delete_overlay();
      SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
    }
    git::set_cursor_window(g->window);
  }
  arm(s.idle_timer, idle_timeout, nullptr, IDLE_DELAY_MS);
  // Alt counts as grabbed only during a motion with Alt alone.
  GIT_set_alt_grabbed(g->evt_type == MOTION && g->modifiers == GIT_MOD_ALT);
  // Any non-motion event kills the pending time-out and re-enables menubar activation. A motion
  // re-enables it only when Alt is not held.
  if (g->evt_type != MOTION) {
    git::kill_cod_timer();
    GIT_set_menubar_activation(true);
  }
  if (g->evt_type == MOTION) {
    if ((g->modifiers & GIT_MOD_ALT) == 0)
      GIT_set_menubar_activation(true);
    git::kill_post_motion_timer();
    git::kill_render_timer();
    // A frozen display may drop motions entirely; the event is then given back.
    if (git::freeze_drops_motion())
      return true;
  }
  if (g->evt_type == MB_DOWN || g->evt_type == ACCEL_KEY) {
    git::reset_freeze_count();
    // A press or a key ends the display of completed polygons.
    GIT__erase_polygon_feedback();
  }
  // A motion that repeats the last one is given back unprocessed. Example: prev (10, 20) and
  // motion (10, 20) returns here. Keys keep the remembered position, so a motion after a key at
  // the same spot is also dropped.
  if (g->evt_type == MOTION) {
    if (g->x == s.prev_x && g->y == s.prev_y)
      return true;
    s.prev_x = g->x;
    s.prev_y = g->y;
  } else if (g->evt_type != ACCEL_KEY) {
    s.prev_x = s.prev_y = NO_POSITION;
  }
  // After reentry with no last position, an MB1-alone press is consumed. Its release becomes a
  // buttonless motion unless a drag is reported, so closing a pop-up or re-entering a window does
  // not produce a pick.
  if ((g->evt_type == MB_DOWN || g->evt_type == MB_UP) && g->button == GIT_MB1 &&
      g->button_mask == GIT_MASK_MB1) {
    int last[2];
    GIT_STATE_ask_last_pos(last);
    if (last[0] < 0 && s.reentry) {
      if (g->evt_type == MB_DOWN)
        return false;
      if (GIT_STATE_ask_drag_button(true) == 0) {
        g->evt_type = MOTION;
        g->button = 0;
        g->button_mask = 0;
      }
    }
  }
  // Reentry lasts for one event only; every event that gets this far clears it.
  s.reentry = false;
  git::kill_timers();
  // A press ends the quick-pick guard, so later MB1 releases reach the confirmation again.
  if (g->evt_type == MB_DOWN)
    git::kill_qp_guard();
  // The function-key dynamics may have rewritten g into a motion; false means they consumed it.
  if (GIT_ask_fkey_dynamics() && !function_keys(g))
    return false;
  // A motion with no buttons ends any dynamics drag. The result becomes false, but processing
  // continues unless a quick pick takes the motion.
  if (g->evt_type == MOTION && g->button_mask == 0) {
    git::kill_qp_guard();
    if (GIT_MDYN_ask_dragging()) {
      end_dynamics_drag();
      result = false;
    }
    if (quick_pick_up()) {
      to_quick_pick(g, UI_QP_EVENT_MOTION, shift_alone(g));
      return false;
    }
  }
  if (g->evt_type == MOTION && g->button_mask == GIT_MASK_MB1 && GIT_is_qp_active() &&
      GIT_ask_use_quick_pick()) {
    to_quick_pick(g, UI_QP_EVENT_MB1_MOTION, shift_alone(g));
    return false;
  }
  // Without a display root, the event is given back before any road or context sees it.
  if (!DISPLAY_has_display_root())
    return true;
  if ((g->evt_type == MB_DOWN || g->evt_type == MB_UP) && g->button == GIT_MB1 &&
      g->button_mask == GIT_MASK_MB1 && confirmation_up()) {
    mb1_to_confirmation(g);
    return false;
  }
  if (g->evt_type == WHEEL)
    return wheel(g);
  const bool mb1_and_mb2 = g->button == GIT_MB1 && g->button_mask == (GIT_MASK_MB1 | GIT_MASK_MB2);
  // MB2 events, and MB1 presses or releases while MB2 is also held, go to the middle-button road.
  if (((is_button_event(g) || g->evt_type == MOTION) && g->button == GIT_MB2) ||
      ((g->evt_type == MB_DOWN || g->evt_type == MB_UP) && mb1_and_mb2))
    return mb2(g);
  if ((is_button_event(g) || g->evt_type == MOTION) && g->button == GIT_MB3)
    return mb3(g, client_data);

  const int window = g->window;
  KVUI_selection_s *c = SEL_ask_git_context(window);
  if (c == nullptr)
    return unclaimed(g);
  // A context whose magic number does not match is reported and the event given back; it is not
  // used.
  if (c->magic != SEL_CONTEXT_MAGIC) {
    char message[128];
    std::snprintf(message, sizeof message, BAD_MAGIC, static_cast<void *>(c));
    ERROR_internal(message);
    return true;
  }
  // Type 0 means the context takes no gestures, so it is handled like a window without a context.
  if (c->type == 0)
    return unclaimed(g);
  if (g->evt_type == MOTION)
    restart_stop_motion(c);
  // Trap zone, two fixed settings, then unbounded drag and rectangle resolved from their three-way
  // fields.
  const GIT_STATE_settings_s settings{c->trap_zone, true, true, resolve(c->unbounded_drag),
                                      resolve(c->rectangle_perm)};
  GIT_reset_psc_action_processing();
  // The action is written into the context's own record, which git::process_action then reads.
  GIT__ACTION &a = c->action_info;
  GIT_STATE_ask_action(g, &settings, &a);
  if (a.dbclick_canceled)
    GIT_report_dbclick_canceled(c);
  if (a.action != GIT_A_none || (a.zone_flags & GIT_ZONE_DRAG_LEFT) != 0)
    git::kill_cod_timer();
  if ((a.zone_flags & GIT_ZONE_CONF_LEFT) != 0)
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  // A single point only counts when its button is the only one down. Example: button 1 gives the
  // bit 1; with mask 3 (two buttons held), 1 != 3, so the action becomes none.
  if (a.action == GIT_A_single_pt && a.button > 0 && a.btn_mask != (1 << (a.button - 1)))
    a.action = GIT_A_none;
  // The overlay survives only a release that produced no action.
  if (!(g->evt_type == MB_UP && a.action == GIT_A_none))
    git::delete_overlay();
  switch (g->evt_type) {
  case EXIT_GW:
    if (GIT_STATE_ask_drag_button(true) == 0)
      SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
    GIT_STATE_reset_last_pos();
    // Leaving the window forgets the position and sets reentry, so the first MB1 click after
    // coming back is not a pick.
    s.reentry = true;
    break;
  case ACCEL_KEY:
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
    c->presel_csr_hint = 0;
    // While dynamics drag, the key is consumed; otherwise the state machine decides.
    result = GIT_MDYN_ask_dragging() ? false : a.may_redirect;
    break;
  case DYN_DEVICE:
    GIT_STATE_reset_last_pos();
    arm(s.crosshair_timer, xhr_timeout, nullptr, CROSSHAIR_DEVICE_DELAY_MS);
    if ((c->type & GIT_GCB_INPUT3D_NOTIFY) != 0 &&
        git::csr_dyn_device_kind() == INPUT3D_DEVICE_KIND) {
      a.action = GIT_A_input3d;
      a.button = a.modifiers = a.press_modifiers = 0;
      for (int i = 0; i < 3; ++i) {
        a.pos2[i] = g->pos1[i];
        a.pos1[i] = g->pos2[i];
      }
    }
    break;
  default: break;
  }
  if (a.action == GIT_A_none || a.action == GIT_A_bogus_drag) {
    if (g->evt_type == MB_UP)
      c->presel_csr_hint = 0;
    // Only an MB1 event takes may_redirect here; any other keeps the earlier result (true, or
    // false after a dynamics drag ended).
    if (g->button == GIT_MB1)
      result = a.may_redirect;
  } else {
    bool redirect = true;
    GIT_TCB__start_timer(c);
    // When git::process_action returns false, redirect is returned at once, skipping crosshairs
    // and the final cursor update.
    if (!git::process_action(c, (c->type & GIT_GCB_DRAG_GESTURES) != 0, &redirect))
      return redirect;
    result = redirect;
  }
  // The gesture's report may have ended its context and freed it (a
  // context pushed for further picks pops itself once it has them): only
  // its address is compared, and there are no crosshairs for it then.
  if ((is_button_event(g) || g->evt_type == MOTION) && g->button <= GIT_MB1 &&
      SEL_ask_git_context(window) == c && GIT_crosshairs_wanted(c)) {
    if (g->evt_type == MOTION) {
      // Motion draws crosshairs immediately unless a delayed draw is already pending; button
      // events only arm the 30 ms delay.
      if (s.crosshair_timer == nullptr)
        GIT_RUB__display_crosshairs();
    } else {
      arm(s.crosshair_timer, xhr_timeout, nullptr, CROSSHAIR_CLICK_DELAY_MS);
    }
  }
  // Every event that reaches the end refreshes the cursor.
  GIT_CSR_update_cursor(true);
  return result;
}
