// The pick maps at the scale of large views, each case beside its plain
// baseline in the same run (thread CPU time), the ratio as a counter:
//   - a point pick in a view of 100,000 objects against one of 1,000
//     ("growth", at most 3), and against today's brute-force look at every
//     object's box in the display index ("brute_over_map", at least 100);
//   - filing, moving and removing one object at 100,000 against 1,000
//     ("growth", at most 2), also with 10,000 long boxes crossing the first
//     split point;
//   - a rectangle that catches about 1,000 of 100,000 objects against the
//     same rectangle over those objects alone ("growth", at most 3);
//   - a rectangle pick with 50 registered selection containers against
//     none ("ratio", at most 1.5);
//   - filing 1,000 and 100,000 coincident objects, which all stay in one
//     cell, against the same boxes copied into a vector ("ratio" at
//     100,000, "growth" per object from 1,000 to 100,000, at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench_pair.h"

#include "headless/headless.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "session_reset.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

namespace {

constexpr double SIZE = 50;         // of each object's box
constexpr double VIEW_EXTENT = 200000;

// Objects scattered over a view, in the order the display draws them.
struct placed_s {
  double x, y;
};
std::vector<placed_s> scatter(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0, VIEW_EXTENT - SIZE);
  std::vector<placed_s> placed(static_cast<std::size_t>(count));
  for (placed_s &p : placed)
    p = {at(random), at(random)};
  return placed;
}

std::string object_line(int tag, int view, double x, double y, double w = SIZE, double h = SIZE) {
  return "object " + std::to_string(tag) + " type=3 box=" + std::to_string(view) + ":" +
         std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + w) + "," +
         std::to_string(y + h) + "\n";
}

// A view's objects from its corner x0; `first` is the first tag.
void add_scattered(std::string *text, int view, double x0, int first, const std::vector<placed_s> &placed) {
  for (std::size_t i = 0; i < placed.size(); ++i)
    *text += object_line(first + static_cast<int>(i), view, x0 + placed[i].x, placed[i].y);
}

std::string view_line(int view, double x0) {
  return "view " + std::to_string(view) + " " + std::to_string(x0) + " 0 " +
         std::to_string(x0 + VIEW_EXTENT) + " " + std::to_string(VIEW_EXTENT) + "\n";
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
    c.view = 1;
    // A pick radius of 5 view units.
    SEL_set_ball(SEL_BALL_INCHES, 10 * DSS_ask_screen_inches_per_pixel());
  }
  ~context_s() { SEL__free_context_lists(&c); }
};

// Pick points: half on an object, half just beside one.
std::vector<std::array<double, 3>> pick_points(double x0, const std::vector<placed_s> &placed) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> any(0, placed.size() - 1);
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < 200; ++i) {
    const placed_s &p = placed[any(random)];
    points.push_back({x0 + p.x + (i % 2 == 0 ? 10 : SIZE + 3), p.y + 10, 0});
  }
  return points;
}

// The baseline: every object of the view measured from its box.
struct brute_s {
  double p[2];
  int found = 0;
};
bool brute_visit(MODEL_tag_t object, void *data) {
  auto *b = static_cast<brute_s *>(data);
  double box[4];
  if (!DSS_IIF_lookup_box(2, object, box))
    return false;
  const double dx = std::max({box[0] - b->p[0], 0.0, b->p[0] - box[2]});
  const double dy = std::max({box[1] - b->p[1], 0.0, b->p[1] - box[3]});
  if (dx * dx + dy * dy <= 25)
    ++b->found;
  return false;
}

void BM_PointPick(benchmark::State &state) {
  constexpr int SMALL = 1000, LARGE = 100000;
  const auto small = scatter(SMALL, 1), large = scatter(LARGE, 2);
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_scattered(&model, 1, 0, 1, small);
  add_scattered(&model, 2, 3 * VIEW_EXTENT, SMALL + 1, large);
  start_session(model);
  context_s context;
  const auto small_points = pick_points(0, small);
  const auto large_points = pick_points(3 * VIEW_EXTENT, large);
  auto picks = [&](int view, const std::vector<std::array<double, 3>> &points) {
    context.c.view = view;
    for (const auto &p : points)
      SEL__nearest(p.data(), &context.c);
  };
  auto brute = [&](const std::vector<std::array<double, 3>> &points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      brute_s b{{points[i][0], points[i][1]}};
      DSS_IIF_cycle_view(2, brute_visit, &b);
      benchmark::DoNotOptimize(b.found);
    }
  };
  constexpr std::size_t BRUTE_PICKS = 5;
  picks(1, small_points);
  picks(2, large_points);
  double small_ns = 0, large_ns = 0, brute_ns = 0;
  for (auto _ : state) {
    small_ns += bench::cpu_ns_of([&] { picks(1, small_points); });
    large_ns += bench::cpu_ns_of([&] { picks(2, large_points); });
    brute_ns += bench::cpu_ns_of([&] { brute(large_points, BRUTE_PICKS); });
  }
  const double n = static_cast<double>(state.iterations());
  const double small_pick = small_ns / (n * static_cast<double>(small_points.size()));
  const double large_pick = large_ns / (n * static_cast<double>(large_points.size()));
  const double brute_pick = brute_ns / (n * BRUTE_PICKS);
  state.counters["ns_per_pick_1000"] = small_pick;
  state.counters["ns_per_pick_100000"] = large_pick;
  state.counters["growth"] = large_pick / small_pick;
  state.counters["brute_ns_per_pick"] = brute_pick;
  state.counters["brute_over_map"] = brute_pick / large_pick;
}
BENCHMARK(BM_PointPick)->Unit(benchmark::kMillisecond);

