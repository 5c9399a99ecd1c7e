// The curve evaluator's record, shared by its queries.
#pragma once
#include <functional>
#include <memory>

#include "sampler/curves.h"

struct EVC_curve_deleter_s {
  void operator()(EVC_curve_s *curve) const { evcrvf(curve); }
};

struct EVC_evaluator_s {
  enum kind_e { LINE, ARC, ELLIPSE, SPLINE } kind = LINE;
  double start[3] = {0, 0, 0}; // a line: its ends
  double end[3] = {0, 0, 0};
  // An arc or ellipse: its centre, the unit directions of parameter 0 and
  // a quarter turn, and its radii along them (a = b for an arc).
  double centre[3] = {0, 0, 0};
  double from[3] = {0, 0, 0};
  double across[3] = {0, 0, 0};
  double a = 0, b = 0;
  std::unique_ptr<EVC_curve_s, EVC_curve_deleter_s> spline;
  double t0 = 0, t1 = 0; // the parameter range
  bool closed = false;
};

namespace evc {
// A point through a 4x4 matrix (row by row, column points), each coordinate
// divided by w, a w nearer 0 than 1e-19 taken at that size with its sign.
void map_4x4(const double m[16], const double p[3], double out[3]);
// The parameter of the least gap: the nearest of samples over the range,
// refined between its neighbours.
double search(const EVC_evaluator_s &e, const std::function<double(double)> &gap);
} // namespace evc
