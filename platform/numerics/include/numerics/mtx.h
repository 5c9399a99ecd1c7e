// The numerics library: matrices, vectors and the small geometric tests
// the pick code relies on.
#pragma once

// 9 doubles, row by row; as a frame its rows are the X, Y and Z axes.
struct MTX3_s {
  double m[9];
};
// 16 doubles, row by row.
struct MTX4_s {
  double m[16];
};

// out = a followed by b: applying out to p is applying a, then b. `out`
// may be `a` or `b`.
void MTX4_multiply(const MTX4_s *a, const MTX4_s *b, MTX4_s *out);
// out = a b (3x3 product); `out` may be an input.
void MTX3_multiply(const MTX3_s *a, const MTX3_s *b, MTX3_s *out);
// out = v / |v|; false (out untouched) when |v| is at most the tolerance.
bool VEC3_unitize(const double v[3], double tolerance, double out[3]);

// Plane-side test: whether `point` lies on the kept side of the plane
// through `on_plane` with normal `normal` (value: the signed distance
// along the normal).
void h318(const double point[3], const double on_plane[3], const double normal[3], int *inside,
          double *value);
// Whether `point` lies on the segment a-b (within the system tolerance).
void h319(const double point[3], const double a[3], const double b[3], int *on_segment);
// Whether `value` is zero relative to `reference` (selector 0: the system
// distance tolerance).
void h805(double value, double reference, int selector, int *is_zero);

// A point of a conic in its plane. Subtype 2 an ellipse (axes a, b; the
// parameter a (cos, sin) pair), 3 a parabola (focal length a; the
// parameter t in param[0]), 4 a hyperbola (axes a, b; (cos, sin) of the
// angle whose secant and tangent place the point). The local point is
// turned by the axis direction (cos, sin) and moved to the centre.
void h262(int subtype, const double axes[2], const double param[2], const double centre[2],
          const double direction[2], double out[2]);

// Makes the rows of a 3x3 matrix orthonormal (Gram-Schmidt, in row order);
// false (the matrix untouched) when a value is not finite or the rows do
// not span the space.
bool MTX3_ortho_normalize(MTX3_s *matrix);

// out = the inverse of m; false (out untouched) when m is singular or a
// value is not finite. `out` may be `m`.
bool MTX4_invert(const MTX4_s *m, MTX4_s *out);
