// The earlier release's display library: views by sequence number. The view
// itself (orientation, centre, scale, bounds) is the model's view as the
// display shows it; this library adds what the earlier release's view layer
// needs around it: the view's frame in the form R X + t (t the display's own
// translation of the view, -R C for the model point C shown at the centre of
// the view's bounds), a remembered
// state, the saved zoom and full scales, the change bracket, redraws counted
// as frames, fitting to a box and animation.
#pragma once
#include <cstdint>

// ---- A view's frame ------------------------------------------------------------------
struct MC_VIEW_frame_s {
  double orientation[9]; // rows
  double translation[3];
  double scale;
};
// False for a view sequence the display does not show.
bool MC_VIEW_ask_frame(int vsn, MC_VIEW_frame_s *frame);
// A new orientation (rows) and translation at once; false (the view as it
// was) when the display cannot show the result.
bool MC_VIEW_set_orientation_translation(int vsn, const double orientation[9], const double translation[3]);
// The view's XY clipping as the display bounds it (x min, x max, y min, y max).
bool MC_VIEW_ask_xy_clipping(int vsn, double clipping[4]);
// Whether the view may be changed dynamically (the display shows it).
bool DSS_VIEW_can_apply_dynamics(std::uint32_t view, int vsn);

// ---- Remembered state and saved scales ----------------------------------------------------
struct DSSV2_saved_state_s {
  double orientation[9];
  double translation[3];
  double perspective[3];
  double xy_clipping[4];
  double scale;
  int rotated;     // 1: rotated since remembered
  int perspective_flag;
};
// A view's record starts the first time it is asked for: its state then is
// the remembered one and its scale the saved full scale.
bool DSSV2__get_saved_state(int vsn, DSSV2_saved_state_s *state);
void DSSV2__set_rotated_flag(int vsn, int flag);
// Remembers the view as it stands now (the zoom scale goes with it).
void DSSV2__remember_state(int vsn);
// The zoom scale is the view's scale as a factor of the saved full scale,
// as it was last brought up to date; the full scale is the base of absolute
// zoom factors (0 for a view the display does not show).
double DSSV2_ask_saved_zoom_scale(int vsn);
double DSSV2_ask_saved_full_scale(int vsn);
void DSSV2__update_zoom_scale(int vsn);
// A new full scale (a fit of everything sets it; hosts and tests too).
void DSSV2__set_saved_full_scale(int vsn, double scale);
// The perspective vector of a view (kept here; zeros until set).
void MC_VIEW_set_perspective_vector(int vsn, const double vector[3]);

// ---- The numbered routines ----------------------------------------------------------------
// A view change begins and ends (brackets nest).
void dsp091_();
void dsp092_();
int MC_VIEW_ask_change_depth();
// A new scale about the centre of the view's bounds.
void dsp408_(int vsn, double scale);
// The view's orientation was changed (counted per view).
void dsp471_(int vsn);
// Fits the view to a box of view coordinates (x min, x max, y min, y max,
// z min, z max): the box's centre comes to the centre of the bounds and the
// larger of its sides fills them (a scale beyond the display's range is
// brought to the nearest end of that range).
void dsp496_(int vsn, const double box[6]);
// Redraws a view: one frame (a negative number is the view of its
// magnitude, redrawn because its update types asked for it).
void gt660_(const int *vsn);
// The view's scale by the meaning of `value`: 0 its own scale, 1 its scale
// as a factor of the full scale, 2 the full scale.
double gt084_(const int *vsn, const double *value);
// Frames drawn for a view since the session began, and reorientations told.
int MC_VIEW_ask_frames_drawn(int vsn);
int MC_VIEW_ask_orientation_changes(int vsn);

