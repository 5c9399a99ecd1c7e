// The pick kernels' cost per call over tables of cases; a spline of 100
// poles (order 4) beside a plain Newton iteration on the same evaluator
// started from the same samples; and an arc of radius 1000 at view scales
// 1 to 1e8, each beside the same arc at scale 1 (its cost must not grow
// with the zoom).
#include <benchmark/benchmark.h>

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
constexpr tag_t SPLINE = 30;
constexpr int SPLINE_POLES = 100;

// One model for every case (views whose translation is 0, so that pick
// space is model space): view 1 at scale 1, view 2 zoomed (its scale
// set per case), a spline of 100 poles and a conic.
void load_model(double zoom) {
  std::ostringstream m;
  m.precision(17);
  m << "part 1\nview 1 0 0 1000 800 work trans=0,0,0\nview 2 0 0 1000 800 trans=0,0,0 scale=" << zoom << "\n";
  m << "object 31 type=6 subtype=2 conic=0,6.283185307179586,0,0,0,0.4,40,15\n";
  m << "object " << SPLINE << " type=9 spline=4:";
  const int knots = SPLINE_POLES + 4;
  for (int k = 0; k < knots; ++k)
    m << (k ? "," : "") << std::min(std::max(k - 3, 0), SPLINE_POLES - 3);
  m << ":";
  for (int p = 0; p < SPLINE_POLES; ++p)
    m << (p ? "," : "") << p * 10 << "," << (p % 2 ? 15 : -15) << ",0,1";
  m << "\n";
  std::string error;
  if (MODEL_load_text(m.str().c_str(), &error) != 0)
    std::abort();
}

std::vector<std::array<double, 2>> picks(double spread_x, double spread_y) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::array<double, 2>> out;
  for (int i = 0; i < CASES; ++i)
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

void BM_BasicKernels(benchmark::State &state) {
  load_model(1);
  DSS_VIEW_load_entsel(1);
  fixture_s f;
  const auto p = picks(100, 100);
  const double a[3] = {0, 0, 0}, b[3] = {100, 20, 5};
  const double corners[4][3] = {{0, 0, 0}, {50, 0, 0}, {50, 20, 0}, {0, 20, 0}};
  const int kernel = static_cast<int>(state.range(0));
  bench::timed(state, CASES, [&] {
    for (const auto &pick : p) {
      double d = SEL_DIST_START, n[2];
      if (kernel == 0)
        benchmark::DoNotOptimize(SEL_dist_sq_to_point(a, pick.data(), &f.zc, &d, n));
      else if (kernel == 1)
        benchmark::DoNotOptimize(SEL_dist_sq_to_line(a, b, pick.data(), &f.zc, &d, n));
      else
        benchmark::DoNotOptimize(SEL_dist_sq_to_3d_box(corners, pick.data(), &f.zc, &d, n));
    }
  });
  state.SetLabel(kernel == 0 ? "point" : kernel == 1 ? "segment" : "outline");
}
BENCHMARK(BM_BasicKernels)->Arg(0)->Arg(1)->Arg(2);

void BM_ArcAndConicKernels(benchmark::State &state) {
  load_model(1);
  DSS_VIEW_load_entsel(1);
  fixture_s f;
  const auto p = picks(60, 120);
  const SEL_arc_data_s arc{0.2, 5.0, {30, 0, 0}, 25};
  const bool conic = state.range(0) == 1;
  bench::timed(state, CASES, [&] {
    for (const auto &pick : p) {
      double d = SEL_DIST_START, n[2];
      bool centre = false;
      if (conic)
        benchmark::DoNotOptimize(
            SEL__dist_sq_to_conic(31, 2, nullptr, &f.zc, false, &d, n, &centre, pick.data(), nullptr));
      else
        benchmark::DoNotOptimize(
            SEL_dist_sq_to_arc(0, nullptr, nullptr, pick.data(), &arc, &f.zc, false, &d, n, &centre));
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

void BM_SplineBesideNewton(benchmark::State &state) {
  load_model(1);
  DSS_VIEW_load_entsel(1);
  fixture_s f;
  const auto p = picks(SPLINE_POLES * 10, 40);
  bench::paired(
      state, CASES,
      [&] {
        for (const auto &pick : p) {
          double d = 0, n[2];
          benchmark::DoNotOptimize(SEL_dist_sq_to_spline(SPLINE, pick.data(), &f.zc, &d, n));
        }
      },
      [&] {
        EVC_curve_s *c = evcrvu(SPLINE);
        for (const auto &pick : p)
          benchmark::DoNotOptimize(newton_spline(c, pick.data()));
        evcrvf(c);
      });
}
BENCHMARK(BM_SplineBesideNewton);

// An arc of radius 1000 picked near its rim in the zoomed view, beside the
// same picks (scaled) at scale 1: "ratio" is the cost per call at the zoom
// over the cost at scale 1.
void BM_ArcAcrossZoom(benchmark::State &state) {
  const double zoom = static_cast<double>(state.range(0));
  load_model(zoom);
  fixture_s f;
  const SEL_arc_data_s arc{0, 2 * PI, {0, 0, 0}, 1000};
  std::vector<std::array<double, 2>> near_rim;
  for (int i = 0; i < CASES; ++i) {
    const double angle = 2 * PI * i / CASES;
    near_rim.push_back({1000.001 * std::cos(angle), 1000.001 * std::sin(angle)});
  }
  auto run = [&](int view) {
    return [&, view] {
      DSS_VIEW_load_entsel(view);
      for (const auto &pick : near_rim) {
        double d = SEL_DIST_START, n[2];
        bool centre = false;
        benchmark::DoNotOptimize(
            SEL_dist_sq_to_arc(0, nullptr, nullptr, pick.data(), &arc, &f.zc, false, &d, n, &centre));
      }
    };
  };
  bench::paired(state, CASES, run(2), run(1));
}
BENCHMARK(BM_ArcAcrossZoom)->Arg(1)->Arg(100)->Arg(10000)->Arg(1000000)->Arg(100000000);

} // namespace
