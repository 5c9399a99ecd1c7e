// A million mixed raw events (mostly motion, now and then a click and a
// wheel tick) through the graphics event handler with preselection and
// confirmation off.
// Neither the model's size nor the number of graphics windows may weigh on
// an event: the per-event cost with 100,000 objects against 1,000
// ("growth", "growth_per_decade" at most 2) and with the events spread over
// 100 windows against one ("windows_growth", at most 1.5). Beside it, the
// plain handling of the same events ("ratio"): a click looks for a box
// under the pointer in a uniform grid of the same boxes, a wheel tick
// scales a zoom, a motion keeps the pointer's place.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>
#include <string>

#include "bench_pair.h"
#include "graphics_session.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "rendersvc/dss_windows.h"
#include <kvui/git.h>
#include <kvui/sel.h>

namespace {

constexpr int FEW_OBJECTS = 1000, MANY_OBJECTS = 100000;
constexpr int ONE_WINDOW = 1, MANY_WINDOWS = 100;
constexpr int EVENTS = 1000000;
// Events of the first, untimed pass, which makes the tables a session keeps.
constexpr int WARM_EVENTS = 10000;
// Per cycle of this many events: one click (press and release), one wheel
// tick and motion for the rest.
constexpr int CYCLE = 100;
constexpr int VIEW_WIDTH = 1000, VIEW_HEIGHT = 800;
// Object tags start past the part's own.
constexpr int FIRST_TAG = 1000;

int g_reports = 0;
int answer(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) {
  ++g_reports;
  return 0;
}

std::string model_text(int objects) {
  return bench::scattered_boxes_model(objects, VIEW_WIDTH, VIEW_HEIGHT, FIRST_TAG);
}

void start_session(KVUI_selection_s *client, int objects, int windows) {
  // Positions too, so that a click on empty space is reported as well
  // (most clicks miss the small boxes).
  bench::start_graphics_session(model_text(objects), client, answer,
                                GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION |
                                    GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_SINGLE_POSITION);
  for (int w = 0; w < windows; ++w) {
    HL_open_graphics_window(w);
    GIT_init_device(w);
    SEL_stack_set_selection_on_device(w, 1, client);
  }
  DSS_DVC_set_cursor_window(0);
}

// CPU nanoseconds of `events` events; the pointer goes from window to
// window, a cycle of events in each.
double run_events(int windows, int events) {
  int wheel_sign = 1;
  return bench::cpu_ns_of([&] {
    for (int e = 0; e < events; ++e) {
      const int window = (e / CYCLE) % windows;
      const int x = (e * 37) % VIEW_WIDTH, y = (e * 53) % VIEW_HEIGHT;
      switch (e % CYCLE) {
      case 0:
        bench::deliver_graphics_event(window, MB_DOWN, GIT_MB1, GIT_MASK_MB1, x, y);
        break;
      case 1:
        bench::deliver_graphics_event(window, MB_UP, GIT_MB1, GIT_MASK_MB1, x, y);
        break;
      case 2:
        bench::deliver_graphics_event(window, WHEEL, GIT_NO_BUTTON, 0, x, y, wheel_sign);
        wheel_sign = -wheel_sign;
        break;
      default:
        bench::deliver_graphics_event(window, MOTION, GIT_NO_BUTTON, 0, x, y);
      }
    }
  });
}

double per_event(int objects, int windows) {
  KVUI_selection_s client{};
  start_session(&client, objects, windows);
  double spent = 0;
  // The events arrive while the application's top loop waits for the user.
  bench::run_in_top_loop(&client, "events", [&] {
    run_events(windows, WARM_EVENTS);
    g_reports = 0;
    spent = run_events(windows, EVENTS) / EVENTS;
  });
  // Clicks that reached the client: the events did what a user's would.
  if (g_reports == 0)
    throw std::runtime_error("no click reached the client");
  SEL__free_context_lists(&client);
  kvui_test_reset_session();
  return spent;
}

// The boxes of model_text's model, by the same generator, in a uniform grid
// of cells: each cell lists the boxes that reach into it.
class plain_scene_s {
public:
  explicit plain_scene_s(int objects) : cells_(static_cast<std::size_t>(COLUMNS * ROWS)) {
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<double>((seed >> 8) % static_cast<std::uint32_t>(range * 100)) / 100;
    };
    for (int t = 1; t <= objects; ++t) {
      const double x = next(VIEW_WIDTH - 2), y = next(VIEW_HEIGHT - 2);
      boxes_.push_back({x, y, x + 1, y + 1});
      for (int cx = cell(x); cx <= cell(x + 1); ++cx)
        for (int cy = cell(y); cy <= cell(y + 1); ++cy)
          cells_[static_cast<std::size_t>(cy * COLUMNS + cx)].push_back(t - 1);
    }
  }

  // The box under (x, y), or -1.
  int pick(double x, double y) const {
    for (int index : cells_[static_cast<std::size_t>(cell(y) * COLUMNS + cell(x))]) {
      const box_s &b = boxes_[static_cast<std::size_t>(index)];
      if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1)
        return index;
    }
    return -1;
  }

private:
  static constexpr int CELL = 8;
  static constexpr int COLUMNS = VIEW_WIDTH / CELL + 1, ROWS = VIEW_HEIGHT / CELL + 1;
  struct box_s {
    double x0, y0, x1, y1;
  };
  static int cell(double at) { return static_cast<int>(at) / CELL; }
  std::vector<box_s> boxes_;
  std::vector<std::vector<int>> cells_;
};

// CPU nanoseconds per event of the plain handling of run_events' events.
double plain_per_event(int objects) {
  const plain_scene_s scene(objects);
  int wheel_sign = 1, clicks = 0, hits = 0;
  double zoom = 1, pointer[2] = {};
  const double spent = bench::cpu_ns_of([&] {
    for (int e = 0; e < EVENTS; ++e) {
      const int x = (e * 37) % VIEW_WIDTH, y = (e * 53) % VIEW_HEIGHT;
      switch (e % CYCLE) {
      case 0:
        break;
      case 1:
        // A click's release picks what lies under it; most clicks miss.
        hits += scene.pick(x, VIEW_HEIGHT - y) >= 0 ? 1 : 0;
        ++clicks;
        break;
      case 2:
        zoom *= wheel_sign > 0 ? 1.25 : 0.8;
        wheel_sign = -wheel_sign;
        break;
      default:
        pointer[0] = x;
        pointer[1] = y;
      }
      benchmark::DoNotOptimize(pointer);
    }
  });
  benchmark::DoNotOptimize(zoom);
  benchmark::DoNotOptimize(hits);
  if (clicks == 0)
    throw std::runtime_error("the plain handling saw no click");
  return spent / EVENTS;
}

void BM_MixedEventsThroughTheHandler(benchmark::State &state) {
  double few = 0, many = 0, windows = 0, plain_few = 0, plain_many = 0;
  for (auto _ : state) {
    few += per_event(FEW_OBJECTS, ONE_WINDOW);
    many += per_event(MANY_OBJECTS, ONE_WINDOW);
    windows += per_event(FEW_OBJECTS, MANY_WINDOWS);
    plain_few += plain_per_event(FEW_OBJECTS);
    plain_many += plain_per_event(MANY_OBJECTS);
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, FEW_OBJECTS, MANY_OBJECTS, few / iterations, many / iterations,
                         plain_few / iterations, plain_many / iterations);
  state.counters["ns_per_event_100_windows"] = windows / iterations;
  state.counters["windows_growth"] = windows / few;
}
BENCHMARK(BM_MixedEventsThroughTheHandler)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
