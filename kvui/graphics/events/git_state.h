// The one gesture state machine of the process: it turns the stream of raw
// graphics-window events into actions, deciding from the time and distance
// between presses, releases and motion whether the user clicked, dragged,
// double-clicked, held the middle button or pressed again inside the
// confirmation zone of an ambiguous pick.
#pragma once
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>

struct KVUI_selection_s;

enum GIT_STATE_t : int {
  GIT_S_off = 0,
  GIT_S_motion = 1,
  GIT_S_conf_zone = 2,
  GIT_S_drag_zone = 3,
  GIT_S_drag = 4,
  GIT_S_bogus_drag = 5,
  GIT_S_bogus_pick = 6,
  GIT_S_dbclick_zone = 7,
  GIT_S_single_pt_zone = 8,
};

// What the caller's context allows, per event.
struct GIT_STATE_settings_s {
  bool trap_zone;      // a drag begins only once the pointer left the press zone
  bool drag_flag;      // drags are accepted at all
  bool drag_timer;     // a press starts the drag timer
  bool unbounded_drag; // a drag goes on, and may end, outside the window
  bool rectangle_perm; // a drag released inside the press zone still gives two points
};

// Time-outs of the machine, in milliseconds.
inline constexpr unsigned GIT_DRAG_DELAY_MS = 150;
inline constexpr unsigned GIT_CONF_DELAY_MS = 300;
inline constexpr unsigned GIT_QP_SHORT_DELAY_MS = 350;
inline constexpr unsigned GIT_QP_LONG_DELAY_MS = 750;

// The transition function: writes the action of `gesture` into `action`.
// `settings` may be null for events that read none.
void GIT_STATE_ask_action(const GIT_physical_gesture_s *gesture,
                          const GIT_STATE_settings_s *settings, GIT__ACTION *action);
void GIT_STATE_init();
int GIT_STATE_ask_state();
const char *GIT_STATE_ask_state_str(int state);
// The MB2-hold delay is the module's (GIT_set_mb2_hold).
void GIT_STATE_set_mb2_hold_delay(int ms);
int GIT_STATE_ask_mb2_hold_delay();
bool GIT_STATE__kill_dbclick();
void GIT_STATE_begin_conf_zone();
bool GIT_STATE_leave_conf_zone();
bool GIT_STATE_is_conf_zone();
bool GIT_STATE_is_bogus_drag();
bool GIT_STATE_is_bogus_pick();
int GIT_STATE_set_bogus_drag(bool on);
void GIT_STATE_set_bogus_pick();
int GIT_STATE_ask_drag_button(bool include_zone);
void GIT_STATE_ask_last_pos(int pos[2]);
void GIT_STATE_reset_last_pos();
void GIT_STATE_set_dbclick_after_conf();
void GIT_STATE_kill_mb2_hold_timer();

// The machine's five time-out handles, null when not pending (for the
// event handler's checks and for tests).
struct GIT_STATE_timers_s {
  const void *drag, *mb2_hold, *dbclick, *qp, *conf_delay;
};
GIT_STATE_timers_s GIT_STATE_ask_timers();
