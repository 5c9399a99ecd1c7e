// The pick maps at the scale of large views, each case beside its plain
// baseline in the same run (thread CPU time), the ratio as a counter:
//   - a point pick in a view of 100,000 objects against one of 1,000
//     ("growth", at most 3), and against today's brute-force look at every
//     object's box in the display index ("brute_over_map", at least 100);
//   - filing, moving and removing one object at 100,000 against 1,000
//     ("growth", at most 2), also with 10,000 long boxes crossing the first
//     split point;
//   - a rectangle that catches 1,000 of 100,000 objects against the same
//     rectangle over those 1,000 alone ("growth", at most 3);
//   - a rectangle pick with 50 registered selection containers against
//     none ("ratio", at most 1.5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench_pair.h"

#include "headless/headless.h"
#include "modeldoc/display_index.h"
#include "modeldoc/model.h"
#include "session_reset.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

namespace {

constexpr double SPACING = 100;     // between neighbouring objects
constexpr double SIZE = 50;         // of each object's box
constexpr int ROW = 1000;           // objects per row of the grid
constexpr double VIEW_EXTENT = 200000;

// A view's objects on a grid from its corner; `first` is the first tag.
void add_grid(std::string *text, int view, double x0, int first, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = x0 + (i % ROW) * SPACING, y = (i / ROW) * SPACING;
    *text += "object " + std::to_string(first + i) + " type=3 box=" + std::to_string(view) + ":" +
             std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + SIZE) + "," +
             std::to_string(y + SIZE) + "\n";
  }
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
    SEL_set_ball(SEL_BALL_INCHES, 10 * DSS_ask_length_on_screen(1, 1));
  }
  ~context_s() { SEL__free_context_lists(&c); }
};

// Pick points on the grid of a view starting at x0: half on an object,
// half between objects.
std::vector<std::array<double, 3>> pick_points(double x0, int count, int objects) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> any(0, objects - 1);
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < 200; ++i) {
    const int n = any(random);
    const double x = x0 + (n % ROW) * SPACING + (i % 2 == 0 ? 10 : 75);
    const double y = (n / ROW) * SPACING + 10;
    points.push_back({x, y, 0});
  }
  (void)count;
  return points;
}

// Today's least form: every object of the view measured from its box.
struct brute_s {
  double p[2];
  int found = 0;
};
bool brute_visit(MODEL_tag_t object, void *data) {
  auto *b = static_cast<brute_s *>(data);
  double d2 = 0;
  if (SEL__compute_candidate_distance(2, object, b->p, &d2) && d2 <= 25)
    ++b->found;
  return false;
}

void BM_PointPick(benchmark::State &state) {
  constexpr int SMALL = 1000, LARGE = 100000;
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT) + "";
  add_grid(&model, 1, 0, 1, SMALL);
  add_grid(&model, 2, 3 * VIEW_EXTENT, SMALL + 1, LARGE);
  start_session(model);
  context_s context;
  const auto small_points = pick_points(0, 0, SMALL);
  const auto large_points = pick_points(3 * VIEW_EXTENT, 0, LARGE);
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
// (they stay in the root, which never splits them away).
void BM_MapChanges(benchmark::State &state) {
  const bool long_boxes = state.range(0) != 0;
  constexpr int SMALL = 1000, LARGE = 100000, LONG = 10000;
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_grid(&model, 1, 0, 1, SMALL);
  add_grid(&model, 2, 3 * VIEW_EXTENT, SMALL + 1, LARGE);
  int next = SMALL + LARGE + 1;
  if (long_boxes)
    for (int view : {1, 2}) {
      const double x0 = view == 1 ? 0 : 3 * VIEW_EXTENT;
      for (int i = 0; i < LONG; ++i, ++next)
        model += "object " + std::to_string(next) + " type=3 box=" + std::to_string(view) + ":" +
                 std::to_string(x0) + "," + std::to_string(i % 500) + "," +
                 std::to_string(x0 + 99000) + "," + std::to_string(i % 500 + 1) + "\n";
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

double rectangle_ns(context_s &context, int view, double x0) {
  // 40 columns by 25 rows of the grid: 1,000 objects.
  const double corners[2][3] = {{x0 - 1, -1, 0}, {x0 + 40 * SPACING - 1, 25 * SPACING - 1, 0}};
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
  constexpr int CAUGHT = 1000, LARGE = 100000;
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_grid(&model, 1, 0, 1, LARGE);
  // View 2 holds only the 1,000 the rectangle catches.
  for (int i = 0; i < LARGE; ++i) {
    const int column = i % ROW, row = i / ROW;
    if (column >= 40 || row >= 25)
      continue;
    const double x = 3 * VIEW_EXTENT + column * SPACING, y = row * SPACING;
    model += "object " + std::to_string(LARGE + 1 + i) + " type=3 box=2:" + std::to_string(x) + "," +
             std::to_string(y) + "," + std::to_string(x + SIZE) + "," + std::to_string(y + SIZE) + "\n";
  }
  start_session(model);
  context_s context;
  rectangle_ns(context, 1, 0);
  rectangle_ns(context, 2, 3 * VIEW_EXTENT);
  double large_ns = 0, small_ns = 0;
  for (auto _ : state) {
    large_ns += rectangle_ns(context, 1, 0);
    if (g_caught != CAUGHT)
      state.SkipWithError("the rectangle should catch 1,000 objects");
    small_ns += rectangle_ns(context, 2, 3 * VIEW_EXTENT);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ns_per_pick_in_100000"] = large_ns / n;
  state.counters["ns_per_pick_in_1000"] = small_ns / n;
  state.counters["growth"] = large_ns / small_ns;
}
BENCHMARK(BM_RectanglePick)->Unit(benchmark::kMillisecond);

// The same rectangle with 50 containers registered for other kinds, and
// with none.
void BM_Containers(benchmark::State &state) {
  constexpr int OBJECTS = 10000, CONTAINERS = 50, FIRST_KIND = 100;
  std::string model = "part 900000\n" + view_line(1, 0);
  add_grid(&model, 1, 0, 1, OBJECTS);
  start_session(model);
  context_s context;
  const double corners[2][3] = {{-1, -1, 0}, {ROW * SPACING, 10 * SPACING, 0}};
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

} // namespace
