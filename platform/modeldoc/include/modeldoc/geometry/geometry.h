// The geometry of the model's objects and the pick-space set-up of its
// views, as the display, part and datum libraries answer for them: view
// orientation, scale, translation, perspective, clipping and section
// bounds; per object its points, lines, arcs, conics, splines, frame and
// display transform per view ("view" and "object" words of a model file).
#pragma once
#include <cstdint>
#include <vector>

#include "modeldoc/display/view_placement.h"

using MODEL_tag_t = std::uint32_t;

// ---- Views (display library) ----------------------------------------------------
// Sets entsel to a view's pick-space transform (its view number is also its
// view sequence); false for an unknown view, entsel unchanged.
bool DSS_VIEW_load_entsel(int view);
// The model length that a view length stands for (length / scale), and
// the view length of a model length.
double DSS_ask_length_in_view(std::uint32_t view, double length);
double DSS_ask_length_on_screen(std::uint32_t view, double length);
double DSS_VIEW_ask_scale(std::uint32_t view);
double DSS_VIEW_ask_scale_with_zoom(std::uint32_t vseq);
// The orientation, rows X, Y, Z (Z the view direction).
void DSS_VIEW_ask_3x3(std::uint32_t vseq, double out[9]);
// Model to pick space as one projective matrix (perspective included).
void DSS_VIEW_ask_4x4(std::uint32_t vseq, double out[16]);
void DSS_VIEW_ask_perspective_look_to_pt(std::uint32_t vseq, int which, double out[3]);
int DSS_VIEW_ask_front_clip_stat(std::uint32_t vseq);
int DSS_VIEW_ask_back_clip_stat(std::uint32_t vseq);
double DSS_VIEW_ask_front_clip(std::uint32_t vseq);
double DSS_VIEW_ask_back_clip(std::uint32_t vseq);
// The section bounds in force (up to 3, each a point on its plane and the
// normal towards the kept side); their number.
int VIEW_ask_SectionViewActiveBounds(std::uint32_t view, double bounds[3][2][3]);
// A view point with the view's translation removed in model space, in
// place: the same mapping as the three-argument form.
void MAP_view_to_abs(std::uint32_t vseq, double point[3]);
// The object's display transform in a view sequence (16 doubles), null
// when it has none.
const double *DISP_OBJ_is_transformed_in_view(MODEL_tag_t object, std::uint32_t vseq);
bool DSS_ATTR_ask_exempt_from_sectioning(MODEL_tag_t object);
// A display object's (type 149) squared distance in pick space from the
// pick to its drawn point or line, and the nearest point.
bool DISP_OBJ_ask_distance_squared(MODEL_tag_t object, std::uint32_t view, const double pick[2],
                                   double *distance, double nearest[2]);

// ---- Pick space of entsel (part display) -------------------------------------------
// A model point in pick space (x, y used by the callers; z the depth).
void b705(const double model[3], double out[3]);
// Sets entsel's rotation to the object's own frame (so that b705 maps
// points given in that frame); false for an object without geometry.
bool b703(MODEL_tag_t object);

