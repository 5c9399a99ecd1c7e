/*
 * Compares points and maps them between frames with a fixed length tolerance of 1e-6. h302 tests
 * each coordinate on its own, a box, while h306 tests the straight-line distance, a sphere. So
 * points differing by 0.9e-6 on all three axes are equal under h302, yet at about 1.56e-6 apart do
 * not coincide under h306.
 */
#include "numerics/points.h"

#include <cmath>

namespace {
constexpr double LENGTH_TOLERANCE = 1e-6;
}

double EQ_ask_length_tolerance() { return LENGTH_TOLERANCE; }

bool h302(const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(a[i] - b[i]) <= LENGTH_TOLERANCE))
      return false;
  return true;
}

bool h306(const double a[3], const double b[3]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz <= LENGTH_TOLERANCE * LENGTH_TOLERANCE;
}

// The result is x times row X, plus y times row Y, plus z times row Z; gathering it in out first
// lets abs alias vector.
void map10(const double matrix[9], const double vector[3], double abs[3]) {
  double out[3] = {0, 0, 0};
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < 3; ++i)
      out[i] += vector[axis] * matrix[3 * axis + i];
  for (int i = 0; i < 3; ++i)
    abs[i] = out[i];
}

void map12(const double origin[3], const double matrix[9], const double point[3], double abs[3]) {
  double out[3];
  map10(matrix, point, out);
  for (int i = 0; i < 3; ++i)
    abs[i] = origin[i] + out[i];
}

void h201(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = a[i] - b[i];
}

// The negated comparison makes a NaN component fail the test.
bool h807(const double *vector, int count, double tolerance) {
  for (int i = 0; i < count; ++i)
    if (!(std::fabs(vector[i]) <= tolerance))
      return false;
  return true;
}
