// Plane polar coordinates and rounding (see polar.h).
#include "numerics/polar.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;
}

void map22(const double cartesian[3], double polar[3]) {
  const double x = cartesian[0], y = cartesian[1], z = cartesian[2];
  polar[0] = std::hypot(x, y);
  // A zero radius gives angle 0. For example, (0,-2,5) becomes (2,-90,5).
  polar[1] = polar[0] == 0.0 ? 0.0 : std::atan2(y, x) * DEGREES_PER_RADIAN;
  polar[2] = z;
}

void map23(const double polar[3], double cartesian[3]) {
  const double r = polar[0], a = polar[1] / DEGREES_PER_RADIAN, z = polar[2];
  cartesian[0] = r * std::cos(a);
  cartesian[1] = r * std::sin(a);
  cartesian[2] = z;
}

// std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
double aintr(double value) { return std::round(value); }
