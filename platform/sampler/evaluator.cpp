// The curve evaluator over the model's curves: lines, arcs, ellipses and
// splines, and the lines and arcs of solid edges. Each curve keeps its own
// parameter range; the closest points are closed forms for lines and for
// circles seen face-on, and a search elsewhere: the nearest of evenly
// spread samples, refined by golden sections between its neighbours.
#include "evaluator_internal.h"

#include <algorithm>
#include <cmath>

#include "modeldoc/geometry/curves.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"

namespace {

// One full turn in radians, used both to wrap angles and to test for closed sweeps.
constexpr double TWO_PI = 6.283185307179586476925;
constexpr int CONIC_ELLIPSE = 2;
// Samples of a curve before the nearest one is refined: per turn of an
// arc or ellipse, per knot span of a spline.
constexpr int SAMPLES_PER_TURN = 128;
// Example: a quarter turn takes ceil(128 / 4) = 32 samples, and a spline with 4 spans takes 64.
constexpr int SAMPLES_PER_SPAN = 16;
// The fewest samples of any search over an arc, ellipse or spline, however short its range.
constexpr int SAMPLES_MIN = 8;
constexpr int REFINE_STEPS = 80;
// A projective w this near 0 is taken at this size, keeping its sign.
constexpr double W_MIN = 1e-19;
// How near a full turn a sweep must be to close its curve.
constexpr double FULL_TURN = 1e-9;
// A spline's derivative is a difference over this fraction of its range.
constexpr double DERIVATIVE_STEP = 1e-7;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool finite3(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Treats the three rows of frame as axes and combines them by p's coordinates; no translation is
// added.
void frame_to_model(const double frame[9], const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = p[0] * frame[i] + p[1] * frame[3 + i] + p[2] * frame[6 + i];
}

// A line's parameter is its distance from the start in model units; an arc's is its angle from the
// start vertex, about the edge's axis.
bool kernel_edge(std::uint32_t object, EVC_evaluator_s *e) {
  const MK_tag_t entity = pxtag(object);
  if (entity == 0)
    return false;
  double kernel_to_model = 0, model_to_kernel = 0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  if (MK_EDGE_ask_line(entity, e->start, e->end)) {
    for (int i = 0; i < 3; ++i) {
      e->start[i] *= kernel_to_model;
      e->end[i] *= kernel_to_model;
    }
    e->kind = EVC_evaluator_s::LINE;
    e->t0 = 0;
    e->t1 = std::hypot(e->end[0] - e->start[0], e->end[1] - e->start[1], e->end[2] - e->start[2]);
    return true;
  }
  double axis[3], radius = 0, start[3], end[3];
  MK_tag_t ends[2];
  if (!MK_EDGE_ask_arc(entity, e->centre, axis, &radius) || !PX_edge_ask_vertices(entity, ends) ||
      !KI_idpofv(ends[0], start) || !KI_idpofv(ends[1], end) || !(radius > 0))
    return false;
  e->kind = EVC_evaluator_s::ARC;
  e->a = e->b = radius * kernel_to_model;
  for (int i = 0; i < 3; ++i) {
    e->centre[i] *= kernel_to_model;
    // from is the unit direction from the centre to the start vertex, and across = axis × from is
    // the direction a quarter turn on.
    e->from[i] = (start[i] * kernel_to_model - e->centre[i]) / e->a;
  }
  e->across[0] = axis[1] * e->from[2] - axis[2] * e->from[1];
  e->across[1] = axis[2] * e->from[0] - axis[0] * e->from[2];
  e->across[2] = axis[0] * e->from[1] - axis[1] * e->from[0];
  const double to_end[3] = {end[0] * kernel_to_model - e->centre[0], end[1] * kernel_to_model - e->centre[1],
                            end[2] * kernel_to_model - e->centre[2]};
  e->t0 = 0;
  // atan2 limits the sweep to (-π, π].
  e->t1 = std::atan2(dot(to_end, e->across), dot(to_end, e->from));
  if (e->t1 < 0) {
    // Turn the other way so that the range increases.
    for (double &v : e->across)
      v = -v;
    e->t1 = -e->t1;
  }
  e->closed = PX_edge_is_closed(entity);
  return true;
}

// The code reads data[0] and data[1] as the start and end angles, data[2..4] as the centre in the
// entity's frame and data[5] as the radius.
bool model_arc(std::uint32_t object, EVC_evaluator_s *e) {
  double data[6], frame[9];
  if (!ES_ask_data_of_arc(object, data))
    return false;
  ES_ask_matrix_values_of_entity(object, frame);
  double sweep = data[1] - data[0];
  // Example: start 5, end 1 gives sweep -4 + 2π ≈ 2.283; equal angles give a full turn.
  if (sweep <= 0)
    sweep += TWO_PI;
  e->kind = EVC_evaluator_s::ARC;
  frame_to_model(frame, data + 2, e->centre);
  std::copy_n(frame, 3, e->from);
  std::copy_n(frame + 3, 3, e->across);
  e->a = e->b = data[5];
  e->t0 = data[0];
  e->t1 = data[0] + sweep;
  e->closed = sweep >= TWO_PI - FULL_TURN;
  return true;
}

bool model_ellipse(std::uint32_t object, EVC_evaluator_s *e) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  double c[ES_CONIC_DATA_COUNT], frame[9];
  if (subtype != CONIC_ELLIPSE || !es0619(object, c))
    return false;
  ES_ask_matrix_values_of_entity(object, frame);
  const double centre[3] = {c[7], c[8], c[2]};
  // The minor direction is the major one turned a quarter turn in the frame's plane.
  const double major[3] = {c[5], c[6], 0}, minor[3] = {-c[6], c[5], 0};
  e->kind = EVC_evaluator_s::ELLIPSE;
  frame_to_model(frame, centre, e->centre);
  frame_to_model(frame, major, e->from);
  frame_to_model(frame, minor, e->across);
  e->a = c[9];
  e->b = c[10];
  e->t0 = c[0];
  e->t1 = c[1];
  e->closed = c[1] - c[0] >= TWO_PI - FULL_TURN;
  return true;
}

bool model_spline(std::uint32_t object, EVC_evaluator_s *e) {
  EVC_curve_s *curve = evcrvu(object);
  if (curve == nullptr)
    return false;
  e->kind = EVC_evaluator_s::SPLINE;
  // The evaluator takes ownership of the curve from here on.
  e->spline.reset(curve);
  e->t0 = curve->knots[curve->k - 1];
  e->t1 = curve->knots[curve->n];
  double s[3], f[3];
  evcrve(curve, e->t0, s);
  evcrve(curve, e->t1, f);
  // The ends are compared exactly, so a curve whose ends differ only by rounding is not marked
  // closed.
  e->closed = curve->closed != 0 || (s[0] == f[0] && s[1] == f[1] && s[2] == f[2]);
  return true;
}

bool model_line(std::uint32_t object, EVC_evaluator_s *e) {
  double parameters[2];
  // The parameters filled in by e7009 are not used; either way the line runs over t in [0, 1].
  if (!ES_ask_coordinates_of_line(object, e->start, e->end) && !e7009(object, e->start, e->end, parameters))
    return false;
  e->kind = EVC_evaluator_s::LINE;
  e->t0 = 0;
  e->t1 = 1;
  return true;
}

// Sample count of a search over the whole range.
int samples_of(const EVC_evaluator_s &e) {
  // A line needs only one interval, since its two ends are the samples.
  switch (e.kind) {
  case EVC_evaluator_s::LINE:
    return 1;
  case EVC_evaluator_s::SPLINE:
    return std::max(SAMPLES_MIN, SAMPLES_PER_SPAN * (e.spline->n - e.spline->k + 1));
  default:
    return std::max(SAMPLES_MIN, static_cast<int>(std::ceil(SAMPLES_PER_TURN * (e.t1 - e.t0) / TWO_PI)));
  }
}

} // namespace

