// Ends, closure, class, midpoints, quadrant points and intersections of the
// curves the evaluator takes.
#include "sampler/curve_queries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "evaluator_internal.h"
#include "modeldoc/geometry/curves.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "numerics/points.h"

namespace {

// A quarter turn in radians; QUADRANTS of them make the full turn that samples divides an arc's
// range by.
constexpr double QUARTER = 1.5707963267948966192;
constexpr int QUADRANTS = 4;
// Subtype that solid_edge requires together with RM_SOLID_TYPE.
constexpr int SOLID_EDGE = 3;
// Intersection search: Gauss-Newton steps from each near pair of sampled
// segments, with derivatives by central differences.
constexpr int NEWTON_STEPS = 60;
// Scaled by the curve's parameter range when that exceeds 1, so the difference step keeps the same
// share of the range.
constexpr double DERIVATIVE_STEP = 1e-7;
// Segments a curve is sampled into before near pairs are refined.
constexpr int SEGMENTS_PER_SPAN = 16;
// An arc gets 64 segments per full turn and at least 8: a half turn gives 32, a tenth of a radian
// gives 8.
constexpr int SEGMENTS_PER_TURN = 64;
constexpr int SEGMENTS_MIN = 8;
// Pairs of segments grow with the product of the two counts: a curve of
// many spans is sampled more coarsely, its refinement still converging.
constexpr int SEGMENTS_MAX = 512;
// At most this many starts are refined (curves that run together would
// otherwise give a start per pair).
constexpr std::size_t REFINED_MAX = 64;

// The evaluator is freed when its unique_ptr leaves scope, early returns included.
struct evaluator_deleter_s {
  void operator()(EVC_evaluator_s *e) const { EVC_free(e); }
};
using evaluator_t = std::unique_ptr<EVC_evaluator_s, evaluator_deleter_s>;

evaluator_t evaluator_of(std::uint32_t curve) { return evaluator_t(EVC_initialize(curve)); }

using point_t = std::array<double, 3>;

point_t at(const EVC_evaluator_s &e, double t) {
  point_t p;
  EVC_evaluate(&e, t, p.data());
  return p;
}

double distance2(const point_t &a, const point_t &b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// Squared distance on screen: only x and y after the matrix are compared with the view point,
// depth being ignored.
double seen_gap(const double matrix[16], const double view_point[3], const point_t &p) {
  double m[3];
  evc::map_4x4(matrix, p.data(), m);
  return (m[0] - view_point[0]) * (m[0] - view_point[0]) + (m[1] - view_point[1]) * (m[1] - view_point[1]);
}

bool solid_edge(std::uint32_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == RM_SOLID_TYPE && subtype == SOLID_EDGE;
}

// Only for open solid edges whose kind agrees with elliptical: false accepts lines, arcs and
// splines, true only ellipses; the midpoint is at the middle parameter.
int edge_midpoint(std::uint32_t edge, bool elliptical, double midpoint[3]) {
  if (!solid_edge(edge))
    return EM_NONE;
  const evaluator_t e = evaluator_of(edge);
  if (!e || e->closed || (e->kind == EVC_evaluator_s::ELLIPSE) != elliptical)
    return EM_NONE;
  EVC_evaluate(e.get(), (e->t0 + e->t1) / 2, midpoint);
  return EM_FOUND;
}

// The sample parameters of a curve for the intersection search.
std::vector<double> samples(const EVC_evaluator_s &e) {
  // A line needs one segment; a spline gets SEGMENTS_PER_SPAN per span, n - k + 1 spans, so n = 7,
  // k = 4 gives 64; every count is then capped at 512.
  int n = 1;
  if (e.kind == EVC_evaluator_s::SPLINE)
    n = SEGMENTS_PER_SPAN * (e.spline->n - e.spline->k + 1);
  else if (e.kind != EVC_evaluator_s::LINE)
    n = std::max(SEGMENTS_MIN,
                 static_cast<int>(std::ceil(SEGMENTS_PER_TURN * (e.t1 - e.t0) / (QUADRANTS * QUARTER))));
  n = std::min(n, SEGMENTS_MAX);
  std::vector<double> t(n + 1);
  for (int i = 0; i <= n; ++i)
    t[i] = e.t0 + (e.t1 - e.t0) * i / n;
  return t;
}

// The parameters (fractions) of the nearest points of segments p0-p1 and q0-q1.
void segment_nearest(const point_t &p0, const point_t &p1, const point_t &q0, const point_t &q1, double *s,
                     double *t) {
  const double d1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const double d2[3] = {q1[0] - q0[0], q1[1] - q0[1], q1[2] - q0[2]};
  const double r[3] = {p0[0] - q0[0], p0[1] - q0[1], p0[2] - q0[2]};
  auto dot = [](const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r), c = dot(d1, r), b = dot(d1, d2);
  const double denominator = a * e - b * b;
  // Closest points of the two lines with s limited to the first segment; parallel or degenerate
  // segments give s = 0.
  double sc = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
  double tc = e > 0 ? (b * sc + f) / e : 0.0;
  // When t falls off the second segment it is clamped and s recomputed for that end, giving the
  // nearest pair on the segments themselves.
  if (tc < 0 || tc > 1) {
    tc = std::clamp(tc, 0.0, 1.0);
    sc = a > 0 ? std::clamp((b * tc - c) / a, 0.0, 1.0) : 0.0;
  }
  *s = sc;
  *t = tc;
}

// Gauss-Newton on a(s) - b(t) from a start; true when the curves meet there.
bool refine(const EVC_evaluator_s &a, const EVC_evaluator_s &b, double *s, double *t, double tolerance) {
  // Differences are central except near an end of the range, where the step is cut at t0 or t1 and
  // ds, dt hold the width actually spanned.
  const double hs = DERIVATIVE_STEP * std::max(1.0, a.t1 - a.t0);
  const double ht = DERIVATIVE_STEP * std::max(1.0, b.t1 - b.t0);
  for (int step = 0; step < NEWTON_STEPS; ++step) {
    const point_t pa = at(a, *s), pb = at(b, *t);
    const double f[3] = {pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]};
    // Stops once the points lie within a hundredth of the tolerance, since tolerance squared times
    // 1e-4 is (0.01 tolerance) squared.
    if (f[0] * f[0] + f[1] * f[1] + f[2] * f[2] <= tolerance * tolerance * 1e-4)
      break;
    const point_t sa = at(a, std::min(*s + hs, a.t1)), sb = at(a, std::max(*s - hs, a.t0));
    const point_t ta = at(b, std::min(*t + ht, b.t1)), tb = at(b, std::max(*t - ht, b.t0));
    const double ds = std::min(*s + hs, a.t1) - std::max(*s - hs, a.t0);
    const double dt = std::min(*t + ht, b.t1) - std::max(*t - ht, b.t0);
    double ja[3], jb[3];
    for (int i = 0; i < 3; ++i) {
      ja[i] = (sa[i] - sb[i]) / ds;
      jb[i] = -(ta[i] - tb[i]) / dt;
    }
    const double aa = ja[0] * ja[0] + ja[1] * ja[1] + ja[2] * ja[2];
    const double bb = jb[0] * jb[0] + jb[1] * jb[1] + jb[2] * jb[2];
    const double ab = ja[0] * jb[0] + ja[1] * jb[1] + ja[2] * jb[2];
    const double fa = ja[0] * f[0] + ja[1] * f[1] + ja[2] * f[2];
    const double fb = jb[0] * f[0] + jb[1] * f[1] + jb[2] * f[2];
    // Solves the 2 by 2 normal equations of the Jacobian; a zero determinant, as when the tangents
    // are parallel, ends the iteration where it stands.
    const double det = aa * bb - ab * ab;
    if (!(std::fabs(det) > 0))
      break;
    *s = std::clamp(*s - (bb * fa - ab * fb) / det, a.t0, a.t1);
    *t = std::clamp(*t - (aa * fb - ab * fa) / det, b.t0, b.t1);
  }
  // Success is judged at the full tolerance, looser than the stopping test, so a run that used all
  // 60 steps can still succeed.
  return distance2(at(a, *s), at(b, *t)) <= tolerance * tolerance;
}

} // namespace

