// Views that move: a view's orientation, scale and centre change at once,
// whatever the model's size; the objects stay where they are in the model
// and their boxes in the view are brought up to date once, when the view is
// next read (its pick map is built anew at its next pick). The display's
// spaces of a view, its bounds and centre, the view predicates the user
// interface asks, and the journalled and plain view operations.
//
// A view shows a model point p at device (virtual device) coordinates
//   scale x (R p).xy + pan
// where R is the view's orientation (rows: the view's right, up and out
// directions). Its view coordinates are R p; its centre is the model point
// shown at the centre of its bounds.
#pragma once
#include <cstdint>

// ---- Spaces -------------------------------------------------------------------------
inline constexpr int DSS_SPACE_MODEL_POINT = 3;
inline constexpr int DSS_SPACE_DEVICE = 5;
inline constexpr int DSS_SPACE_VIEW_COORDS = 132;
// The scales a view can be shown at.
inline constexpr double DSS_VIEW_SCALE_LEAST = 1e-9;
inline constexpr double DSS_VIEW_SCALE_MOST = 1e9;

// A point from one space of a view to another (3 model, 5 device, 132 view
// coordinates); false for an unknown view or space.
bool dssSpace_point_to_point(int vseq, int from, const double in[3], int to, double out[3]);
// The centre of the view's bounds in a space.
bool dssSpace_Bounds_Center(int vseq, int space, double out[3]);
// The view's device bounds: 0 its own, 1 those of the view expanded (its
// own when it is not).
bool dssSpace_Vdc_Bounds(int vseq, int which, double low[2], double high[2]);
// The viewport centre of a view sequence in device coordinates (z 0).
bool DSS_BNDS_ask_vp_center(int vseq, int which, double out[3]);

// ---- What a view is -------------------------------------------------------------------
double DSS_get_view_scale(int vseq);
// How much larger the view is shown expanded than in its own bounds (1
// when it is not expanded).
double DSS_view_GetExpFactor(int vseq);
bool DISPLAY_is_view_expanded(std::uint32_t view);
// The drawing whose member the view is (0 for none), and whether the view
// is such a member shown within its drawing.
std::uint32_t DMV_ask_drawing_of_view(std::uint32_t view);
bool DSS_VIEW_is_unexpanded_member_view(std::uint32_t view);
// Whether the display lets a view turn: a drawing sheet is flat, and a
// member view turns only while it is expanded; every other shown view may.
bool DSS_VIEW_can_be_rotated(std::uint32_t view);
// Whether the display can move a view dynamically: a view it shows.
bool DSS_VIEW_can_apply_dynamics(std::uint32_t view);
// The display's current view sequence, kept where the caller may read it.
int *base_Display_GetSeqNum();
// The centre (model point), orientation (rows) and scale of a view.
bool DSS_VIEW_ask_motion(int vseq, double centre[3], double matrix[9], double *scale);

// ---- View operations (0 done, else one of the errors below) -------------------------
inline constexpr int JA_VIEW_ERR_NO_VIEW = 1;
inline constexpr int JA_VIEW_ERR_SCALE = 2; // outside the display's range, or not a number
inline constexpr int JA_VIEW_ERR_EMPTY = 3; // a rectangle without area
enum JA_VIEW_scale_factor { JA_VIEW_HALF_SCALE = 0, JA_VIEW_DOUBLE_SCALE = 1, JA_VIEW_REDUCE_10 = 2,
                            JA_VIEW_INCREASE_10 = 3 };
