// Where two curves or edges come near each other: both are sampled through
// the curve evaluator into polylines, the segment pairs within the
// tolerance found (boxes first), and each place refined on the curves
// themselves.
#include "modelcore/geometry/min_distance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "sampler/curve_queries.h"
#include "sampler/curves.h"

namespace {

// Segments a curve is sampled into (a line is one segment).
constexpr int CURVED_SEGMENTS = 64;
// Alternating closest-point steps that settle a near pair.
constexpr int REFINE_STEPS = 8;
// Halvings that place the end of a stretch where one curve runs along the other.
constexpr int BISECTIONS = 40;
// A gap at most this share of the tolerance counts as none: the curves touch.
constexpr double CONTACT_SHARE = 0.01;

struct evaluator_deleter_s {
  void operator()(EVC_evaluator_s *e) const { EVC_free(e); }
};
using evaluator_t = std::unique_ptr<EVC_evaluator_s, evaluator_deleter_s>;

struct point_s {
  double p[3];
};

double distance(const double a[3], const double b[3]) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// A curve sampled at parameters ts into points ps.
struct sampled_s {
  evaluator_t evaluator;
  int type = EVC_TYPE_NONE;
  std::vector<double> ts;
  std::vector<point_s> ps;
};

bool sample(MIN_tag_t curve, sampled_s *out) {
  out->evaluator.reset(EVC_initialize(curve));
  double t0 = 0, t1 = 0;
  if (!out->evaluator || !EVC_ask_curve_limits(out->evaluator.get(), &t0, &t1))
    return false;
  out->type = EVC_ask_curve_type(curve);
  const int n = out->type == EVC_TYPE_LINE || out->type == EVC_TYPE_DEGENERATE ? 1 : CURVED_SEGMENTS;
  for (int i = 0; i <= n; ++i) {
    const double t = t0 + (t1 - t0) * i / n;
    point_s p{};
    EVC_evaluate(out->evaluator.get(), t, p.p);
    out->ts.push_back(t);
    out->ps.push_back(p);
  }
  return true;
}

// The nearest points of segments ab and cd: parameters s on ab, u on cd.
double segments_gap(const double a[3], const double b[3], const double c[3], const double d[3], double *s,
                    double *u) {
  double d1[3], d2[3], r[3];
  for (int k = 0; k < 3; ++k) {
    d1[k] = b[k] - a[k];
    d2[k] = d[k] - c[k];
    r[k] = a[k] - c[k];
  }
  auto dot = [](const double x[3], const double y[3]) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
  const double aa = dot(d1, d1), ee = dot(d2, d2), ff = dot(d2, r);
  double sc = 0, tc = 0;
  if (aa <= 1e-300 && ee <= 1e-300) {
    sc = tc = 0;
  } else if (aa <= 1e-300) {
    tc = std::clamp(ff / ee, 0.0, 1.0);
  } else {
    const double cc = dot(d1, r);
    if (ee <= 1e-300) {
      sc = std::clamp(-cc / aa, 0.0, 1.0);
    } else {
      const double bb = dot(d1, d2), denom = aa * ee - bb * bb;
      sc = denom > 1e-300 ? std::clamp((bb * ff - cc * ee) / denom, 0.0, 1.0) : 0.0;
      tc = (bb * sc + ff) / ee;
      if (tc < 0) {
        tc = 0;
        sc = std::clamp(-cc / aa, 0.0, 1.0);
      } else if (tc > 1) {
        tc = 1;
        sc = std::clamp((bb - cc) / aa, 0.0, 1.0);
      }
    }
  }
  double p[3], q[3];
  for (int k = 0; k < 3; ++k) {
    p[k] = a[k] + d1[k] * sc;
    q[k] = c[k] + d2[k] * tc;
  }
  *s = sc;
  *u = tc;
  return distance(p, q);
}

// The gap from a point of the first curve to the second, and the second's point.
double gap_to(const sampled_s &second, const double p[3], double q[3]) {
  double t = 0;
  if (!EVC_ask_closest_point(second.evaluator.get(), p, &t, q))
    return HUGE_VAL;
  return distance(p, q);
}

// Settles a near pair by stepping from one curve's closest point to the other's.
MIN_pair_s refine(const sampled_s &first, const sampled_s &second, double t_first) {
  MIN_pair_s pair{};
  EVC_evaluate(first.evaluator.get(), t_first, pair.first);
  pair.distance = gap_to(second, pair.first, pair.second);
  for (int step = 0; step < REFINE_STEPS; ++step) {
    double t = 0, p[3], q[3];
    if (!EVC_ask_closest_point(first.evaluator.get(), pair.second, &t, p))
      break;
    const double gap = gap_to(second, p, q);
    if (!(gap < pair.distance))
      break;
    std::copy(p, p + 3, pair.first);
    std::copy(q, q + 3, pair.second);
    pair.distance = gap;
  }
  return pair;
}

bool touches(const sampled_s &first, const sampled_s &second, double t, double contact) {
  double p[3], q[3];
  EVC_evaluate(first.evaluator.get(), t, p);
  return gap_to(second, p, q) <= contact;
}

// The parameter between `inside` (touching) and `outside` (apart) where the
// first curve leaves the second.
double leaving_point(const sampled_s &first, const sampled_s &second, double inside, double outside, double contact) {
  for (int i = 0; i < BISECTIONS; ++i) {
    const double middle = (inside + outside) / 2;
    (touches(first, second, middle, contact) ? inside : outside) = middle;
  }
  return inside;
}

MIN_pair_s pair_at(const sampled_s &first, const sampled_s &second, double t) {
  MIN_pair_s pair{};
  EVC_evaluate(first.evaluator.get(), t, pair.first);
  pair.distance = gap_to(second, pair.first, pair.second);
  return pair;
}

} // namespace

