// The pick kernels' cost per call over batches of 1,000 and 100,000 picks
// ("growth": a call costs the same however many come), each beside the
// plain formula for the same distance ("ratio"); a spline of 20 and of 200
// poles (order 4; 200 is about the most a model file's line holds) beside
// a plain Newton iteration on the same evaluator started from the same
// samples, per pole and pick; and an arc of radius 1000 at view scales 1e3 and 1e8
// ("growth" per tenfold of zoom: its cost must not grow with the zoom),
// beside the same arc at scale 1 ("ratio").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "sampler/curves.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_pick.h>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int CASES = 64;
constexpr int FEW_PICKS = 1000, MANY_PICKS = 100000;
constexpr tag_t SPLINE = 30;       // 20 poles
constexpr tag_t LONG_SPLINE = 32;  // 200 poles
constexpr int SPLINE_POLES = 20, LONG_SPLINE_POLES = 200;
constexpr double SMALL_ZOOM = 1e3, LARGE_ZOOM = 1e8;

void add_spline(std::ostringstream &m, tag_t tag, int poles) {
  m << "object " << tag << " type=9 spline=4:";
  const int knots = poles + 4;
  for (int k = 0; k < knots; ++k)
    m << (k ? "," : "") << std::min(std::max(k - 3, 0), poles - 3);
  m << ":";
  for (int p = 0; p < poles; ++p)
    m << (p ? "," : "") << p * 10 << "," << (p % 2 ? 15 : -15) << ",0,1";
  m << "\n";
}

// One model for every case (views whose translation is 0, so that pick
// space is model space): view 1 at scale 1, views 2 and 3 zoomed, splines
// of 20 and 200 poles and a conic.
void load_model() {
  std::ostringstream m;
  m.precision(17);
  m << "part 1\nview 1 0 0 1000 800 work trans=0,0,0\nview 2 0 0 1000 800 trans=0,0,0 scale=" << SMALL_ZOOM
    << "\nview 3 0 0 1000 800 trans=0,0,0 scale=" << LARGE_ZOOM << "\n";
  m << "object 31 type=6 subtype=2 conic=0,6.283185307179586,0,0,0,0.4,40,15\n";
  add_spline(m, SPLINE, SPLINE_POLES);
  add_spline(m, LONG_SPLINE, LONG_SPLINE_POLES);
  std::string error;
  if (MODEL_load_text(m.str().c_str(), &error) != 0)
    std::abort();
}

std::vector<std::array<double, 2>> picks(double spread_x, double spread_y, int count = CASES) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::array<double, 2>> out;
  for (int i = 0; i < count; ++i)
    out.push_back({spread_x * unit(random), spread_y * (unit(random) - 0.5)});
  return out;
}

struct fixture_s {
  SEL_selected_object_s candidate{};
  SEL_z_check_s zc{};
  fixture_s() {
    candidate.eid = 1;
    zc.candidate = &candidate;
  }
};

// The plain distances: to a point, to a segment, and to a rectangle's
// outline in the pick plane.
double plain_point(const double a[3], const double p[2]) {
  return (a[0] - p[0]) * (a[0] - p[0]) + (a[1] - p[1]) * (a[1] - p[1]);
}

double plain_segment(const double a[3], const double b[3], const double p[2]) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length_sq = dx * dx + dy * dy;
  const double t = length_sq > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length_sq, 0.0, 1.0) : 0;
  const double ex = a[0] + t * dx - p[0], ey = a[1] + t * dy - p[1];
  return ex * ex + ey * ey;
}

double plain_outline(const double corners[4][3], const double p[2]) {
  double best = 1e300;
  for (int i = 0; i < 4; ++i)
    best = std::min(best, plain_segment(corners[i], corners[(i + 1) % 4], p));
  return best;
}

// The plain distance to an arc: to its circle where the pick's angle lies
// within its range, else to its nearer end.
double plain_arc(const SEL_arc_data_s &arc, const double p[2]) {
  const double dx = p[0] - arc.center[0], dy = p[1] - arc.center[1];
  double angle = std::atan2(dy, dx);
  if (angle < arc.start_angle)
    angle += 2 * PI;
  if (angle <= arc.end_angle) {
    const double off = std::hypot(dx, dy) - arc.radius;
    return off * off;
  }
  const double ends[2][3] = {{arc.center[0] + arc.radius * std::cos(arc.start_angle),
                              arc.center[1] + arc.radius * std::sin(arc.start_angle), 0},
                             {arc.center[0] + arc.radius * std::cos(arc.end_angle),
                              arc.center[1] + arc.radius * std::sin(arc.end_angle), 0}};
  return std::min(plain_point(ends[0], p), plain_point(ends[1], p));
}

