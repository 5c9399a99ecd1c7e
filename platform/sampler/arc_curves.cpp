// Curves that are arcs: the circle through a curve's points and how a view
// sees it.
#include "sampler/arc_curves.h"

#include <cmath>

#include "evaluator_internal.h"

namespace {

// Points of a spline checked against the circle through three of them.
constexpr int CHECKS = 32;
// How far (relative to the radius) a point may lie off the circle.
constexpr double ON_CIRCLE = 1e-7;
// A plane normal this near perpendicular to the view direction is edge-on.
constexpr double EDGE_ON = 1e-9;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

struct circle_s {
  double centre[3];
  double normal[3];
  double radius;
};

// The circle through three points; false when they lie on one line.
bool circle_through(const double p[3], const double q[3], const double r[3], circle_s *out) {
  const double a[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
  const double b[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
  double n[3];
  cross(a, b, n);
  const double nn = dot(n, n);
  if (!(nn > 0))
    return false;
  // The centre lies from p at (|b|^2 (n x a) + |a|^2 (b x n)) / (2 |n|^2).
  double na[3], bn[3];
  cross(n, a, na);
  cross(b, n, bn);
  const double aa = dot(a, a), bb = dot(b, b);
  double offset[3];
  for (int i = 0; i < 3; ++i)
    offset[i] = (bb * na[i] + aa * bn[i]) / (2 * nn);
  for (int i = 0; i < 3; ++i) {
    out->centre[i] = p[i] + offset[i];
    out->normal[i] = n[i] / std::sqrt(nn);
  }
  out->radius = std::sqrt(dot(offset, offset));
  return std::isfinite(out->radius);
}

struct evaluator_t {
  EVC_evaluator_s *e;
  explicit evaluator_t(std::uint32_t curve) : e(EVC_initialize(curve)) {}
  ~evaluator_t() { EVC_free(e); }
  evaluator_t(const evaluator_t &) = delete;
  evaluator_t &operator=(const evaluator_t &) = delete;
};

// The circle a curve lies on: an arc's or ellipse's own plane and centre
// (radius a), a spline's when all its points lie on one circle.
bool circle_of(std::uint32_t curve, circle_s *out) {
  const evaluator_t ev(curve);
  const EVC_evaluator_s *e = ev.e;
  if (e == nullptr || e->kind == EVC_evaluator_s::LINE)
    return false;
  if (e->kind != EVC_evaluator_s::SPLINE) {
    double n[3];
    cross(e->from, e->across, n);
    const double length = std::sqrt(dot(n, n));
    for (int i = 0; i < 3; ++i) {
      out->centre[i] = e->centre[i];
      out->normal[i] = n[i] / length;
    }
    out->radius = e->a;
    return true;
  }
  double p[3], q[3], r[3];
  EVC_evaluate(e, e->t0, p);
  EVC_evaluate(e, (e->t0 + e->t1) / 2, q);
  EVC_evaluate(e, e->t1, r);
  if (e->closed) // its ends meet: take the quarter points instead
    EVC_evaluate(e, e->t0 + (e->t1 - e->t0) / 4, r);
  if (!circle_through(p, q, r, out))
    return false;
  for (int i = 0; i <= CHECKS; ++i) {
    double s[3];
    EVC_evaluate(e, e->t0 + (e->t1 - e->t0) * i / CHECKS, s);
    const double d[3] = {s[0] - out->centre[0], s[1] - out->centre[1], s[2] - out->centre[2]};
    const double off_plane = dot(d, out->normal);
    if (std::fabs(std::sqrt(dot(d, d)) - out->radius) > ON_CIRCLE * out->radius ||
        std::fabs(off_plane) > ON_CIRCLE * out->radius)
      return false;
  }
  return true;
}

bool is_spline(std::uint32_t curve) {
  const evaluator_t ev(curve);
  return ev.e != nullptr && ev.e->kind == EVC_evaluator_s::SPLINE;
}

} // namespace

int ANN_SPLARC_ask_curve_type(std::uint32_t curve) {
  circle_s c;
  return is_spline(curve) && circle_of(curve, &c) ? ANN_SPLARC_ARC : 0;
}

bool ANN_SPLARC_is_object_a_valid_arc(std::uint32_t) { return false; }

bool ES_ask_any_arc_centre(std::uint32_t curve, const double *, double centre[3]) {
  circle_s c;
  if (!circle_of(curve, &c))
    return false;
  for (int i = 0; i < 3; ++i)
    centre[i] = c.centre[i];
  return true;
}

bool ANN_UTILS_is_arc_on_end(std::uint32_t curve, const double view_matrix[9]) {
  circle_s c;
  return circle_of(curve, &c) && std::fabs(dot(c.normal, view_matrix + 6)) <= EDGE_ON;
}
