// Reference points, control points and intersections of annotations, from
// the pieces the model file gave.
#include "modeldoc/geometry/annotation_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/geometry/geometry.h"
#include "object_pieces_internal.h"

namespace {

using pieces::piece_s;

// Relative tolerance: two segments count as parallel in the plane when the absolute value of their
// determinant is no more than this times the product of their coefficient sizes.
constexpr double PARALLEL = 1e-12;

// Empty list that given() returns by reference when nothing is stored.
const std::vector<piece_s> NONE;

// Records are grouped by kind and then by tag; the result is null when no annotation record holds
// tag.
const pieces::record_s *annotation_record(MODEL_tag_t tag) {
  const auto &records = pieces::current().records;
  const auto by = records.find(pieces::ANNOTATION);
  if (by == records.end())
    return nullptr;
  const auto at = by->second.find(tag);
  return at == by->second.end() ? nullptr : &at->second;
}

// The pieces stored under key for an annotation. An unknown key, a key beyond the record's list or
// a missing annotation gives NONE.
const std::vector<piece_s> &given(MODEL_tag_t tag, const char *key) {
  const pieces::record_s *r = annotation_record(tag);
  const int k = pieces::key_of(pieces::ANNOTATION, key);
  if (r == nullptr || k < 0 || static_cast<std::size_t>(k) >= r->by_key.size())
    return NONE;
  return r->by_key[static_cast<std::size_t>(k)];
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The reference points in model space.
std::vector<std::array<double, 3>> reference_points(MODEL_tag_t annotation) {
  // The refpoint numbers are in the annotation's own frame; each one is mapped to model space
  // through the annotation's matrix.
  double matrix[9];
  ANN_MATRIX_ask_matrix(annotation, matrix);
  std::vector<std::array<double, 3>> out;
  for (const piece_s &p : given(annotation, "refpoint")) {
    std::array<double, 3> m{};
    ANN_MATRIX_to_model(matrix, p.numbers.data(), m.data());
    out.push_back(m);
  }
  return out;
}

struct segment_s {
  double a[3];
  double b[3];
};

// The straight pieces of an object: an annotation's between successive
// reference points, a line's own.
std::vector<segment_s> straight_pieces(MODEL_tag_t object) {
  std::vector<segment_s> out;
  // An annotation with n reference points gives n-1 segments, so fewer than two give none. Any
  // other object gives its line's two end points, or nothing when it is not a line.
  if (annotation_record(object) != nullptr) {
    const auto points = reference_points(object);
    for (std::size_t i = 1; i < points.size(); ++i) {
      segment_s s{};
      std::copy_n(points[i - 1].data(), 3, s.a);
      std::copy_n(points[i].data(), 3, s.b);
      out.push_back(s);
    }
    return out;
  }
  segment_s s{};
  if (ES_ask_coordinates_of_line(object, s.a, s.b))
    out.push_back(s);
  return out;
}

} // namespace

bool ANN_RETAIN_is_object_retained(MODEL_tag_t annotation) { return !given(annotation, "retained").empty(); }

bool ANN_CLINE_is_centerline(MODEL_tag_t annotation) { return !given(annotation, "centreline").empty(); }

int ANN_LINE_ask_num_lines(MODEL_tag_t annotation) { return static_cast<int>(given(annotation, "line").size()); }

int ANN_BASE_ask_num_reference_points(MODEL_tag_t annotation) {
  return static_cast<int>(given(annotation, "refpoint").size());
}

bool ANN_BASE_ask_nth_reference_point(MODEL_tag_t annotation, int n, double point[3]) {
  const auto &points = given(annotation, "refpoint");
  if (n < 0 || static_cast<std::size_t>(n) >= points.size())
    return false;
  // Gives the point as stored, in the annotation's frame, unlike reference_points(), which maps it
  // to model space.
  std::copy_n(points[static_cast<std::size_t>(n)].numbers.begin(), 3, point);
  return true;
}

// Writes the identity when no matrix piece is given. The matrix is written even when the result is
// false because tag has no annotation record.
bool ANN_MATRIX_ask_matrix(MODEL_tag_t annotation, double matrix[9]) {
  static constexpr double IDENTITY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const auto &m = given(annotation, "matrix");
  std::copy_n(m.empty() ? IDENTITY : m.front().numbers.data(), 9, matrix);
  return annotation_record(annotation) != nullptr;
}

// Each group of three numbers in matrix is the model-space image of one frame axis, so point
// (1,0,0) maps to matrix[0..2]. The result is built in m first, so out may be the same array as
// point.
void ANN_MATRIX_to_model(const double matrix[9], const double point[3], double out[3]) {
  double m[3];
  for (int i = 0; i < 3; ++i)
    m[i] = matrix[i] * point[0] + matrix[3 + i] * point[1] + matrix[6 + i] * point[2];
  std::copy_n(m, 3, out);
}

bool ANN_BASE_ASSOC_compute_control_point_for_assoc(MODEL_tag_t annotation, const double near[3],
                                                    double point[3]) {
  double matrix[9];
  ANN_MATRIX_ask_matrix(annotation, matrix);
  const auto points = reference_points(annotation);
  double best = HUGE_VAL;
  for (const auto &p : points) {
    const double d[3] = {p[0] - near[0], p[1] - near[1], p[2] - near[2]};
    // Distance is measured only along the frame's X and Y axes; depth along the third axis is
    // ignored.
    const double u = dot(d, matrix), v = dot(d, matrix + 3);
    // Strict < keeps the first of several equally near points.
    if (u * u + v * v < best) {
      best = u * u + v * v;
      std::copy_n(p.data(), 3, point);
    }
  }
  // Returns false, with point untouched, when there are no reference points.
  return !points.empty();
}

bool DIM_compute_intersection_for_assoc(MODEL_tag_t first, MODEL_tag_t second, const double near[3],
                                        double point[3]) {
  double matrix[9];
  // The plane is the first object's frame when it is an annotation, otherwise the second's,
  // otherwise the identity.
  if (!ANN_MATRIX_ask_matrix(first, matrix))
    ANN_MATRIX_ask_matrix(second, matrix);
  const double *x = matrix, *y = matrix + 3;
  const auto ones = straight_pieces(first), others = straight_pieces(second);
  double best = HUGE_VAL;
  bool found = false;
  for (const segment_s &s : ones)
    for (const segment_s &o : others) {
      // s.a + t (s.b - s.a) = o.a + r (o.b - o.a) in the plane's X and Y.
      const double d1[3] = {s.b[0] - s.a[0], s.b[1] - s.a[1], s.b[2] - s.a[2]};
      const double d2[3] = {o.b[0] - o.a[0], o.b[1] - o.a[1], o.b[2] - o.a[2]};
      const double w[3] = {o.a[0] - s.a[0], o.a[1] - s.a[1], o.a[2] - s.a[2]};
      // Two equations in t and r: a t + b r = w·x and c t + d r = w·y. With the identity frame, s
      // from (0,0,0) to (1,0,0) and o from (0.5,-1,0) to (0.5,1,0) give a=1, b=0, c=0, d=-2,
      // det=-2, t=0.5 and p=(0.5,0,0).
      const double a = dot(d1, x), b = -dot(d2, x), c = dot(d1, y), d = -dot(d2, y);
      const double det = a * d - b * c;
      const double scale = (std::fabs(a) + std::fabs(b)) * (std::fabs(c) + std::fabs(d));
      // Written as !(>) so that a NaN determinant is skipped as well.
      if (!(std::fabs(det) > PARALLEL * scale))
        continue;
      // t is not limited to 0..1, so crossings of the extended lines also count.
      const double t = (dot(w, x) * d - b * dot(w, y)) / det;
      const double p[3] = {s.a[0] + t * d1[0], s.a[1] + t * d1[1], s.a[2] + t * d1[2]};
      const double e[3] = {p[0] - near[0], p[1] - near[1], p[2] - near[2]};
      const double gap = dot(e, x) * dot(e, x) + dot(e, y) * dot(e, y);
      // Keeps the crossing nearest to near in the plane; point is written only when a crossing is
      // kept.
      if (std::isfinite(gap) && gap < best) {
        best = gap;
        found = true;
        std::copy_n(p, 3, point);
      }
    }
  return found;
}

namespace {
// The first number of the first piece under key, read as a tag. A missing piece, a non-positive
// value or NaN gives 0.
MODEL_tag_t tag_given(MODEL_tag_t annotation, const char *key) {
  const auto &pieces_given = given(annotation, key);
  if (pieces_given.empty() || pieces_given.front().numbers.empty() || !(pieces_given.front().numbers.front() > 0))
    return 0;
  return static_cast<MODEL_tag_t>(pieces_given.front().numbers.front());
}
} // namespace

std::uint32_t DWG_ask_drawing_of_object(MODEL_tag_t object) {
  // The "drawing" piece names a view, and the result is the drawing of that view.
  const MODEL_tag_t view = tag_given(object, "drawing");
  return view != 0 ? DWG_ask_drawing_of_view(view) : 0;
}

bool DWG_is_object_on_drawing(MODEL_tag_t object) { return DWG_ask_drawing_of_object(object) != 0; }

std::uint32_t ANN_ASSOC_ask_assoc_view(MODEL_tag_t annotation) { return tag_given(annotation, "assocview"); }

bool ANN_MAP_point_to_drawing(const double point[3], std::uint32_t view, double out[3]) {
  // out starts as a copy of point, so when the result is false the caller still has the unmapped
  // point.
  std::copy_n(point, 3, out);
  // Maps from the point's view into view coordinates, then into the view of the drawing that holds
  // it, then back to absolute. A zero drawing view or a failure in either map returns false.
  const std::uint32_t drawing_view = DWG_ask_drawing_view(DMV_ask_drawing_of_view(view));
  double vdc[3], on_sheet[3];
  if (drawing_view == 0 || !MAP_abs_to_vdc(static_cast<int>(view), point, vdc) ||
      !MAP_vdc_to_view(static_cast<int>(drawing_view), vdc, on_sheet))
    return false;
  MAP_view_to_abs(drawing_view, on_sheet, out);
  return true;
}
