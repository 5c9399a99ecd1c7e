// The nearest-object search of a point pick through the pick maps, beside
// its baselines in the same run (thread CPU time), the ratios as counters:
//   - per pick at 100,000 objects against 1,000 ("growth", at most 3);
//   - a brute-force loop measuring every object of the view at 100,000
//     ("brute_over_search", at least 100);
//   - a kd-tree over the objects' box centres: a radius search of the pick
//     radius plus the largest half-diagonal, then the same distance kernel
//     on what it finds and the nearest first ("search_over_kdtree", at
//     most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <nanoflann.hpp>

#include "bench_pair.h"

#include "headless/headless.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "seli/pick/sel_pick_internal.h"
#include "session_reset.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>

namespace {

constexpr double SIZE = 50;
constexpr double EXTENT = 200000;
constexpr double RADIUS = 5; // the pick radius, view units
constexpr int SMALL = 1000, LARGE = 100000;
constexpr int PICKS = 200;

struct placed_s {
  double x, y;
};

// A fixed seed makes the positions the same on every run. Seeds 1 and 2 give the two views
// different layouts.
std::vector<placed_s> scatter(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0, EXTENT - SIZE);
  std::vector<placed_s> placed(static_cast<std::size_t>(count));
  for (placed_s &p : placed)
    p = {at(random), at(random)};
  return placed;
}

// The large view's boxes are shifted by 3 * EXTENT = 600000, which puts them inside view 2's x
// range of 600000..800000. Tags run 1..1000 in view 1 and 1001..101000 in view 2. The part's tag,
// 900000, lies above both ranges.
std::string model_of(const std::vector<placed_s> &small, const std::vector<placed_s> &large) {
  std::string text = "part 900000\nview 1 0 0 200000 200000\nview 2 600000 0 800000 200000\n";
  auto add = [&text](int view, double x0, int first, const std::vector<placed_s> &placed) {
    for (std::size_t i = 0; i < placed.size(); ++i)
      text += "object " + std::to_string(first + static_cast<int>(i)) + " type=3 box=" +
              std::to_string(view) + ":" + std::to_string(x0 + placed[i].x) + "," +
              std::to_string(placed[i].y) + "," + std::to_string(x0 + placed[i].x + SIZE) + "," +
              std::to_string(placed[i].y + SIZE) + "\n";
  };
  add(1, 0, 1, small);
  add(2, 3 * EXTENT, SMALL + 1, large);
  return text;
}

// placed must not be empty. Even picks land 10 units inside a box's lower-left corner. Odd picks
// land at x + SIZE + 3 = x + 53, which is 3 units right of the box's right edge and so inside the
// pick radius of 5.
std::vector<std::array<double, 3>> pick_points(double x0, const std::vector<placed_s> &placed) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> any(0, placed.size() - 1);
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < PICKS; ++i) {
    const placed_s &p = placed[any(random)];
    points.push_back({x0 + p.x + (i % 2 == 0 ? 10 : SIZE + 3), p.y + 10, 0});
  }
  return points;
}

// The objects of the large view by their box centres, for the kd-tree.
struct centres_s {
  // at[i] and tags[i] belong together, so an index the kd-tree returns maps back to its object's
  // tag.
  std::vector<std::array<double, 2>> at;
  std::vector<tag_t> tags;
  std::size_t kdtree_get_point_count() const { return at.size(); }
  double kdtree_get_pt(std::size_t i, std::size_t dim) const { return at[i][dim]; }
  // Returning false lets nanoflann compute the bounding box from the points themselves.
  template <class Box> bool kdtree_get_bbox(Box &) const { return false; }
};
using kdtree_t =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, centres_s>, centres_s, 2>;

// The kd-tree's pick: candidates within reach of the centres, measured by
// the same kernel, nearest first.
std::size_t kdtree_pick(const kdtree_t &tree, const centres_s &centres, const double p[3], double reach) {
  std::vector<std::pair<std::uint32_t, double>> found;
  const double query[2] = {p[0], p[1]};
  // With L2_Simple_Adaptor the radius is squared, so reach is squared here. Each entry of found
  // pairs a point index with its squared distance.
  tree.radiusSearch(query, reach * reach, found, nanoflann::SearchParams());
  std::vector<std::pair<double, tag_t>> kept;
  for (const auto &[index, unused] : found) {
    double d2 = 0;
    if (SEL__compute_candidate_distance(2, centres.tags[index], p, &d2) && d2 <= RADIUS * RADIUS)
      kept.emplace_back(d2, centres.tags[index]);
  }
  // The sort is there only to pay for ordering the candidates nearest first. Only the count is
  // returned.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  return kept.size();
}

