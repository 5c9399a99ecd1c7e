// What the model keeps of each view's pick-space set-up and each object's
// geometry, and how the model file's words for them are read.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "modeldoc/geometry/geometry.h"

struct MODEL_view_geometry_s {
  double scale = 1;
  double perspective_factor = 0;
  bool perspective = false;
  double look_to[3] = {0, 0, 0};
  // The view's translation t: pick space is R p + t. The model keeps it up
  // to date as the view moves (t = -R C for the model point C shown at the
  // centre of the view's bounds); a file's `trans` word places the view.
  double translation[3] = {0, 0, 0};
  double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  int front_status = 0;
  int back_status = 0;
  double front_limit = 0;
  double back_limit = 0;
  int section_count = 0;
  double sections[3][2][3] = {};
  // Where the view shows the model on the screen beyond its orientation
  // and scale: device = scale x (orientation p).xy + pan. The file's views
  // start without one; view moves change it. `depth` is the view depth of
  // the plane through the view's centre.
  double pan[2] = {0, 0};
  double depth = 0;
  // What the view is on a drawing: the file's "kind=" word (drawing, member,
  // section or breakline; a model view without one).
  int drafting_kind = 0;
};
inline constexpr int MODEL_VIEW_MODEL = 0;
inline constexpr int MODEL_VIEW_DRAWING = 1;   // a drawing sheet
inline constexpr int MODEL_VIEW_MEMBER = 2;    // a member view of the drawing
inline constexpr int MODEL_VIEW_SECTION = 3;   // a member view that is a section view
inline constexpr int MODEL_VIEW_BREAKLINE = 4; // a member view with break lines

// Which geometry words an object was given.
enum MODEL_geometry_bits_e : unsigned {
  MODEL_GEOM_POINT = 1u << 0,
  MODEL_GEOM_LINE = 1u << 1,
  MODEL_GEOM_ARC = 1u << 2,
  MODEL_GEOM_FRAME = 1u << 3,
  MODEL_GEOM_CONIC = 1u << 4,
  MODEL_GEOM_ANCHOR = 1u << 5,
  MODEL_GEOM_SPLINE = 1u << 6,
  MODEL_GEOM_PLANE = 1u << 7,
  MODEL_GEOM_PLANE_POINT = 1u << 8,
  MODEL_GEOM_RECORD = 1u << 9,
  MODEL_GEOM_ARROWS = 1u << 10,
  MODEL_GEOM_MARKER = 1u << 11,
};

// A boundary's arrow: three points and whether only the first two are drawn.
inline constexpr std::size_t MODEL_ARROW_WORDS = 10;

struct MODEL_object_geometry_s {
  unsigned given = 0;
  double point[3] = {0, 0, 0};
  double line[2][3] = {};
  double arc[6] = {};                 // start, end, centre (frame), radius
  double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double conic[ES_CONIC_DATA_COUNT] = {};
  double anchor[3] = {0, 0, 0};
  ES_spline_data_s spline;
  double plane[4][3] = {};
  double plane_point[3] = {0, 0, 0};
  bool fixed = false;                 // drawn at a fixed screen size
  bool csys_member = false;           // axis or plane of a datum coordinate system
  double display_scale = 1;
  bool poles_shown = false;           // a spline showing its control polygon
  std::map<int, std::array<double, 16>> transforms; // display transform per view
  // A record-based polyline: offset (x, y) and depth, then per point x, y
  // and its pen flag; record segments: six points x, y, z.
  bool record_polyline = false; // given as "polyline", else "segments"
  double record_offset[3] = {0, 0, 0};
  std::vector<double> record_points;
  std::vector<double> arrows;         // MODEL_ARROW_WORDS per arrow
  double marker[6] = {0, 0, 0, 1, 0, 0}; // position, then a unit direction
};

// Reads one "key=value" word of an object's geometry. `mine` says whether
// the key is a geometry word; an empty answer is success.
std::string MODEL_read_geometry_word(std::string_view key, std::string_view value,
                                     MODEL_object_geometry_s *geometry, bool *mine);
// The same for a view line's words after its bounds.
std::string MODEL_read_view_word(std::string_view key, std::string_view value,
                                 MODEL_view_geometry_s *view, bool *mine);
// Whether an object's geometry is whole (a frame orthonormal, words that
// need each other present); an empty answer is success.
std::string MODEL_check_geometry(const MODEL_object_geometry_s &geometry);
// The box (xmin, ymin, xmax, ymax) of the object's geometry as the view
// shows it, in the view's device coordinates; false without geometry.
bool MODEL_geometry_box(const MODEL_object_geometry_s &geometry, const MODEL_view_geometry_s &view,
                        int subtype, double box[4]);
// The polyline the view draws a line or an arc through, in the view's
// device coordinates (projected as its box is); false for geometry that is
// neither.
bool MODEL_curve_polyline(const MODEL_object_geometry_s &geometry, const MODEL_view_geometry_s &view,
                          std::vector<std::array<double, 2>> *points);
// A word without a value ("fixed", "csysmember", "polesshown"); false when
// it is none of these.
bool MODEL_read_geometry_flag(std::string_view word, MODEL_object_geometry_s *geometry);
// The conic data of es0619 from what the file gave (start and end
// parameter, depth, centre x, y, axis angle, the two axis values).
void MODEL_conic_data(const MODEL_object_geometry_s &geometry, int subtype,
                      double data[ES_CONIC_DATA_COUNT]);

// The model's records, null for an unknown tag or view.
const MODEL_object_geometry_s *MODEL__geometry_of(MODEL_tag_t object);
const MODEL_view_geometry_s *MODEL__view_geometry_of(int view);
// The same, to be changed (a view that moves).
MODEL_view_geometry_s *MODEL__edit_view_geometry(int view);
// The view's geometry as the model file gave it (its saved state).
const MODEL_view_geometry_s *MODEL__saved_view_geometry_of(int view);
// A view moved (`before` is how it stood): its boxes are brought up to date
// once, when next read, and its pick map is built anew at its next pick.
void MODEL__view_moved(int view, const MODEL_view_geometry_s &before);
void MODEL__bring_boxes_up_to_date(int view);
// How many views wait for their boxes.
int MODEL__ask_stale_views();
// Moves the part of the model a view shows by (dx, dy) device units.
bool MODEL__shift_view_bounds(int view, double dx, double dy);
// Sets a view's bounds (x min, y min, x max, y max).
bool MODEL__set_view_bounds(int view, const double bounds[4]);
