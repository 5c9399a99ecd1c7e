// Where the model's views lie on the screen and how a screen position maps
// into a view: the display's viewport mapping of each view, its screen
// bounds, translation, type and drawing membership; the layouts that hold
// the views; the shared mathematics record (current view, option word, the
// work coordinate system); the projection onto a plane and the grid snap.
//
// A view shows the model point X at the view point R X + t: R its
// orientation and t its one translation, t = -R C for the model point C
// shown at the centre of the view's bounds, so that a view point with the
// translation is 0 there; without the translation a view point is R X.
// The view plane reaches the screen at the viewport's scale, its origin at
// the centre of the view's bounds. A view's screen bounds and viewport start
// from its record in the model file; hosts and tests may change them. A
// viewport changed so moves only the mapping: the objects' boxes, which
// picks go by, stay where the view is drawn.
#pragma once
#include <cstdint>
#include <vector>

// ---- Views -------------------------------------------------------------------
// The viewport mapping (screen = view-plane coordinate x scale + offset);
// false for a view that is not there.
bool dsp425(int vseq, double *scale, double *x_offset, double *y_offset);
// Screen bounds: X from, X to, Y from, Y to.
bool dsp42(int vseq, double bounds[4]);
// View-plane point to view point and back (the same point in these views).
void map508(int vseq, const double plane[3], double view[3]);
void map504(int vseq, const double view[3], double plane[3]);
// The identifier (tag) of a view sequence, 0 when there is none.
std::uint32_t DISPLAY_ask_tag_of_vseq(int vseq);
std::uint32_t DISPLAY_ask_tag_of_active_vseq(int vseq);
// The view's translation (see above); false for a view not shown.
bool DSS_VIEW_ask_translation(std::uint32_t view, double translation[3]);
int DSS_VIEW_ask_work_vseq();
// The window that shows a view (the window of its layout).
int DSS_VIEW_ask_window_for_view(std::uint32_t view);
// View type (11 is never chosen for a screen position), drawing membership
// and whether a member view's drawing is on the screen.
inline constexpr int VIEW_TYPE_UNPICKABLE = 11;
inline constexpr int VIEW_TYPE_DRAWING = 10;
// A view's kind comes from the model file's "kind=" word (drawing; member,
// section or breakline for a member view) unless a host or test set it.
int VIEW_ask_type(std::uint32_t view);
bool VIEW_is_drafting_member(std::uint32_t view);
// Whether a member view is a section view, and one with break lines.
bool SX_is_sxview(std::uint32_t view);
bool SX_has_breakline(std::uint32_t view);
bool DSS_VIEW_is_on_screen(std::uint32_t view);
// Model point to view point (translation removed).
void MAP_model_to_view(int vseq, const double model[3], double view[3]);
// Model point to the screen's virtual device coordinates through the view
// (its translation, scale and offset; z 0); false for a view not there.
bool MAP_abs_to_vdc(int vseq, const double model[3], double vdc[3]);
// The screen's virtual device coordinates to the view's coordinates
// without its translation (MAP_view_to_abs then gives the model point at
// the view's centre depth); false for a view not there.
bool MAP_vdc_to_view(int vseq, const double vdc[3], double view[3]);

// ---- View boxes, lengths on the screen and clipping ---------------------------------
// Whether a view is active, and its box in view coordinates (x min, y min,
// x max, y max).
bool dsp41a(int vseq, double box[4]);
// The screen length (pixels) of one unit of the view's virtual device
// coordinates, in which the display index keeps its boxes; and the physical
// size of a pixel of the first screen (inches), on which the views lie.
double DSS_VIEW_ask_vdc_to_screen_scale(int vseq);
double DSS_ask_screen_inches_per_pixel();
// Whether the view clips to a boundary, the boundary (its 2-D bounds and
// up to `max` points of three doubles; the answer is the boundary's number
// of points, 0 without one) and whether a point lies within it.
bool VIEW_do_clipping(int vseq);
int DSS_PRIM_ask_boundary_prim(int vseq, double bounds[4], double (*points)[3], int max);
bool DSS_CLIP_point_within_bounds(const double bounds[4], const double (*points)[3], int count,
                                  const double point[2]);
// How often a boundary was handed out (the traversal caches it).
int DSS_PRIM__ask_boundary_count();

// The drawing a drawing view shows (the view stands for its drawing) and
// the drawing sheet's size: height, then width; false for another view.
std::uint32_t DWG_ask_drawing_of_view(std::uint32_t view);
// The view that shows a drawing: the drawing view itself (0 for no drawing).
std::uint32_t DWG_ask_drawing_view(std::uint32_t drawing);
bool ds4050(std::uint32_t drawing, double sizes[2]);
// The member views of a drawing: the drafting members among the views of
// the drawing view's layout, in layout order.
std::vector<std::uint32_t> DWG_ask_views_of_drawing(std::uint32_t drawing);
// The curves that bound a clipped view, in order.
std::vector<std::uint32_t> VIEW_ask_boundary_segments(std::uint32_t view, bool with_hidden);

