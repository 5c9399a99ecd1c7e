// Graphics-window interaction: the selection context's graphics state, the
// reports the selection model sends it and the graphics-window events the
// windowing layer hands in.
#pragma once
#include <cstdint>

#include <kvui/git_context.h>
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

// ---- Object-specific popups: the GS_ family ------------------------------------
#include <kvui/gs.h>

// ---- Reports from the selection model ----------------------------------------
KVUI_EXPORT void GIT_report_object_added(const SEL_selected_object_s *object, bool persistent);
KVUI_EXPORT void GIT_report_object_removed(const SEL_selected_object_s *object, bool persistent);
KVUI_EXPORT void GIT_report_freed_list();
KVUI_EXPORT void GIT_report_filter(const void *filter);
// Reporting of filter changes: 0 off, 1 on, anything else leaves it; the
// state afterwards (on at start).
KVUI_EXPORT int GIT_set_filter_reporting(int on);
#if KVUI_CURRENT_API()
// Opens a new selection debug dialog ("GIT/SEL Debug Info"), which the
// refreshes then serve; a developer's command.
KVUI_EXPORT void GIT_DBG__create_dialog();
#endif
KVUI_EXPORT void GIT_sel_stack_was_pushed(KVUI_selection_s *context);
KVUI_EXPORT void GIT_sel_stack_was_popped();
KVUI_EXPORT void GIT_sel_stack_was_unset();
KVUI_EXPORT void GIT_reset_psc_action_processing();

// ---- Questions of the selection model -----------------------------------------
KVUI_EXPORT bool GIT_MDYN_ask_dragging();
// Writes the context's pending graphics event (null: the context of the
// cursor's window) to the macro being recorded, when it has one.
KVUI_EXPORT void GIT_macro_record_event(KVUI_selection_s *context);
// Chooses the cursor of the graphics window under the cursor from the
// gesture state and its interaction context, stores it in the window's
// cursor record and, with `update_display`, shows it (held back by a short
// timer while snapping); returns the identifier shown, the override when
// one is in force, 0 when the window has no cursor record.
KVUI_EXPORT int GIT_CSR_update_cursor(bool update_display);
// Forces a cursor shape (0 to 22, or an engine cursor) on the window under
// the cursor until it is ended with -1; other values are refused (noted)
// and the override stays.
KVUI_EXPORT void GIT_CSR_set_override_cursor(int type);
// Whether the cursor is inside a graphics window.
KVUI_EXPORT bool GIT_is_cursor_inside_gw();
// The windowing layer's answers about the pointer: where it is in a window
// (false when the window has no cursor record or the layer does not know);
// of the window under the cursor, the dynamic-device kind, whether a key is
// still held, the number of queued events and the double-click delay in
// milliseconds (each 0 when the window has no cursor record).
KVUI_EXPORT bool GIT_CSR_ask_cursor_pos(int window, int position[2]);
KVUI_EXPORT int GIT_CSR_ask_dyn_device_kind();
KVUI_EXPORT int GIT_CSR_ask_key_held();
KVUI_EXPORT int GIT_CSR_ask_queued_events();
KVUI_EXPORT int GIT_CSR_ask_dbclick_delay();
// The cursor tip beside the cursor: cleared at once; the refresh only
// traces the tip of the window under the cursor.
KVUI_EXPORT void GIT_CSR_clear_cursor_tip();
KVUI_EXPORT void GIT_CSR_refresh_cursor_tip();
// The host tells the engine of the life of its graphics windows and event
// loops. A window is started once before its events come: its cursor
// record and its overlay (the first window also sizes the pick radii); a
// window started already keeps its record. A window that closes lets go
// of both.
KVUI_EXPORT void GIT_init_device(int window);
KVUI_EXPORT void GIT_kill_device(int window);
// An event loop ended: the engine lets go of the loop's feedback and
// time-outs, processes client actions again and, unless a macro plays
// back, has the crosshairs come back shortly.
KVUI_EXPORT void GIT_event_loop_exit();
// Motion events are ignored for 200 ms and then for 15 more of them (the
// host changed the view under the cursor); with a value, for that many
// milliseconds. Nothing is armed while a macro plays back.
KVUI_EXPORT void GIT_do_freeze_timeout();
KVUI_EXPORT void GIT_do_freeze_timeout_with_value(int milliseconds);
// Removes the engine's own time-outs: preselection, confirmation, motion,
// posted motion and overlay render.
KVUI_EXPORT void GIT_kill_timers();
// Ends mouse view dynamics as an MB2 release does.
KVUI_EXPORT void GIT_kill_mb2_dynamics();
// A client that takes over a graphics window: with the custom type a new,
// zero-filled context the caller initialises (GIT_init_context) and the
// window's selection then works on; with the default type the window's
// usual selection (null). Null too when the window refused it.
inline constexpr int GIT_DEVICE_DEFAULT_SELECTION = 0;
inline constexpr int GIT_DEVICE_CUSTOM_SELECTION = 1;
KVUI_EXPORT KVUI_selection_s *GIT_create_client_on_device(int window, int client_type);
KVUI_EXPORT KVUI_selection_s *GIT_ask_client_on_device(int window);
KVUI_EXPORT int GIT_ask_type_on_device(int window);
KVUI_EXPORT int GIT_is_hdl_selble(const KVUI_selection_s *context, tag_t handle);
// Selection on behalf of a persistent-selection client: 0 select, 1
// deselect, 2 inherit, processed as a gesture in the current graphics
// window on its context (the persistent context when it has none). False
// while client actions are not processed.
inline constexpr int GIT_PSC_SELECT = 0, GIT_PSC_DESELECT = 1, GIT_PSC_INHERIT = 2;
KVUI_EXPORT bool GIT_process_psc_action(int action, const SEL_selected_object_s *object);
KVUI_EXPORT bool GIT_ask_psc_actions_enabled();
// Reports the objects a context inherited as gesture 1, 5 or 11, down the
// road of a click; true when the gesture callback asked to finish.
KVUI_EXPORT bool GIT_process_inherit_gesture(KVUI_selection_s *context, int gesture);
KVUI_EXPORT void GIT_process_selected_object(KVUI_selection_s *context,
                                             const SEL_selected_object_s *object);

