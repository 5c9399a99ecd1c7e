// A million motion events of one long drag through the graphics event
// handler, each redrawing the rubber-band rectangle, a guide line from an
// anchor and (where the cursor takes them) the crosshairs in the overlay.
// The overlay keeps only what the current event drew, so an event late in
// the drag costs what an early one did: the last 100,000 events against
// the first 100,000 ("late_vs_early", at most 1.5).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench_pair.h"
#include "graphics_session.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dvc.h"
#include "winlayer/graphics/ogp.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

namespace {

constexpr int EVENTS = 1000000;
constexpr int BLOCK = 100000;
constexpr int VIEW_WIDTH = 1000, VIEW_HEIGHT = 800;
constexpr int PRESS_X = 50, PRESS_Y = 50;
// The rectangle and guide line of one event: four lines and one.
constexpr std::size_t LINES_PER_EVENT = 5;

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

void deliver(int type, int x, int y) { bench::deliver_graphics_event(0, type, GIT_MB1, GIT_MASK_MB1, x, y); }

// The pointer wanders over the window, never resting, the button held.
double run_block(int first) {
  return bench::cpu_ns_of([first] {
    for (int e = first; e < first + BLOCK; ++e)
      deliver(MOTION, 100 + (e * 37) % (VIEW_WIDTH - 200), 100 + (e * 53) % (VIEW_HEIGHT - 200));
  });
}

struct result_s {
  double early = 0, late = 0;
  std::size_t lines = 0;
};

result_s drag() {
  KVUI_selection_s client{};
  start_session(&client);
  result_s r;
  bench::run_in_top_loop(&client, "drag", [&r] {
    deliver(MB_DOWN, PRESS_X, PRESS_Y);
    for (int first = 0; first < EVENTS; first += BLOCK) {
      const double ns = run_block(first);
      if (first == 0)
        r.early = ns;
      r.late = ns;
    }
    r.lines = OGP_ask_lines(0).size();
    deliver(MB_UP, PRESS_X + 1, PRESS_Y + 1);
  });
  SEL__free_context_lists(&client);
  kvui_test_reset_session();
  // The drag drew what a user sees: the rectangle and the guide line.
  if (r.lines < LINES_PER_EVENT)
    throw std::runtime_error("the drag drew no rubber band");
  return r;
}

void BM_DragFeedback(benchmark::State &state) {
  double early = 0, late = 0;
  for (auto _ : state) {
    const result_s r = drag();
    early += r.early;
    late += r.late;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ns_per_event_first_100000"] = early / iterations / BLOCK;
  state.counters["ns_per_event_last_100000"] = late / iterations / BLOCK;
  state.counters["late_vs_early"] = late / early;
}
BENCHMARK(BM_DragFeedback)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
