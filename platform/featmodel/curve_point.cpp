// Points of curves through the curve evaluator.
#include "featmodel/curve_point.h"

#include <algorithm>

#include "sampler/curves.h"

bool POINT_calc_curve_point(std::uint32_t curve, double fraction, double point[3]) {
  EVC_evaluator_s *evaluator = EVC_initialize(curve);
  if (evaluator == nullptr)
    return false;
  double t0 = 0, t1 = 0;
  EVC_ask_curve_limits(evaluator, &t0, &t1);
  // The clamped fraction is scaled onto the curve's parameter range: with limits 2 and 6, fraction
  // 1.5 clamps to 1 and gives t = 6, the end.
  EVC_evaluate(evaluator, t0 + std::clamp(fraction, 0.0, 1.0) * (t1 - t0), point);
  EVC_free(evaluator);
  return true;
}
