// The gesture state machine. One record for the process; five one-shot
// time-outs on the event loop, each of which forgets its own handle before
// anything else so that a late removal is harmless.
#include "kvui/graphics/events/git_timeout_handle.h"
#include "kvui/graphics/events/git_state.h"

#include <iterator>
#include <utility>

#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/layui.h>

#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/git_internal.h"

namespace {

// Squared distances in device pixels beyond which a position has left the
// zone around its reference.
constexpr int ZONE_PRESS = 9, ZONE_CONF = 4, ZONE_DBCLICK = 50;
// A press of another button than MB1 stays "near" within this squared distance.
constexpr int NEAR_PRESS = 60;
// Confirmation delays above this take the long quick-pick delay; above the
// other the confirmation-delay time-out is armed.
constexpr int QP_SHORT_LIMIT = 10, CONF_DELAY_LIMIT = 2;

// -1,-1 marks that no position is known; GIT_STATE_reset_last_pos restores it.
struct position_s {
  int x = -1, y = -1;
};

// state holds a GIT_STATE_t value. button is the button the current gesture belongs to, 0 when no
// gesture owns one.
struct state_s {
  int state = GIT_S_off;
  int button = 0;
  int last_modifiers = 0;
  int press_modifiers = 0;
  int window = 0;
  int view = 0;
  // The device position of the last recorded press, the centre of the press and double-click
  // zones; z is always 0.
  int press_dev[3] = {};
  double press_point[3] = {};
  // The press point in the view-independent space it is carried in.
  double carried_point[3] = {};
  bool mb1_held = false, mb2_held = false, mb3_held = false;
  // Set when MB1 goes down while MB2 is held, together with MB1's device position. The MB1 release
  // then reports GIT_A_mb1x_cor, unless motion carried the pointer out of the zone around that
  // position first.
  bool mb1_during_mb2 = false;
  int mb1_during_mb2_pos[3] = {};
  // The centre of the confirmation zone, copied from the last tested position when the zone
  // begins.
  int conf_centre[3] = {};
  position_s last;
  // Set by a press of any button but MB1, and cleared once motion is NEAR_PRESS (squared) away
  // from near_pos. While it is set, GIT_STATE_begin_conf_zone does nothing.
  bool near_press = false;
  position_s near_pos;
  bool dbclick_after_conf = false;
  bool mb2_hold_fired = false;
  // What the next MB3 release reports in a->mb3_release and what GIT_allow_popup_on_MB3_up
  // returns. An MB2 release while MB3 is held makes it false.
  bool mb3_release = true;
  EVT_registered_timeout_s *drag_timer = nullptr;
  EVT_registered_timeout_s *mb2_hold_timer = nullptr;
  EVT_registered_timeout_s *dbclick_timer = nullptr;
  EVT_registered_timeout_s *qp_timer = nullptr;
  EVT_registered_timeout_s *conf_delay_timer = nullptr;
  // The state qp_timeout moves to from the confirmation zone.
  int qp_target = GIT_S_drag_zone;
};
state_s gs;
const kvui::session_registration reg{"gesture state machine", [] { gs = state_s{}; }};

void remove(EVT_registered_timeout_s *&handle) { git::remove_timeout(handle); }

// Differences are widened to long before squaring. With the press at (100,100) and a threshold of
// 9, (103,100) gives 9 and has left the zone, while (102,102) gives 8 and is still inside.
bool left_zone(int x, int y, int rx, int ry, int threshold) {
  const long dx = static_cast<long>(x) - rx, dy = static_cast<long>(y) - ry;
  return dx * dx + dy * dy >= threshold;
}

// The zone threshold of the state the machine is in.
int zone_threshold() {
  switch (gs.state) {
  case GIT_S_dbclick_zone: return ZONE_DBCLICK;
  case GIT_S_conf_zone: return ZONE_CONF;
  default: return ZONE_PRESS;
  }
}

bool left_press_zone(const GIT_physical_gesture_s *g) {
  return left_zone(g->x, g->y, gs.press_dev[0], gs.press_dev[1], zone_threshold());
}

// Every tested position becomes gs.last, which the confirmation-zone centre and the tracking
// callbacks read. vdc receives the position in VDC.
void window_test(const GIT_physical_gesture_s *g, GIT__ACTION *a, double vdc[3]) {
  a->inside = git::window_test(g->window, g->x, g->y, vdc);
  gs.last = {g->x, g->y};
}

// The press point is carried across view changes made during a drag as it
// was pressed, in device coordinates: the rectangle's anchor stays where
// the user pressed on the screen.
void carry_press_point() {
  for (int i = 0; i < 3; ++i)
    gs.carried_point[i] = gs.press_point[i];
}
void bring_back_press_point(double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = gs.carried_point[i];
}

// The press point's z is forced to 0 before the view is looked up from it. The point is then
// copied into the carried point, which drag and two-point results report as the anchor.
void record_press(const GIT_physical_gesture_s *g, const double vdc[3]) {
  gs.press_modifiers = g->modifiers;
  gs.press_dev[0] = g->x;
  gs.press_dev[1] = g->y;
  gs.press_dev[2] = 0;
  for (int i = 0; i < 3; ++i)
    gs.press_point[i] = vdc[i];
  gs.press_point[2] = 0;
  gs.view = git::view_at(g->window, gs.press_point);
  carry_press_point();
}

void set_dev(int out[3], int x, int y) {
  out[0] = x;
  out[1] = y;
  out[2] = 0;
}
void set_point(double out[3], const double in[3]) {
  out[0] = in[0];
  out[1] = in[1];
  out[2] = 0;
}

// Both device positions the press position, both positions the press point.
void fill_at_press(GIT__ACTION *a) {
  set_dev(a->dev_pos1, gs.press_dev[0], gs.press_dev[1]);
  set_dev(a->dev_pos2, gs.press_dev[0], gs.press_dev[1]);
  set_point(a->pos1, gs.press_point);
  set_point(a->pos2, gs.press_point);
  a->view = gs.view;
}

// Only clears the handle. While the timer is pending, motion does not begin a drag, and a drag
// release gives GIT_A_term_drag instead of two points.
unsigned drag_timeout(void *) {
  gs.drag_timer = nullptr;
  return 0;
}
// While this timer is pending, a press in the confirmation zone starts no quick-pick timer.
unsigned conf_delay_timeout(void *) {
  gs.conf_delay_timer = nullptr;
  return 0;
}

// The fired flag is set even when no action is sent, so a later unmodified MB2 release in the drag
// zone reports GIT_A_mb2_hold_rel. The hold action itself is sent only while still in the drag
// zone with an unmodified MB2 press.
unsigned mb2_hold_timeout(void *) {
  gs.mb2_hold_timer = nullptr;
  gs.mb2_hold_fired = true;
  if (gs.state != GIT_S_drag_zone || gs.button != GIT_MB2 || gs.press_modifiers != 0)
    return 0;
  GIT__ACTION a{};
  a.action = GIT_A_cor_timeout;
  a.window = gs.window;
  a.button = GIT_MB2;
  a.view = gs.view;
  set_point(a.pos1, gs.press_point);
  set_point(a.pos2, gs.press_point);
  a.btn_mask = GIT_MASK_MB2;
  git::process_mb2_action(&a);
  GIT_CSR_update_cursor(true);
  return 0;
}

// data is the selection context given to GIT_STATE__begin_dbclick. When it is not null, that
// context is told the double-click was cancelled.
unsigned dbclick_timeout(void *data) {
  gs.dbclick_timer = nullptr;
  GIT_STATE__kill_dbclick();
  if (data != nullptr)
    GIT_report_dbclick_canceled(static_cast<KVUI_selection_s *>(data));
  return 0;
}

// Acts only if the machine is still in the confirmation zone: it then moves to qp_target and
// refreshes the cursor.
unsigned qp_timeout(void *) {
  gs.qp_timer = nullptr;
  if (gs.state == GIT_S_conf_zone) {
    gs.state = gs.qp_target;
    GIT_CSR_update_cursor(true);
  }
  return 0;
}

void start_drag_timer() {
  remove(gs.drag_timer);
  gs.drag_timer = EVT_add_timeout(drag_timeout, nullptr, GIT_DRAG_DELAY_MS);
}

void start_mb2_hold_timer() {
  remove(gs.mb2_hold_timer);
  gs.mb2_hold_fired = false;
  gs.mb2_hold_timer =
      EVT_add_timeout(mb2_hold_timeout, nullptr, static_cast<unsigned>(GIT_ask_mb2_hold()));
}

void kill_qp_timer() { remove(gs.qp_timer); }

// A confirmation delay of 11 or more picks 750 ms; 10 or less picks 350 ms.
void start_qp_timer(int target) {
  remove(gs.qp_timer);
  gs.qp_target = target;
  const unsigned delay = GIT_ask_confirmation_delay() > QP_SHORT_LIMIT ? GIT_QP_LONG_DELAY_MS
                                                                       : GIT_QP_SHORT_DELAY_MS;
  gs.qp_timer = EVT_add_timeout(qp_timeout, nullptr, delay);
}

// The action is marked cancelled only when a double-click time-out was pending.
void kill_dbclick_marking(GIT__ACTION *a) {
  if (GIT_STATE__kill_dbclick())
    a->dbclick_canceled = true;
}

// ---- Presses ----

void press(const GIT_physical_gesture_s *g, const GIT_STATE_settings_s &set, GIT__ACTION *a) {
  // Any press ends a pending MB2 hold and allows the pop-up again on the next MB3 release.
  GIT_STATE_kill_mb2_hold_timer();
  gs.mb3_release = true;
  // A press of any button but MB1 ends the confirmation zone and the double-click wait, and opens
  // the near-press zone at its position.
  if (g->button != GIT_MB1) {
    GIT_STATE_leave_conf_zone();
    kill_dbclick_marking(a);
    gs.near_press = true;
    gs.near_pos = {g->x, g->y};
  }
  // Only MB_DOWN passes through the held-button filtering below; DBCLICK events go straight to the
  // window test.
  if (g->evt_type == MB_DOWN) {
    if (g->button == GIT_MB1) {
      if (gs.button == 0 || gs.button == GIT_MB2)
        gs.mb1_held = true;
      gs.mb3_held = (g->button_mask & GIT_MASK_MB3) != 0;
      // MB1 with MB3 already down cancels the pop-up and ends the event with no action.
      if (gs.mb3_held) {
        GIT_cancel_popup();
        return;
      }
      // MB1 pressed while MB2 is held is kept as a chord, not started as a new gesture.
      if (gs.mb2_held) {
        gs.mb1_during_mb2 = true;
        set_dev(gs.mb1_during_mb2_pos, g->x, g->y);
        return;
      }
    } else if (g->button == GIT_MB2) {
      // MB2 pressed during an MB1 drag is ignored.
      if ((gs.state == GIT_S_drag || gs.state == GIT_S_bogus_drag) && gs.button == GIT_MB1)
        return;
      if (gs.button == GIT_MB3)
        GIT_cancel_popup();
      gs.mb2_held = true;
    } else {
      if (gs.button == 0 || gs.button == GIT_MB2)
        gs.mb3_held = true;
      // MB3 is noted as held, but its press is ignored while another gesture owns a button.
      if (gs.button != 0)
        return;
    }
  }
  gs.window = g->window;
  gs.button = g->button;
  double vdc[3];
  window_test(g, a, vdc);
  // Any state other than motion, confirmation zone or double-click zone is reset to motion, so a
  // new press starts over.
  if (gs.state != GIT_S_motion && gs.state != GIT_S_conf_zone && gs.state != GIT_S_dbclick_zone)
    gs.state = GIT_S_motion;
  // A press outside the window ends both zones and gives no action, and the event may be
  // redirected.
  if (!a->inside) {
    GIT_STATE_leave_conf_zone();
    kill_dbclick_marking(a);
    gs.state = GIT_S_motion;
    a->may_redirect = true;
    return;
  }
  // The drag timer is not started for the second press of a double-click.
  if (set.drag_flag && set.drag_timer && gs.state != GIT_S_dbclick_zone)
    start_drag_timer();
  if (gs.state == GIT_S_dbclick_zone) {
    kill_dbclick_marking(a);
    // A double-click needs an unmodified MB1 press, either within the double-click zone of the
    // first press or after a confirmation, which skips the distance test.
    if (g->button == GIT_MB1 && g->modifiers == 0 &&
        (gs.dbclick_after_conf || !left_press_zone(g))) {
      a->action = GIT_A_dbclick;
      a->button = g->button;
      a->modifiers = a->press_modifiers = g->modifiers;
      a->dbclick_canceled = false;
      fill_at_press(a);
      gs.dbclick_after_conf = false;
      // Capture is released and the button cleared, so the matching release finds no gesture and
      // only reports its position.
      LAYUI_release_mouse_capture();
      gs.mb1_held = false;
      gs.button = 0;
      gs.state = GIT_S_motion;
      return;
    }
  }
  if (gs.state == GIT_S_conf_zone) {
    // gs.last now holds this press, because window_test just set it. It is tested against
    // conf_centre with a squared threshold of 4, so a press 2 pixels away has left the zone.
    if (left_zone(gs.last.x, gs.last.y, gs.conf_centre[0], gs.conf_centre[1], ZONE_CONF)) {
      a->zone_flags |= GIT_ZONE_CONF_LEFT;
      gs.state = GIT_S_motion;
      kill_qp_timer();
    } else {
      record_press(g, vdc);
    }
    if (gs.state == GIT_S_conf_zone) {
      a->action = GIT_A_mb_down_cz;
      a->press_modifiers = g->modifiers;
      // The quick-pick timer starts only once the confirmation-delay timer has expired. Its target
      // is the drag zone for MB1 when drags are allowed, and the single-point zone otherwise.
      if (gs.conf_delay_timer == nullptr)
        start_qp_timer(g->button == GIT_MB1 && set.drag_flag ? GIT_S_drag_zone
                                                              : GIT_S_single_pt_zone);
      return;
    }
  }
  gs.last_modifiers = g->modifiers;
  // The MB2 hold timer is not started when MB2 joins a held MB1.
  if (g->button == GIT_MB2 && !gs.mb1_held)
    start_mb2_hold_timer();
  record_press(g, vdc);
  // With drags allowed the press opens the drag zone. Otherwise a single point is reported at once
  // and the state stays motion.
  if (set.drag_flag) {
    gs.state = GIT_S_drag_zone;
    a->action = GIT_A_mb_down_dz;
  } else {
    a->action = GIT_A_single_pt;
  }
  a->button = g->button;
  a->modifiers = a->press_modifiers = g->modifiers;
  fill_at_press(a);
}

// ---- Releases ----

void release(const GIT_physical_gesture_s *g, const GIT_STATE_settings_s &set, GIT__ACTION *a) {
  // MB2 releases keep the hold timer here, so one that returns early below leaves it running.
  if (g->button != GIT_MB2)
    GIT_STATE_kill_mb2_hold_timer();
  if (g->button == GIT_MB1) {
    gs.mb1_held = false;
    gs.mb3_held = (g->button_mask & GIT_MASK_MB3) != 0;
  } else if (g->button == GIT_MB2) {
    // An MB2 release while MB3 is held makes the next MB3 release report no pop-up.
    gs.mb3_release = !gs.mb3_held;
    gs.mb2_held = false;
  } else if (g->button == GIT_MB3) {
    gs.mb3_held = false;
    a->mb3_release = gs.mb3_release;
    // An MB3 release in the double-click zone cancels it and falls into the drag-zone handling
    // below, which may report a single point.
    if (gs.state == GIT_S_dbclick_zone) {
      GIT_STATE__kill_dbclick();
      a->dbclick_canceled = true;
      gs.state = GIT_S_drag_zone;
    }
  }
  // For the chord, pos1 is the release point but dev_pos1 is where MB1 was pressed.
  if (gs.mb1_during_mb2 && g->button == GIT_MB1) {
    double vdc[3];
    window_test(g, a, vdc);
    a->action = GIT_A_mb1x_cor;
    a->button = GIT_MB2;
    a->modifiers = g->modifiers;
    set_dev(a->dev_pos1, gs.mb1_during_mb2_pos[0], gs.mb1_during_mb2_pos[1]);
    set_point(a->pos1, vdc);
    gs.mb1_during_mb2 = false;
    return;
  }
  const bool dragging_states =
      gs.state == GIT_S_drag_zone || gs.state == GIT_S_drag || gs.state == GIT_S_bogus_drag;
  // In the drag states, releasing a button other than the gesture's own is ignored.
  if (dragging_states && gs.button != 0 && gs.button != g->button)
    return;
  double vdc[3];
  window_test(g, a, vdc);
  const int released = gs.button;
  // The owning button is cleared before the results are built. fill_common reports it, or the
  // event's button when no gesture owned one.
  gs.button = 0;
  auto fill_common = [&] {
    a->button = released != 0 ? released : g->button;
    a->modifiers = g->modifiers;
    a->press_modifiers = gs.press_modifiers;
  };
  if (gs.state == GIT_S_drag) {
    // The drag ends unless the trap zone applies, rectangles are not permitted and the pointer is
    // back in the press zone. In that case the machine returns to the drag zone and the release is
    // handled below as a click.
    if (!set.trap_zone || set.rectangle_perm || left_press_zone(g)) {
      // Released outside a bounded window, or with the drag timer still pending, the drag is ended
      // without points. Otherwise two points are given: pos1 at the release, pos2 at the carried
      // press point.
      if ((!a->inside && !set.unbounded_drag) || gs.drag_timer != nullptr) {
        a->action = GIT_A_term_drag;
        fill_common();
        set_dev(a->dev_pos1, g->x, g->y);
        set_point(a->pos1, vdc);
      } else {
        a->action = GIT_A_two_pt;
        fill_common();
        set_dev(a->dev_pos1, g->x, g->y);
        set_dev(a->dev_pos2, gs.press_dev[0], gs.press_dev[1]);
        set_point(a->pos1, vdc);
        bring_back_press_point(a->pos2);
        a->view = gs.view;
      }
      gs.state = GIT_S_motion;
    } else {
      gs.state = GIT_S_drag_zone;
    }
  }
  if (gs.state == GIT_S_drag_zone || gs.state == GIT_S_single_pt_zone) {
    if (a->inside) {
      gs.last_modifiers = g->modifiers;
      // While MB1 or MB3 is still held, no single point is reported, but the state still returns
      // to motion.
      if (gs.state == GIT_S_drag_zone && g->button == GIT_MB2 && gs.press_modifiers == 0 &&
          gs.mb2_hold_fired)
        a->action = GIT_A_mb2_hold_rel;
      else if (!gs.mb1_held && !gs.mb3_held)
        a->action = GIT_A_single_pt;
      fill_common();
      fill_at_press(a);
      if (gs.state == GIT_S_drag_zone)
        a->zone_flags |= GIT_ZONE_DRAG_LEFT;
    }
    gs.state = GIT_S_motion;
  } else if (gs.state == GIT_S_conf_zone) {
    // The confirmation uses the press point that the press inside the zone recorded.
    a->zone_flags |= GIT_ZONE_CONF_LEFT;
    if (a->inside) {
      a->action = GIT_A_confirm_pt;
      fill_common();
      set_dev(a->dev_pos1, gs.press_dev[0], gs.press_dev[1]);
      set_dev(a->dev_pos2, gs.press_dev[0], gs.press_dev[1]);
      set_point(a->pos1, gs.press_point);
      set_point(a->pos2, gs.press_point);
    }
    gs.state = GIT_S_motion;
    kill_qp_timer();
  } else if (gs.state != GIT_S_dbclick_zone) {
    // Any release not handled above only reports its position, and may be redirected when it lies
    // outside the window.
    if (a->action == GIT_A_none) {
      set_dev(a->dev_pos1, g->x, g->y);
      set_point(a->pos1, vdc);
      a->may_redirect = !a->inside;
    }
    gs.state = GIT_S_motion;
  }
  remove(gs.drag_timer);
  GIT_STATE_kill_mb2_hold_timer();
}

// ---- Motion ----

void motion_rule(const GIT_physical_gesture_s *g, GIT__ACTION *a) {
  if (g->button != 0)
    return;
  gs.state = GIT_S_motion;
  gs.last_modifiers = g->modifiers;
  a->action = GIT_A_motion;
  a->button = 0;
  a->modifiers = g->modifiers;
  set_dev(a->dev_pos1, g->x, g->y);
}

void motion(const GIT_physical_gesture_s *g, const GIT_STATE_settings_s &set, GIT__ACTION *a) {
  // The held flags follow the event's button mask, overriding what presses and releases recorded.
  gs.mb1_held = (g->button_mask & GIT_MASK_MB1) != 0;
  gs.mb2_held = (g->button_mask & GIT_MASK_MB2) != 0;
  gs.mb3_held = (g->button_mask & GIT_MASK_MB3) != 0;
  if (!gs.mb2_held)
    gs.mb2_hold_fired = false;
  if (gs.mb1_during_mb2 &&
      left_zone(g->x, g->y, gs.mb1_during_mb2_pos[0], gs.mb1_during_mb2_pos[1], zone_threshold()))
    gs.mb1_during_mb2 = false;
  if (gs.near_press && left_zone(g->x, g->y, gs.near_pos.x, gs.near_pos.y, NEAR_PRESS))
    gs.near_press = false;
  double vdc[3];
  window_test(g, a, vdc);
  const bool dragging = gs.state == GIT_S_drag || gs.state == GIT_S_bogus_drag;
  // During a drag the gesture keeps its button; otherwise the button follows the event.
  if (!(dragging && gs.button != 0))
    gs.button = g->button;
  set_point(a->pos1, vdc);

  // The machine stays in the confirmation zone while inside the window and within ZONE_CONF. On
  // leaving, it moves to the drag zone for MB1 with drags allowed, and to motion otherwise.
  if (gs.state == GIT_S_conf_zone) {
    if (!left_zone(g->x, g->y, gs.conf_centre[0], gs.conf_centre[1], ZONE_CONF) && a->inside)
      return;
    a->zone_flags |= GIT_ZONE_CONF_LEFT;
    gs.state = g->button == GIT_MB1 && set.drag_flag ? GIT_S_drag_zone : GIT_S_motion;
    kill_qp_timer();
  }
  if (gs.state == GIT_S_single_pt_zone) {
    if (!left_press_zone(g) && a->inside)
      return;
    gs.state = GIT_S_motion;
  }
  // The double-click wait survives motion only near the first press, or after a confirmation, and
  // inside the window. Otherwise it is cancelled and the state becomes motion.
  if (gs.state == GIT_S_dbclick_zone) {
    if ((gs.dbclick_after_conf || !left_press_zone(g)) && a->inside)
      return;
    kill_dbclick_marking(a);
  }
  // With no button held, this reports GIT_A_motion. Motion state with a button held gives no
  // action, because motion_rule returns early.
  if (gs.state == GIT_S_motion || (gs.state == GIT_S_drag_zone && g->button == 0)) {
    motion_rule(g, a);
    return;
  }
  if ((gs.state == GIT_S_drag_zone || gs.state == GIT_S_bogus_pick) &&
      (a->inside || set.unbounded_drag)) {
    // A drag begins only after the drag timer expired. Without the trap zone it begins at once;
    // with it, or in a bogus pick, only after leaving the press zone. For a press at (100,100)
    // with the trap zone on, (102,102) waits and (103,100) begins the drag.
    if (gs.drag_timer == nullptr) {
      const bool untrapped = !set.trap_zone && gs.state != GIT_S_bogus_pick;
      if (untrapped || left_press_zone(g)) {
        if (gs.state == GIT_S_drag_zone)
          a->zone_flags |= GIT_ZONE_DRAG_LEFT;
        gs.press_modifiers = gs.last_modifiers = g->modifiers;
        gs.state = GIT_S_drag;
        a->action = GIT_A_begin_drag;
      }
    } else if (gs.state == GIT_S_drag_zone) {
      if (!(a->inside && !left_press_zone(g))) {
        a->zone_flags |= GIT_ZONE_DRAG_LEFT;
        GIT_STATE_kill_mb2_hold_timer();
      }
    }
  } else if (dragging) {
    // Motion with no button during a drag ends the drag.
    if (g->button == 0) {
      gs.state = GIT_S_motion;
      a->action = GIT_A_term_drag;
    } else if (a->inside || set.unbounded_drag) {
      a->action = gs.state == GIT_S_bogus_drag ? GIT_A_bogus_drag : GIT_A_drag;
    }
  }
  // Drag results carry the current position and the press anchor, in both device and carried
  // coordinates.
  if (gs.state == GIT_S_drag || gs.state == GIT_S_bogus_drag ||
      a->action == GIT_A_term_drag) {
    gs.last_modifiers = g->modifiers;
    a->modifiers = g->modifiers;
    a->button = gs.button;
    a->press_modifiers = gs.press_modifiers;
    set_dev(a->dev_pos1, g->x, g->y);
    set_dev(a->dev_pos2, gs.press_dev[0], gs.press_dev[1]);
    bring_back_press_point(a->pos2);
    a->view = gs.view;
  }
}

// ---- Leaving, devices, wheel, keys ----

void leave_or_device(const GIT_physical_gesture_s *g, GIT__ACTION *a) {
  // Leaving the window, a device event or a wheel event each cancel the double-click wait and the
  // confirmation zone. A wheel gives an action except during a drag.
  kill_dbclick_marking(a);
  if (gs.state == GIT_S_conf_zone) {
    a->zone_flags |= GIT_ZONE_CONF_LEFT;
    gs.state = GIT_S_motion;
    kill_qp_timer();
  }
  if (g->evt_type == WHEEL && gs.state != GIT_S_drag)
    a->action = GIT_A_wheel;
}

// A key leaves a drag untouched. Any other state returns to motion with the last position
// forgotten, and the key may be redirected.
void accel_key(GIT__ACTION *a) {
  kill_dbclick_marking(a);
  if (gs.state == GIT_S_conf_zone)
    a->zone_flags |= GIT_ZONE_CONF_LEFT;
  if (gs.state == GIT_S_drag)
    return;
  a->may_redirect = true;
  GIT_STATE_reset_last_pos();
  gs.state = GIT_S_motion;
  kill_qp_timer();
}

} // namespace

