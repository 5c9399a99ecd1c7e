// Scalars and associative points: each keeps its definition; coordinates
// are asked of the referenced geometry when wanted, so they follow it.
#include "modeldoc/model/point_collection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "modeldoc/geometry/curves.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"

namespace {

// Tags of points and scalars lie above every tag a model file gives.
constexpr MODEL_tag_t FIRST_TAG = 0x70000000u;
// Creates scalars and associative points and answers their values on demand. A scalar is a finite
// number. A point stores only its definition: its kind, part, referenced objects, scalar tags and
// help point. JA_POINT_ask_coordinates rebuilds the coordinates from that definition on every
// call, using the registered curve and face evaluators for geometry that is not a line. Scalars
// and points take their tags from one counter, so no tag is both.
constexpr int ERROR_NO_PART = 1;
constexpr int ERROR_NO_OBJECT = 2;
constexpr int ERROR_NO_SCALAR = 3;
// Creation returns 0 on success. On any error *out is set to 0 when out is given; with no out,
// ERROR_NO_OUT is returned.
constexpr int ERROR_NO_OUT = 4;

struct state_s {
  // Goes up by one per creation; only the test reset brings it back to FIRST_TAG.
  MODEL_tag_t next = FIRST_TAG;
  std::map<MODEL_tag_t, double> scalars;
  std::map<MODEL_tag_t, JA_point_definition_s> points;
};
state_s s;

// The geometry libraries' evaluators; they outlive every model.
JA_POINT_curve_fn_t g_curve_evaluator = nullptr;
JA_POINT_face_fn_t g_face_evaluator = nullptr;

bool alive(MODEL_tag_t object) { return object != 0 && OM_is_object_alive(object); }
bool is_scalar(MODEL_tag_t tag) { return s.scalars.count(tag) != 0; }

// Checks out before part, so *out is already zeroed when the part check fails; the part is checked
// only for being non-null.
int make_point(JA_point_definition_s definition, MODEL_tag_t *out) {
  if (out == nullptr)
    return ERROR_NO_OUT;
  *out = 0;
  if (definition.part == 0)
    return ERROR_NO_PART;
  const MODEL_tag_t tag = s.next++;
  s.points[tag] = definition;
  *out = tag;
  return 0;
}

bool value_of(MODEL_tag_t scalar, double *value) {
  const auto found = s.scalars.find(scalar);
  if (found == s.scalars.end())
    return false;
  *value = found->second;
  return true;
}

// A line is interpolated directly, and fractions outside [0,1] extrapolate. E.g. start (0,0,0),
// end (4,0,0) and fraction 0.25 give (1,0,0). Other curves need the registered evaluator; with
// none registered they have no point.
bool point_on_curve(MODEL_tag_t curve, double fraction, double out[3]) {
  if (!std::isfinite(fraction))
    return false;
  double start[3], end[3];
  if (ES_ask_coordinates_of_line(curve, start, end)) {
    for (int i = 0; i < 3; ++i)
      out[i] = start[i] + fraction * (end[i] - start[i]);
    return true;
  }
  return g_curve_evaluator != nullptr && g_curve_evaluator(curve, fraction, out);
}

bool point_on_face(MODEL_tag_t face, const double uv[2], double out[3]) {
  return std::isfinite(uv[0]) && std::isfinite(uv[1]) && g_face_evaluator != nullptr &&
         g_face_evaluator(face, uv, out);
}

// Where two curves meet: the pair of fractions at which their points come
// closest is searched on a grid over both ranges and refined by halving
// steps; of the meetings found, the one nearest the help point is taken.
constexpr int MEET_GRID = 48;
constexpr int MEET_REFINE_STEPS = 60;
// The allowed gap grows with the meeting's distance from the origin: at (1000,0,0) it is 1e-6 *
// 1001, about 1e-3.
constexpr double MEET_TOLERANCE = 1e-6;

// One sample: fraction a on the first curve, b on the second, the gap between their points, and
// the midpoint of the two points taken as the meeting place. The distance starts infinite, so any
// real sample beats it.
struct meeting_s {
  double a = 0, b = 0, distance = INFINITY;
  double point[3] = {0, 0, 0};
};

// Fails when either curve can't be evaluated or the gap is not finite; m is written before the
// finiteness check.
bool distance_at(MODEL_tag_t first, MODEL_tag_t second, double a, double b, meeting_s *m) {
  double p[3], q[3];
  if (!point_on_curve(first, a, p) || !point_on_curve(second, b, q))
    return false;
  m->a = a;
  m->b = b;
  m->distance = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
  for (int i = 0; i < 3; ++i)
    m->point[i] = (p[i] + q[i]) / 2;
  return std::isfinite(m->distance);
}

// Pattern search. From the start it tries one step up or down in a and in b, keeps any move that
// shortens the gap, and repeats at that step until none does. Then the step is halved, 60 times in
// all, from 1/48 down to 1/48 * 2^-59. Clamping to [0,1] keeps the search on the curves' ranges.
meeting_s refine(MODEL_tag_t first, MODEL_tag_t second, meeting_s best) {
  double step = 1.0 / MEET_GRID;
  for (int k = 0; k < MEET_REFINE_STEPS; ++k, step /= 2)
    for (bool moved = true; moved;) {
      moved = false;
      constexpr int MOVES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto &[da, db] : MOVES) {
        meeting_s m;
        const double a = std::clamp(best.a + da * step, 0.0, 1.0), b = std::clamp(best.b + db * step, 0.0, 1.0);
        if (distance_at(first, second, a, b, &m) && m.distance < best.distance) {
          best = m;
          moved = true;
        }
      }
    }
  return best;
}