// Filing, moving and removing one object, in a view of 1,000 and one of
// 100,000, with or without 10,000 long boxes across the view's middle
// (the first split point falls within them all: they stay in the root).
void BM_MapChanges(benchmark::State &state) {
  const bool long_boxes = state.range(0) != 0;
  constexpr int SMALL = 1000, LARGE = 100000, LONG = 10000;
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_scattered(&model, 1, 0, 1, scatter(SMALL, 1));
  add_scattered(&model, 2, 3 * VIEW_EXTENT, SMALL + 1, scatter(LARGE, 2));
  int next = SMALL + LARGE + 1;
  // Long thin boxes across the whole view, first in the order, so that the
  // first split point falls within all of them.
  if (long_boxes) {
    std::string first;
    for (int view : {1, 2}) {
      const double x0 = view == 1 ? 0 : 3 * VIEW_EXTENT;
      for (int i = 0; i < LONG; ++i, ++next)
        first += object_line(next, view, x0 + 10, VIEW_EXTENT / 2 - 100 + (i % 200), VIEW_EXTENT - 20, 1);
    }
    model.insert(model.find("object "), first);
  }
  start_session(model);
  // The same 1,000 objects' worth of work in each view: move each by a
  // little and back, take it out and file it again.
  auto changes = [&](int view, int first) {
    for (int i = 0; i < SMALL; ++i) {
      const auto tag = static_cast<tag_t>(first + i * (view == 1 ? 1 : 97) % (view == 1 ? SMALL : LARGE));
      DSS_move_object(tag, 3, 3);
      DSS_move_object(tag, -3, -3);
      DSS_IIF_record_s record{};
      DSS_IIF_lookup_in_iif(view, tag, &record);
      const double box[4] = {record.bounds[0], record.bounds[1], record.bounds[2], record.bounds[3]};
      SEL_delete_from_map_of_view(view, tag);
      SEL_add_to_map_of_view(view, tag, false, box, box);
    }
  };
  changes(1, 1);
  changes(2, SMALL + 1);
  double small_ns = 0, large_ns = 0;
  for (auto _ : state) {
    small_ns += bench::cpu_ns_of([&] { changes(1, 1); });
    large_ns += bench::cpu_ns_of([&] { changes(2, SMALL + 1); });
  }
  const double ops = static_cast<double>(state.iterations()) * SMALL * 4;
  state.counters["ns_per_op_1000"] = small_ns / ops;
  state.counters["ns_per_op_100000"] = large_ns / ops;
  state.counters["growth"] = large_ns / small_ns;
}
BENCHMARK(BM_MapChanges)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A rectangle over 1,000 objects of a view of 100,000, beside the same
// rectangle in a view of those 1,000 alone.
int g_caught = 0;
bool count_caught(SEL__pick_s *, tag_t, tag_t) {
  ++g_caught;
  return true;
}

// The rectangle: a square of 1% of the view, at its middle.
constexpr double RECT_FROM = VIEW_EXTENT * 0.45, RECT_TO = VIEW_EXTENT * 0.55;

double rectangle_ns(context_s &context, int view, double x0) {
  const double corners[2][3] = {{x0 + RECT_FROM, RECT_FROM, 0}, {x0 + RECT_TO, RECT_TO, 0}};
  const SEL__polygon_s polygon{corners, 2, 8};
  context.c.view = view;
  return bench::cpu_ns_of([&] {
    g_caught = 0;
    SEL__create_sel_test_data(&context.c);
    SEL__poly_list(&polygon, nullptr, &context.c, count_caught, SEL__box_bounds_test);
    SEL__delete_sel_test_data(&context.c);
    benchmark::DoNotOptimize(g_caught);
  });
}