// The plain distance to the model's ellipse (semi-axes 40 and 15, turned
// by 0.4): the pick in the ellipse's frame, the nearest of 16 samples, then
// Newton's iteration on the angle.
double plain_ellipse(const double p[2]) {
  constexpr double A = 40, B = 15, TURN = 0.4;
  constexpr int SAMPLES = 16, ITERATIONS = 4;
  const double x = p[0] * std::cos(TURN) + p[1] * std::sin(TURN), y = -p[0] * std::sin(TURN) + p[1] * std::cos(TURN);
  const auto dist = [&](double t) {
    const double ex = A * std::cos(t) - x, ey = B * std::sin(t) - y;
    return ex * ex + ey * ey;
  };
  double t = 0, best = 1e300;
  for (int i = 0; i < SAMPLES; ++i)
    if (const double d = dist(2 * PI * i / SAMPLES); d < best)
      best = d, t = 2 * PI * i / SAMPLES;
  for (int it = 0; it < ITERATIONS; ++it) {
    const double c = std::cos(t), s = std::sin(t);
    const double f = (B * B - A * A) * s * c + A * x * s - B * y * c;
    const double df = (B * B - A * A) * (c * c - s * s) + A * x * c + B * y * s;
    if (df == 0)
      break;
    t -= f / df;
  }
  return std::min(best, dist(t));
}

void BM_BasicKernels(benchmark::State &state) {
  load_model();
  DSS_VIEW_load_entsel(1);
  fixture_s f;
  const auto p = picks(100, 100, MANY_PICKS);
  const double a[3] = {0, 0, 0}, b[3] = {100, 20, 5};
  const double corners[4][3] = {{0, 0, 0}, {50, 0, 0}, {50, 20, 0}, {0, 20, 0}};
  const int kernel = static_cast<int>(state.range(0));
  bench::paired_growth(
      state, FEW_PICKS, MANY_PICKS,
      [&](int count) {
        for (int i = 0; i < count; ++i) {
          const double *pick = p[static_cast<std::size_t>(i)].data();
          double d = SEL_DIST_START, n[2];
          if (kernel == 0)
            benchmark::DoNotOptimize(SEL_dist_sq_to_point(a, pick, &f.zc, &d, n));
          else if (kernel == 1)
            benchmark::DoNotOptimize(SEL_dist_sq_to_line(a, b, pick, &f.zc, &d, n));
          else
            benchmark::DoNotOptimize(SEL_dist_sq_to_3d_box(corners, pick, &f.zc, &d, n));
        }
      },
      [&](int count) {
        for (int i = 0; i < count; ++i) {
          const double *pick = p[static_cast<std::size_t>(i)].data();
          if (kernel == 0)
            benchmark::DoNotOptimize(plain_point(a, pick));
          else if (kernel == 1)
            benchmark::DoNotOptimize(plain_segment(a, b, pick));
          else
            benchmark::DoNotOptimize(plain_outline(corners, pick));
        }
      });
  state.SetLabel(kernel == 0 ? "point" : kernel == 1 ? "segment" : "outline");
}
BENCHMARK(BM_BasicKernels)->Arg(0)->Arg(1)->Arg(2);

void BM_ArcAndConicKernels(benchmark::State &state) {
  load_model();
  DSS_VIEW_load_entsel(1);
  fixture_s f;
  const auto p = picks(60, 120, MANY_PICKS);
  const SEL_arc_data_s arc{0.2, 5.0, {30, 0, 0}, 25};
  const bool conic = state.range(0) == 1;
  bench::paired_growth(
      state, FEW_PICKS, MANY_PICKS,
      [&](int count) {
        for (int i = 0; i < count; ++i) {
          const double *pick = p[static_cast<std::size_t>(i)].data();
          double d = SEL_DIST_START, n[2];
          bool centre = false;
          if (conic)
            benchmark::DoNotOptimize(SEL__dist_sq_to_conic(31, 2, nullptr, &f.zc, false, &d, n, &centre, pick, nullptr));
          else
            benchmark::DoNotOptimize(SEL_dist_sq_to_arc(0, nullptr, nullptr, pick, &arc, &f.zc, false, &d, n, &centre));
        }
      },
      [&](int count) {
        for (int i = 0; i < count; ++i) {
          const double *pick = p[static_cast<std::size_t>(i)].data();
          benchmark::DoNotOptimize(conic ? plain_ellipse(pick) : plain_arc(arc, pick));
        }
      });
  state.SetLabel(conic ? "ellipse" : "arc");
}
BENCHMARK(BM_ArcAndConicKernels)->Arg(0)->Arg(1);

