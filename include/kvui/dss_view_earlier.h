// The earlier release's view-manipulation interface: every change of a view
// (named by its view sequence number) stands between a setup and an apply;
// setups nest and only the outermost apply renders a frame. Around it the
// exported view operations and the stubs the lower libraries reach through
// the data manager; blanking, view deletion and the repair of wireframe
// erasures that temporary drawing leaves.
#pragma once
#include <kvui/kvui_export.h>

#include <cstdint>

#if KVUI_EARLIER_API()
// ---- Setup, apply and the changes between them ----
KVUI_EXPORT void DSSV2_setup_view(int vsn);
KVUI_EXPORT void DSSV2_apply_view(int vsn);
// Remembers the view's state; returns to it (1 when the view changed).
KVUI_EXPORT void DSSV2_reset_view(int vsn);
KVUI_EXPORT int DSSV2_restore_view(int vsn);
KVUI_EXPORT int DSSV2_restore_view_animated(int vsn);
// Mode 1 multiplies the scale by `value`; any other mode sets it to the
// saved full scale times `value`. The scale stays within 1e-9 and 1e6.
inline constexpr int DSSV2_SCALE_RELATIVE = 1;
KVUI_EXPORT void DSSV2_scale_view(int vsn, int mode, double value);
// Mode 1 multiplies the orientation by `matrix` (rows), any other mode
// replaces it; `about_point` 1 keeps `point` where the view shows it, else
// the model point at the view's origin stays.
inline constexpr int DSSV2_ROTATE_MULTIPLY = 1;
KVUI_EXPORT void DSSV2_rotate_view(int vsn, int about_point, const double point[3], int mode,
                                   const double matrix[9]);
// Only at checking level 2 or above; ignored below.
KVUI_EXPORT void DSSV2_set_translate_in_Z_ok(bool ok);
// The view point `vector` (view coordinates) comes to the centre of the bounds.
KVUI_EXPORT void DSSV2_translate_view(int vsn, const double vector[3]);
// Turns the view by `angle` radians about the axis through `centre`; a
// direction without length or a turn the matrix check refuses sets *failed.
KVUI_EXPORT void DSSV2_rotate_view_about_axis(int vsn, const double centre[3], const double axis[3], double angle,
                                              int *failed);
// The rectangle of two device positions fills the view.
KVUI_EXPORT void DSSV2_zoom_to_box(int vsn, const double position1[2], const double position2[2]);
KVUI_EXPORT bool DSSV2_view_differs_from_saved(int vsn);
KVUI_EXPORT void DSSV2_set_frame_pending();

// ---- The exported view operations ----
KVUI_EXPORT void DSS_VIEW_set_viewSeqNum(int vsn);
KVUI_EXPORT int DSS_VIEW_ask_viewSeqNum();
// The rectangle of two screen positions fills the view, as one change
// between the data manager's setup and apply; answers 0.
KVUI_EXPORT int DSS_zoom_view(int vsn, const double position1[2], const double position2[2]);
KVUI_EXPORT void DSS_zoom_view_animated(int vsn, const double position1[2], const double position2[2]);
KVUI_EXPORT void DSS_translate_view_space(int vsn, int space, const double vector[3]);
KVUI_EXPORT void DSS_rotate_space_axis(int vsn, int space, const double point[3], const double direction[3],
                                       double angle, int *failed);
KVUI_EXPORT void DSS_rotate_view_axis(int vsn, const double point[3], const double direction[3], double angle,
                                      int *failed);
KVUI_EXPORT void DSS_view_get_Zoom_Scale(int vsn, double *out);
// The display library's scale of the view by the meaning of `value`.
KVUI_EXPORT double DSS_get_view_scale(int vsn, double value);
// The current view's bounds in a coordinate space: x min, x max, y min, y max.
KVUI_EXPORT void dss_view_SpaceBounds(int space, double out[4]);

// Hands the view stubs to the data manager, in the order it expects them
// around the display-refresh stub of the display services.
KVUI_EXPORT void DSS_VIEW_register_view_stubs(void (*display_refresh)());

// ---- Views deleted and removed ----
KVUI_EXPORT void DSS_VIEW_delete_view_from_layout(int vsn, bool flag, int value);

// ---- Repair of wireframe erasures ----
KVUI_EXPORT void DSS_REFRSH_repair_erasures();
KVUI_EXPORT void DSS_REFRSH_repair_erasures_immed(bool all_views);
// Schedules (check true: when the pipeline reports erasures) or postpones
// (check false: only a repair already pending) a repair after the idle delay.
KVUI_EXPORT void GIT_repair_wf_erasures(bool check);
KVUI_EXPORT void GIT_repair_wf_erasures_immed();
// The idle delay in force (read once from the visualisation option 15).
KVUI_EXPORT int GIT_ask_repair_idle_delay();
KVUI_EXPORT bool GIT_is_repair_pending();
#endif