// ---- Fitting and animation --------------------------------------------------------------------
struct MC_VIEW_fit_s {
  double translation[3];
  double scale;
};
// The view fitted to a box of view coordinates (as dsp496_ would, without
// changing it); `fill` 1 fills the bounds, `margin` a percentage kept free.
bool DSS_FIT_update_view_bounds(int vsn, const double box[6], MC_VIEW_fit_s *result, int fill, int margin);
// Fits a view to the model's objects it shows, keeping `percent` of the
// bounds free; the fitted scale becomes the full scale.
bool DSS_FIT_update_view_params(int vsn, int percent);
// The goal of an animation: any part left null stays as it is.
struct MC_VIEW_goal_s {
  const double *orientation;
  const MC_VIEW_fit_s *fit; // translation and scale
  const double *xy_clipping;
};
inline constexpr int MC_VIEW_ANIMATION_STEPS = 8;
// Moves the view to the goal in steps, one frame each; the last step puts
// it exactly at the goal.
void base_Display_AnimateView(std::uint32_t view, int mode, const MC_VIEW_goal_s *goal, int flags);

// ---- Numbers and matrices ----------------------------------------------------------------------
double EQ_ask_number_tolerance();
// Rotation by `angle` radians about a unit axis (rows).
void MTX3_rot_about_axis(double angle, const double axis[3], double out[9]);
bool MTX3_is_equal(const double a[9], const double b[9], double tolerance);
// The matrix check of the vector library: finite, rows orthonormal and
// right-handed within the tolerance.
bool h751_(const double matrix[9]);

// The view's cached transforms are out of date (counted per view).
void DSS_invalidate_xform_instance(int vsn);
int MC_VIEW_ask_invalidations(int vsn);
// The display module's root: its operations by code (108: a view turned
// from one orientation to another); 1 when the code was known.
inline constexpr int DISPLAY_ROOT_VIEW_ROTATED = 108;
struct DISPLAY_module_root_s {
  int (*operation)(int code, std::uint32_t view, const double *before, const double *after);
};
const DISPLAY_module_root_s *DISPLAY_ask_module_root();
int MC_VIEW_ask_rotations_told(int vsn);

// ---- Device mappings, viewport names, drawings and the common block ------------------
// Brings the view's mapping from virtual device to graphics-screen
// coordinates up to date with its viewport (scale, x offset, y offset);
// counted per view.
void DSS_VIEW_update_vdc_gsc_mappings(std::uint32_t view);
bool MC_VIEW_ask_vdc_gsc_mapping(int vsn, double mapping[3]);
int MC_VIEW_ask_mapping_updates(int vsn);
// The view's viewport shows the view's state again (counted per view).
void DSS_VPORT_update_name(std::uint32_t view);
int MC_VIEW_ask_viewport_name_updates(int vsn);
// 1 when the view `vsn` is a member view of the drawing view `drawing_vsn`.
int es6232_(const int *drawing_vsn, const int *vsn);
// The common block's view sequence number (and view) worked in.
void MDPCOM_set_MDVSEQ(int vsn);

// ---- Expansion and updates ---------------------------------------------------------------------
// Expands (or unexpands) a view in the layouts whose work view it is.
void DSSV2_expand_view(int vsn, int expand);
// How much larger the view shows expanded (1 when it is not): into *value.
void DSSV2_ask_expanded_view_data(std::uint32_t view, int unused1, double *value, int unused2, int vsn);
// The update types a view asks for after a fit: 1 (redrawn whole) when the
// fit changed its scale, so that every object's drawing changes size; 0
// when it only moved. Tests may set them.
int DSS_UPDATE_ask_update_types(std::uint32_t view, int vsn, int unused);
void MC_VIEW__set_update_types(int vsn, int types);
// A view brought up to date on the screen in a mode (counted per view).
void DSS_UPDATE_update_with_mode(int vsn, int mode);
int MC_VIEW_ask_updates(int vsn);

// ---- Visualisation options and the erasure-repair mode ------------------------------------
// An integer visualisation option: its value when set, else `fallback`.
int VISOPT_ask_int_option(int option, int fallback);
void VISOPT__set_int_option(int option, int value);
void VISOPT__clear_int_option(int option);
// How wireframe erasures are repaired: 0 never by itself, 2 in every view,
// anything else in wireframe views only (1 until set).
inline constexpr int DISPLAY_WFE_REPAIR_NONE = 0, DISPLAY_WFE_REPAIR_WIREFRAME = 1, DISPLAY_WFE_REPAIR_ALL = 2;
int DISPLAY_ask_wfe_repair_mode();
void DISPLAY__set_wfe_repair_mode(int mode);

void MC_VIEW__reset_for_tests();
