// Inverting a 4x4 matrix by Gauss-Jordan elimination with partial pivoting.
#include "numerics/mtx.h"

#include <cmath>
#include <utility>

// m is augmented with the identity into a 4x8 array; row operations that turn the left half into
// the identity turn the right half into the inverse. The pivot is the largest magnitude in its
// column, and an exact zero means m is singular. out is written only after every check, so it may
// be m.
bool MTX4_invert(const MTX4_s *m, MTX4_s *out) {
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m->m[4 * i + j];
      a[i][j + 4] = i == j ? 1 : 0;
      if (!std::isfinite(a[i][j]))
        return false;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
        pivot = r;
    if (a[pivot][c] == 0)
      return false;
    std::swap(a[c], a[pivot]);
    const double p = a[c][c];
    for (double &v : a[c])
      v /= p;
    for (int r = 0; r < 4; ++r)
      if (r != c && a[r][c] != 0) {
        const double f = a[r][c];
        for (int j = 0; j < 8; ++j)
          a[r][j] -= f * a[c][j];
      }
  }
  MTX4_s r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      r.m[4 * i + j] = a[i][j + 4];
      if (!std::isfinite(r.m[4 * i + j]))
        return false;
    }
  *out = r;
  return true;
}
