// Motion events of one long drag through the graphics event handler, each
// redrawing the rubber-band rectangle and a guide line from an anchor in
// the overlay, as a person drags: the pointer moves a pixel or two at a
// time along a winding path that seldom comes back to a position it held.
// Beside it, the plain work of an event: its five lines computed into a
// vector. What the overlay erased is settled as it is drawn again, so an
// event late in the drag costs what an early one did: the growth is over
// the drag's length, events 99,000 to 100,000 against the first 1,000
// ("growth", "growth_per_decade" at most 2), and "ratio" is that of those
// late events to the plain work of the same events; the erasures left
// pending stay those of an event or two ("pending_erasures",
// "pending_within_bound" 1).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "graphics_session.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dvc.h"
#include "winlayer/graphics/cgp_erasures.h"
#include "winlayer/graphics/ogp.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

namespace {

constexpr int EVENTS = 100000;
constexpr int BLOCK = 1000;
constexpr int VIEW_WIDTH = 1000, VIEW_HEIGHT = 800;
constexpr int PRESS_X = 50, PRESS_Y = 50;
// The rectangle and guide line of one event: four lines and one.
constexpr std::size_t LINES_PER_EVENT = 5;
// What the overlay may leave erased: the lines of an event or two, the
// crosshairs' included.
constexpr std::size_t MOST_PENDING = 4 * LINES_PER_EVENT;

int answer(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) { return 0; }

void start_session(KVUI_selection_s *client) {
  const std::string model = "part 1\nview 1 0 0 " + std::to_string(VIEW_WIDTH) + " " +
                            std::to_string(VIEW_HEIGHT) + " work\n";
  bench::start_graphics_session(model, client, answer, GIT_GCB_SINGLE_SELECTION | GIT_GCB_RECTANGLE_SELECTION);
  GIT_set_crosshairs(true);
  HL_open_graphics_window(0);
  DSS_DVC_define_device(0, 0, 0, VIEW_WIDTH, VIEW_HEIGHT);
  SEL_stack_set_selection_on_device(0, 1, client);
  DSS_DVC_set_cursor_window(0);
  const double anchor[3] = {PRESS_X, VIEW_HEIGHT - PRESS_Y, 0};
  GIT_set_rub_type(client, GIT_RUB_TYPE_LINE, 0, anchor, nullptr);
}

// The pointer's position at event `e`: a slow winding path over the
// window (two sweeps of periods that share no factor), about a pixel and a
// half from one event to the next.
std::array<int, 2> position(int e) {
  const double t = e;
  const double x = 0.5 + 0.4 * std::sin(t / 397.0) + 0.05 * std::sin(t / 61.0);
  const double y = 0.5 + 0.4 * std::sin(t / 311.0 + 1.0) + 0.05 * std::cos(t / 53.0);
  return {static_cast<int>(x * VIEW_WIDTH), static_cast<int>(y * VIEW_HEIGHT)};
}

void deliver(int type, int x, int y) { bench::deliver_graphics_event(0, type, GIT_MB1, GIT_MASK_MB1, x, y); }

struct result_s {
  double first = 0, last = 0, all = 0;
  std::size_t lines = 0;
  std::size_t pending = 0;
};

result_s drag() {
  KVUI_selection_s client{};
  start_session(&client);
  result_s r;
  bench::run_in_top_loop(&client, "drag", [&r] {
    deliver(MB_DOWN, PRESS_X, PRESS_Y);
    for (int first = 0; first < EVENTS; first += BLOCK) {
      const double ns = bench::cpu_ns_of([first] {
        for (int e = first; e < first + BLOCK; ++e) {
          const auto [x, y] = position(e);
          deliver(MOTION, x, y);
        }
      });
      if (first == 0)
        r.first = ns;
      r.last = ns;
      r.all += ns;
    }
    r.lines = OGP_ask_lines(0).size();
    r.pending = CGP_ask_pending_erasures().size();
    deliver(MB_UP, PRESS_X + 1, PRESS_Y + 1);
  });
  SEL__free_context_lists(&client);
  kvui_test_reset_session();
  // The drag drew what a user sees: the rectangle and the guide line.
  if (r.lines < LINES_PER_EVENT)
    throw std::runtime_error("the drag drew no rubber band");
  if (!CGP_ask_pending_erasures().empty())
    throw std::runtime_error("erasures outlived the session");
  return r;
}

// The plain work of the same events, the rectangle from the press point
// and the guide line from the anchor into a vector of lines, timed as the
// drag is: the first and the last block of events.
result_s plain_drag() {
  struct line_s {
    double from[2], to[2];
  };
  std::vector<line_s> lines;
  result_s r;
  for (int first = 0; first < EVENTS; first += BLOCK) {
    const double ns = bench::cpu_ns_of([first, &lines] {
      for (int e = first; e < first + BLOCK; ++e) {
        const auto [x, y] = position(e);
        const double px = PRESS_X, py = VIEW_HEIGHT - PRESS_Y, cx = x, cy = VIEW_HEIGHT - y;
        lines.clear();
        lines.push_back({{cx, cy}, {px, cy}});
        lines.push_back({{px, cy}, {px, py}});
        lines.push_back({{px, py}, {cx, py}});
        lines.push_back({{cx, py}, {cx, cy}});
        lines.push_back({{px, py}, {cx, cy}});
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
      }
    });
    if (first == 0)
      r.first = ns;
    r.last = ns;
    r.all += ns;
  }
  return r;
}

void BM_DragFeedback(benchmark::State &state) {
  double first = 0, last = 0, all = 0, plain_first = 0, plain_last = 0, plain_all = 0;
  std::size_t pending = 0;
  for (auto _ : state) {
    const result_s r = drag();
    first += r.first;
    last += r.last;
    all += r.all;
    pending = std::max(pending, r.pending);
    const result_s plain = plain_drag();
    plain_first += plain.first;
    plain_last += plain.last;
    plain_all += plain.all;
  }
  const double blocks = static_cast<double>(state.iterations()) * BLOCK;
  bench::growth_counters(state, BLOCK, EVENTS, first / blocks, last / blocks, plain_first / blocks,
                         plain_last / blocks);
  // The whole drag's cost of an event, beside the plain work's.
  const double events = static_cast<double>(state.iterations()) * EVENTS;
  state.counters["ns_per_event"] = all / events;
  state.counters["baseline_ns_per_event"] = plain_all / events;
  state.counters["pending_erasures"] = static_cast<double>(pending);
  state.counters["pending_within_bound"] = pending <= MOST_PENDING ? 1 : 0;
}
BENCHMARK(BM_DragFeedback)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace
