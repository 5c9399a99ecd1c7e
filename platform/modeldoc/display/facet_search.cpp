// The meshing library's face search: which triangle of a facet body lies
// under the pick.
#include "modeldoc/geometry/object_pieces.h"

#include <algorithm>
#include <cmath>

namespace {

// A projective weight this small is held at this size, sign kept.
constexpr double SMALLEST_WEIGHT = 1e-19;

// Applies a row-major 4x4 matrix with a perspective divide. Rows 0 to 2 give x, y and z, and row 3
// gives the weight w. A w of 0 becomes 1e-19, a w of -1e-20 becomes -1e-19, and w = -1 is kept, so
// the divide never uses zero.
void apply(const double m[16], const double p[3], double out[3]) {
  double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
  if (w < SMALLEST_WEIGHT)
    w = w >= 0 ? SMALLEST_WEIGHT : (w > -SMALLEST_WEIGHT ? -SMALLEST_WEIGHT : w);
  for (int i = 0; i < 3; ++i)
    out[i] = (m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3]) / w;
}

// Squared distance from the origin to segment a-b in x and y.
double origin_to_segment_sq(const double a[3], const double b[3]) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double len2 = dx * dx + dy * dy;
  // t is where the origin projects onto the segment, clamped to [0, 1] so the nearest point stays
  // on the segment. A zero-length segment uses a.
  double t = len2 > 0 ? -(a[0] * dx + a[1] * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double x = a[0] + t * dx, y = a[1] + t * dy;
  return x * x + y * y;
}

} // namespace

// Each triangle is projected by m, and the pick is the origin of x and y there. The hit kept is
// the triangle with the greatest projected depth that the filter accepts.
bool FACET_find_face_for_selection(MODEL_tag_t body, const double m[16],
                                   FACET_depth_filter_fn_t filter, const void *data,
                                   double radius, double scale, FACET_hit_record_s *hit) {
  const float *floats = nullptr;
  const double *doubles = nullptr;
  int count = 0;
  const int *triangles = nullptr;
  int triangle_count = 0;
  if (hit == nullptr || !FACET_ask_vertices(body, &floats, &doubles, &count) ||
      !FACET_ask_triangles(body, &triangles, &triangle_count))
    return false;
  // For example, radius 4 and scale 2 give a reach of 2, so triangles whose projected edges come
  // within 2 of the origin also count. A nonpositive radius or scale leaves only triangles that
  // cover the origin.
  const double reach = scale > 0 && radius > 0 ? radius / scale : 0;
  auto vertex = [&](int i, double out[3]) {
    for (int k = 0; k < 3; ++k)
      out[k] = floats != nullptr ? static_cast<double>(floats[3 * i + k]) : doubles[3 * i + k];
  };
  bool found = false;
  // Starting at -HUGE_VAL lets the first finite depth win. Because equal depths are skipped, a tie
  // keeps the earlier triangle.
  double nearest_depth = -HUGE_VAL;
  for (int t = 0; t < triangle_count; ++t) {
    double model[3][3], s[3][3];
    for (int v = 0; v < 3; ++v) {
      vertex(triangles[3 * t + v], model[v]);
      apply(m, model[v], s[v]);
    }
    // Barycentric weights of the origin in the projected triangle.
    const double area = (s[1][0] - s[0][0]) * (s[2][1] - s[0][1]) -
                        (s[2][0] - s[0][0]) * (s[1][1] - s[0][1]);
    // Degenerate projected triangles, and those whose projection overflowed, are skipped.
    if (!std::isfinite(area) || area == 0)
      continue;
    double l1 = ((0 - s[0][0]) * (s[2][1] - s[0][1]) - (s[2][0] - s[0][0]) * (0 - s[0][1])) / area;
    double l2 = ((s[1][0] - s[0][0]) * (0 - s[0][1]) - (0 - s[0][0]) * (s[1][1] - s[0][1])) / area;
    double l0 = 1 - l1 - l2;
    const bool covers = l0 >= 0 && l1 >= 0 && l2 >= 0;
    // For a near-miss, the weights are clamped and renormalised onto the triangle. For example,
    // (1.2, -0.2, 0) becomes (1, 0, 0). The sum stays positive, because the three weights add to 1
    // before clamping.
    if (!covers) {
      const double near = std::min({origin_to_segment_sq(s[0], s[1]), origin_to_segment_sq(s[1], s[2]),
                                    origin_to_segment_sq(s[2], s[0])});
      if (near > reach * reach)
        continue;
      l0 = std::clamp(l0, 0.0, 1.0);
      l1 = std::clamp(l1, 0.0, 1.0);
      l2 = std::clamp(l2, 0.0, 1.0);
      const double sum = l0 + l1 + l2;
      l0 /= sum;
      l1 /= sum;
      l2 /= sum;
    }
    const double depth = l0 * s[0][2] + l1 * s[1][2] + l2 * s[2][2];
    if (!std::isfinite(depth) || depth <= nearest_depth || (filter != nullptr && !filter(depth, data)))
      continue;
    nearest_depth = depth;
    found = true;
    hit->triangle = t;
    // The hit point uses the same weights in model space. The normal is the unnormalised cross
    // product of the model edges, with its direction set by vertex order.
    for (int k = 0; k < 3; ++k)
      hit->point[k] = l0 * model[0][k] + l1 * model[1][k] + l2 * model[2][k];
    const double e1[3] = {model[1][0] - model[0][0], model[1][1] - model[0][1], model[1][2] - model[0][2]};
    const double e2[3] = {model[2][0] - model[0][0], model[2][1] - model[0][1], model[2][2] - model[0][2]};
    hit->normal[0] = e1[1] * e2[2] - e1[2] * e2[1];
    hit->normal[1] = e1[2] * e2[0] - e1[0] * e2[2];
    hit->normal[2] = e1[0] * e2[1] - e1[1] * e2[0];
  }
  // When nothing qualifies, the result is false and hit is not written.
  return found;
}
