// The pick maps at the scale of large views, each case beside its plain
// baseline in the same run (thread CPU time), at 1,000 and at 100,000
// objects: "ratio" is the map's cost over the baseline's at 100,000,
// "growth" (and "growth_per_decade") the map's cost per operation at
// 100,000 over that at 1,000:
//   - a point pick, beside a loop over a vector of every object's box that
//     keeps those within the pick radius, nearest first ("growth" at most
//     3; the loop grows with the view, and at 100,000 the map takes at most
//     a hundredth of its time: "ratio" at most 0.01);
//   - filing, moving and removing one object, beside the same changes in a
//     hash map of boxes by tag ("growth" at most 2), also with 10,000 long
//     boxes crossing the first split point;
//   - a rectangle that catches about 1,000 of 100,000 objects against the
//     same rectangle over those objects alone (the small size is that
//     catch, about 1,000; "growth" at most 3), beside a loop over a vector
//     of the view's boxes;
//   - a rectangle pick over the whole view with 50 registered selection
//     containers, beside the loop over the boxes, and against the same
//     pick with none ("containers_vs_none" at 100,000, at most 1.5);
//   - filing 1,000 and 100,000 coincident objects, which all stay in one
//     cell, against the same boxes copied into a vector ("ratio" at
//     100,000, "growth" per object from 1,000 to 100,000, at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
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

constexpr int SMALL = 1000, LARGE = 100000;
constexpr double PICK_RADIUS = 5; // view units, as context_s sets the ball

// A view's boxes in a plain vector, as the baselines keep them.
struct box_s {
  double x0, y0, x1, y1;
};
std::vector<box_s> boxes_of(double x0, const std::vector<placed_s> &placed) {
  std::vector<box_s> boxes;
  boxes.reserve(placed.size());
  for (const placed_s &p : placed)
    boxes.push_back({x0 + p.x, p.y, x0 + p.x + SIZE, p.y + SIZE});
  return boxes;
}

// The plain point pick: every box measured, those within the radius kept,
// nearest first.
std::size_t plain_pick(const std::vector<box_s> &boxes, const std::array<double, 3> &p,
                       std::vector<std::pair<double, std::size_t>> &found) {
  found.clear();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const box_s &b = boxes[i];
    const double dx = std::max({b.x0 - p[0], 0.0, p[0] - b.x1});
    const double dy = std::max({b.y0 - p[1], 0.0, p[1] - b.y1});
    const double d2 = dx * dx + dy * dy;
    if (d2 <= PICK_RADIUS * PICK_RADIUS)
      found.emplace_back(d2, i);
  }
  std::sort(found.begin(), found.end());
  return found.size();
}

void BM_PointPick(benchmark::State &state) {
  const auto small = scatter(SMALL, 1), large = scatter(LARGE, 2);
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_scattered(&model, 1, 0, 1, small);
  add_scattered(&model, 2, 3 * VIEW_EXTENT, SMALL + 1, large);
  start_session(model);
  context_s context;
  const auto small_points = pick_points(0, small);
  const auto large_points = pick_points(3 * VIEW_EXTENT, large);
  const auto small_boxes = boxes_of(0, small), large_boxes = boxes_of(3 * VIEW_EXTENT, large);
  auto picks = [&](int n) {
    context.c.view = n == SMALL ? 1 : 2;
    for (const auto &p : n == SMALL ? small_points : large_points)
      SEL__nearest(p.data(), &context.c);
  };
  std::vector<std::pair<double, std::size_t>> found;
  auto plain = [&](int n) {
    const auto &boxes = n == SMALL ? small_boxes : large_boxes;
    for (const auto &p : n == SMALL ? small_points : large_points)
      benchmark::DoNotOptimize(plain_pick(boxes, p, found));
  };
  const auto picks_per_batch = static_cast<int>(small_points.size());
  bench::paired_growth_of(state, SMALL, LARGE, [&](int) { return picks_per_batch; }, picks, plain);
}
BENCHMARK(BM_PointPick)->Unit(benchmark::kMillisecond);