bool curves_meet(MODEL_tag_t first, MODEL_tag_t second, const double help[3], double out[3]) {
  // Samples 49 by 49 fraction pairs, 0, 1/48, ..., 1 on each curve. If any one of the 2401 samples
  // fails, the whole search fails.
  std::vector<meeting_s> grid((MEET_GRID + 1) * (MEET_GRID + 1));
  for (int i = 0; i <= MEET_GRID; ++i)
    for (int j = 0; j <= MEET_GRID; ++j)
      if (!distance_at(first, second, double(i) / MEET_GRID, double(j) / MEET_GRID, &grid[i * (MEET_GRID + 1) + j]))
        return false;
  // Each local minimum of the grid leads to a meeting, or to none.
  auto at = [&](int i, int j) { return grid[i * (MEET_GRID + 1) + j].distance; };
  bool found = false;
  double nearest = INFINITY;
  for (int i = 0; i <= MEET_GRID; ++i)
    for (int j = 0; j <= MEET_GRID; ++j) {
      // A grid point counts as a local minimum when none of its up to eight neighbours is strictly
      // lower. Ties count, so every point of a flat stretch is refined.
      bool lowest = true;
      for (int di = -1; di <= 1 && lowest; ++di)
        for (int dj = -1; dj <= 1 && lowest; ++dj) {
          const int ni = i + di, nj = j + dj;
          if ((di != 0 || dj != 0) && ni >= 0 && nj >= 0 && ni <= MEET_GRID && nj <= MEET_GRID)
            lowest = at(i, j) <= at(ni, nj);
        }
      if (!lowest)
        continue;
      const meeting_s m = refine(first, second, grid[i * (MEET_GRID + 1) + j]);
      // Drops minima where the curves only come close; the negated <= also drops a NaN distance.
      if (!(m.distance <= MEET_TOLERANCE * (1 + std::hypot(m.point[0], m.point[1], m.point[2]))))
        continue;
      const double from_help = std::hypot(m.point[0] - help[0], m.point[1] - help[1], m.point[2] - help[2]);
      // The strict comparison keeps the first of equally near meetings, in order of i and then j.
      if (from_help < nearest) {
        nearest = from_help;
        std::copy(m.point, m.point + 3, out);
        found = true;
      }
    }
  return found;
}

} // namespace

