// Zoom of a view with the mouse (by rectangle and by motion), the view
// menu's Zoom View and Zoom In/Out commands, and the unzoom list: a ring of
// the last twenty zoom steps that Unzoom takes back one by one.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/git_context_types.h>
#include <kvui/sel_model.h>

struct KVUI_DIALOG_PICK_CB_s;
struct DLG_cb_data_s;
struct KVUI_selection_s;

// ---- The unzoom list ---------------------------------------------------------------
inline constexpr int BUI_UNZOOM_STEPS = 20;
// One step: the point the zoom kept still and its mirror about the view's
// centre (device coordinates), the scale before the step over the scale
// after it, and the view sequence.
struct BUI_unzoom_step_s {
  double centre[3];
  double old_centre[3];
  double ratio;
  int view_sequence;
  BUI_unzoom_step_s *previous;
  BUI_unzoom_step_s *next;
};
struct BUI_unzoom_list_s {
  BUI_unzoom_step_s *current;
  int count; // 0 to BUI_UNZOOM_STEPS
  BUI_unzoom_step_s ring[BUI_UNZOOM_STEPS];
};
// The main menubar's state while the list is empty.
inline constexpr int BUI_UNZOOM_EMPTY_STATE = 123;
// The main menubar's Zoom In/Out toggle.
inline constexpr int BUI_ZOOM_IN_OUT_BUTTON = 6178;

KVUI_EXPORT BUI_unzoom_list_s *BUI_ask_unzoom_list();
// Saves a step; answers the number of steps held.
KVUI_EXPORT int MZOOM_save_zoom_data(const double centre[3], const double old_centre[3], double ratio,
                                     int view_sequence);
// Takes the last step back (nothing when the list is empty).
KVUI_EXPORT void bui_Display_UnZoomView();

// ---- Zoom View and Zoom In/Out -------------------------------------------------------
KVUI_EXPORT void bui_Display_ZoomView();
KVUI_EXPORT void bui_Display_ZoomInOutView(bool on);
// Brings the Zoom View dialog's scale up to date (when it is up).
KVUI_EXPORT void bui_Display_ZoomReset();
KVUI_EXPORT void bui_Display_RestoreError();

// ---- Mouse zoom --------------------------------------------------------------------
KVUI_EXPORT std::uint32_t MZOOM_ask_view();
KVUI_EXPORT bool MZOOM_drag_filter_cb(SEL_selected_object_s *object, KVUI_selection_s *context, void *data,
                                      GIT_presel_csr_hint_t *hint);
KVUI_EXPORT int MZOOM_rzoom_gesture_cb(DLG_cb_data_s *dialog, void *data, KVUI_DIALOG_PICK_CB_s *pick);
KVUI_EXPORT int MZOOM_zio_gesture_cb(DLG_cb_data_s *dialog, void *data, KVUI_DIALOG_PICK_CB_s *pick);
KVUI_EXPORT void MZOOM_process_mouse_zoom(KVUI_selection_s *context);
KVUI_EXPORT void MZOOM_in_out_process_mouse_zoom(KVUI_selection_s *context);
KVUI_EXPORT void MZOOM_in_out_motion_handler(double x, double y);
// The factor of a motion zoom for a drag of `d` view heights (up is
// positive): 6 at half the view height.
KVUI_EXPORT double MZOOM_motion_factor(double d);