// Filing, moving and removing one object, in a view of 1,000 and one of
// 100,000, with or without 10,000 long boxes across the view's middle
// (the first split point falls within them all: they stay in the root).
void BM_MapChanges(benchmark::State &state) {
  const bool long_boxes = state.range(0) != 0;
  constexpr int LONG = 10000, CHANGES = SMALL, OPS_PER_CHANGE = 4;
  const auto small = scatter(SMALL, 1), large = scatter(LARGE, 2);
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_scattered(&model, 1, 0, 1, small);
  add_scattered(&model, 2, 3 * VIEW_EXTENT, SMALL + 1, large);
  // The baseline's maps: each view's boxes by tag.
  std::unordered_map<tag_t, box_s> plain_maps[2];
  const auto file_plain = [&](int view, int first, const std::vector<box_s> &boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
      plain_maps[view - 1].emplace(static_cast<tag_t>(first + static_cast<int>(i)), boxes[i]);
  };
  file_plain(1, 1, boxes_of(0, small));
  file_plain(2, SMALL + 1, boxes_of(3 * VIEW_EXTENT, large));
  int next = SMALL + LARGE + 1;
  // Long thin boxes across the whole view, first in the order, so that the
  // first split point falls within all of them.
  if (long_boxes) {
    std::string first;
    for (int view : {1, 2}) {
      const double x0 = view == 1 ? 0 : 3 * VIEW_EXTENT;
      for (int i = 0; i < LONG; ++i, ++next) {
        const double y = VIEW_EXTENT / 2 - 100 + (i % 200);
        first += object_line(next, view, x0 + 10, y, VIEW_EXTENT - 20, 1);
        plain_maps[view - 1].emplace(static_cast<tag_t>(next), box_s{x0 + 10, y, x0 + VIEW_EXTENT - 10, y + 1});
      }
    }
    model.insert(model.find("object "), first);
  }
  start_session(model);
  // The same 1,000 objects' worth of work in each view: move each by a
  // little and back, take it out and file it again.
  const auto tag_of = [](int n, int i) {
    return static_cast<tag_t>(n == SMALL ? 1 + i : SMALL + 1 + i * 97 % LARGE);
  };
  auto changes = [&](int n) {
    const int view = n == SMALL ? 1 : 2;
    for (int i = 0; i < CHANGES; ++i) {
      const tag_t tag = tag_of(n, i);
      DSS_move_object(tag, 3, 3);
      DSS_move_object(tag, -3, -3);
      DSS_IIF_record_s record{};
      DSS_IIF_lookup_in_iif(view, tag, &record);
      const double box[4] = {record.bounds[0], record.bounds[1], record.bounds[2], record.bounds[3]};
      SEL_delete_from_map_of_view(view, tag);
      SEL_add_to_map_of_view(view, tag, false, box, box);
    }
  };
  auto plain = [&](int n) {
    auto &map = plain_maps[n == SMALL ? 0 : 1];
    for (int i = 0; i < CHANGES; ++i) {
      const tag_t tag = tag_of(n, i);
      for (double by : {3.0, -3.0}) {
        box_s &b = map.find(tag)->second;
        b = {b.x0 + by, b.y0 + by, b.x1 + by, b.y1 + by};
      }
      const box_s box = map.find(tag)->second;
      map.erase(tag);
      map.emplace(tag, box);
    }
  };
  bench::paired_growth_of(state, SMALL, LARGE, [](int) { return CHANGES * OPS_PER_CHANGE; }, changes, plain);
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

void pick_rectangle(context_s &context, int view, double x0) {
  const double corners[2][3] = {{x0 + RECT_FROM, RECT_FROM, 0}, {x0 + RECT_TO, RECT_TO, 0}};
  const SEL__polygon_s polygon{corners, 2, 8};
  context.c.view = view;
  g_caught = 0;
  SEL__create_sel_test_data(&context.c);
  SEL__poly_list(&polygon, nullptr, &context.c, count_caught, SEL__box_bounds_test);
  SEL__delete_sel_test_data(&context.c);
}

// The plain rectangle: every box that lies in it or crosses it.
int plain_rectangle(const std::vector<box_s> &boxes, double x0, double from, double to) {
  int caught = 0;
  for (const box_s &b : boxes)
    caught += !(b.x1 < x0 + from || b.x0 > x0 + to || b.y1 < from || b.y0 > to);
  return caught;
}

void BM_RectanglePick(benchmark::State &state) {
  const auto placed = scatter(LARGE, 3);
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_scattered(&model, 1, 0, 1, placed);
  // View 2 holds only what the rectangle catches.
  std::vector<placed_s> alone;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const placed_s &p = placed[i];
    if (p.x + SIZE < RECT_FROM || p.x > RECT_TO || p.y + SIZE < RECT_FROM || p.y > RECT_TO)
      continue; // the rectangle takes what lies in it or crosses it
    model += object_line(LARGE + 1 + static_cast<int>(i), 2, 3 * VIEW_EXTENT + p.x, p.y);
    alone.push_back(p);
  }
  const int caught = static_cast<int>(alone.size());
  start_session(model);
  context_s context;
  const auto large_boxes = boxes_of(0, placed), alone_boxes = boxes_of(3 * VIEW_EXTENT, alone);
  bench::paired_growth_in(
      state, caught, LARGE,
      [&](int n) {
        if (n == LARGE)
          pick_rectangle(context, 1, 0);
        else
          pick_rectangle(context, 2, 3 * VIEW_EXTENT);
        if (g_caught != caught)
          state.SkipWithError("both views should give the same objects");
      },
      [&](int n) {
        const bool large = n == LARGE;
        if (plain_rectangle(large ? large_boxes : alone_boxes, large ? 0 : 3 * VIEW_EXTENT, RECT_FROM, RECT_TO) !=
            caught)
          state.SkipWithError("the plain loop should catch the same objects");
      });
  state.counters["caught"] = caught;
}
BENCHMARK(BM_RectanglePick)->Unit(benchmark::kMillisecond);