// Checks out, then part, then value, and returns the first failure. E.g. a NaN value with a good
// part gives ERROR_NO_SCALAR and *out 0.
int JA_SCALAR_COLLECTION_create_scalar(MODEL_tag_t part, double value, int, int, MODEL_tag_t *out) {
  if (out == nullptr)
    return ERROR_NO_OUT;
  *out = 0;
  if (part == 0)
    return ERROR_NO_PART;
  if (!std::isfinite(value))
    return ERROR_NO_SCALAR;
  *out = s.next++;
  s.scalars[*out] = value;
  return 0;
}

// Fails for a null value pointer or a tag that is not a scalar, such as a point's tag, and then
// leaves *value untouched.
bool JA_SCALAR_ask_value(MODEL_tag_t scalar, double *value) { return value != nullptr && value_of(scalar, value); }

// The point must be alive now. Its coordinates are read from it on each ask, so the new point
// follows it.
int JA_POINT_COLLECTION_create_point_extract(MODEL_tag_t part, MODEL_tag_t point, int, int, MODEL_tag_t *out) {
  if (!alive(point))
    return out != nullptr ? (*out = 0, ERROR_NO_OBJECT) : ERROR_NO_OUT;
  return make_point({JA_POINT_EXTRACT, part, {point, 0}, {}, {}}, out);
}

int JA_POINT_COLLECTION_create_point_edge_center(MODEL_tag_t part, MODEL_tag_t curve, int, MODEL_tag_t *out) {
  if (!alive(curve))
    return out != nullptr ? (*out = 0, ERROR_NO_OBJECT) : ERROR_NO_OUT;
  return make_point({JA_POINT_EDGE_CENTER, part, {curve, 0}, {}, {}}, out);
}

// Stores the scalar's tag, not its value; the fraction is read afresh at each
// JA_POINT_ask_coordinates.
int JA_POINT_COLLECTION_create_point_on_curve(MODEL_tag_t part, MODEL_tag_t curve, MODEL_tag_t scalar, int,
                                              MODEL_tag_t *out) {
  if (!alive(curve))
    return out != nullptr ? (*out = 0, ERROR_NO_OBJECT) : ERROR_NO_OUT;
  if (!is_scalar(scalar))
    return out != nullptr ? (*out = 0, ERROR_NO_SCALAR) : ERROR_NO_OUT;
  return make_point({JA_POINT_ON_CURVE, part, {curve, 0}, {scalar, 0, 0}, {}}, out);
}

// With no help point, the help point stays at the origin, so of several meetings the one nearest
// the origin is taken.
int JA_POINT_COLLECTION_create_point_intersect_curve_curve(MODEL_tag_t part, MODEL_tag_t first, MODEL_tag_t second,
                                                           int, const double help_point[3], int, MODEL_tag_t *out) {
  if (!alive(first) || !alive(second))
    return out != nullptr ? (*out = 0, ERROR_NO_OBJECT) : ERROR_NO_OUT;
  JA_point_definition_s d{JA_POINT_INTERSECT_CURVE_CURVE, part, {first, second}, {}, {}};
  if (help_point != nullptr)
    for (int i = 0; i < 3; ++i)
      d.help_point[i] = help_point[i];
  return make_point(d, out);
}

int JA_POINT_COLLECTION_create_point_on_surface(MODEL_tag_t part, MODEL_tag_t face, MODEL_tag_t u, MODEL_tag_t v, int,
                                                MODEL_tag_t *out) {
  if (!alive(face))
    return out != nullptr ? (*out = 0, ERROR_NO_OBJECT) : ERROR_NO_OUT;
  if (!is_scalar(u) || !is_scalar(v))
    return out != nullptr ? (*out = 0, ERROR_NO_SCALAR) : ERROR_NO_OUT;
  return make_point({JA_POINT_ON_SURFACE, part, {face, 0}, {u, v, 0}, {}}, out);
}

