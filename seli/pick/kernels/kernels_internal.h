// What the pick kernels share: the weight clamp, small vector helpers and
// the debug marker of a hit point.
#pragma once
#include <cmath>

#include <kvui/sel_pick.h>

#include "numerics/mtx.h"

namespace sel_kernels {

// A weight below SEL_W_MIN in magnitude becomes +-SEL_W_MIN; a weight of
// -SEL_W_MIN or less is used unchanged.
inline double clamp_w(double w) {
  if (w < SEL_W_MIN)
    return w >= 0 ? SEL_W_MIN : (w > -SEL_W_MIN ? -SEL_W_MIN : w);
  return w;
}

// Applies a 4x4 projectively with the clamp.
inline void apply(const MTX4_s *m, const double p[3], double out[3]) {
  const double *a = m->m;
  const double w = clamp_w(a[12] * p[0] + a[13] * p[1] + a[14] * p[2] + a[15]);
  const double x = (a[0] * p[0] + a[1] * p[1] + a[2] * p[2] + a[3]) / w;
  const double y = (a[4] * p[0] + a[5] * p[1] + a[6] * p[2] + a[7]) / w;
  const double z = (a[8] * p[0] + a[9] * p[1] + a[10] * p[2] + a[11]) / w;
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

inline double dist2_2d(const double a[2], const double b[2]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

inline bool finite3(const double p[3]) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Whether the section bounds of the depth record apply to its candidate.
bool section_bounds_apply(const SEL_z_check_s *zc);
// Shows a hit point as a temporary marker when distance debugging is on.
void debug_marker(const double model[3]);
// Whether distance debugging is on (checking level above 0 and the
// "SEL_distance" token).
bool distance_debug();

} // namespace sel_kernels
