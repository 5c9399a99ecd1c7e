// Highlighting of selected objects and the preselection highlight
// (superhighlight) of the object under the cursor, with its settings and
// the listeners told when an object's superhighlight changes.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

KVUI_EXPORT void SEL_highlight_single(SEL_selected_object_s *object);
KVUI_EXPORT void SEL_unhighlight_single(SEL_selected_object_s *object);
// Every object of the context's selected list, in one series of display
// changes.
KVUI_EXPORT void SEL_highlight_list(KVUI_selection_s *context);
KVUI_EXPORT void SEL_unhighlight_list(KVUI_selection_s *context);

// What the listeners of SEL_superhilite_cb_reason receive.
struct SEL_superhilite_cb_data_s {
  bool on;
  SEL_selected_object_s *object;
};
// The callback reason "SEL_superhilite_cb" (made on first use).
KVUI_EXPORT int SEL_ask_superhilite_cb_reason();

KVUI_EXPORT void SEL_set_superhilite(SEL_selected_object_s *object, bool on);
// Makes exactly these objects superhighlighted (0: none).
KVUI_EXPORT void SEL_set_only_superhilite(int count, SEL_selected_object_s *objects);
KVUI_EXPORT void SEL_clear_superhilite();
KVUI_EXPORT void SEL_refresh_superhilite();
KVUI_EXPORT void SEL_refresh_superhilite_if_needed();
KVUI_EXPORT void SEL_set_refresh_superhilite(bool needed);
// Drops every superhighlight at display level without telling listeners.
KVUI_EXPORT void SEL_reset_superhilite();
// True while a superhighlight operation runs.
KVUI_EXPORT bool SEL_ask_superhiliting();
KVUI_EXPORT void SEL_check_superhilite_list();

enum SEL_clear_presel_feedback_t : int {
  SEL_CLEAR_PRESEL_IMMEDIATE = 0, // the superhighlight and the cursor feedback
  SEL_CLEAR_PRESEL_FINAL = 1,     // the arc-centre markers
  SEL_CLEAR_PRESEL_ALL = 2,
};
KVUI_EXPORT void SEL_clear_presel_feedback(SEL_clear_presel_feedback_t kind);
KVUI_EXPORT void SEL_lock_presel_feedback(bool locked);
// Whether the preselection feedback is locked (kept while a client runs).
KVUI_EXPORT bool SEL_ask_presel_feedback_locked();

// Preselection settings.
KVUI_EXPORT void SEL_set_preselection_mode(bool on);
KVUI_EXPORT bool SEL_ask_preselection_mode();
// 0 to 100; other values are brought into that range.
KVUI_EXPORT void SEL_set_preselection_scale(int scale);
KVUI_EXPORT int SEL_ask_preselection_scale();
// The work coordinate system's prehighlight hook, called with false when a
// superhighlight is set or cleared (null: none).
using SEL_wcs_prehilite_cb_t = void (*)(bool on);
KVUI_EXPORT void SEL_register_wcs_set_prehilite_cb(SEL_wcs_prehilite_cb_t cb);