// The action is reset on each call and a null action is ignored. The machine is off until
// GIT_STATE_init; while off, or for a null gesture, only the window and mask defaults are
// returned.
void GIT_STATE_ask_action(const GIT_physical_gesture_s *g, const GIT_STATE_settings_s *settings,
                          GIT__ACTION *a) {
  if (a == nullptr)
    return;
  *a = GIT__ACTION{};
  a->action = GIT_A_none;
  a->window = g != nullptr ? g->window : 0;
  a->btn_mask = g != nullptr ? g->button_mask : 0;
  a->mb3_release = true;
  if (gs.state == GIT_S_off || g == nullptr)
    return;
  gs.last_modifiers = 0;
  // Null settings read as all false: no drags, no trap zone, no unbounded drags.
  const GIT_STATE_settings_s none{};
  const GIT_STATE_settings_s &set = settings != nullptr ? *settings : none;
  switch (g->evt_type) {
  case MB_DOWN:
  case DBCLICK: press(g, set, a); break;
  case MB_UP: release(g, set, a); break;
  case MOTION: motion(g, set, a); break;
  case EXIT_GW:
  case DYN_DEVICE:
  case WHEEL: leave_or_device(g, a); break;
  case ACCEL_KEY: accel_key(a); break;
  default: break;
  }
}