int EVC_ask_curve_type(MIN_tag_t curve) {
  switch (em51(curve)) {
  case EM_CLASS_LINE: {
    double start[3], end[3];
    return em20(curve, start, end) && distance(start, end) > 0 ? EVC_TYPE_LINE : EVC_TYPE_DEGENERATE;
  }
  case EM_CLASS_ARC:
    return EVC_TYPE_ARC;
  case EM_CLASS_ELLIPSE:
    return EVC_TYPE_ELLIPSE;
  case EM_CLASS_SPLINE:
    return EVC_TYPE_SPLINE;
  default:
    return EVC_TYPE_NONE;
  }
}

int MIN_object_object(MIN_tag_t first, MIN_tag_t second, double tolerance, std::vector<MIN_pair_s> *pairs) {
  pairs->clear();
  if (!std::isfinite(tolerance) || tolerance < 0)
    return MIN_ERR_BAD_VALUE;
  sampled_s a, b;
  if (!sample(first, &a) || !sample(second, &b))
    return MIN_ERR_NOT_CURVE;
  // Boxes of the second's segments, grown by the tolerance.
  const std::size_t nb = b.ps.size() - 1;
  std::vector<std::array<double, 6>> boxes(nb);
  for (std::size_t j = 0; j < nb; ++j)
    for (int k = 0; k < 3; ++k) {
      boxes[j][k] = std::min(b.ps[j].p[k], b.ps[j + 1].p[k]) - tolerance;
      boxes[j][k + 3] = std::max(b.ps[j].p[k], b.ps[j + 1].p[k]) + tolerance;
    }
  // Per segment of the first: its least gap to the second and where.
  const std::size_t na = a.ps.size() - 1;
  std::vector<double> gaps(na, HUGE_VAL), at(na, 0);
  for (std::size_t i = 0; i < na; ++i) {
    const double *p = a.ps[i].p, *q = a.ps[i + 1].p;
    for (std::size_t j = 0; j < nb; ++j) {
      bool apart = false;
      for (int k = 0; k < 3 && !apart; ++k)
        apart = std::max(p[k], q[k]) < boxes[j][k] || std::min(p[k], q[k]) > boxes[j][k + 3];
      if (apart)
        continue;
      double s = 0, u = 0;
      const double gap = segments_gap(p, q, b.ps[j].p, b.ps[j + 1].p, &s, &u);
      if (gap < gaps[i]) {
        gaps[i] = gap;
        at[i] = a.ts[i] + (a.ts[i + 1] - a.ts[i]) * s;
      }
    }
  }
  // Sampling cuts corners of curved pieces: a segment counts as near with
  // some slack, and the refined pair decides.
  const double slack = tolerance * 2 + 1e-9;
  const double contact = tolerance * CONTACT_SHARE;
  for (std::size_t i = 0; i < na;) {
    if (!(gaps[i] <= slack)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < na && gaps[end + 1] <= slack)
      ++end;
    // One run of near segments, i to end.
    const double run_start = a.ts[i], run_end = a.ts[end + 1];
    double touch_from = HUGE_VAL, touch_to = -HUGE_VAL;
    for (std::size_t k = i; k <= end + 1; ++k)
      if (touches(a, b, a.ts[k], contact)) {
        touch_from = std::min(touch_from, a.ts[k]);
        touch_to = std::max(touch_to, a.ts[k]);
      }
    bool stretch = false;
    if (touch_from < touch_to) {
      const double from = touch_from > run_start ? leaving_point(a, b, touch_from, touch_from - (a.ts[1] - a.ts[0]), contact)
                                                 : touch_from;
      const double to = touch_to < run_end ? leaving_point(a, b, touch_to, touch_to + (a.ts[1] - a.ts[0]), contact)
                                           : touch_to;
      const MIN_pair_s first_end = pair_at(a, b, from), last_end = pair_at(a, b, to);
      if (distance(first_end.first, last_end.first) > tolerance) {
        pairs->push_back(first_end);
        pairs->push_back(last_end);
        stretch = true;
      }
    }
    if (!stretch) {
      std::size_t best = i;
      for (std::size_t k = i; k <= end; ++k)
        if (gaps[k] < gaps[best])
          best = k;
      const MIN_pair_s pair = refine(a, b, at[best]);
      if (pair.distance <= tolerance)
        pairs->push_back(pair);
    }
    i = end + 1;
  }
  return 0;
}
