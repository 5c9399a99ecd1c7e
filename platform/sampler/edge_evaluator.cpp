// Evaluators of solid edges: the kernel's lines and arcs in model units,
// with the parameter of the point nearest a point across a view.
#include "sampler/curves.h"

#include <algorithm>
#include <cmath>

#include "mxkernel/kernel.h"

struct EVC_evaluator_s {
  bool arc = false;
  double start[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
  // An arc: its centre, the unit directions of angle 0 and a quarter turn.
  double centre[3] = {0, 0, 0};
  double from[3] = {0, 0, 0};
  double across[3] = {0, 0, 0};
  double radius = 0;
  double range = 0; // length, or the angle turned
};

namespace {

// Samples of an arc before the nearest one is refined.
constexpr int ARC_SAMPLES = 64;
constexpr int REFINE_STEPS = 60;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The squared distance between two points across the view (the first two
// rows of its matrix).
double across_view(const double a[3], const double b[3], const double m[9]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  const double x = dot(d, m), y = dot(d, m + 3);
  return x * x + y * y;
}

} // namespace

EVC_evaluator_s *EVC_initialize(std::uint32_t edge) {
  const MK_tag_t entity = pxtag(edge);
  double kernel_to_model = 0, model_to_kernel = 0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  auto *e = new EVC_evaluator_s;
  double axis[3];
  if (MK_EDGE_ask_line(entity, e->start, e->end)) {
    for (int i = 0; i < 3; ++i) {
      e->start[i] *= kernel_to_model;
      e->end[i] *= kernel_to_model;
    }
    e->range = std::hypot(e->end[0] - e->start[0], e->end[1] - e->start[1], e->end[2] - e->start[2]);
    return e;
  }
  MK_tag_t ends[2];
  if (!MK_EDGE_ask_arc(entity, e->centre, axis, &e->radius) || !PX_edge_ask_vertices(entity, ends) ||
      !KI_idpofv(ends[0], e->start) || !KI_idpofv(ends[1], e->end)) {
    delete e;
    return nullptr;
  }
  e->arc = true;
  e->radius *= kernel_to_model;
  for (int i = 0; i < 3; ++i) {
    e->centre[i] *= kernel_to_model;
    e->start[i] *= kernel_to_model;
    e->end[i] *= kernel_to_model;
    e->from[i] = (e->start[i] - e->centre[i]) / e->radius;
  }
  e->across[0] = axis[1] * e->from[2] - axis[2] * e->from[1];
  e->across[1] = axis[2] * e->from[0] - axis[0] * e->from[2];
  e->across[2] = axis[0] * e->from[1] - axis[1] * e->from[0];
  const double to_end[3] = {e->end[0] - e->centre[0], e->end[1] - e->centre[1], e->end[2] - e->centre[2]};
  e->range = std::atan2(dot(to_end, e->across), dot(to_end, e->from));
  return e;
}

void EVC_free(EVC_evaluator_s *evaluator) { delete evaluator; }

double EVC_ask_range(const EVC_evaluator_s *e) { return e->range; }

void EVC_ask_point(const EVC_evaluator_s *e, double parameter, double point[3]) {
  const double t = e->range >= 0 ? std::clamp(parameter, 0.0, e->range) : std::clamp(parameter, e->range, 0.0);
  if (!e->arc) {
    const double f = e->range > 0 ? t / e->range : 0;
    for (int i = 0; i < 3; ++i)
      point[i] = e->start[i] + f * (e->end[i] - e->start[i]);
    return;
  }
  const double c = std::cos(t) * e->radius, s = std::sin(t) * e->radius;
  for (int i = 0; i < 3; ++i)
    point[i] = e->centre[i] + c * e->from[i] + s * e->across[i];
}

double EVC_ask_parm_of_closest_point(const EVC_evaluator_s *e, const double point[3], const double matrix[9]) {
  auto gap = [&](double t) {
    double q[3];
    EVC_ask_point(e, t, q);
    return across_view(q, point, matrix);
  };
  if (!e->arc) {
    // The distance across the view is quadratic along the line.
    const double d[3] = {e->end[0] - e->start[0], e->end[1] - e->start[1], e->end[2] - e->start[2]};
    const double w[3] = {point[0] - e->start[0], point[1] - e->start[1], point[2] - e->start[2]};
    const double dx = dot(d, matrix), dy = dot(d, matrix + 3);
    const double wx = dot(w, matrix), wy = dot(w, matrix + 3);
    const double seen = dx * dx + dy * dy;
    const double f = seen > 0 ? std::clamp((dx * wx + dy * wy) / seen, 0.0, 1.0) : 0.0;
    return f * e->range;
  }
  // The nearest of evenly spread samples, then a golden-section search
  // between its neighbours.
  int best = 0;
  double best_gap = HUGE_VAL;
  for (int i = 0; i <= ARC_SAMPLES; ++i) {
    const double g = gap(e->range * i / ARC_SAMPLES);
    if (g < best_gap) {
      best_gap = g;
      best = i;
    }
  }
  double lo = e->range * std::max(best - 1, 0) / ARC_SAMPLES;
  double hi = e->range * std::min(best + 1, ARC_SAMPLES) / ARC_SAMPLES;
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int step = 0; step < REFINE_STEPS; ++step) {
    const double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    if (gap(x1) < gap(x2))
      hi = x2;
    else
      lo = x1;
  }
  return (lo + hi) / 2;
}

double EVC_normalize_parameter(const EVC_evaluator_s *e, double parameter) {
  return e->range != 0 ? parameter / e->range : 0;
}
