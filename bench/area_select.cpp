// Area selection and the display-update callbacks at scale, each beside its
// plain baseline in the same run (thread CPU time), the ratio as a counter:
//   - a rectangle holding about 100 objects in a view of 100,000 against
//     the same catch in a view of 1,000 ("growth", at most 3);
//   - select-all in a view of 100,000 objects against a loop doing the same
//     box test on every object ("ratio" per object, at most 2);
//   - registering 10,000 deferred callbacks against inserting the same
//     pairs into a std::unordered_set ("ratio", at most 2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_pair.h"

#include "headless/headless.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "pickgeom/area_tests.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "session_reset.h"
#include <kvui/dss_xcb.h>
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_area.h>
#include <kvui/sel_pickmap.h>

namespace {

constexpr double SIZE = 50;
constexpr double VIEW_EXTENT = 200000;
constexpr int SMALL = 1000, LARGE = 100000;
constexpr double CAUGHT = 100;

std::string view_line(int view, double x0) {
  return "view " + std::to_string(view) + " " + std::to_string(x0) + " 0 " + std::to_string(x0 + VIEW_EXTENT) +
         " " + std::to_string(VIEW_EXTENT) + "\n";
}

void add_scattered(std::string *text, int view, double x0, int first, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0, VIEW_EXTENT - SIZE);
  for (int i = 0; i < count; ++i) {
    const double x = x0 + at(random), y = at(random);
    *text += "object " + std::to_string(first + i) + " type=5 box=" + std::to_string(view) + ":" +
             std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + SIZE) + "," +
             std::to_string(y + SIZE) + "\n";
  }
}

struct session_s {
  KVUI_selection_s c{};
  session_s() {
    std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
    add_scattered(&model, 1, 0, 1, SMALL, 1);
    add_scattered(&model, 2, 3 * VIEW_EXTENT, SMALL + 1, LARGE, 2);
    kvui_test_reset_session();
    HL_install();
    MODEL_load_text(model.c_str(), nullptr);
    SEL_stack_init_module();
    SEL_init_module();
    GIT_init_context(&c, nullptr);
    const int arcs = 5;
    SEL_enable_rm_types(&c.filter, 1, &arcs);
    c.options_mask |= SEL_OPT_NO_HILITE;
  }
  ~session_s() { SEL__free_context_lists(&c); }

  // A rectangle of the view that holds about CAUGHT of its `count` objects.
  int rectangle(int view, double x0, int count) {
    const double side = VIEW_EXTENT * std::sqrt(CAUGHT / count);
    double corners[2][3] = {{x0 + 1000, 1000, 0}, {x0 + 1000 + side, 1000 + side, 0}};
    idcom.kind = 1;
    idcom.rect[0] = corners[0][0], idcom.rect[1] = corners[1][0];
    idcom.rect[2] = corners[0][1], idcom.rect[3] = corners[1][1];
    idcom.count = 2;
    idcom.method = 4;
    c.view = view;
    const SEL__polygon_s polygon{corners, 2, SEL_AREA_RECTANGLE_FIRST + 3};
    SEL__polygon_select(&c, &polygon);
    const int got = c.selected_list.num_objs;
    SEL__free_list(&c.selected_list, false, false);
    return got;
  }
};

void BM_RectangleInLargeView(benchmark::State &state) {
  session_s s;
  int caught_small = 0, caught_large = 0;
  bench::growth(state, SMALL, LARGE, [&](int n) {
    // One rectangle, counted as the view's size so that growth compares
    // the cost of the same catch, not of the view.
    if (n == SMALL)
      caught_small = s.rectangle(1, 0, SMALL);
    else
      caught_large = s.rectangle(2, 3 * VIEW_EXTENT, LARGE);
  });
  // growth divides by the view sizes: undo that for one rectangle each.
  state.counters["growth"] = state.counters["growth"] * LARGE / SMALL;
  state.counters["caught_1000"] = caught_small;
  state.counters["caught_100000"] = caught_large;
}
BENCHMARK(BM_RectangleInLargeView)->Unit(benchmark::kMillisecond);

bool box_test_each(const DSS_IIF_record_s *record, void *data) {
  auto *count = static_cast<int *>(data);
  *count += SEL__box_test(record->tag, 5, 2, nullptr, nullptr) ? 1 : 0;
  return false;
}

void BM_SelectAll(benchmark::State &state) {
  session_s s;
  s.c.view = 2;
  bench::paired(
      state, LARGE,
      [&] {
        SEL_process_all_selection(&s.c, 2);
        SEL__free_list(&s.c.selected_list, false, false);
      },
      [&] {
        int count = 0;
        DSS_IIF_cycle_records(2, box_test_each, &count);
        benchmark::DoNotOptimize(count);
      });
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

bool deferred(void *) { return false; }

struct pair_hash_s {
  std::size_t operator()(const std::pair<void *, void *> &p) const {
    const std::size_t a = std::hash<void *>{}(p.first), b = std::hash<void *>{}(p.second);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};

void BM_RegisterDeferredCallbacks(benchmark::State &state) {
  constexpr int COUNT = 10000;
  kvui_test_reset_session();
  HL_install();
  std::vector<int> data(COUNT);
  double library_ns = 0, baseline_ns = 0;
  for (auto _ : state) {
    library_ns += bench::cpu_ns_of([&] {
      for (int &d : data)
        DSS_XCB_register_callback(deferred, &d);
    });
    for (auto it = data.rbegin(); it != data.rend(); ++it)
      DSS_XCB_unregister_callback(deferred, &*it);
    std::unordered_set<std::pair<void *, void *>, pair_hash_s> set;
    baseline_ns += bench::cpu_ns_of([&] {
      for (int &d : data)
        set.insert({reinterpret_cast<void *>(deferred), &d});
    });
    benchmark::DoNotOptimize(set.size());
  }
  const double total = static_cast<double>(state.iterations()) * COUNT;
  state.counters["ns_per_op"] = library_ns / total;
  state.counters["baseline_ns_per_op"] = baseline_ns / total;
  state.counters["ratio"] = baseline_ns > 0 ? library_ns / baseline_ns : 0;
}
BENCHMARK(BM_RegisterDeferredCallbacks)->Unit(benchmark::kMillisecond);

} // namespace