// Turns the machine on in motion. Timers, positions and modifiers are left as they were.
void GIT_STATE_init() {
  gs.state = GIT_S_motion;
  gs.button = 0;
  gs.mb1_held = gs.mb2_held = gs.mb3_held = false;
  gs.mb1_during_mb2 = false;
  gs.near_press = false;
  gs.dbclick_after_conf = false;
  gs.mb3_release = true;
}

int GIT_STATE_ask_state() { return gs.state; }

// A client asks once per MB3 release whether its pop-up may open; the next
// release starts allowed again.
bool GIT_allow_popup_on_MB3_up() { return std::exchange(gs.mb3_release, true); }

// Values 0 to 5 are named from the table, and 7 and 8 by the checks below; any other value gives
// the unknown text.
const char *GIT_STATE_ask_state_str(int state) {
  static constexpr const char *NAMES[] = {"GIT_S_off",       "GIT_S_motion",    "GIT_S_conf_zone",
                                          "GIT_S_drag_zone", "GIT_S_drag",      "GIT_S_bogus_drag"};
  if (state >= 0 && state < static_cast<int>(std::size(NAMES)))
    return NAMES[state];
  if (state == GIT_S_dbclick_zone)
    return "GIT_S_dbclick_zone";
  if (state == GIT_S_single_pt_zone)
    return "GIT_S_single_pt_zone";
  return "!!!Unknown state!!!";
}