// Journalled (the view as it was is saved first; the user's undo brings it
// back). A zoom about a point multiplies the scale by `factor` and keeps
// the model point at `point` (view coordinates) where it was on the screen;
// `old_centre`, the mirror of the point about the view's centre, gives the
// centre the zoom started from.
int JA_VIEW_zoom_about_point(std::uint32_t view, double factor, const double point[3], const double old_centre[3]);
// The rectangle of two corners (view coordinates) fills the view.
int JA_VIEW_zoom_by_rectangle(std::uint32_t view, const double corner1[3], const double corner2[3]);
// Half, double, 10% less or 10% more scale about the view's centre.
int JA_VIEW_zoom(std::uint32_t view, int factor);
int JA_VIEW_set_scale(std::uint32_t view, double scale);
// Not journalled (dynamics: each motion of a drag).
int JAX_VIEW_zoom_about_point(std::uint32_t view, double factor, const double point[3], const double old_centre[3]);
// The model turns by `rotation` (rows, orthonormal) about the model point
// `about` (the view's centre when null), as the view shows it.
int JAX_VIEW_concatenate_rotation(std::uint32_t view, const double rotation[9], const double about[3]);
// The view's centre moves by a model vector.
int JAX_VIEW_concatenate_translation(std::uint32_t view, const double translation[3]);
// Moves of several kinds as one change of the view: the centre moves by
// the model vector, then the scale is multiplied by `scale` about the
// centre of the view's bounds, then the model turns as above. A move whose
// result cannot be shown leaves the view as it was.
int JAX_VIEW_concatenate_translation_rotation(std::uint32_t view, const double translation[3],
                                              const double rotation[9], const double about[3]);
int JAX_VIEW_concatenate_translation_scale(std::uint32_t view, const double translation[3], double scale);
int JAX_VIEW_concatenate_translation_scale_rotation(std::uint32_t view, const double translation[3],
                                                    double scale, const double rotation[9],
                                                    const double about[3]);
int JAX_VIEW_concatenate_scale(std::uint32_t view, double scale);
int JAX_VIEW_concatenate_scale_rotation(std::uint32_t view, double scale, const double rotation[9],
                                        const double about[3]);
// Journalled: the view takes an orientation (rows, orthonormal), the model
// point shown at its centre (its translation) and a scale. Undone, the view
// goes back to how it stood before the moves that were not journalled since
// its last journalled change (a motion sequence ends this way).
int JA_VIEW_set_rotation_translation_scale(std::uint32_t view, const double matrix[9],
                                           const double translation[3], double scale);
// Journalled: the view goes back to its saved state (as the model file
// gave it).
int JA_VIEW_restore(std::uint32_t view);
// The largest scale factor the device zooms by in one step.
inline constexpr double DSS_DVC_MAX_ZOOM_SCALE = 10.0;
double DSS_DVC_ask_max_zoom_scale();
// The work view of the part's view collection.
int JAX_VIEW_COLLECTION_get_work_view(std::uint32_t part, std::uint32_t *view);

// ---- The earlier release's display: plain scaling and zoom ----------------------------
// Not journalled; a scale outside the display's range is brought to its
// nearest bound. A view's scale about its centre: `mode` 1 multiplies it
// by `value`, any other mode sets it (0, or an error above).
inline constexpr int DSS_SCALE_RELATIVE = 1;
int DSS_scale_view(int vseq, int mode, double value);
// The part display's scale steps on the work view (half, double, 10% less,
// 10% more): whether the scale changed.
bool base_Display_HalfScale();
bool base_Display_DoubleScale();
bool base_Display_ReduceScale();
bool base_Display_IncreaseScale();

// ---- The display's own moves ------------------------------------------------------
// Turns a view by `turn` (rows, in the view's own axes) about its centre.
bool DSS_VIEW__turn_in_view(int vseq, const double turn[9]);
// Zooms about the view's centre; shifts what it shows by device units.
bool DSS_VIEW__zoom_about_centre(int vseq, double factor);
bool DSS_VIEW__pan_device(int vseq, double dx, double dy);
// A new orientation (rows) or scale about the view's centre.
bool DSS_VIEW__set_orientation(int vseq, const double matrix[9]);
bool DSS_VIEW__set_scale(int vseq, double scale);
// Back to the saved state, not journalled (the earlier release's restore).
bool DSS_restore_view(int vseq);
// The undo journal takes a saved view state back.
void DSS_VIEW__take_back_change(int vseq, std::uint32_t saved);
// Forgets the saved view states the display's undo entries point into,
// with those entries (a new session).
void DSS_VIEW__reset_saved_states();