// Every object of the view measured by the same kernel.
struct brute_s {
  const double *p;
  std::size_t kept = 0;
};
bool brute_visit(MODEL_tag_t object, void *data) {
  auto *b = static_cast<brute_s *>(data);
  double d2 = 0;
  // This is the same kernel and the same RADIUS test as in kdtree_pick, so both baselines keep the
  // same objects.
  if (SEL__compute_candidate_distance(2, object, b->p, &d2) && d2 <= RADIUS * RADIUS)
    ++b->kept;
  return false;
}

void BM_NearestPick(benchmark::State &state) {
  const auto small = scatter(SMALL, 1), large = scatter(LARGE, 2);
  kvui_test_reset_session();
  HL_install();
  MODEL_load_text(model_of(small, large).c_str(), nullptr);
  SEL_stack_init_module();
  SEL_init_module();
  KVUI_selection_s context{};
  GIT_init_context(&context, nullptr);
  const int lines = 3;
  // This enables type 3, the type that model_of writes for every object.
  SEL_enable_rm_types(&context.filter, 1, &lines);
  // The ball's diameter is 2 * RADIUS pixels, converted to inches.
  SEL_set_ball(SEL_BALL_INCHES, 2 * RADIUS * DSS_ask_screen_inches_per_pixel());

  centres_s centres;
  for (std::size_t i = 0; i < large.size(); ++i) {
    // Each centre is the box's corner plus SIZE / 2, with the same 3 * EXTENT shift model_of
    // applies. Each tag follows model_of's numbering, SMALL + 1 + i.
    centres.at.push_back({3 * EXTENT + large[i].x + SIZE / 2, large[i].y + SIZE / 2});
    centres.tags.push_back(static_cast<tag_t>(SMALL + 1 + static_cast<int>(i)));
  }
  kdtree_t tree(2, centres, nanoflann::KDTreeSingleIndexAdaptorParams(10));
  tree.buildIndex();
  // reach = 5 + 50 * 0.7071 ≈ 40.36. Any point within RADIUS of a box is within this distance of
  // the box's centre, so the radius search misses no candidate.
  const double reach = RADIUS + SIZE * std::sqrt(2.0) / 2;

  const auto small_points = pick_points(0, small);
  const auto large_points = pick_points(3 * EXTENT, large);
  auto picks = [&](int view, const std::vector<std::array<double, 3>> &points) {
    context.view = view;
    for (const auto &p : points)
      SEL__nearest(p.data(), &context);
  };
  auto kd_picks = [&] {
    for (const auto &p : large_points)
      benchmark::DoNotOptimize(kdtree_pick(tree, centres, p.data(), reach));
  };
  // Each brute pick visits all 100,000 objects of view 2, so two picks are enough.
  constexpr std::size_t BRUTE_PICKS = 2;
  auto brute = [&] {
    for (std::size_t i = 0; i < BRUTE_PICKS; ++i) {
      brute_s b{large_points[i].data()};
      DSS_IIF_cycle_view(2, brute_visit, &b);
      benchmark::DoNotOptimize(b.kept);
    }
  };
  // One untimed pass of each search keeps the costs of a first call out of the timed loop.
  picks(1, small_points);
  picks(2, large_points);
  kd_picks();
  double small_ns = 0, large_ns = 0, kd_ns = 0, brute_ns = 0;
  for (auto _ : state) {
    small_ns += bench::cpu_ns_of([&] { picks(1, small_points); });
    large_ns += bench::cpu_ns_of([&] { picks(2, large_points); });
    kd_ns += bench::cpu_ns_of(kd_picks);
    brute_ns += bench::cpu_ns_of(brute);
  }
  const double n = static_cast<double>(state.iterations());
  // Each total is divided by the iteration count times the picks made per iteration.
  const double small_pick = small_ns / (n * PICKS);
  const double large_pick = large_ns / (n * PICKS);
  const double kd_pick = kd_ns / (n * PICKS);
  const double brute_pick = brute_ns / (n * BRUTE_PICKS);
  state.counters["ns_per_pick_1000"] = small_pick;
  state.counters["ns_per_pick_100000"] = large_pick;
  state.counters["growth"] = large_pick / small_pick;
  state.counters["kdtree_ns_per_pick"] = kd_pick;
  state.counters["search_over_kdtree"] = large_pick / kd_pick;
  state.counters["ratio"] = large_pick / kd_pick;
  // The sizes differ by 100 times, which is two tenfolds, so the square root gives the growth per
  // tenfold. For example, a growth of 4 gives 2.
  state.counters["growth_per_decade"] = std::sqrt(large_pick / small_pick);
  state.counters["brute_ns_per_pick"] = brute_pick;
  state.counters["brute_over_search"] = brute_pick / large_pick;
  SEL__free_context_lists(&context);
}
// Iterations is fixed at 3 because every iteration also runs the two brute-force picks over the
// whole large view.
BENCHMARK(BM_NearestPick)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