void GIT_STATE_set_mb2_hold_delay(int ms) { GIT_set_mb2_hold(ms); }
int GIT_STATE_ask_mb2_hold_delay() { return GIT_ask_mb2_hold(); }

// A delay of 0 or less means double-clicks are off. A pending time-out is kept, not restarted.
void GIT_STATE__begin_dbclick(KVUI_selection_s *context) {
  const int delay = git::csr_dbclick_delay();
  if (delay <= 0)
    return;
  gs.state = GIT_S_dbclick_zone;
  if (gs.dbclick_timer == nullptr)
    gs.dbclick_timer = EVT_add_timeout(dbclick_timeout, context, static_cast<unsigned>(delay));
}

// Returns whether a double-click time-out was pending, and always clears the after-confirmation
// flag.
bool GIT_STATE__kill_dbclick() {
  if (gs.state == GIT_S_dbclick_zone)
    gs.state = GIT_S_motion;
  const bool pending = gs.dbclick_timer != nullptr;
  remove(gs.dbclick_timer);
  gs.dbclick_after_conf = false;
  return pending;
}

// The zone is centred at the last tested position. A confirmation delay above 2 arms a 300 ms
// timer, during which presses start no quick-pick.
void GIT_STATE_begin_conf_zone() {
  if (gs.near_press)
    return;
  gs.state = GIT_S_conf_zone;
  set_dev(gs.conf_centre, gs.last.x, gs.last.y);
  if (GIT_ask_confirmation_delay() > CONF_DELAY_LIMIT) {
    remove(gs.conf_delay_timer);
    gs.conf_delay_timer = EVT_add_timeout(conf_delay_timeout, nullptr, GIT_CONF_DELAY_MS);
  }
}