// ---- Object geometry ----------------------------------------------------------------
bool ES_ask_coordinates_of_point(MODEL_tag_t object, double out[3]);
bool ES_ask_coordinates_of_line(MODEL_tag_t object, double start[3], double end[3]);
// Start and end angle, centre (in the arc's frame), radius.
bool ES_ask_data_of_arc(MODEL_tag_t object, double data[6]);
// The object's frame, rows X, Y, Z (the identity when none was given).
bool ES_ask_matrix_values_of_entity(MODEL_tag_t object, double out[9]);
// Conic data: start and end parameter, plane depth, start point (x, y),
// axis direction (cos, sin), centre (x, y), the two axis values and two
// further values.
inline constexpr int ES_CONIC_DATA_COUNT = 13;
bool es0619(MODEL_tag_t object, double data[ES_CONIC_DATA_COUNT]);
bool ES_is_object_conic(MODEL_tag_t object);
// A sketch conic's anchor in model space.
bool CRV_ask_conic_anchor(MODEL_tag_t object, double out[3]);
// A coordinate system's origin.
bool ES_ask_csys_origin(MODEL_tag_t object, double out[3]);
// Datum axes (type 196) and planes (type 197).
bool DAXIS_ask_end_points(MODEL_tag_t axis, double a[3], double b[3]);
bool DAXIS_ask_fixed_flag(MODEL_tag_t axis);
bool DAXIS_is_datum_csys_axis(MODEL_tag_t axis);
double DAXIS_ask_display_scale_factor(MODEL_tag_t axis);
bool DPLANE_ask_matrix(MODEL_tag_t plane, double out[9]);
bool DPLANE_ask_end_points(MODEL_tag_t plane, double corners[4][3]);
bool DPLANE_ask_point(MODEL_tag_t plane, double out[3]);
bool DPLANE_ask_fixed_flag(MODEL_tag_t plane);
bool DPLANE_is_datum_csys_plane(MODEL_tag_t plane);
double DPLANE_ask_display_scale_factor(MODEL_tag_t plane);
// Units of a part: 0 millimetres' branch, 1 the other.
int PART_ask_units(MODEL_tag_t part);
// Where a datum drawn at a fixed screen size ends: from a base point along
// a unit direction by a factor of the view's fixed display length.
struct DISP_OBJ_offset_s {
  double base[3];
  double direction[3];
  double factor;
};
struct DISP_OBJ_view_context_s {
  std::uint32_t vseq;
};
DISP_OBJ_view_context_s DISP_OBJ_ask_view_context(std::uint32_t vseq, int which);
void DISP_OBJ_compute_offset_point(const DISP_OBJ_offset_s *offset,
                                   const DISP_OBJ_view_context_s *context, double out[3]);
// The view length a fixed-size datum is drawn with, before its factor.
inline constexpr double DISP_OBJ_FIXED_LENGTH = 50.0;

// A spline curve's definition: order, knots, poles (x, y, z, w), closure.
struct ES_spline_data_s {
  int order = 0;
  bool closed = false;
  std::vector<double> knots;
  std::vector<double> poles; // x, y, z, w per pole
};
bool ES_ask_spline_data(MODEL_tag_t object, ES_spline_data_s *out);
// Whether a spline shows its control polygon.
int BC_count_SAPRecord(MODEL_tag_t object);
// The first value of the curve-analysis record (1: control polygon shown).
int CRVANL_read_CARecord(MODEL_tag_t object, double *first);
// Record-based polylines (type 140) and record segments (type 141): the
// record's offset (x, y) and depth, its point count, point i (from 1; x, y
// and, for record segments, z) and its pen flag (a set flag ends a run).
// ---- Boundary arrows and size-independent markers ----
// A boundary's data and one of its arrows, as the display draws them.
struct ES_boundary_data_s {
  MODEL_tag_t boundary;
  int arrow_count;
};
struct ES_arrow_data_s {
  MODEL_tag_t boundary;
  int index;       // 1 to the arrow count
  bool two_points; // only the first two points are drawn
};
bool es1402(MODEL_tag_t boundary, ES_boundary_data_s *out);
int es1420(const ES_boundary_data_s *boundary);
bool es1412(const ES_boundary_data_s *boundary, int i, ES_arrow_data_s *out);
// The three model points an arrow is drawn with in a view sequence.
bool DSS_BNDRY_ask_arrow_data(std::uint32_t vseq, bool highlighted, const ES_boundary_data_s *boundary,
                              const ES_arrow_data_s *arrow, double points[3][3]);
// A marker's unit direction and position.
bool v6071(MODEL_tag_t marker, double direction[3], double position[3]);
// The model size of a marker drawn at `size` view lengths in the view.
double DSS_SIND_ask_size_saved_scale(std::uint32_t view, double size);
// A marker's outline: its tip at the position, then the two corners of its
// base, one size back along the direction.
void dd0461(const double position[3], const double direction[3], double size, double outline[3][3]);

bool rm403(MODEL_tag_t object, double offset[2], double *depth);
int rm503(MODEL_tag_t object);
bool rm423(MODEL_tag_t object, int i, double out[3]);
bool rm422(MODEL_tag_t object, int i);
// The view mapping of points given in a frame: the view's 4x4 after the
// frame (rows X, Y, Z).
void map50(std::uint32_t view, const double frame[9], double out[16]);
// Applies a 4x4 mapping projectively.
void DSS_MAP_xform_f(const double matrix[16], const double in[3], double out[3]);
// Whether an object has geometry of its own to be measured by.
bool MODEL_has_geometry(MODEL_tag_t object);
