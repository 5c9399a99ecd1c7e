// Views that move, at the scale of large views, each case beside its
// baseline in the same run (thread CPU time), the figure as a counter:
//   - one wheel event (a zoom of the view under the pointer) in a view of
//     100,000 objects against one of 1,000 ("growth", at most 1.5): the view
//     moves, its objects do not; beside the plain zoom of a view's
//     transform about the pointer ("ratio");
//   - the first pick after the view turned, which brings the view's boxes
//     and pick map up to date once, against building that map the first
//     time ("ratio", at most 2), in views of 1,000 and 100,000 objects
//     ("growth", per object).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_pair.h"

#include "headless/headless.h"
#include "kvui/graphics/events/git_engine.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/model/model.h"
#include "seli/pick/sel_pick_internal.h"
#include "session_reset.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

namespace {

constexpr double SIZE = 50;
constexpr double VIEW_EXTENT = 200000;
constexpr int SMALL = 1000, LARGE = 100000;
constexpr int WINDOW = 0;
constexpr int NOTCH = 120;

std::string view_line(int view, double x0) {
  return "view " + std::to_string(view) + " " + std::to_string(x0) + " 0 " + std::to_string(x0 + VIEW_EXTENT) +
         " " + std::to_string(VIEW_EXTENT) + "\n";
}

// Objects scattered over one view, each shown there alone.
void add_lines(std::string *text, int view, double x0, int first, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0, VIEW_EXTENT - SIZE);
  for (int i = 0; i < count; ++i) {
    const double x = x0 + at(random), y = at(random);
    *text += "object " + std::to_string(first + i) + " type=3 box=" + std::to_string(view) + ":" +
             std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + SIZE) + "," +
             std::to_string(y + SIZE) + "\n";
  }
}

void start_session(const std::string &model) {
  kvui_test_reset_session();
  HL_install();
  MODEL_load_text(model.c_str(), nullptr);
  SEL_stack_init_module();
  SEL_init_module();
}

struct context_s {
  KVUI_selection_s c{};
  context_s() {
    GIT_init_context(&c, nullptr);
    const int lines = 3;
    SEL_enable_rm_types(&c.filter, 1, &lines);
  }
  ~context_s() { SEL__free_context_lists(&c); }
};

// Wheel events over the middle of view 1, in and out by turns so that the
// view comes back to its scale.
void wheel_events(int count) {
  for (int i = 0; i < count; ++i) {
    const double at[3] = {VIEW_EXTENT / 2 + i % 7, VIEW_EXTENT / 2 + i % 5, 0};
    git::process_wheel_event(WINDOW, i % 2 == 0 ? -NOTCH : NOTCH, at);
  }
}

// Each size in a session of its own, the view in the same place on the
// screen.
void BM_WheelEvent(benchmark::State &state) {
  std::string small = "part 900000\n" + view_line(1, 0), large = small;
  add_lines(&small, 1, 0, 1, SMALL, 1);
  add_lines(&large, 1, 0, 1, LARGE, 2);
  constexpr int EVENTS = 2000;
  // The plain zoom: the view's scale and origin moved about the pointer.
  const auto plain_events = [] {
    double scale = 1, origin[2] = {0, 0};
    for (int i = 0; i < EVENTS; ++i) {
      const double at[2] = {VIEW_EXTENT / 2 + i % 7, VIEW_EXTENT / 2 + i % 5};
      const double factor = i % 2 == 0 ? 1.25 : 0.8;
      for (int k = 0; k < 2; ++k)
        origin[k] = at[k] - (at[k] - origin[k]) * factor;
      scale *= factor;
      benchmark::DoNotOptimize(origin);
    }
    benchmark::DoNotOptimize(scale);
  };
  double small_ns = 0, large_ns = 0, plain_ns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    start_session(small);
    wheel_events(EVENTS);
    state.ResumeTiming();
    small_ns += bench::cpu_ns_of([] { wheel_events(EVENTS); });
    state.PauseTiming();
    start_session(large);
    wheel_events(EVENTS);
    state.ResumeTiming();
    large_ns += bench::cpu_ns_of([] { wheel_events(EVENTS); });
    plain_ns += bench::cpu_ns_of(plain_events);
  }
  // The plain zoom does not depend on the objects: one timing serves both.
  const double n = static_cast<double>(state.iterations()) * EVENTS;
  bench::growth_counters(state, SMALL, LARGE, small_ns / n, large_ns / n, plain_ns / n, plain_ns / n);
}
BENCHMARK(BM_WheelEvent)->Unit(benchmark::kMillisecond);

void BM_FirstPickAfterDynamics(benchmark::State &state) {
  const double at[3] = {VIEW_EXTENT / 2, VIEW_EXTENT / 2, 0};
  static constexpr double TURN[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  std::unique_ptr<context_s> context;
  // Per object: the first pick brings every object's box up to date.
  bench::sized_pair(state, SMALL, LARGE, [](int objects) { return objects; }, [&](int objects) {
    context.reset();
    std::string model = "part 900000\n" + view_line(1, 0);
    add_lines(&model, 1, 0, 1, objects, 3);
    start_session(model);
    context = std::make_unique<context_s>();
    context->c.view = 1;
    SEL__nearest(at, &context->c);
    auto library = [&] {
      DSS_VIEW__turn_in_view(1, TURN);
      SEL__nearest(at, &context->c);
    };
    auto baseline = [] {
      DSS_VIEW__turn_in_view(1, TURN);
      SEL_rebuild_map(1);
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  context.reset();
}
BENCHMARK(BM_FirstPickAfterDynamics)->Unit(benchmark::kMillisecond);

} // namespace