// The ends are the points at t0 and t1; false when no evaluator can be made for the curve.
bool em20(std::uint32_t curve, double start[3], double end[3]) {
  const evaluator_t e = evaluator_of(curve);
  if (!e)
    return false;
  EVC_evaluate(e.get(), e->t0, start);
  EVC_evaluate(e.get(), e->t1, end);
  return true;
}

int em05(std::uint32_t curve) {
  const evaluator_t e = evaluator_of(curve);
  // 0 when no evaluator can be made; otherwise the evaluator's closed flag picks the answer.
  return !e ? 0 : e->closed ? EM_CURVE_CLOSED : EM_CURVE_OPEN;
}

int em51(std::uint32_t curve) {
  const evaluator_t e = evaluator_of(curve);
  if (!e)
    return EM_CLASS_NONE;
  // A kind not listed falls through to EM_CLASS_NONE.
  switch (e->kind) {
  case EVC_evaluator_s::LINE:
    return EM_CLASS_LINE;
  case EVC_evaluator_s::ARC:
    return EM_CLASS_ARC;
  case EVC_evaluator_s::ELLIPSE:
    return EM_CLASS_ELLIPSE;
  case EVC_evaluator_s::SPLINE:
    return EM_CLASS_SPLINE;
  }
  return EM_CLASS_NONE;
}

