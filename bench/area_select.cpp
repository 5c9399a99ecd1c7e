// Area selection and the display-update callbacks at scale, each beside its
// plain baseline in the same run (thread CPU time), the ratio as a counter:
//   - a rectangle holding about 100 objects in a view of 100,000 against
//     the same catch in a view of 1,000 ("growth", at most 2 a tenfold),
//     beside a loop testing every object's box against the rectangle;
//   - select-all in a view of 100,000 objects against a loop doing the same
//     box test on every object ("ratio" per object, at most 2), and in a
//     view of 1,000 ("growth");
//   - registering and removing 100,000 deferred callbacks against
//     inserting and erasing the same pairs in a std::unordered_set
//     ("ratio", at most 2), and 1,000 of them ("growth").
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

  // The corners of a rectangle of the view that holds about CAUGHT of its
  // `count` objects.
  static void corners_of(double x0, int count, double corners[2][3]) {
    const double side = VIEW_EXTENT * std::sqrt(CAUGHT / count);
    corners[0][0] = x0 + 1000, corners[0][1] = 1000, corners[0][2] = 0;
    corners[1][0] = x0 + 1000 + side, corners[1][1] = 1000 + side, corners[1][2] = 0;
  }

  int rectangle(int view, double x0, int count) {
    double corners[2][3];
    corners_of(x0, count, corners);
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

struct box_s {
  double x0, y0, x1, y1;
};

// The objects' boxes of each view, as the model file gives them.
std::vector<box_s> boxes_of(double x0, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0, VIEW_EXTENT - SIZE);
  std::vector<box_s> boxes;
  for (int i = 0; i < count; ++i) {
    const double x = x0 + at(random), y = at(random);
    boxes.push_back({x, y, x + SIZE, y + SIZE});
  }
  return boxes;
}

void BM_RectangleInLargeView(benchmark::State &state) {
  session_s s;
  const std::vector<box_s> small_boxes = boxes_of(0, SMALL, 1), large_boxes = boxes_of(3 * VIEW_EXTENT, LARGE, 2);
  int caught_small = 0, caught_large = 0, plain_caught = 0;
  bench::paired_growth_in(
      state, SMALL, LARGE,
      [&](int n) {
        if (n == SMALL)
          caught_small = s.rectangle(1, 0, SMALL);
        else
          caught_large = s.rectangle(2, 3 * VIEW_EXTENT, LARGE);
      },
      [&](int n) {
        // Every box of the view tested against the rectangle.
        double corners[2][3];
        session_s::corners_of(n == SMALL ? 0 : 3 * VIEW_EXTENT, n, corners);
        int caught = 0;
        for (const box_s &b : n == SMALL ? small_boxes : large_boxes)
          caught += b.x0 >= corners[0][0] && b.x1 <= corners[1][0] && b.y0 >= corners[0][1] && b.y1 <= corners[1][1];
        plain_caught = caught;
        benchmark::DoNotOptimize(caught);
      });
  state.counters["caught_1000"] = caught_small;
  state.counters["caught_100000"] = caught_large;
  state.counters["plain_caught_100000"] = plain_caught;
}
BENCHMARK(BM_RectangleInLargeView)->Unit(benchmark::kMillisecond);

bool box_test_each(const DSS_IIF_record_s *record, void *data) {
  auto *count = static_cast<int *>(data);
  *count += SEL__box_test(record->tag, 5, 2, nullptr, nullptr) ? 1 : 0;
  return false;
}

void BM_SelectAll(benchmark::State &state) {
  session_s s;
  const auto view_of = [](int n) { return n == SMALL ? 1 : 2; };
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        s.c.view = view_of(n);
        SEL_process_all_selection(&s.c, view_of(n));
        SEL__free_list(&s.c.selected_list, false, false);
      },
      [&](int n) {
        int count = 0;
        DSS_IIF_cycle_records(view_of(n), box_test_each, &count);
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
  kvui_test_reset_session();
  HL_install();
  std::vector<int> data(LARGE);
  std::unordered_set<std::pair<void *, void *>, pair_hash_s> set;
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        for (int i = 0; i < n; ++i)
          DSS_XCB_register_callback(deferred, &data[static_cast<std::size_t>(i)]);
        for (int i = n - 1; i >= 0; --i)
          DSS_XCB_unregister_callback(deferred, &data[static_cast<std::size_t>(i)]);
      },
      [&](int n) {
        for (int i = 0; i < n; ++i)
          set.insert({reinterpret_cast<void *>(deferred), &data[static_cast<std::size_t>(i)]});
        for (int i = n - 1; i >= 0; --i)
          set.erase({reinterpret_cast<void *>(deferred), &data[static_cast<std::size_t>(i)]});
        benchmark::DoNotOptimize(set.size());
      });
}
BENCHMARK(BM_RegisterDeferredCallbacks)->Unit(benchmark::kMillisecond);

} // namespace
