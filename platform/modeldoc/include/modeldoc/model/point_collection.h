// Scalars and associative points of a part, as the datum and geometry
// library makes them: a point keeps its definition (what it is made from)
// and answers its coordinates from the referenced geometry each time.
#pragma once
#include <cstdint>

using MODEL_tag_t = std::uint32_t;

// A dimensionless (unit 0) or other scalar in a part; 0 and a tag in *out,
// else an error code and a null *out.
int JA_SCALAR_COLLECTION_create_scalar(MODEL_tag_t part, double value, int unit, int update,
                                       MODEL_tag_t *out);
// The unjournaled forms make the same objects (the data manager's marks
// govern them rather than the session's).
int JAX_SCALAR_COLLECTION_create_scalar(MODEL_tag_t part, double value, int unit, int update, MODEL_tag_t *out);
int JAX_POINT_COLLECTION_create_point_on_curve(MODEL_tag_t part, MODEL_tag_t curve, MODEL_tag_t scalar, int update,
                                               MODEL_tag_t *out);
int JAX_POINT_COLLECTION_create_point_intersect_curve_curve(MODEL_tag_t part, MODEL_tag_t first, MODEL_tag_t second,
                                                            int option, const double help_point[3], int update,
                                                            MODEL_tag_t *out);
// The scalar's value; false for a tag that is no scalar.
bool JA_SCALAR_ask_value(MODEL_tag_t scalar, double *value);

// Each makes a point in `part` and returns 0, or an error code with a null
// *out (no part, a reference that is not there, a scalar that is none).
int JA_POINT_COLLECTION_create_point_extract(MODEL_tag_t part, MODEL_tag_t point, int option, int update,
                                             MODEL_tag_t *out);
int JA_POINT_COLLECTION_create_point_edge_center(MODEL_tag_t part, MODEL_tag_t curve, int update,
                                                 MODEL_tag_t *out);
int JA_POINT_COLLECTION_create_point_on_curve(MODEL_tag_t part, MODEL_tag_t curve, MODEL_tag_t scalar, int update,
                                              MODEL_tag_t *out);
int JA_POINT_COLLECTION_create_point_intersect_curve_curve(MODEL_tag_t part, MODEL_tag_t first, MODEL_tag_t second,
                                                           int option, const double help_point[3], int update,
                                                           MODEL_tag_t *out);
int JA_POINT_COLLECTION_create_point_on_surface(MODEL_tag_t part, MODEL_tag_t face, MODEL_tag_t u, MODEL_tag_t v,
                                                int update, MODEL_tag_t *out);
int JA_POINT_COLLECTION_create_point_three_scalars(MODEL_tag_t part, MODEL_tag_t x, MODEL_tag_t y, MODEL_tag_t z,
                                                   int update, MODEL_tag_t *out);

// What a point is made from.
enum JA_point_kind_t : int {
  JA_POINT_EXTRACT = 1,
  JA_POINT_EDGE_CENTER = 2,
  JA_POINT_ON_CURVE = 3,
  JA_POINT_INTERSECT_CURVE_CURVE = 4,
  JA_POINT_ON_SURFACE = 5,
  JA_POINT_THREE_SCALARS = 6,
};
struct JA_point_definition_s {
  JA_point_kind_t kind;
  MODEL_tag_t part;
  MODEL_tag_t objects[2];  // the referenced geometry (second for intersections)
  MODEL_tag_t scalars[3];  // on a curve: one; on a surface: u, v; three scalars: x, y, z
  double help_point[3];    // intersections
};
bool JA_POINT_ask_definition(MODEL_tag_t point, JA_point_definition_s *definition);
// The point's coordinates from its geometry now: the extracted point's,
// an arc's centre, a curve's or edge's point at the scalar's fraction of
// its parameter range (of its length for a line), a face's point at the
// surface parameters two scalars hold, the three scalars, where two curves
// meet (the meeting nearest the help point); false when the geometry
// cannot tell or the curves do not meet.
bool JA_POINT_ask_coordinates(MODEL_tag_t point, double coordinates[3]);

// The libraries that evaluate geometry lend the collection their
// evaluators as they load: a curve's or edge's point at a fraction of its
// parameter range (0 its start, 1 its end), and a face's surface point at
// surface parameters. Each answers false for what it cannot evaluate.
using JA_POINT_curve_fn_t = bool (*)(MODEL_tag_t curve, double fraction, double point[3]);
using JA_POINT_face_fn_t = bool (*)(MODEL_tag_t face, const double uv[2], double point[3]);
void JA_POINT_set_curve_evaluator(JA_POINT_curve_fn_t fn);
void JA_POINT_set_face_evaluator(JA_POINT_face_fn_t fn);
// How many points and scalars the parts hold.
int JA_POINT_ask_count();

// Test support: forget every point and scalar.
void JA_POINT__reset_for_tests();