// No object is referenced. The three scalars give x, y and z directly, and the part is checked
// last, in make_point.
int JA_POINT_COLLECTION_create_point_three_scalars(MODEL_tag_t part, MODEL_tag_t x, MODEL_tag_t y, MODEL_tag_t z,
                                                   int, MODEL_tag_t *out) {
  if (!is_scalar(x) || !is_scalar(y) || !is_scalar(z))
    return out != nullptr ? (*out = 0, ERROR_NO_SCALAR) : ERROR_NO_OUT;
  return make_point({JA_POINT_THREE_SCALARS, part, {0, 0}, {x, y, z}, {}}, out);
}

bool JA_POINT_ask_definition(MODEL_tag_t point, JA_point_definition_s *definition) {
  const auto found = s.points.find(point);
  if (found == s.points.end() || definition == nullptr)
    return false;
  *definition = found->second;
  return true;
}

// A failure may come after some coordinates are written. E.g. a three-scalar point writes x before
// finding that y is not a scalar.
bool JA_POINT_ask_coordinates(MODEL_tag_t point, double coordinates[3]) {
  const auto found = s.points.find(point);
  if (found == s.points.end() || coordinates == nullptr)
    return false;
  const JA_point_definition_s &d = found->second;
  switch (d.kind) {
  case JA_POINT_EXTRACT: return ES_ask_coordinates_of_point(d.objects[0], coordinates);
  case JA_POINT_EDGE_CENTER: return em0210(d.objects[0], coordinates);
  case JA_POINT_ON_CURVE: {
    double fraction = 0;
    return value_of(d.scalars[0], &fraction) && point_on_curve(d.objects[0], fraction, coordinates);
  }
  case JA_POINT_ON_SURFACE: {
    double uv[2];
    return value_of(d.scalars[0], &uv[0]) && value_of(d.scalars[1], &uv[1]) &&
           point_on_face(d.objects[0], uv, coordinates);
  }
  // Both curves are checked alive again because they may have been deleted since the point was
  // made; the grid search runs anew on each call.
  case JA_POINT_INTERSECT_CURVE_CURVE:
    return alive(d.objects[0]) && alive(d.objects[1]) &&
           curves_meet(d.objects[0], d.objects[1], d.help_point, coordinates);
  case JA_POINT_THREE_SCALARS:
    return value_of(d.scalars[0], &coordinates[0]) && value_of(d.scalars[1], &coordinates[1]) &&
           value_of(d.scalars[2], &coordinates[2]);
  default: return false;
  }
}

// Passing nullptr removes the evaluator; after that, curves other than lines give no coordinates.
void JA_POINT_set_curve_evaluator(JA_POINT_curve_fn_t fn) { g_curve_evaluator = fn; }
void JA_POINT_set_face_evaluator(JA_POINT_face_fn_t fn) { g_face_evaluator = fn; }

int JA_POINT_ask_count() { return static_cast<int>(s.points.size()); }

void JA_POINT__reset_for_tests() { s = state_s{}; }

// The JAX functions pass every argument unchanged to their JA counterparts.
int JAX_SCALAR_COLLECTION_create_scalar(MODEL_tag_t part, double value, int unit, int update, MODEL_tag_t *out) {
  return JA_SCALAR_COLLECTION_create_scalar(part, value, unit, update, out);
}

int JAX_POINT_COLLECTION_create_point_on_curve(MODEL_tag_t part, MODEL_tag_t curve, MODEL_tag_t scalar, int update,
                                               MODEL_tag_t *out) {
  return JA_POINT_COLLECTION_create_point_on_curve(part, curve, scalar, update, out);
}

int JAX_POINT_COLLECTION_create_point_intersect_curve_curve(MODEL_tag_t part, MODEL_tag_t first, MODEL_tag_t second,
                                                            int option, const double help_point[3], int update,
                                                            MODEL_tag_t *out) {
  return JA_POINT_COLLECTION_create_point_intersect_curve_curve(part, first, second, option, help_point, update, out);
}