// The baseline: the same samples (three per Greville span), the nearest
// taken, then Newton's iteration on the squared distance through the same
// evaluator (derivatives by central differences).
double newton_spline(const EVC_curve_s *c, const double pick[2]) {
  const int n = c->n, k = c->k;
  double best = 1e300, best_t = 0;
  double g0 = BCEV_calc_ith_Greville_abscissa(n, k, c->knots.data(), 0);
  for (int j = 0; j + 1 < n; ++j) {
    const double g1 = BCEV_calc_ith_Greville_abscissa(n, k, c->knots.data(), j + 1);
    for (int i = 0; i <= 3; ++i) {
      const double t = g0 + (g1 - g0) * i / 3;
      double p[3];
      evcrve(c, t, p);
      const double d = (p[0] - pick[0]) * (p[0] - pick[0]) + (p[1] - pick[1]) * (p[1] - pick[1]);
      if (d < best)
        best = d, best_t = t;
    }
    g0 = g1;
  }
  constexpr double H = 1e-6;
  constexpr int ITERATIONS = 4;
  double t = best_t;
  for (int it = 0; it < ITERATIONS; ++it) {
    double p0[3], pm[3], pp[3];
    evcrve(c, t, p0);
    evcrve(c, t - H, pm);
    evcrve(c, t + H, pp);
    double d1 = 0, d2 = 0;
    for (int i = 0; i < 2; ++i) {
      const double first = (pp[i] - pm[i]) / (2 * H), second = (pp[i] - 2 * p0[i] + pm[i]) / (H * H);
      d1 += (p0[i] - pick[i]) * first;
      d2 += first * first + (p0[i] - pick[i]) * second;
    }
    if (d2 <= 0)
      break;
    t -= d1 / d2;
  }
  double p[3];
  evcrve(c, t, p);
  return std::fmin(best, (p[0] - pick[0]) * (p[0] - pick[0]) + (p[1] - pick[1]) * (p[1] - pick[1]));
}

// Per pole and pick: the splines of 20 and 200 poles, each picked along
// its length.
void BM_SplineBesideNewton(benchmark::State &state) {
  load_model();
  DSS_VIEW_load_entsel(1);
  fixture_s f;
  const auto few = picks(SPLINE_POLES * 10, 40), many = picks(LONG_SPLINE_POLES * 10, 40);
  const auto spline_of = [](int poles) { return poles == SPLINE_POLES ? SPLINE : LONG_SPLINE; };
  bench::paired_growth_of(
      state, SPLINE_POLES, LONG_SPLINE_POLES, [](int poles) { return poles * CASES; },
      [&](int poles) {
        for (const auto &pick : poles == SPLINE_POLES ? few : many) {
          double d = 0, n[2];
          benchmark::DoNotOptimize(SEL_dist_sq_to_spline(spline_of(poles), pick.data(), &f.zc, &d, n));
        }
      },
      [&](int poles) {
        EVC_curve_s *c = evcrvu(spline_of(poles));
        for (const auto &pick : poles == SPLINE_POLES ? few : many)
          benchmark::DoNotOptimize(newton_spline(c, pick.data()));
        evcrvf(c);
      });
}
BENCHMARK(BM_SplineBesideNewton)->Unit(benchmark::kMillisecond);

// An arc of radius 1000 picked near its rim in a view zoomed 1e3 and in one
// zoomed 1e8 ("growth", per tenfold of zoom), beside the same picks at
// scale 1 ("ratio": the cost per call at the large zoom over that at 1).
void BM_ArcAcrossZoom(benchmark::State &state) {
  load_model();
  fixture_s f;
  const SEL_arc_data_s arc{0, 2 * PI, {0, 0, 0}, 1000};
  std::vector<std::array<double, 2>> near_rim;
  for (int i = 0; i < CASES; ++i) {
    const double angle = 2 * PI * i / CASES;
    near_rim.push_back({1000.001 * std::cos(angle), 1000.001 * std::sin(angle)});
  }
  auto run = [&](int view) {
    DSS_VIEW_load_entsel(view);
    for (const auto &pick : near_rim) {
      double d = SEL_DIST_START, n[2];
      bool centre = false;
      benchmark::DoNotOptimize(
          SEL_dist_sq_to_arc(0, nullptr, nullptr, pick.data(), &arc, &f.zc, false, &d, n, &centre));
    }
  };
  constexpr int SMALL = static_cast<int>(SMALL_ZOOM), LARGE = static_cast<int>(LARGE_ZOOM);
  bench::paired_growth_of(
      state, SMALL, LARGE, [](int) { return CASES; }, [&](int zoom) { run(zoom == SMALL ? 2 : 3); },
      [&](int) { run(1); });
}
BENCHMARK(BM_ArcAcrossZoom);

} // namespace
