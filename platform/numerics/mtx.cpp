// Matrices, vectors and the small geometric tests of the numerics library.
#include "numerics/mtx.h"

#include <cmath>

namespace {
// The system's distance tolerance, which the zero and on-segment tests use.
constexpr double DISTANCE_TOLERANCE = 1e-10;
} // namespace

// The product b*a is built in a local r and only then written out, which is what lets out alias a
// or b. For example, a translating by (1,0,0) and b scaling by 2 take the origin to (2,0,0).
void MTX4_multiply(const MTX4_s *a, const MTX4_s *b, MTX4_s *out) {
  // Matrices act on column vectors: applying a then b is b * a.
  MTX4_s r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += b->m[i * 4 + k] * a->m[k * 4 + j];
      r.m[i * 4 + j] = sum;
    }
  *out = r;
}

// Plain row-by-column product a*b; the local result again allows out to alias an input.
void MTX3_multiply(const MTX3_s *a, const MTX3_s *b, MTX3_s *out) {
  MTX3_s r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k)
        sum += a->m[i * 3 + k] * b->m[k * 3 + j];
      r.m[i * 3 + j] = sum;
    }
  *out = r;
}

bool VEC3_unitize(const double v[3], double tolerance, double out[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // The negated comparison also refuses a NaN length. For example, v = (3,4,0) gives length 5 and
  // out (0.6, 0.8, 0).
  if (!(length > tolerance))
    return false;
  for (int i = 0; i < 3; ++i)
    out[i] = v[i] / length;
  return true;
}

// d is the dot product of (point - on_plane) with normal, a true distance only when normal is unit
// length. The kept side is d >= -tolerance, so points on the plane count as inside. Either output
// may be null.
void h318(const double point[3], const double on_plane[3], const double normal[3], int *inside,
          double *value) {
  double d = 0;
  for (int i = 0; i < 3; ++i)
    d += (point[i] - on_plane[i]) * normal[i];
  if (value != nullptr)
    *value = d;
  if (inside != nullptr)
    *inside = d >= -DISTANCE_TOLERANCE ? 1 : 0;
}

// The point is projected onto the line and t clamped to [0,1] so the nearest point stays on the
// segment; when a equals b, t is 0 and the test becomes the distance to a. For example, a=(0,0,0),
// b=(2,0,0) and point (3,0,0) give t=1.5, clamped to 1, at distance 1, so the point is not on the
// segment.
void h319(const double point[3], const double a[3], const double b[3], int *on_segment) {
  double ab[3], ap[3], len2 = 0, dot = 0;
  for (int i = 0; i < 3; ++i) {
    ab[i] = b[i] - a[i];
    ap[i] = point[i] - a[i];
    len2 += ab[i] * ab[i];
    dot += ap[i] * ab[i];
  }
  double t = len2 > 0 ? dot / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const double c = ap[i] - t * ab[i];
    d2 += c * c;
  }
  *on_segment = d2 <= DISTANCE_TOLERANCE * DISTANCE_TOLERANCE ? 1 : 0;
}

// The selector is ignored. The tolerance grows with |reference| only above 1, so reference 1000
// allows |value| up to 1e-7.
void h805(double value, double reference, int, int *is_zero) {
  const double scale = std::fabs(reference) > 1 ? std::fabs(reference) : 1;
  *is_zero = std::fabs(value) <= DISTANCE_TOLERANCE * scale ? 1 : 0;
}

// Every subtype other than 3 and 4 takes the ellipse branch. A parabola with focal length 0 puts
// every point at x = 0. The direction is not normalised, so a non-unit pair also scales the point.
void h262(int subtype, const double axes[2], const double param[2], const double centre[2],
          const double direction[2], double out[2]) {
  double x = 0, y = 0;
  if (subtype == 3) {
    const double t = param[0];
    x = axes[0] != 0 ? t * t / (4 * axes[0]) : 0;
    y = t;
  } else if (subtype == 4) {
    // Near the asymptote the secant grows without bound; keep it finite.
    constexpr double smallest_cosine = 1e-12;
    const double c = std::fabs(param[0]) < smallest_cosine ? std::copysign(smallest_cosine, param[0])
                                                           : param[0];
    x = axes[0] / c;
    y = axes[1] * param[1] / c;
  } else {
    x = axes[0] * param[0];
    y = axes[1] * param[1];
  }
  out[0] = centre[0] + direction[0] * x - direction[1] * y;
  out[1] = centre[1] + direction[1] * x + direction[0] * y;
}

// The work is done on a copy, so a failure leaves the matrix untouched. Each row loses its
// components along the earlier rows, which are already unit length, and is then normalised. A row
// shorter than 1e-9 after that means the rows are dependent.
bool MTX3_ortho_normalize(MTX3_s *matrix) {
  constexpr double LEAST_LENGTH = 1e-9;
  if (matrix == nullptr)
    return false;
  double rows[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      rows[i][j] = matrix->m[3 * i + j];
      if (!std::isfinite(rows[i][j]))
        return false;
    }
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < i; ++k) {
      const double dot = rows[i][0] * rows[k][0] + rows[i][1] * rows[k][1] + rows[i][2] * rows[k][2];
      for (int j = 0; j < 3; ++j)
        rows[i][j] -= dot * rows[k][j];
    }
    const double length = std::sqrt(rows[i][0] * rows[i][0] + rows[i][1] * rows[i][1] + rows[i][2] * rows[i][2]);
    if (!(length > LEAST_LENGTH) || !std::isfinite(length))
      return false;
    for (double &x : rows[i])
      x /= length;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      matrix->m[3 * i + j] = rows[i][j];
  return true;
}
