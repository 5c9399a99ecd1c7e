// Graphics-window interaction: the selection context's graphics state, the
// reports the selection model sends it and the graphics-window events the
// windowing layer hands in.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel.h>

// ---- Contexts ------------------------------------------------------------------
// Initialises every field of a context (magic, filters cleared, lists empty,
// gesture -1, number to select 1, second option word 64, cursor -2, top
// flexible-priority category -1, callbacks null).
KVUI_EXPORT void GIT_init_context(KVUI_selection_s *context, void *appl_data);
KVUI_EXPORT void GIT_debug_string(KVUI_selection_s *context, const char *name);
KVUI_EXPORT void GIT_register_gesture_cb(KVUI_selection_s *context, SEL_gesture_cb_t cb);
KVUI_EXPORT void GIT_register_drag_filter_cb(KVUI_selection_s *context, SEL_drag_filter_cb_t cb,
                                             void *data);
KVUI_EXPORT void GIT_register_snap_candidate_cb(KVUI_selection_s *context,
                                                SEL_snap_candidate_cb_t cb);
// The popup the user asks for over a graphics window: built for the object
// under the cursor (null_tag: none) by the context's callback, which
// answers false for no popup; the clean-up frees what it built.
using GIT_popup_cb_t = bool (*)(KVUI_selection_s *context, tag_t object, void **popup, void *data);
using GIT_popup_cleanup_cb_t = void (*)(void *popup, void *data);
KVUI_EXPORT void GIT_register_popup_callback(KVUI_selection_s *context, GIT_popup_cb_t build,
                                             GIT_popup_cleanup_cb_t cleanup, void *data);
KVUI_EXPORT void GIT_set_gesture_mask(KVUI_selection_s *context, std::uint32_t mask);
KVUI_EXPORT void GIT_set_gs_gesture_mask(KVUI_selection_s *context, std::uint32_t mask);
KVUI_EXPORT std::uint32_t GIT_ask_gesture_mask(const KVUI_selection_s *context);
// The gestures a global-selection context may accept.
inline constexpr std::uint32_t GIT_GS_GESTURE_MASK = 0x60A4EC;

// ---- Object-specific popups -------------------------------------------------------
// Builds the popup of the commands registered for the objects of the list
// (`mode` and `flags` as the caller's); 0 and the popup, or non-zero when
// none could be built.
KVUI_EXPORT int GS_build_popup(SEL_list_s *list, void **popup, int mode, int flags);
// Frees the popup registrations.
KVUI_EXPORT void GS_cleanup();

// ---- Reports from the selection model ----------------------------------------
KVUI_EXPORT void GIT_report_object_added(const SEL_selected_object_s *object, bool persistent);
KVUI_EXPORT void GIT_report_object_removed(const SEL_selected_object_s *object, bool persistent);
KVUI_EXPORT void GIT_report_freed_list();
// One deselect-all gesture for the records of `list`.
KVUI_EXPORT void GIT_report_deselect_all(SEL_list_s *list);
KVUI_EXPORT void GIT_report_filter(const void *filter);
KVUI_EXPORT void GIT_sel_stack_was_pushed(KVUI_selection_s *context);
KVUI_EXPORT void GIT_sel_stack_was_popped();
KVUI_EXPORT void GIT_sel_stack_was_unset();
KVUI_EXPORT void GIT_reset_psc_action_processing();

