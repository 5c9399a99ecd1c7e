// What an action of the state machine means for one context: the action,
// the context's gesture mask, the modifier class of the event and the
// context's accepted classes become a user gesture, handed to user-gesture
// processing. The time-outs that belong to an action start here: click or
// drag, preselection and motion compression.
#include "kvui/graphics/events/git_timeout_handle.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_prefs.h>
#include <kvui/sel_ui.h>

#include "bootstate/state_mgr.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "kvui/graphics/git_internal.h"
#include "rendersvc/dss.h"
#include "seli/model/sel_internal.h"
#include "winlayer/graphics/ogp.h"

namespace {

// Turns each state-machine action into a user gesture through process_action. process_action
// derives the event's code and modifier class, then sends clicks, confirm points and drag ends to
// point_actions, and motion, drag start, drag and the click-or-drag time-out to motion_actions.
// Module state s holds the three timer handles, the record of a pending preselection and the
// motion event held back by compression, and a session registration resets it. The timers feed
// back in: COD_timeout re-enters process_action, presel_timeout replays the recorded gesture, and
// motion_timeout hands the held event to GIT_event_handler. A gesture's clean-up may free its
// context, so code that runs after processing first checks the window's context by address.
constexpr unsigned COD_DELAY_MS = 400;
// Delay before a motion event held back by compression is delivered again.
constexpr unsigned MOTION_DELAY_MS = 20;
// Preselection delay in milliseconds at scale 1; presel_delay_ms adds to it for higher scales.
constexpr int SHORTEST_PRESEL_MS = 30;
constexpr double PRESEL_SCALE_STEP = 0.010101010101010102;
// Context types for which a first-button GIT_A_mb_down_dz press starts the click-or-drag timer,
// when the context asks for confirmation.
constexpr std::uint32_t COD_MASK = GIT_GCB_SNAP | GIT_GCB_RESELECT_LAST |
                                   GIT_GCB_SINGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION;
// Types for which a selecting preselection, or a plain single pick, may ask for confirmation.
constexpr std::uint32_t CONFIRM_MASK =
    GIT_GCB_SNAP | GIT_GCB_CLASS_LIKE_SELECTION | GIT_GCB_SINGLE_SELECTION;
// Types that preselect under the cursor; together with GIT_GCB_SNAP it also enables the deselect,
// reselect and chain preselection gestures in presel_gesture.
constexpr std::uint32_t PRESEL_MASK = GIT_GCB_CLASS_LIKE_SELECTION | GIT_GCB_RESELECT_LAST |
                                      GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION;
constexpr std::uint32_t PRESEL_SNAP_MASK = GIT_GCB_SNAP | GIT_GCB_HANDLE_DRAG;
constexpr std::uint32_t POSITION_NOTIFY_MASK =
    GIT_GCB_SNAP | GIT_GCB_PRE_POSITION_NOTIFY | GIT_GCB_PRESEL_NOTIFY;
// Bit of sel_options by which a context turns preselection on even when the user's preselection
// mode is off.
constexpr std::uint32_t OPTION_PRESELECT = 0x400000;
constexpr const char *RESELECT_NOT_AVAILABLE = "Reselect not available";
constexpr const char *CHAINING_NOT_AVAILABLE = "Chaining not available";

// What presel_timeout replays for a preselection armed by arm_presel: the context, the event code,
// the gesture and whether the context has drag gestures.
struct presel_record_s {
  KVUI_selection_s *context = nullptr;
  int code = 0;
  int user_gesture = GIT_U_NONE;
  bool drag_gestures = false;
  double point[3] = {};
  int window = 0;
};

// A timer handle is non-null while its timeout is pending; each timeout callback nulls its own
// handle before doing any work.
struct state_s {
  EVT_registered_timeout_s *cod_timer = nullptr;
  EVT_registered_timeout_s *presel_timer = nullptr;
  EVT_registered_timeout_s *motion_timer = nullptr;
  presel_record_s presel;
  GIT_physical_gesture_s motion{};
  bool motion_deferred = false; // motion compression held the event back
};
state_s s;
// Resets the whole of s at session reset, so no handle or context from an earlier session
// survives.
const kvui::session_registration reg{"graphics action processing", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

void remove(EVT_registered_timeout_s *&handle) { git::remove_timeout(handle); }

bool has(const KVUI_selection_s *c, std::uint32_t bits) { return (c->type & bits) != 0; }

// A modifier class is accepted when it is 0, when it is the neutral class, or when it shares a bit
// with the mask gmods. For example, class 4 passes against gmods 6 but fails against gmods 3.
bool allowed(int cls, std::uint32_t gmods) {
  return cls == 0 || cls == GIT_ask_neutral_gmod() || (gmods & static_cast<std::uint32_t>(cls)) != 0;
}

// Objects can be dragged by their handles, or by object drag, but object drag needs a registered
// drag filter.
bool object_drag(const KVUI_selection_s *c) {
  return has(c, GIT_GCB_HANDLE_DRAG) || (has(c, GIT_GCB_OBJECT_DRAG) && c->drag_filter_cb != nullptr);
}

// Reselect needs a reselect type bit, a last gesture that was a single select or a single
// reselect, and a non-empty selected list.
bool reselect_possible(const KVUI_selection_s *c) {
  return has(c, GIT_GCB_RESELECT_BITS) && (c->prev_g == KVUI_SELECT_SINGLE || c->prev_g == KVUI_RESELECT_SINGLE) &&
         SEL_ask_num_objects_in_list(&c->selected_list) > 0;
}

// The chain modifier, or chaining made the default for picks on the
// selection toolbar.
bool chaining(int cls) {
  return cls == GIT_ask_chain_gmod() ||
         STATE_MGR_is_state_on(SEL_ask_toolbar_state_obj(), SEL_IN_CHAINING);
}

// A pick asks for confirmation only when the context wants it, the preference is non-zero and
// preselection mode is off.
bool confirming(const KVUI_selection_s *c) {
  return SEL_ask_confirmation(c) && SEL_ask_confirmation_pref() != 0 && !SEL_ask_preselection_mode();
}

void show_status(const char *text) { KVUI_set_message(UI_STATUS_AREA, text, false, true); }

// Every gesture reaches GIT_process_user_gesture with the window noted in the context's action
// info; p1 and p2 are passed on in the order given.
bool process(KVUI_selection_s *c, int action, int code, int user_gesture, const double *p1,
             const double *p2) {
  return GIT_process_user_gesture(c, c->action_info.window, 0, action, code, user_gesture, p1, p2);
}

// Whether the window's context is still `c`. A gesture's clean-up may pop
// the selection stack and free the context, so only its address is compared
// and the window is the one noted before the gesture ran.
bool still_window_context(const KVUI_selection_s *c, int window) {
  return SEL_ask_git_context(window) == c;
}

// The next rubber band of a gesture is its first, unless the gesture ended
// the context (its clean-up may have freed it).
void arm_rub_if_live(KVUI_selection_s *c, int window) {
  if (still_window_context(c, window))
    GIT_arm_rub(&c->rub[c->rub_level]);
}

// The context's rubber band, with crosshairs when they are to be shown; a
// user abort cannot cut the drawing off halfway.
void draw_rubber_band_with(KVUI_selection_s *c, bool crosshairs) {
  git::abort_lock_up();
  const kvui::on_exit down([] { git::abort_lock_down(); });
  GIT_RUB__display(c, crosshairs);
}
void draw_rubber_band(KVUI_selection_s *c) { draw_rubber_band_with(c, GIT_crosshairs_wanted(c)); }

// The rubber band after motion: not without a drag while a context with
// drag gestures draws it only then, nor while the crosshairs wait to settle.
void motion_rubber_band(KVUI_selection_s *c, bool drag_gestures, int window) {
  if (!still_window_context(c, window) || git::crosshair_timer_pending())
    return;
  if (GIT_STATE_ask_drag_button(false) == 0 && drag_gestures && (c->rub_flags & GIT_RUB_ALWAYS) == 0)
    return;
  draw_rubber_band(c);
}

// Fires when the button stayed down for COD_DELAY_MS. The action is re-run as GIT_A_cod_timeout,
// which motion_actions treats as an immediate preselection. A dead context is skipped.
unsigned COD_timeout(void *data) {
  s.cod_timer = nullptr;
  auto *c = static_cast<KVUI_selection_s *>(data);
  if (!SEL_is_live_context(c))
    return 0;
  git::delete_overlay();
  c->action_info.action = GIT_A_cod_timeout;
  bool redirect = true;
  // If processing succeeds outside the conf zone, the pick is marked bogus and the cursor is
  // refreshed.
  if (git::process_action(c, has(c, GIT_GCB_DRAG_GESTURES), &redirect) &&
      !GIT_STATE_is_conf_zone()) {
    GIT_STATE_set_bogus_pick();
    GIT_CSR_update_cursor(true);
  }
  return 0;
}

// The candidate work of a preselection nobody confirms: candidates and snap
// points are dropped.
void drop_candidates(KVUI_selection_s *c) {
  SEL_free_candidate_list(c);
  git::clear_snap_data(c);
}

// Whether a preselection of this gesture may ask for confirmation; a chain
// preselection may when it was made at once.
bool wants_confirmation(const KVUI_selection_s *c, int user_gesture, bool chain_too = false) {
  const bool selecting = (user_gesture == GIT_U_PRE_SEL_ND || user_gesture == GIT_U_PRE_SEL_RL ||
                          (chain_too && user_gesture == GIT_U_PRE_SEL_CH)) &&
                         has(c, CONFIRM_MASK);
  const bool deselecting = user_gesture == GIT_U_PRE_DESEL &&
                           has(c, GIT_GCB_CLASS_LIKE_SELECTION | GIT_GCB_SINGLE_DESELECTION);
  return selecting || deselecting;
}

// The delayed preselection of the object under a resting cursor.
unsigned presel_timeout(void *) {
  // A null handle means no preselection is pending, so only the cursor is refreshed.
  if (s.presel_timer == nullptr) {
    GIT_CSR_update_cursor(true);
    return 0;
  }
  s.presel_timer = nullptr;
  if (!DSS_is_display_okay())
    return 0;
  git::trace("GIT ogp", "\npresel_timeout: OGP_delete_prims()");
  OGP_delete_prims();
  // The record is copied because s.presel_timer is already null, so a preselection armed during
  // processing may overwrite s.presel.
  const presel_record_s r = s.presel;
  KVUI_selection_s *c = r.context;
  if (!SEL_is_live_context(c))
    return 0;
  const int window = c->action_info.window;
  // The gesture is replayed only while the context is still the window's own. The check is
  // repeated after processing, because processing may end the context.
  if (SEL_ask_git_context(window) != c)
    return 0;
  bool result = false;
  {
    git::abort_lock_up();
    const kvui::on_exit down([] { git::abort_lock_down(); });
    const GIT__ACTION &a = c->action_info;
    // A drag passes pos2 then pos1, like the other drag gestures; anything else passes only pos1.
    if (a.action == GIT_A_drag)
      result = GIT_process_user_gesture(c, window, 0, a.action, r.code, r.user_gesture, a.pos2,
                                        a.pos1);
    else
      result = GIT_process_user_gesture(c, window, 0, a.action, r.code, r.user_gesture, a.pos1,
                                        nullptr);
  }
  if (SEL_ask_git_context(window) != c)
    return 0;
  bool confirming_started = false;
  // Candidates are judged only while no drag button is down. A failed preselection drops them.
  // Confirmation starts only with a viable list and a confirmation preference of exactly 1.
  if (GIT_STATE_ask_drag_button(true) == 0) {
    if (!result) {
      drop_candidates(c);
      GIT_CSR_update_cursor(true);
      return 0;
    }
    if (wants_confirmation(c, r.user_gesture) && git::has_viable_conf_list(c) &&
        SEL_ask_confirmation_pref() == 1) {
      git::trace("GIT_main", "\npresel_timeout: start conf timer: q_cand_list=%d; snap_cand_ct=%d\n",
                 SEL_ask_num_objects_in_list(&c->q_cand_list), c->snap_cand_count);
      git::start_conf_timer(c);
      confirming_started = true;
    }
  }
  if (result) {
    const bool crosshairs = GIT_crosshairs_wanted(c);
    // The rubber band is drawn during a drag, for contexts without drag gestures, or when the rub
    // flags say always.
    if (GIT_STATE_ask_drag_button(false) != 0 || !r.drag_gestures ||
        (c->rub_flags & GIT_RUB_ALWAYS) != 0) {
      git::trace("GIT_main", "\npresel_timeout: GIT_RUB__display_rub()");
      draw_rubber_band_with(c, crosshairs);
    }
    if (crosshairs) {
      git::trace("GIT_main", "\npresel_timeout: GIT_RUB__display_crosshairs()");
      GIT_RUB__display_crosshairs();
    }
  }
  // Candidates are kept only for a confirmation timer that was started.
  if (!confirming_started)
    drop_candidates(c);
  GIT_CSR_update_cursor(true);
  return 0;
}

// Motion compression held this event back: it is delivered now.
unsigned motion_timeout(void *) {
  if (s.motion_timer == nullptr)
    return 0;
  s.motion_timer = nullptr;
  git::trace("GIT motion", "\nmotion_timeout: reprocess last motion evt: GIT_eh()");
  GIT_physical_gesture_s copy = s.motion;
  GIT_event_handler(&copy, nullptr);
  return 0;
}

// Grows with the scale. At scale 1, d is 0 and the delay is 30 ms. At scale 100, d is about 1, so
// the delay is 30 + (500 + 250 - 30) = 750 ms.
int presel_delay_ms(int scale) {
  const double d = (scale - 1) * PRESEL_SCALE_STEP;
  return SHORTEST_PRESEL_MS +
         static_cast<int>(d * (500 * d + 250 - SHORTEST_PRESEL_MS));
}

// Does nothing while a preselection is pending, so the first resting position wins until the timer
// fires or is killed. The queued candidate list is emptied before the new record is stored.
void arm_presel(KVUI_selection_s *c, int code, int user_gesture, bool drag_gestures, int delay) {
  if (s.presel_timer != nullptr)
    return;
  SEL__free_list_items(&c->q_cand_list);
  s.presel = presel_record_s{c, code, user_gesture, drag_gestures, {}, c->action_info.window};
  for (int i = 0; i < 3; ++i)
    s.presel.point[i] = c->action_info.pos1[i];
  // No data pointer is passed; presel_timeout reads the record from s.presel.
  s.presel_timer = EVT_add_timeout(presel_timeout, nullptr, static_cast<unsigned>(delay));
}

// The preselection gesture for the class, or GIT_U_NONE.
int presel_gesture(const KVUI_selection_s *c, int cls) {
  // Deselect, reselect and chain are tried first, in that order, and only for preselecting or
  // snapping types. Otherwise a plain preselection is used when selection, object drag or snapping
  // accepts the class.
  if (has(c, PRESEL_MASK | GIT_GCB_SNAP)) {
    if (cls == GIT_ask_deselect_gmod() && has(c, GIT_GCB_DESELECT_BITS))
      return GIT_U_PRE_DESEL;
    if (cls == GIT_ask_reselect_gmod() && reselect_possible(c))
      return GIT_U_PRE_SEL_RL;
    if (chaining(cls) && GIT_is_chain_possible(const_cast<KVUI_selection_s *>(c)))
      return GIT_U_PRE_SEL_CH;
  }
  if ((has(c, GIT_GCB_SELECT_BITS) && allowed(cls, c->sel_gmods)) ||
      (object_drag(c) && allowed(cls, c->drag_gmods)) ||
      (has(c, GIT_GCB_SNAP) && allowed(cls, c->pos_gmods)))
    return GIT_U_PRE_SEL_ND;
  return GIT_U_NONE;
}

// Preselection under the cursor is on: the user's preference, or the
// context's own option.
bool preselecting(const KVUI_selection_s *c) {
  return SEL_ask_preselection_mode() || (c->sel_options & OPTION_PRESELECT) != 0;
}

// A direct-manipulation drag over objects preselects the one under the
// pointer: at once when snapping or when the context or the user wants no
// delay, else once the pointer rests for the preselection delay (the drag
// position is reported meanwhile).
bool drag_preselection(KVUI_selection_s *c, bool drag_gestures, int code) {
  const GIT__ACTION &a = c->action_info;
  const int scale = SEL_ask_preselection_scale();
  // Snapping drags, a scale below 1 and contexts without a drag preselection delay preselect at
  // once.
  if (has(c, GIT_GCB_DRAG_SNAP) || scale < 1 || !c->drag_presel_delay)
    return process(c, a.action, code, GIT_U_PRE_SEL_DD, a.pos2, a.pos1);
  arm_presel(c, code, GIT_U_PRE_SEL_DD, drag_gestures, presel_delay_ms(scale));
  return process(c, a.action, code, GIT_U_PRE_POS, a.pos2, a.pos1);
}

// Handles motion-type actions. It returns false only when processing a gesture fails; every other
// path, including held-back and ignored events, returns true.
bool motion_actions(KVUI_selection_s *c, bool drag_gestures, int code, int cls) {
  GIT__ACTION &a = c->action_info;
  // A new motion or the start of a drag clears the direct-manipulation drag state.
  if (a.action == GIT_A_motion || a.action == GIT_A_begin_drag)
    git::set_dm_drag(false);
  // When the cursor queue holds at least compression_qsize events, and that size is positive, the
  // event is stored as a fresh physical motion event. Each later one replaces it and restarts the
  // timer, so only the last is delivered.
  if ((a.action == GIT_A_motion || a.action == GIT_A_drag) &&
      git::csr_queued_events() >= c->compression_qsize && c->compression_qsize > 0) {
    s.motion = GIT_physical_gesture_s{};
    s.motion.window = a.window;
    s.motion.evt_type = MOTION;
    s.motion.button = a.button;
    s.motion.modifiers = a.modifiers;
    s.motion.x = a.dev_pos1[0];
    s.motion.y = a.dev_pos1[1];
    git::forget_motion_position();
    remove(s.motion_timer);
    s.motion_timer = EVT_add_timeout(motion_timeout, nullptr, MOTION_DELAY_MS);
    // process_action reads this flag and skips the rubber band for a held-back event.
    s.motion_deferred = true;
    return true;
  }
  if (a.action == GIT_A_motion || a.action == GIT_A_cod_timeout) {
    // A click-or-drag time-out preselects even when preselection mode is off.
    const bool wanted = (preselecting(c) || a.action == GIT_A_cod_timeout) &&
                        (has(c, PRESEL_MASK | PRESEL_SNAP_MASK) || object_drag(c));
    const bool notify = a.action == GIT_A_motion && has(c, POSITION_NOTIFY_MASK);
    const int gesture = wanted ? presel_gesture(c, cls) : GIT_U_NONE;
    bool delayed = false;
    if (gesture != GIT_U_NONE) {
      const int scale = SEL_ask_preselection_scale();
      // Snapping, a click-or-drag time-out or a scale of 0 or below processes the gesture at once;
      // otherwise the delay timer is armed.
      if (!has(c, GIT_GCB_SNAP) && a.action != GIT_A_cod_timeout && scale > 0) {
        arm_presel(c, code, gesture, drag_gestures, presel_delay_ms(scale));
        delayed = true;
      } else {
        const int window = a.window;
        const int action = a.action;
        const bool result = process(c, action, code, gesture, a.pos1, nullptr);
        // If processing ended the context, the function returns true without touching the context
        // again.
        if (!still_window_context(c, window))
          return true;
        if (!result)
          return false;
        // Ambiguous candidates ask for confirmation when the user wants it,
        // or when the button was held over them.
        if (wants_confirmation(c, gesture, true) && git::has_viable_conf_list(c) &&
            (SEL_ask_confirmation_pref() != 0 || action == GIT_A_cod_timeout))
          git::start_conf_timer(c);
        git::arm_pointer_left_timer();
        return true;
      }
    }
    // Types that want position notices get GIT_U_PRE_POS for each motion. A failure there is
    // passed back.
    if (notify) {
      if (!process(c, a.action, code, GIT_U_PRE_POS, a.pos1, nullptr))
        return false;
    } else if (!delayed) {
      KVUI_replace_cached_status_message();
    }
    git::arm_pointer_left_timer();
    return true;
  }
  // Only a first-button drag in a context with drag gestures can start a gesture. Object drag
  // preselects, while detached or path drags, or rectangle positioning with pre-position notice,
  // report the position. Any other drag that cannot become a rectangle is marked bogus.
  if (a.action == GIT_A_begin_drag) {
    if (a.button == GIT_MB1 && drag_gestures) {
      int gesture = GIT_U_NONE;
      if (object_drag(c) && allowed(cls, c->drag_gmods))
        gesture = GIT_U_PRE_SEL_BD;
      else if ((has(c, GIT_GCB_DETACHED_DRAG | GIT_GCB_DRAG_PATH) && allowed(cls, c->drag_gmods)) ||
               (!has(c, GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION) &&
                has(c, GIT_GCB_RECTANGLE_POSITION) && has(c, GIT_GCB_PRE_POSITION_NOTIFY) &&
                allowed(cls, c->pos_gmods)))
        gesture = GIT_U_PRE_POS;
      if (gesture != GIT_U_NONE)
        return process(c, a.action, code, gesture, a.pos2, a.pos1);
      const bool rectangle =
          (has(c, GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION) &&
           allowed(cls, c->sel_gmods)) ||
          (has(c, GIT_GCB_CLASS_LIKE_SELECTION) && cls == GIT_GMOD_S) ||
          (has(c, GIT_GCB_RECTANGLE_POSITION) && allowed(cls, c->pos_gmods));
      if (!rectangle)
        GIT_STATE_set_bogus_drag(true);
    } else {
      GIT_STATE_set_bogus_drag(true);
    }
    return true;
  }
  // For a first-button drag, drag paths come first, then snapping or to-object drags inside with
  // preselection on, then any direct-manipulation drag. Last comes rectangle positioning that
  // wants notices.
  if (a.action == GIT_A_drag && a.button == GIT_MB1) {
    if (git::dm_drag() && has(c, GIT_GCB_DRAG_PATH) && a.inside)
      return git::drag_path_event(c, code);
    if (git::dm_drag() && has(c, GIT_GCB_DRAG_SNAP | GIT_GCB_DRAG_TO_OBJECT) && a.inside &&
        preselecting(c))
      return drag_preselection(c, drag_gestures, code);
    if (git::dm_drag())
      return process(c, a.action, code, GIT_U_PRE_POS, a.pos2, a.pos1);
    if (!has(c, GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION) &&
        has(c, GIT_GCB_RECTANGLE_POSITION) && has(c, GIT_GCB_PRE_POSITION_NOTIFY))
      return process(c, a.action, code, GIT_U_PRE_POS, a.pos2, a.pos1);
  }
  return true;
}

// The gesture of a confirm point, or GIT_U_NONE when none is processed.
int confirm_gesture(KVUI_selection_s *c, int cls) {
  // The reselect class falls back to a plain preselection when reselect is not possible but the
  // class is accepted for selection. Otherwise it shows a status message and yields no gesture.
  if (cls == GIT_ask_deselect_gmod() && has(c, GIT_GCB_DESELECT_BITS))
    return GIT_U_PRE_DESEL;
  if (cls == GIT_ask_reselect_gmod()) {
    if (reselect_possible(c))
      return GIT_U_PRE_SEL_RL;
    if (!allowed(cls, c->sel_gmods)) {
      show_status(RESELECT_NOT_AVAILABLE);
      return GIT_U_NONE;
    }
    return GIT_U_PRE_SEL_ND;
  }
  if (chaining(cls) && GIT_is_chain_possible(const_cast<KVUI_selection_s *>(c)))
    return GIT_U_PRE_SEL_CH;
  return allowed(cls, c->sel_gmods) ? GIT_U_PRE_SEL_ND : GIT_U_NONE;
}

// The gesture of a single or two-point action; may turn it into a confirm point.
int point_gesture(KVUI_selection_s *c, int cls, int *action) {
  const bool single = *action == GIT_A_single_pt;
  // Ending a direct-manipulation drag: a drag path is processed before its release is reported,
  // and a snapping or to-object drag inside ends with a preselection.
  if (!single && git::dm_drag()) {
    if (has(c, GIT_GCB_DRAG_PATH)) {
      git::process_drag_path(c, false);
      return GIT_U_DRAG_RLS;
    }
    if (has(c, GIT_GCB_DRAG_SNAP | GIT_GCB_DRAG_TO_OBJECT) && c->action_info.inside)
      return GIT_U_PRE_SEL_ED;
    return GIT_U_DRAG_RLS;
  }
  if (cls == GIT_ask_deselect_gmod()) {
    if (single && has(c, GIT_GCB_DESELECT_BITS)) {
      // With confirmation on, the deselect pick is rewritten into a confirm point carrying the
      // preselection gesture.
      if (confirming(c)) {
        *action = GIT_A_confirm_pt;
        return GIT_U_PRE_DESEL;
      }
      return GIT_U_DESEL_SNGL;
    }
    if (!single && has(c, GIT_GCB_CLASS_LIKE_SELECTION))
      return GIT_U_DESEL_RECT;
  } else if (cls == GIT_ask_reselect_gmod()) {
    if (single && reselect_possible(c)) {
      if (confirming(c)) {
        *action = GIT_A_confirm_pt;
        return GIT_U_PRE_SEL_RL;
      }
      return GIT_U_RESEL_LAST;
    }
  } else if (chaining(cls)) {
    if (single && GIT_is_chain_possible(const_cast<KVUI_selection_s *>(c))) {
      // Chaining asks for confirmation without consulting the confirmation preference.
      if (SEL_ask_confirmation(c) && !SEL_ask_preselection_mode()) {
        *action = GIT_A_confirm_pt;
        return GIT_U_PRE_SEL_CH;
      }
      return GIT_U_CHAIN;
    }
  }
  // A two-point action outside a drag ends as a drag release if selection or positioning accepts
  // the class.
  if (!single)
    return allowed(cls, c->sel_gmods) || allowed(cls, c->pos_gmods) ? GIT_U_DRAG_RLS : GIT_U_NONE;
  if (allowed(cls, c->sel_gmods)) {
    if (!SEL_ask_preselection_mode() && has(c, CONFIRM_MASK) && confirming(c)) {
      *action = GIT_A_confirm_pt;
      return GIT_U_PRE_SEL_ND;
    }
    return GIT_U_SEL_SNGL;
  }
  if (allowed(cls, c->pos_gmods))
    return GIT_U_SEL_SNGL;
  // When nothing accepts the class, the reselect and chain classes explain why in the status area.
  if (cls == GIT_ask_reselect_gmod())
    show_status(RESELECT_NOT_AVAILABLE);
  else if (chaining(cls))
    show_status(CHAINING_NOT_AVAILABLE);
  return GIT_U_NONE;
}

bool point_actions(KVUI_selection_s *c, bool drag_gestures, int code, int cls) {
  GIT__ACTION &a = c->action_info;
  // Preselection feedback is cleared at once, except for a GIT_A_mb_down_cz press.
  if (a.action != GIT_A_mb_down_cz)
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  c->presel_csr_hint = 0;
  int action = a.action;
  if (action == GIT_A_confirm_pt) {
    // Without confirmation on the context, a confirm point is handled as a single pick.
    if (!SEL_ask_confirmation(c)) {
      action = GIT_A_single_pt;
    } else {
      const int gesture = confirm_gesture(c, cls);
      if (gesture == GIT_U_NONE)
        return true;
      const int window = a.window;
      // A confirm point has a single position, so pos1 is passed as both points.
      const bool result = process(c, action, code, gesture, a.pos1, a.pos1);
      arm_rub_if_live(c, window);
      return result;
    }
  }
  if (action == GIT_A_term_drag)
    return process(c, action, code, GIT_U_NONE, a.pos2, a.pos1);
  if (action == GIT_A_mb_down_dz) {
    // Any earlier click-or-drag timer is replaced, and none is started while a macro plays.
    if (a.button == GIT_MB1 && SEL_ask_confirmation(c) && has(c, COD_MASK) &&
        !git::macro_playing()) {
      remove(s.cod_timer);
      s.cod_timer = EVT_add_timeout(COD_timeout, c, COD_DELAY_MS);
    }
    return true;
  }
  // Only single and two-point actions go further; second-button ones are ignored.
  if ((action != GIT_A_single_pt && action != GIT_A_two_pt) || a.button == GIT_MB2)
    return true;
  bool result = true;
  const int window = a.window;
  const int gesture = point_gesture(c, cls, &action);
  if (gesture != GIT_U_NONE) {
    result = process(c, action, code, gesture, a.pos2, a.pos1);
    if (!still_window_context(c, window))
      return result;
    GIT_arm_rub(&c->rub[c->rub_level]);
  }
  // The original action decides here, even if point_gesture rewrote the local copy. The band is
  // skipped for drag-gesture contexts that draw it only while dragging, and while a double-click
  // candidate is set.
  if (a.action == GIT_A_single_pt && result &&
      !(drag_gestures && (c->rub_flags & GIT_RUB_ALWAYS) == 0) && !c->dbclick_cand_set)
    draw_rubber_band(c);
  return result;
}

} // namespace

namespace git {

// Entry point for an action of the state machine. *redirect is cleared only for 3-D input and
// double-click; every other action leaves it true.
bool process_action(KVUI_selection_s *c, bool drag_gestures, bool *redirect) {
  *redirect = true;
  const GIT__ACTION &a = c->action_info;
  // For example, button 1 with modifiers 2 and press modifiers 2 gives 1 + 512 + 32 = 545; with no
  // button, press modifiers are left out.
  int code = a.button + 256 * a.modifiers;
  if (a.button != 0)
    code += 16 * a.press_modifiers;
  c->modifiers = code;
  c->gesture_modifier = GIT_ask_code_gmod_class(code);
  const int cls = c->gesture_modifier;
  switch (a.action) {
  case GIT_A_input3d:
    *redirect = false;
    process(c, a.action, code, GIT_U_INPUT3D, a.pos2, a.pos1);
    return true;
  case GIT_A_dbclick:
    *redirect = false;
    process(c, a.action, code, GIT_U_DBCLICK, a.pos2, a.pos1);
    return true;
  case GIT_A_mb_down_dz:
  case GIT_A_mb_down_cz:
  case GIT_A_single_pt:
  case GIT_A_confirm_pt:
  case GIT_A_two_pt:
  case GIT_A_term_drag: return point_actions(c, drag_gestures, code, cls);
  case GIT_A_motion:
  case GIT_A_begin_drag:
  case GIT_A_drag:
  case GIT_A_cod_timeout: {
    const int window = a.window;
    // The flag is reset so that it reflects only this action.
    s.motion_deferred = false;
    if (!motion_actions(c, drag_gestures, code, cls))
      return false;
    if (!s.motion_deferred)
      motion_rubber_band(c, drag_gestures, window);
    return true;
  }
  default: return true;
  }
}

void kill_cod_timer() { remove(s.cod_timer); }
bool cod_timer_pending() { return s.cod_timer != nullptr; }

// Leaves the click-or-drag timer alone; kill_cod_timer removes that one.
void kill_action_timers() {
  remove(s.presel_timer);
  remove(s.motion_timer);
}

} // namespace git