namespace evc {

// Reads m row by row with the bottom row giving w; a w within W_MIN of zero is pushed out to
// W_MIN, and a w of exactly 0 becomes +W_MIN.
void map_4x4(const double m[16], const double p[3], double out[3]) {
  double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
  if (w >= 0 && w < W_MIN)
    w = W_MIN;
  else if (w < 0 && w > -W_MIN)
    w = -W_MIN;
  for (int i = 0; i < 3; ++i)
    out[i] = (m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3]) / w;
}

// Returns the parameter where gap is least: the best of samples_of(e) + 1 evenly spread samples,
// then a golden-section search between that sample's neighbours, which assumes gap has a single
// minimum there.
double search(const EVC_evaluator_s &e, const std::function<double(double)> &gap) {
  const int n = samples_of(e);
  const double span = e.t1 - e.t0;
  // The i-th of n samples: t0 + span * n / n can round past t1, and the
  // answer must stay on the curve's range.
  auto sample = [&](int i) { return std::min(e.t0 + span * i / n, e.t1); };
  int best = 0;
  double best_gap = HUGE_VAL;
  for (int i = 0; i <= n; ++i) {
    const double g = gap(sample(i));
    if (g < best_gap) {
      best_gap = g;
      best = i;
    }
  }
  double lo = sample(std::max(best - 1, 0));
  double hi = sample(std::min(best + 1, n));
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  // With this ratio, one of the two inner points of each step is an inner point of the next, so
  // each step needs only one new call to gap.
  double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
  double g1 = gap(x1), g2 = gap(x2);
  // A zero-width bracket, as on a zero range, ends the search before any step.
  for (int step = 0; step < REFINE_STEPS && hi - lo > 0; ++step) {
    if (g1 < g2) {
      hi = x2;
      x2 = x1;
      g2 = g1;
      x1 = hi - ratio * (hi - lo);
      g1 = gap(x1);
    } else {
      lo = x1;
      x1 = x2;
      g1 = g2;
      x2 = lo + ratio * (hi - lo);
      g2 = gap(x2);
    }
  }
  const double t = (lo + hi) / 2;
  // A sampled end may still beat the refined point (the search is bracketed).
  return gap(t) <= best_gap ? t : sample(best);
}

} // namespace evc