// ---- Questions of the selection model -----------------------------------------
KVUI_EXPORT bool GIT_is_chain_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_qp_active();
KVUI_EXPORT bool GIT_MDYN_ask_dragging();
// Writes the context's pending graphics event (null: the context of the
// cursor's window) to the macro being recorded, when it has one.
KVUI_EXPORT void GIT_macro_record_event(KVUI_selection_s *context);
// Chooses and sets the cursor of the current graphics window from the
// selection state; deferred by a short timer unless immediate.
KVUI_EXPORT void GIT_CSR_update_cursor(bool immediate);
KVUI_EXPORT bool GIT_is_dbclick_candidate(const KVUI_selection_s *context, tag_t object);
// Whether the context's drag filter accepts the object (false without one).
KVUI_EXPORT bool GIT_is_object_dragable(const KVUI_selection_s *context, tag_t object);
KVUI_EXPORT int GIT_is_hdl_selble(const KVUI_selection_s *context, tag_t handle);
// Selection on behalf of a persistent-selection client: 0 select, 1
// deselect, 2 inherit, processed as a gesture in the current graphics
// window on its context (the persistent context when it has none). False
// while client actions are not processed.
inline constexpr int GIT_PSC_SELECT = 0, GIT_PSC_DESELECT = 1, GIT_PSC_INHERIT = 2;
KVUI_EXPORT bool GIT_process_psc_action(int action, const SEL_selected_object_s *object);
KVUI_EXPORT bool GIT_ask_psc_actions_enabled();
KVUI_EXPORT bool GIT_ask_psc_selection(const KVUI_selection_s *context);
// Sets the context's gesture and reports the inherited objects of its
// selected list to its gesture callback (gesture 1, 5 or 11).
KVUI_EXPORT bool GIT_process_inherit_gesture(KVUI_selection_s *context, int gesture);
// The context's cursor tip (0 none).
KVUI_EXPORT void GIT_set_cursor_tip(KVUI_selection_s *context, int tip);
KVUI_EXPORT void GIT_process_selected_object(KVUI_selection_s *context,
                                             const SEL_selected_object_s *object);

// ---- Settings the selection preferences apply ----------------------------------
// Pick radius index 1 small, 2 medium, 3 large (others are refused).
KVUI_EXPORT void GIT_set_pick_size(int size);
KVUI_EXPORT int GIT_ask_pick_size();
KVUI_EXPORT void GIT_set_crosshairs(bool on);
KVUI_EXPORT bool GIT_ask_crosshairs();
// The QuickPick confirmation delay, clamped to 0 to 100.
KVUI_EXPORT void GIT_set_confirmation_delay(int delay);
KVUI_EXPORT int GIT_ask_confirmation_delay();
// A graphics window's boolean options (bits); false for an unknown device.
KVUI_EXPORT bool ds9_ask_boolean_window_option(int device, int option);
KVUI_EXPORT void ds9_set_boolean_window_option(int device, int option, bool on);
// Lets the next trace lines of graphics interaction through.
KVUI_EXPORT void GIT_start_trace_budget();
KVUI_EXPORT int GIT_ask_trace_budget();

// ---- Graphics-window events -----------------------------------------------------
// What the windowing layer hands in for a mouse action in a graphics window:
// the device, the kind, and the points in device coordinates.
enum GIT_mgw_event_kind_t : int {
  GIT_MGW_CLICK = 1,     // press and release at one point
  GIT_MGW_DRAG = 2,      // press at the first point, release at the second
  GIT_MGW_SHIFT_CLICK = 3, // a click with the deselect modifier
  GIT_MGW_MOTION = 4,    // the cursor rests at the first point
  GIT_MGW_MENU = 5,      // a click of the menu button: the object pop-up
};
struct GIT_mgw_event_s {
  int device;
  GIT_mgw_event_kind_t kind;
  double x0, y0;
  double x1, y1;
};
// Entry point the windowing layer calls for each event; answers whether the
// event was processed as a gesture.
KVUI_ENTRY bool GIT_mgw_event_cb(const GIT_mgw_event_s *event);

// ---- The unprehighlight callback of a context ----
// Called with the context and the object whose preselection ends, or the
// null tag when all preselection feedback is cleared.
using GIT_unprehighlight_cb_t = void (*)(KVUI_selection_s *context, tag_t object);
KVUI_EXPORT void GIT_register_unprehighlight_cb(KVUI_selection_s *context, GIT_unprehighlight_cb_t cb);
KVUI_EXPORT GIT_unprehighlight_cb_t GIT_ask_unprehighlight_cb(const KVUI_selection_s *context);