int em0220(std::uint32_t curve, double midpoint[3]) {
  const evaluator_t e = evaluator_of(curve);
  if (!e || (e->kind != EVC_evaluator_s::ARC && e->kind != EVC_evaluator_s::ELLIPSE))
    return EM_NONE;
  // Midpoint by parameter, halfway between t0 and t1.
  EVC_evaluate(e.get(), (e->t0 + e->t1) / 2, midpoint);
  return EM_FOUND;
}

int em0221(std::uint32_t edge, double midpoint[3]) { return edge_midpoint(edge, false, midpoint); }
int em0222(std::uint32_t edge, double midpoint[3]) { return edge_midpoint(edge, true, midpoint); }

int em0240(std::uint32_t curve, const double view_point[3], const double matrix[16], double point[3],
           double *quadrant) {
  const evaluator_t e = evaluator_of(curve);
  if (!e || (e->kind != EVC_evaluator_s::ARC && e->kind != EVC_evaluator_s::ELLIPSE))
    return EM_NONE;
  double best_gap = HUGE_VAL;
  // Every quarter turn within the range, whichever turn of the angle it is.
  const double first = std::ceil(e->t0 / QUARTER - 1e-12);
  for (double k = first; k * QUARTER <= e->t1 + 1e-12; k += 1) {
    const point_t p = at(*e, k * QUARTER);
    const double gap = seen_gap(matrix, view_point, p);
    if (gap < best_gap) {
      best_gap = gap;
      std::copy(p.begin(), p.end(), point);
      // Quadrants number 1 to 4 by k modulo 4, made non-negative first: k = -1 gives fmod(-1, 4) =
      // -1, plus 4 is 3, so quadrant 4.
      const double number = std::fmod(std::fmod(k, QUADRANTS) + QUADRANTS, QUADRANTS);
      *quadrant = number + 1;
    }
  }
  // EM_NONE when the range holds no quarter point, as with t0 = 0.1 and t1 = 1.5.
  return best_gap < HUGE_VAL ? EM_FOUND : EM_NONE;
}

int em10(std::uint32_t first, std::uint32_t second, const double view_point[3], const double matrix[16],
         double point[3]) {
  const evaluator_t a = evaluator_of(first), b = evaluator_of(second);
  if (!a || !b)
    return EM_NONE;
  const double tolerance = EQ_ask_length_tolerance();
  const std::vector<double> sa = samples(*a), sb = samples(*b);
  std::vector<point_t> pa(sa.size()), pb(sb.size());
  for (std::size_t i = 0; i < sa.size(); ++i)
    pa[i] = at(*a, sa[i]);
  for (std::size_t j = 0; j < sb.size(); ++j)
    pb[j] = at(*b, sb[j]);
  // Starts of the search: segment pairs that come near enough for the
  // curves to meet between their samples, the nearest few refined.
  struct start_s {
    double gap, s, t;
  };
  std::vector<start_s> starts;
  for (std::size_t i = 0; i + 1 < pa.size(); ++i)
    for (std::size_t j = 0; j + 1 < pb.size(); ++j) {
      double fs = 0, ft = 0;
      segment_nearest(pa[i], pa[i + 1], pb[j], pb[j + 1], &fs, &ft);
      // reach is the longer segment's squared length; a pair becomes a start when its nearest
      // points are no farther apart than that plus the tolerance, so a crossing hidden by
      // curvature between samples is still tried.
      const double reach = std::max(distance2(pa[i], pa[i + 1]), distance2(pb[j], pb[j + 1]));
      point_t ps, pt;
      for (int k = 0; k < 3; ++k) {
        ps[k] = pa[i][k] + fs * (pa[i + 1][k] - pa[i][k]);
        pt[k] = pb[j][k] + ft * (pb[j + 1][k] - pb[j][k]);
      }
      const double gap = distance2(ps, pt);
      if (gap <= reach + tolerance * tolerance)
        starts.push_back({gap, sa[i] + fs * (sa[i + 1] - sa[i]), sb[j] + ft * (sb[j + 1] - sb[j])});
    }
  const std::size_t refined = std::min(starts.size(), REFINED_MAX);
  // Only the first refined entries need ordering, nearest gap first; the rest are never read.
  std::partial_sort(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(refined), starts.end(),
                    [](const start_s &x, const start_s &y) { return x.gap < y.gap; });
  bool found = false;
  double best_gap = HUGE_VAL;
  for (std::size_t k = 0; k < refined; ++k) {
    double s = starts[k].s, t = starts[k].t;
    // Each start is refined on its own; of those that meet, the one whose point on the first curve
    // is nearest the view point on screen is returned.
    if (!refine(*a, *b, &s, &t, tolerance))
      continue;
    const point_t p = at(*a, s);
    const double gap = seen_gap(matrix, view_point, p);
    if (gap < best_gap) {
      best_gap = gap;
      std::copy(p.begin(), p.end(), point);
      found = true;
    }
  }
  return found ? EM_FOUND : EM_NONE;
}