// ---- Layouts -------------------------------------------------------------------
// Layout 1 holds the model's views while the model is shown; tests may
// define more. Layouts are active while defined.
std::vector<int> DISPLAY_ask_active_layouts();
int DISPLAY_ask_current_layout_id();
int DSS_LYT_ask_device(int layout);
int LAYOUT_ask_current_work_view(int layout);
bool DISPLAY_ask_work_view_expanded_in_layout(int layout);
// Calls `fn` with each view of the layout in its order until it answers true.
using DISPLAY_view_visitor_t = bool (*)(int vseq, void *data);
void DISPLAY_for_all_views_in_layout(int layout, DISPLAY_view_visitor_t fn, void *data);

// ---- The shared mathematics record -----------------------------------------------
inline constexpr double ACOM_TABNOTE_PICK_LENGTH = 16.0;
struct ACOM_s {
  int current_view;            // view-sequence number, 0 none
  std::uint32_t options;       // bit 3: every screen position maps to the work view
  double wcs_origin[3];
  double wcs_matrix[9];        // rows X, Y, Z (Z the plane's normal)
  int last_position_view;      // view of the last position picked, 0 none
  int last_selection_view;     // view of the last object selected, 0 none
  // The tabular-note pick length: the model length from which a table's
  // pick bands, handle and marks are measured.
  double tabnote_pick_length = ACOM_TABNOTE_PICK_LENGTH;
};
inline constexpr std::uint32_t ACOM_WORK_VIEW_ONLY = 1u << 3;
ACOM_s *ACOM_ask_record();

// ---- Projection and grid ---------------------------------------------------------
// Projects a view-plane point of a view along the view direction onto the
// plane through `origin` whose normal is the third row of `matrix`; false
// when the plane lies along the view direction.
bool ds4021(int vseq, const double plane_point[3], const double origin[3], const double matrix[9],
            double model[3]);
bool SKELETON_GRID_is_snap_on();
// The work coordinate system's origin in model space.
void WCS_ask_origin(double origin[3]);
// The nearest grid point of the work coordinate system's plane.
void WCS_snap_to_grid_point(const double point[3], double snapped[3]);
// The grid's parameters: rectangular (spacing along X and Y) or polar
// (radial spacing and angular spacing in degrees).
inline constexpr int SKELETON_GRID_RECTANGULAR = 0;
inline constexpr int SKELETON_GRID_POLAR = 1;
struct SKELETON_GRID_params_s {
  int type;
  double x_spacing, y_spacing;
  double radial_spacing, angular_spacing;
};
void SKELETON_GRID_ask_parameters(SKELETON_GRID_params_s *params);
// The current view's number (the view of the last position indicated or
// made current), 0 when there is none.
int dsp599();
// Makes a view of the model current (any other number changes nothing).
void dsp598(int vseq);
// A model point in the work view's coordinates (its translation removed).
void map02(const double model[3], double view[3]);

// ---- Host and test support -------------------------------------------------------
bool DSS_VIEW__set_viewport(int vseq, double scale, double x_offset, double y_offset);
bool DSS_VIEW__set_screen_bounds(int vseq, double x_from, double x_to, double y_from, double y_to);
// Moves the view so that its translation is `translation` (not journalled).
bool DSS_VIEW__set_translation(int vseq, const double translation[3]);
bool DSS_VIEW__set_kind(int vseq, int type, bool drafting_member, bool on_screen);
void DISPLAY__set_work_view_expanded(int layout, bool expanded);
// A further layout of views on a device (the views must be the model's).
void DISPLAY__define_layout(int layout, int device, const std::vector<int> &views, int work_view);
void DISPLAY__set_layout_device(int layout, int device);
// Makes one of the layout's views its work view (false for an unknown
// layout or a view it does not hold).
bool DISPLAY__set_layout_work_view(int layout, int view);
void SKELETON_GRID__set(bool snap_on, double spacing);
// A polar grid (a positive, finite spacing replaces the one before).
void SKELETON_GRID__set_polar(bool snap_on, double radial_spacing, double angular_spacing);
// A clipping boundary for a view (a closed polygon; fewer than 3 points
// takes it away).
bool DSS_VIEW__set_clip_boundary(int vseq, const double (*points)[2], int count);
// The model curves that draw a view's clipping boundary.
bool DSS_VIEW__set_boundary_segments(int vseq, const std::vector<std::uint32_t> &curves);
void VIEW_PLACEMENT__reset();
