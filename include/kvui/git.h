// Graphics-window interaction: the selection context's graphics state, the
// reports the selection model sends it and the graphics-window events the
// windowing layer hands in.
#pragma once
#include <cstdint>

#include <kvui/git_context.h>
#include <kvui/kvui_export.h>
#include <kvui/sel.h>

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
KVUI_EXPORT bool GIT_MDYN_ask_dragging();
// Writes the context's pending graphics event (null: the context of the
// cursor's window) to the macro being recorded, when it has one.
KVUI_EXPORT void GIT_macro_record_event(KVUI_selection_s *context);
// Chooses and sets the cursor of the current graphics window from the
// selection state; deferred by a short timer unless immediate.
KVUI_EXPORT void GIT_CSR_update_cursor(bool immediate);
// Whether the cursor is inside a graphics window.
KVUI_EXPORT bool GIT_is_cursor_inside_gw();
KVUI_EXPORT int GIT_is_hdl_selble(const KVUI_selection_s *context, tag_t handle);
// Selection on behalf of a persistent-selection client: 0 select, 1
// deselect, 2 inherit, processed as a gesture in the current graphics
// window on its context (the persistent context when it has none). False
// while client actions are not processed.
inline constexpr int GIT_PSC_SELECT = 0, GIT_PSC_DESELECT = 1, GIT_PSC_INHERIT = 2;
KVUI_EXPORT bool GIT_process_psc_action(int action, const SEL_selected_object_s *object);
KVUI_EXPORT bool GIT_ask_psc_actions_enabled();
// Sets the context's gesture and reports the inherited objects of its
// selected list to its gesture callback (gesture 1, 5 or 11).
KVUI_EXPORT bool GIT_process_inherit_gesture(KVUI_selection_s *context, int gesture);
KVUI_EXPORT void GIT_process_selected_object(KVUI_selection_s *context,
                                             const SEL_selected_object_s *object);

// ---- Settings ---------------------------------------------------------------------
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
