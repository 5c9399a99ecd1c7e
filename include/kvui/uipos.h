// Screen positions to model points: which view of the layout a position
// (virtual device coordinates) belongs to, the position in that view's
// coordinates and back, and its projection onto a plane, optionally snapped
// to the grid.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Which view a position finds: the work view, or the smallest view of the
// layout containing it (2 and 3 are not available).
enum UIPOS_view_filter_opt_t : int {
  UIPOS_WORK_VIEW = 0,
  UIPOS_SMALLEST_VIEW = 1,
  UIPOS_FILTER_2 = 2,
  UIPOS_FILTER_3 = 3,
};

// The view's identifier; 0 for options 2 and 3.
KVUI_EXPORT std::uint32_t UIPOS_ask_view_of_sel_point(const double position[2],
                                                      UIPOS_view_filter_opt_t option);
KVUI_EXPORT void UIPOS_set_view_of_sel_point(const double position[2]);
// The view sequence under the position (0 when none), made current.
KVUI_EXPORT int UIPOS_ask_view(const double position[2]);
// Into a given view, translation removed or kept; false when the view has
// no usable viewport (the point is then left alone).
KVUI_EXPORT bool UIPOS_in_view(const double position[2], int vseq, double view_point[3]);
KVUI_EXPORT bool UIPOS_in_view_with_translation(const double position[2], int vseq,
                                                double view_point[3]);
// Into the view under the position.
KVUI_EXPORT bool UIPOS_in_current_view(const double position[2], int *vseq,
                                       double view_point[3]);
KVUI_EXPORT bool UIPOS_in_current_view_with_tran(const double position[2], int *vseq,
                                                 double view_point[3]);
KVUI_EXPORT bool UIPOS_in_current_view_with_snap(const double position[2], int *vseq,
                                                 double view_point[3]);
// True when grid snapping is on and the point was snapped.
KVUI_EXPORT bool UIPOS_in_view_with_snap(const double position[2], int vseq,
                                         double view_point[3]);
// A view point (translation removed) back to the screen (X and Y).
KVUI_EXPORT bool UIPOS_view_to_vdc(const double view_point[3], int vseq, double position[2]);
// Onto the plane through `origin` whose normal is the third row of
// `orientation` (nine doubles): the view under the position goes to
// `out_vseq`, `vseq` other than -1 maps in that view instead; true when
// the point was snapped to the grid.
inline constexpr int UIPOS_VIEW_UNDER_POSITION = -1;
KVUI_EXPORT bool UIPOS_project_onto_plane(const double position[2], int vseq, bool snap,
                                          const double origin[3], const double orientation[9],
                                          int *out_vseq, double model_point[3]);
KVUI_EXPORT bool UIPOS_project_onto_wcs_plane(const double position[2], int vseq, bool snap,
                                              int *out_vseq, double model_point[3]);
KVUI_EXPORT bool UIPOS_in_wcs_plane_with_snap(const double position[2], int *out_vseq,
                                              double model_point[3]);
KVUI_EXPORT bool UIPOS_in_wcs_plane(const double position[2], int vseq, double model_point[3]);
KVUI_EXPORT bool UIPOS_in_plane_with_snap(const double position[2], const double origin[3],
                                          const double orientation[9], double model_point[3]);
// The view the mapping operations last made current (the grid snap's view).
KVUI_EXPORT int UIPOS_ask_module_view();
