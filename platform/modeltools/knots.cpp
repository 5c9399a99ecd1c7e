/*
 * Finds the knot point nearest a given point by scanning every point once and comparing squared
 * distances.
 */
#include "modeltools/knots.h"

int j0915(const double point[3], int count, const double (*points)[3], double picked[3]) {
  if (point == nullptr || points == nullptr || count <= 0)
    return -1;
  int best = -1;
  double best_distance = 0;
  for (int i = 0; i < count; ++i) {
    double distance = 0;
    for (int k = 0; k < 3; ++k)
      distance += (points[i][k] - point[k]) * (points[i][k] - point[k]);
    // The strict < keeps the first of equally near points, and squared distances order the same as
    // distances, so no square root is needed.
    if (best < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  if (picked != nullptr)
    for (int k = 0; k < 3; ++k)
      picked[k] = points[best][k];
  return best;
}
