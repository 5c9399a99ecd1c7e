// The point collection evaluates its points on curves and edges through
// the curve evaluator.
#include <cmath>

#include "modeldoc/model/point_collection.h"
#include "sampler/curves.h"

namespace {

bool point_at_fraction(MODEL_tag_t curve, double fraction, double point[3]) {
  EVC_evaluator_s *evaluator = EVC_initialize(curve);
  double t0 = 0, t1 = 0;
  const bool ok = evaluator != nullptr && EVC_ask_curve_limits(evaluator, &t0, &t1);
  if (ok)
    EVC_evaluate(evaluator, t0 + fraction * (t1 - t0), point);
  EVC_free(evaluator);
  return ok && std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

const bool g_curve_evaluator_lent = [] {
  JA_POINT_set_curve_evaluator(point_at_fraction);
  return true;
}();

} // namespace
