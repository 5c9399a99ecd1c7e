// What the files of the interaction engine share and no other family sees:
// the window test, the roads an event takes after the state machine, and
// the event handler's module flags.
#pragma once
#include <cstddef>

#include <kvui/git_vocabulary.h>

struct KVUI_selection_s;

namespace git {

// Maps a device position of `window` into its virtual device coordinates
// (z 0); true when it lies inside the window.
bool window_test(int window, int x, int y, double vdc[3]);
// The window's bounds in virtual device coordinates (its device's, else the
// span of the views it shows); false when it has none.
bool window_bounds(int window, double low[2], double high[2]);
// The view under a virtual-device point of a window (0 when none).
int view_at(int window, const double vdc[3]);
// The interaction context of the current window and of the window under
// the cursor (null when the window has none).
KVUI_selection_s *current_context();
KVUI_selection_s *cursor_context();

// The event handler's re-entry flag (the next MB1 click back in the
// window is no pick) and its previous motion position.
void set_reentry();
void forget_motion_position();
// Motion events are no longer held back by a freeze.
void end_freeze();
// A motion event the freeze drops: true while the freeze time-out is
// pending, or while the freeze count lasts (each such event spends one).
bool freeze_drops_motion();
// A press or key ends the freeze count (not a pending freeze time-out).
void reset_freeze_count();

// The action processing of one context (false: the gesture ended the
// selection or failed; `redirect` tells whether the event may go on).
bool process_action(KVUI_selection_s *context, bool drag_gestures, bool *redirect);
// The road of middle-button actions.
bool process_mb2_action(GIT__ACTION *action);
// The engine's own time-outs (preselection, confirmation, motion,
// post-motion, overlay render) and the click-or-drag time-out.
void kill_timers();
void kill_cod_timer();
bool cod_timer_pending();
// The guard after a middle-button drag release while a confirmation is up
// (150 ms: the next MB1 release does not answer it), removed by a press or
// a motion without buttons.
void arm_qp_guard();
void kill_qp_guard();
bool qp_guard_pending();
// The guard after a selection (1000 ms: no preselection text meanwhile).
void arm_selection_guard();
bool selection_guard_pending();
// The overlay is rendered 300 ms after a posted motion was delivered.
void arm_render_timer();
void kill_render_timer();
// The pointer-left time-out (300 ms after the last motion): unless a drag
// goes on or the cursor is back inside, the window lets go of the
// cursor's feedback and its context hears that the cursor left.
void arm_pointer_left_timer();
void kill_pointer_left_timer();
// The confirmation time-out, armed by the confirmation timer's start: when
// it fires the state machine enters its confirmation zone.
void arm_conf_timer(unsigned ms);
// Whether each of the engine's time-outs is pending, and their handles
// (null when not pending), for checks that none outlives what armed it.
bool freeze_timer_pending();
bool pointer_left_timer_pending();
bool render_timer_pending();
bool conf_timer_pending();
inline constexpr int ENGINE_TIMEOUTS = 6;
void ask_engine_timeouts(const void *handles[ENGINE_TIMEOUTS]);

// The windowing layer's answers about the window under the cursor
// ("GIT_CSR" table): double-click delay, queued events, whether the cursor
// is inside a graphics window and where, the dynamic-device kind.
int csr_dbclick_delay();
int csr_queued_events();
bool csr_cursor_inside();
bool csr_cursor_position(int window, int position[2]);
int csr_dyn_device_kind();
// The effective cursor identifier of a window's cursor record; false when
// the window has none.
bool cursor_record_shape(int window, int *identifier);
// The tracking time-out while it is pending, else null.
const void *tracking_timer();
// The window the cursor was last seen in.
int cursor_window();
void set_cursor_window(int window);

// The event handler's module items read by the other steps.
bool crosshair_timer_pending();
void arm_crosshair_timer(unsigned ms);
void kill_crosshair_timer();
// The idle time-out (50 ms after the last motion) is pending: the cursor
// shows no tip until it fired.
bool idle_timer_pending();
void *popup_client_data();
// The pop-up gesture a context took on the road of user gestures (its
// action the pop-up press or its playback form), and the pop-up's stored
// client data forgotten: a played-back pop-up takes its choice from the
// macro.
void process_popup_gesture(KVUI_selection_s *context);
void forget_popup_client();

// Roads and services the event handler hands events to.

// The wheel zoom (kvui/graphics/zoom/): ticks of one wheel event at a
// position (virtual device coordinates) of a graphics device.
void process_wheel_event(int device, int ticks, const double position[3]);
// The one road of a wheel event's ticks at a point of a window's view,
// whether the handler took it or a macro plays it back: the macro line is
// written and the view zoomed.
void wheel_gesture(int window, int view, int ticks, int user_gesture, const double point[3]);
void delete_overlay();
void kill_post_motion_timer();
bool macro_playing();
// The gesture a report leaves for a later macro line, and its release.
void cache_gesture(KVUI_selection_s *context);
void forget_cached_gesture();
// Writes the context's new gesture into the macro (after the held one when
// its recording mask asks): the CURSOR_EVENT line and its positions.
void record_user_gesture(KVUI_selection_s *context, const double point1[3], const double point2[3]);
// A wheel or middle-button gesture: the line and, when given, the point.
void record_window_gesture(int view, int action, int code, int user_gesture, const double *point);
// The pick radii were worked out from the screen (the first device
// started asks for them).
bool pick_radii_computed();
// A direct-manipulation drag is under way.
bool dm_drag();
void set_dm_drag(bool on);
// The abort lock around client callbacks.
void abort_lock_up();
void abort_lock_down();

// The middle-button gestures user-gesture processing hands to the centre of
// rotation and the view dynamics: true when they took it (`result` is then
// the answer), false when the gesture goes on to the window's context.
bool process_mb2_gesture(int window, int view, int action, int code, int user_gesture,
                         const double *point, bool *result);
// The middle-button action record being processed (null outside).
const GIT__ACTION *mb2_action_record();
// The drag path of a drag-path drag: started at its begin drag, a point
// added per drag event (with the 20 ms time-out, or at every 75th event
// sampled at once), sampled to the end at the release.
void start_drag_path(KVUI_selection_s *context);
bool drag_path_event(KVUI_selection_s *context, int code);
bool process_drag_path(KVUI_selection_s *context, bool use_clock);
// The drag-path time-out while it is pending, else null.
const void *drag_path_timer();
std::size_t drag_path_points();
void kill_action_timers();

// The candidate work of a pick: select, deselect or preselect the first
// candidate under the cursor, or select or deselect by rectangle.
bool select_candidate(KVUI_selection_s *context);
bool deselect_candidate(KVUI_selection_s *context);
bool rectangle(KVUI_selection_s *context, bool select);
bool preselect(KVUI_selection_s *context);
// Whether the pick under the cursor is ambiguous; the confirmation timer.
bool ambiguous(KVUI_selection_s *context);
// The work of a confirmation point: the candidates under it, the user's
// choice when they are ambiguous, and the chosen one selected or
// deselected; false when the user cancelled.
bool confirm_point(KVUI_selection_s *context);
// The same from the candidates the context already holds (no search);
// `index` becomes the chosen candidate's position, negative for a snap point.
bool confirm_candidates(KVUI_selection_s *context, int *index);
void start_conf_timer(KVUI_selection_s *context);
void kill_conf_timer();

// Persistent-selection clients' actions are processed (the switch).
void set_psc_actions_enabled(bool on);
// The filter time-out (the selection toolbar follows a changed type
// filter 100 ms later).
void kill_filter_timer();
bool filter_timer_pending();
const void *filter_timer();

// The running user gesture's loop end: the event loop's status word and
// return value.
void end_running_loop();

} // namespace git

// The MB3 road of the event handler, and the pop-up gesture's steps.
void GIT__popup_event(const GIT_physical_gesture_s *gesture, void *client_data);
void GIT__process_mb3_gesture(KVUI_selection_s *context, const GIT__ACTION *action, int modifiers);