// ---- Traces and context dumps -------------------------------------------------------
// Lets the next 1500 trace lines of graphics interaction through to the
// error log, whatever the checking level and debug tokens.
KVUI_EXPORT void GIT_start_trace_budget();
// Whether trace lines of that budget are left.
KVUI_EXPORT bool GIT_trace_budget_left();
// Dumps the interaction state of the context (null: the interaction
// context of the current window) as trace lines of "GIT_main".
KVUI_EXPORT void GIT_debug(KVUI_selection_s *context, const char *message);
// Dumps the gesture, mask, preselected object and selected list of the
// current window's interaction context to the error log and standard
// output, whatever the tokens.
KVUI_EXPORT void GIT_debug_sel(const char *message);

// ---- Graphics-window events, user gestures and gesture reports ---------------------
// The one entry through which the windowing layer hands in every event of a
// graphics window; true when the event may go on to the layer's own
// handling, false when it was consumed. The record may be changed (an event
// can become a motion).
KVUI_ENTRY bool GIT_event_handler(GIT_physical_gesture_s *gesture, void *client_data);
// The one road of a user gesture to the selection engine (context null:
// the window's; view 0: looked up; points in virtual device coordinates,
// either may be null where the gesture has one). False when the gesture
// was reported and the callback asked to finish (the running loop then
// ends unless the action is GIT_A_prog), or when no usable context exists.
KVUI_EXPORT bool GIT_process_user_gesture(KVUI_selection_s *context, int window, int view,
                                          int action, int button_code, int user_gesture,
                                          const double point1[3], const double point2[3]);
KVUI_EXPORT bool GIT_inject_user_gesture(KVUI_selection_s *context, int window, int view,
                                         int action, int button_code, int user_gesture,
                                         const double point1[3], const double point2[3]);
// Reports the context's gesture to its gesture callback: the callback's
// answer (1 when it asked to finish), 0 without a callback.
KVUI_EXPORT int GIT_report_gesture(KVUI_selection_s *context);
// Deselect-all and several-at-once reports prepared as programmatic
// gestures; false when the callback asked to finish.
KVUI_EXPORT bool GIT_report_deselect_all(KVUI_selection_s *context, SEL_list_s *deselected);
KVUI_EXPORT bool GIT_report_multi_select(KVUI_selection_s *context);
KVUI_EXPORT void GIT_report_dbclick_canceled(KVUI_selection_s *context);
KVUI_EXPORT void GIT_macro_record_event_forced(KVUI_selection_s *context);
// Writes the motion or drag last reported to the context (null: the cursor
// window's) into the macro, when it is still held and no macro plays back;
// the held event is let go in every case.
KVUI_EXPORT void GIT_record_cached_event(KVUI_selection_s *context);
// Whether the context's gesture callback is running.
KVUI_EXPORT bool GIT_is_gesture_in_progress(const KVUI_selection_s *context);
// Cancels the MB3 pop-up gesture under way.
KVUI_EXPORT void GIT_cancel_popup();

// ---- The MB3 pop-up -------------------------------------------------------------
// Puts the cursor back where MB3 was pressed (once) before a chosen pop-up
// entry runs; nothing when no position is kept.
KVUI_EXPORT void GIT_warp_cursor_to_MB3_pos();
// The view pop-up's "Select from List..." button: QuickPick on the
// candidates under the MB3 press.
KVUI_EXPORT int GIT_quick_pick_button_cb(int button_id, void *client_data,
                                         MB_callback_info_t *info);
// Asks for the object pop-up of an object chosen in QuickPick with MB3.
KVUI_EXPORT void GIT_do_qp_popup(void *client_data, KVUI_selection_s *context,
                                 const SEL_selected_object_s *object, int view, int window,
                                 const int position[2]);

// ---- Confirmation among objects of the application's own ----------------------
// Lets the user confirm one of `count` objects on site; true with the
// chosen object's index, false on cancel or from inside a gesture callback.
KVUI_EXPORT bool GIT_on_site_confirmation(KVUI_selection_s *context, int count,
                                          SEL_selected_object_s *objects, int *index);

// The rest of the family, read after what its headers build on: a host
// includes this header alone.
#include <kvui/git_context_types.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_polygon.h>
#include <kvui/git_vocabulary.h>