// A rectangle over the whole view with 50 containers registered for other
// kinds, beside the plain loop over the boxes and against the same pick
// with no container.
void BM_Containers(benchmark::State &state) {
  constexpr int CONTAINERS = 50, FIRST_KIND = 100;
  const auto small = scatter(SMALL, 4), large = scatter(LARGE, 5);
  std::string model = "part 900000\n" + view_line(1, 0) + view_line(2, 3 * VIEW_EXTENT);
  add_scattered(&model, 1, 0, 1, small);
  add_scattered(&model, 2, 3 * VIEW_EXTENT, SMALL + 1, large);
  start_session(model);
  context_s context;
  const auto small_boxes = boxes_of(0, small), large_boxes = boxes_of(3 * VIEW_EXTENT, large);
  auto pick = [&](int n) {
    const double x0 = n == SMALL ? 0 : 3 * VIEW_EXTENT;
    const double corners[2][3] = {{x0, 0, 0}, {x0 + VIEW_EXTENT, VIEW_EXTENT, 0}};
    const SEL__polygon_s polygon{corners, 2, 8};
    context.c.view = n == SMALL ? 1 : 2;
    g_caught = 0;
    SEL__create_sel_test_data(&context.c);
    SEL__poly_list(&polygon, nullptr, &context.c, count_caught, SEL__box_bounds_test);
    SEL__delete_sel_test_data(&context.c);
    if (g_caught != n)
      state.SkipWithError("the rectangle should catch the whole view");
  };
  std::vector<int> ids;
  auto with_containers = [&](int n) {
    for (int i = 0; i < CONTAINERS; ++i)
      ids.push_back(SEL_CON_register_ctx(FIRST_KIND + i, 0, nullptr, nullptr, nullptr, nullptr));
    pick(n);
    for (int id : ids)
      SEL_CON_unregister_container_ctx(id);
    ids.clear();
  };
  auto plain = [&](int n) {
    const double x0 = n == SMALL ? 0 : 3 * VIEW_EXTENT;
    if (plain_rectangle(n == SMALL ? small_boxes : large_boxes, x0, 0, VIEW_EXTENT) != n)
      state.SkipWithError("the plain loop should catch the whole view");
  };
  for (int n : {SMALL, LARGE}) {
    with_containers(n);
    pick(n);
    plain(n);
  }
  double ns[2] = {}, plain_ns[2] = {}, none_ns = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const int n = k == 0 ? SMALL : LARGE;
      ns[k] += bench::cpu_ns_of([&] { with_containers(n); });
      plain_ns[k] += bench::cpu_ns_of([&] { plain(n); });
    }
    none_ns += bench::cpu_ns_of([&] { pick(LARGE); });
  }
  const double runs = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, ns[0] / (runs * SMALL), ns[1] / (runs * LARGE),
                         plain_ns[0] / (runs * SMALL), plain_ns[1] / (runs * LARGE));
  state.counters["containers_vs_none"] = none_ns > 0 ? ns[1] / none_ns : 0;
}
BENCHMARK(BM_Containers)->Unit(benchmark::kMillisecond);

// A view of `count` coincident lines: one cell takes them all, as no split
// can part them.
void BM_OneCellOfCoincidentObjects(benchmark::State &state) {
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