// The first reader that succeeds fixes the kind; when all fail, the unique_ptr frees the
// evaluator.
EVC_evaluator_s *EVC_initialize(std::uint32_t curve) {
  auto e = std::make_unique<EVC_evaluator_s>();
  if (kernel_edge(curve, e.get()) || model_arc(curve, e.get()) || model_ellipse(curve, e.get()) ||
      model_spline(curve, e.get()) || model_line(curve, e.get()))
    return e.release();
  return nullptr;
}

void EVC_free(EVC_evaluator_s *evaluator) { delete evaluator; }

bool EVC_ask_curve_limits(const EVC_evaluator_s *e, double *t0, double *t1) {
  if (e == nullptr)
    return false;
  *t0 = e->t0;
  *t1 = e->t1;
  return true;
}

double EVC_ask_range(const EVC_evaluator_s *e) { return e->t1 - e->t0; }

void EVC_evaluate(const EVC_evaluator_s *e, double parameter, double point[3]) {
  // A NaN or infinite parameter evaluates at the start of the range.
  const double t = std::isfinite(parameter) ? std::clamp(parameter, e->t0, e->t1) : e->t0;
  switch (e->kind) {
  case EVC_evaluator_s::LINE: {
    const double span = e->t1 - e->t0;
    const double f = span > 0 ? (t - e->t0) / span : 0;
    for (int i = 0; i < 3; ++i)
      point[i] = e->start[i] + f * (e->end[i] - e->start[i]);
    return;
  }
  case EVC_evaluator_s::ARC:
  case EVC_evaluator_s::ELLIPSE: {
    // a scales the from direction and b the across direction; for an arc the two are equal.
    const double c = std::cos(t) * e->a, s = std::sin(t) * e->b;
    for (int i = 0; i < 3; ++i)
      point[i] = e->centre[i] + c * e->from[i] + s * e->across[i];
    return;
  }
  case EVC_evaluator_s::SPLINE:
    evcrve(e->spline.get(), t, point);
    return;
  }
}