void BM_RectanglePick(benchmark::State &state) {
  constexpr int LARGE = 100000;
  const auto placed = scatter(LARGE, 3);
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_scattered(&model, 1, 0, 1, placed);
  // View 2 holds only what the rectangle catches.
  int caught = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const placed_s &p = placed[i];
    if (p.x + SIZE < RECT_FROM || p.x > RECT_TO || p.y + SIZE < RECT_FROM || p.y > RECT_TO)
      continue; // the rectangle takes what lies in it or crosses it
    model += object_line(LARGE + 1 + static_cast<int>(i), 2, 3 * VIEW_EXTENT + p.x, p.y);
    ++caught;
  }
  start_session(model);
  context_s context;
  rectangle_ns(context, 1, 0);
  rectangle_ns(context, 2, 3 * VIEW_EXTENT);
  double large_ns = 0, small_ns = 0;
  for (auto _ : state) {
    large_ns += rectangle_ns(context, 1, 0);
    const int in_large = g_caught;
    small_ns += rectangle_ns(context, 2, 3 * VIEW_EXTENT);
    if (in_large != g_caught || g_caught != caught)
      state.SkipWithError("both views should give the same objects");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["caught"] = caught;
  state.counters["ns_per_pick_in_100000"] = large_ns / n;
  state.counters["ns_per_pick_alone"] = small_ns / n;
  state.counters["growth"] = large_ns / small_ns;
}
BENCHMARK(BM_RectanglePick)->Unit(benchmark::kMillisecond);

// The same rectangle with 50 containers registered for other kinds, and
// with none.
void BM_Containers(benchmark::State &state) {
  constexpr int OBJECTS = 10000, CONTAINERS = 50, FIRST_KIND = 100;
  std::string model = "part 900000\n" + view_line(1, 0);
  add_scattered(&model, 1, 0, 1, scatter(OBJECTS, 4));
  start_session(model);
  context_s context;
  const double corners[2][3] = {{0, 0, 0}, {VIEW_EXTENT, VIEW_EXTENT, 0}};
  const SEL__polygon_s polygon{corners, 2, 8};
  auto pick = [&] {
    g_caught = 0;
    SEL__create_sel_test_data(&context.c);
    SEL__poly_list(&polygon, nullptr, &context.c, count_caught, SEL__box_bounds_test);
    SEL__delete_sel_test_data(&context.c);
    benchmark::DoNotOptimize(g_caught);
  };
  std::vector<int> ids;
  auto with_containers = [&] {
    for (int i = 0; i < CONTAINERS; ++i)
      ids.push_back(SEL_CON_register_ctx(FIRST_KIND + i, 0, nullptr, nullptr, nullptr, nullptr));
    pick();
    for (int id : ids)
      SEL_CON_unregister_container_ctx(id);
    ids.clear();
  };
  bench::paired(state, OBJECTS, with_containers, pick);
}
BENCHMARK(BM_Containers)->Unit(benchmark::kMillisecond);

// A view of `count` coincident lines: one cell takes them all, as no split
// can part them.
void BM_OneCellOfCoincidentObjects(benchmark::State &state) {
  constexpr int SMALL = 1000, LARGE = 100000;
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  for (int i = 0; i < SMALL; ++i)
    model += object_line(1 + i, 1, 1000, 1000, 400, 1);
  for (int i = 0; i < LARGE; ++i)
    model += object_line(SMALL + 1 + i, 2, 3 * VIEW_EXTENT + 1000, 1000, 400, 1);
  start_session(model);
  const auto view_of = [](int count) { return count == SMALL ? 1 : 2; };
  auto library = [&](int count) {
    SEL_rebuild_map(view_of(count));
    benchmark::DoNotOptimize(SEL_ask_map_of_view(view_of(count) - 1));
  };
  // The baseline: every shown record's tag and box appended to a vector.
  struct filed_s {
    tag_t tag;
    float box[4];
  };
  std::vector<filed_s> plain;
  auto baseline = [&](int count) {
    std::vector<filed_s>().swap(plain);
    DSS_IIF_cycle_records(
        view_of(count),
        [](const DSS_IIF_record_s *record, void *data) {
          if ((record->flags & (DSS_IIF_HIDDEN | DSS_IIF_HIDDEN_TOO)) == 0)
            static_cast<std::vector<filed_s> *>(data)->push_back(
                {record->tag, {static_cast<float>(record->bounds[0]), static_cast<float>(record->bounds[1]),
                               static_cast<float>(record->bounds[2]), static_cast<float>(record->bounds[3])}});
          return false;
        },
        &plain);
    benchmark::DoNotOptimize(plain.data());
  };
  library(LARGE);
  const SEL_idmap_s *large = SEL_ask_map_of_view(view_of(LARGE) - 1);
  if (large == nullptr || large->root == nullptr || large->root->n_entries != LARGE) {
    state.SkipWithError("the objects should all be filed in the root");
    return;
  }
  bench::paired_growth(state, SMALL, LARGE, library, baseline);
}
BENCHMARK(BM_OneCellOfCoincidentObjects)->Unit(benchmark::kMillisecond);

} // namespace