bool GIT_STATE_leave_conf_zone() {
  if (gs.state != GIT_S_conf_zone)
    return false;
  kill_qp_timer();
  gs.state = GIT_S_motion;
  return true;
}

bool GIT_STATE_is_conf_zone() { return gs.state == GIT_S_conf_zone; }
bool GIT_STATE_is_bogus_drag() { return gs.state == GIT_S_bogus_drag; }
bool GIT_STATE_is_bogus_pick() { return gs.state == GIT_S_bogus_pick; }

// Turning it on returns the state before the change; turning it off returns 0.
int GIT_STATE_set_bogus_drag(bool on) {
  if (on) {
    const int previous = gs.state;
    if (gs.state == GIT_S_drag_zone || gs.state == GIT_S_drag)
      gs.state = GIT_S_bogus_drag;
    return previous;
  }
  if (gs.state == GIT_S_bogus_drag)
    gs.state = GIT_S_drag;
  return 0;
}

void GIT_STATE_set_bogus_pick() {
  if (gs.state == GIT_S_drag_zone)
    gs.state = GIT_S_bogus_pick;
}

void GIT_STATE_end_drag_zone() {
  if (gs.state == GIT_S_drag_zone || gs.state == GIT_S_drag || gs.state == GIT_S_bogus_drag)
    gs.state = GIT_S_motion;
}

// With include_zone false, a button held in the drag zone before any drag began gives 0.
int GIT_STATE_ask_drag_button(bool include_zone) {
  if (gs.state == GIT_S_drag || gs.state == GIT_S_bogus_drag)
    return gs.button;
  if (gs.state == GIT_S_drag_zone && include_zone)
    return gs.button;
  return 0;
}

void GIT_STATE_ask_last_pos(int pos[2]) {
  if (pos == nullptr)
    return;
  pos[0] = gs.last.x;
  pos[1] = gs.last.y;
}

// Forgetting the position also ends the near-press zone.
void GIT_STATE_reset_last_pos() {
  gs.last = position_s{};
  gs.near_press = false;
}

void GIT_STATE_set_dbclick_after_conf() { gs.dbclick_after_conf = true; }

// Also clears the fired flag, so a later MB2 release is not read as a hold release.
void GIT_STATE_kill_mb2_hold_timer() {
  remove(gs.mb2_hold_timer);
  gs.mb2_hold_fired = false;
}

GIT_STATE_timers_s GIT_STATE_ask_timers() {
  return {gs.drag_timer, gs.mb2_hold_timer, gs.dbclick_timer, gs.qp_timer, gs.conf_delay_timer};
}