void EVC_evaluate(const EVC_evaluator_s *e, double parameter, double point[3], double derivative[3]) {
  EVC_evaluate(e, parameter, point);
  const double t = std::isfinite(parameter) ? std::clamp(parameter, e->t0, e->t1) : e->t0;
  switch (e->kind) {
  case EVC_evaluator_s::LINE: {
    const double span = e->t1 - e->t0;
    for (int i = 0; i < 3; ++i)
      derivative[i] = span > 0 ? (e->end[i] - e->start[i]) / span : 0;
    return;
  }
  case EVC_evaluator_s::ARC:
  case EVC_evaluator_s::ELLIPSE: {
    // The derivative of centre + a·cos t·from + b·sin t·across with respect to t.
    const double c = std::cos(t) * e->b, s = -std::sin(t) * e->a;
    for (int i = 0; i < 3; ++i)
      derivative[i] = s * e->from[i] + c * e->across[i];
    return;
  }
  case EVC_evaluator_s::SPLINE: {
    // A difference over a step kept within the range: central inside it,
    // one-sided at its ends.
    const double step = DERIVATIVE_STEP * (e->t1 - e->t0);
    const double lo = std::max(e->t0, t - step), hi = std::min(e->t1, t + step);
    double a[3], b[3];
    EVC_evaluate(e, lo, a);
    EVC_evaluate(e, hi, b);
    for (int i = 0; i < 3; ++i)
      derivative[i] = hi > lo ? (b[i] - a[i]) / (hi - lo) : 0;
    return;
  }
  }
}

void EVC_ask_point(const EVC_evaluator_s *e, double parameter, double point[3]) {
  EVC_evaluate(e, parameter, point);
}

double EVC_normalize_parameter(const EVC_evaluator_s *e, double parameter) {
  const double span = e->t1 - e->t0;
  // A zero-length range gives 0 rather than the quotient's NaN or infinity.
  const double f = (parameter - e->t0) / span;
  return span > 0 && std::isfinite(f) ? f : 0;
}

// Lines and arcs use closed forms and other kinds use evc::search; closest is optional and the
// return is false only for a null evaluator or a non-finite point.
bool EVC_ask_closest_point(const EVC_evaluator_s *e, const double point[3], double *parameter,
                           double closest[3]) {
  if (e == nullptr || !finite3(point))
    return false;
  double t = e->t0;
  if (e->kind == EVC_evaluator_s::LINE) {
    const double d[3] = {e->end[0] - e->start[0], e->end[1] - e->start[1], e->end[2] - e->start[2]};
    const double w[3] = {point[0] - e->start[0], point[1] - e->start[1], point[2] - e->start[2]};
    const double dd = dot(d, d);
    t = e->t0 + (dd > 0 ? std::clamp(dot(w, d) / dd, 0.0, 1.0) : 0.0) * (e->t1 - e->t0);
  } else if (e->kind == EVC_evaluator_s::ARC) {
    // The angle of the point's foot on the arc's plane; off the arc, the
    // nearer end.
    const double w[3] = {point[0] - e->centre[0], point[1] - e->centre[1], point[2] - e->centre[2]};
    const double angle = std::atan2(dot(w, e->across), dot(w, e->from));
    // Moves the angle into [t0, t0 + 2π); example: t0 = 1, angle = -0.5 gives 1 + (2π - 1.5) ≈
    // 5.783.
    const double within = e->t0 + std::fmod(std::fmod(angle - e->t0, TWO_PI) + TWO_PI, TWO_PI);
    if (within <= e->t1) {
      t = within;
    } else {
      double s[3], f[3];
      EVC_evaluate(e, e->t0, s);
      EVC_evaluate(e, e->t1, f);
      auto d2 = [&](const double q[3]) {
        return (q[0] - point[0]) * (q[0] - point[0]) + (q[1] - point[1]) * (q[1] - point[1]) +
               (q[2] - point[2]) * (q[2] - point[2]);
      };
      // Off the arc the nearer end is chosen by squared distance in space.
      t = d2(f) < d2(s) ? e->t1 : e->t0;
    }
  } else {
    t = evc::search(*e, [&](double u) {
      double q[3];
      EVC_evaluate(e, u, q);
      return (q[0] - point[0]) * (q[0] - point[0]) + (q[1] - point[1]) * (q[1] - point[1]) +
             (q[2] - point[2]) * (q[2] - point[2]);
    });
  }
  *parameter = t;
  if (closest != nullptr)
    EVC_evaluate(e, t, closest);
  return true;
}

// Measures distance only in the first two coordinates after mapping by matrix, so the depth of
// each point is ignored.
double EVC_ask_parm_of_closest_point_4x4(const EVC_evaluator_s *e, const double view_point[3],
                                         const double matrix[16]) {
  // Only without a projective bottom row does a line map to a line with parameter kept in
  // proportion, and a circle stay as measured.
  const bool affine = matrix[12] == 0 && matrix[13] == 0 && matrix[14] == 0 && matrix[15] == 1;
  // The first two rows of the linear part, with no translation, which map direction vectors.
  auto seen = [&](const double v[3], double out[2]) {
    out[0] = matrix[0] * v[0] + matrix[1] * v[1] + matrix[2] * v[2];
    out[1] = matrix[4] * v[0] + matrix[5] * v[1] + matrix[6] * v[2];
  };
  if (affine && e->kind == EVC_evaluator_s::LINE) {
    double a[3], d[2];
    evc::map_4x4(matrix, e->start, a);
    const double run[3] = {e->end[0] - e->start[0], e->end[1] - e->start[1], e->end[2] - e->start[2]};
    seen(run, d);
    const double w[2] = {view_point[0] - a[0], view_point[1] - a[1]};
    const double dd = d[0] * d[0] + d[1] * d[1];
    const double f = dd > 0 ? std::clamp((w[0] * d[0] + w[1] * d[1]) / dd, 0.0, 1.0) : 0.0;
    return e->t0 + f * (e->t1 - e->t0);
  }
  if (affine && e->kind == EVC_evaluator_s::ARC) {
    // A circle that the view shows as a circle: the angle of the view
    // point about its centre, or the nearer end off the arc.
    double x[2], y[2], c[3];
    seen(e->from, x);
    seen(e->across, y);
    const double xx = x[0] * x[0] + x[1] * x[1], yy = y[0] * y[0] + y[1] * y[1], xy = x[0] * y[0] + x[1] * y[1];
    constexpr double ROUND = 1e-12;
    // The arc shows as a circle when its two axes map to vectors of equal length at right angles,
    // within a relative 1e-12.
    if (xx > 0 && std::fabs(xx - yy) <= ROUND * xx && std::fabs(xy) <= ROUND * xx) {
      evc::map_4x4(matrix, e->centre, c);
      const double w[2] = {view_point[0] - c[0], view_point[1] - c[1]};
      const double angle = std::atan2(w[0] * y[0] + w[1] * y[1], w[0] * x[0] + w[1] * x[1]);
      const double within = e->t0 + std::fmod(std::fmod(angle - e->t0, TWO_PI) + TWO_PI, TWO_PI);
      if (within <= e->t1)
        return within;
      // Beyond the end or before the start: the nearer in angle.
      return within - e->t1 < e->t0 + TWO_PI - within ? e->t1 : e->t0;
    }
  }
  return evc::search(*e, [&](double u) {
    double q[3], m[3];
    EVC_evaluate(e, u, q);
    evc::map_4x4(matrix, q, m);
    return (m[0] - view_point[0]) * (m[0] - view_point[0]) + (m[1] - view_point[1]) * (m[1] - view_point[1]);
  });
}

// The view matrix is taken as nine values by rows; the point and the curve are mapped by the same
// matrix, so the 4x4 closed forms and search apply.
double EVC_ask_parm_of_closest_point(const EVC_evaluator_s *e, const double point[3], const double matrix[9]) {
  // The view's rows with no translation: the point seen across the view.
  const double m[16] = {matrix[0], matrix[1], matrix[2], 0, matrix[3], matrix[4], matrix[5], 0,
                        matrix[6], matrix[7], matrix[8], 0, 0,         0,         0,         1};
  double seen[3];
  evc::map_4x4(m, point, seen);
  return EVC_ask_parm_of_closest_point_4x4(e, seen, m);
}
