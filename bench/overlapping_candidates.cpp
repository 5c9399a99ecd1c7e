// The pointer coming back onto a place where many objects meet: n lines
// through one point, a client with a filter procedure, preselection at once
// and confirmation on. A round moves the pointer onto the point (the search
// finds the n candidates, the pick is ambiguous, and the candidates are
// counted through the client's filter to arm the confirmation) and away
// again. The cost of a round per candidate at 80,000 lines against that at
// 10,000 ("growth", at most 2; the sizes at which a session was seen to
// stall), beside a plain baseline that measures each line's distance to the
// point and asks a filter function of it ("ratio", at 80,000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_pair.h"
#include "graphics_session.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "rendersvc/dss_windows.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_prefs.h>

namespace {

constexpr int SMALL = 10000, LARGE = 80000;
constexpr int ROUNDS = 3;
constexpr int WINDOW = 1;
constexpr int VIEW_WIDTH = 1000, VIEW_HEIGHT = 800;
// Object tags start past the part's own.
constexpr int FIRST_TAG = 1000;
// Where the lines meet, and a place with nothing under it.
constexpr int AT_X = 1, AT_Y = 1;
constexpr int AWAY_X = 400, AWAY_Y = 400;

int g_counted = 0; // candidates the confirmation's count put to the filter

int every_candidate_passes(tag_t *, int *, void *, KVUI_selection_s *context) {
  if (context->action == GIT_A_confirm_pt)
    ++g_counted;
  return 1;
}

int answer(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) { return 0; }

std::string lines_at_one_place(int lines) {
  std::string text = "part 1\nview 1 0 0 " + std::to_string(VIEW_WIDTH) + " " + std::to_string(VIEW_HEIGHT) +
                     " work\n";
  for (int i = 1; i <= lines; ++i)
    text += "object " + std::to_string(FIRST_TAG + i) + " type=3 name=o" + std::to_string(i) +
            " line=1,1,0,2,2,0\n";
  return text;
}

void start_session(KVUI_selection_s *client, int lines) {
  bench::start_graphics_session(lines_at_one_place(lines), client, answer,
                                GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION | GIT_GCB_PRESEL_NOTIFY);
  SEL_prefs_record_s prefs{};
  SEL_fill_prefs_record(&prefs);
  prefs.preselection = 1;
  prefs.preselection_delay = 0;
  prefs.confirmation = 1;
  prefs.confirmation_delay = 0;
  SEL_apply_prefs_record(&prefs);
  SEL_set_filter_proc(client, every_candidate_passes);
  HL_open_graphics_window(WINDOW);
  GIT_init_device(WINDOW);
  SEL_stack_set_selection_on_device(WINDOW, 1, client);
  DSS_DVC_set_cursor_window(WINDOW);
}

void rounds(KVUI_selection_s *client) {
  bench::run_in_top_loop(client, "rounds", [] {
    for (int r = 0; r < ROUNDS; ++r) {
      bench::deliver_graphics_event(WINDOW, MOTION, GIT_NO_BUTTON, 0, AT_X, AT_Y);
      bench::deliver_graphics_event(WINDOW, MOTION, GIT_NO_BUTTON, 0, AWAY_X, AWAY_Y);
    }
  });
}

struct line_s {
  double from[2], to[2];
};

[[gnu::noinline]] int plain_filter(const line_s *line) {
  benchmark::DoNotOptimize(line);
  return 1;
}

// The plain round: each line's distance to the point, and the filter asked
// of each line near enough.
int plain_rounds(const std::vector<line_s> &lines) {
  int passing = 0;
  for (int r = 0; r < ROUNDS; ++r)
    for (const line_s &l : lines) {
      const double dx = l.to[0] - l.from[0], dy = l.to[1] - l.from[1];
      const double t = std::clamp(((AT_X - l.from[0]) * dx + (AT_Y - l.from[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      const double ex = l.from[0] + t * dx - AT_X, ey = l.from[1] + t * dy - AT_Y;
      if (ex * ex + ey * ey < 1)
        passing += plain_filter(&l);
    }
  return passing;
}

void BM_PointerBackOntoOverlappingLines(benchmark::State &state) {
  KVUI_selection_s client{};
  std::vector<line_s> lines;
  bench::sized_pair(
      state, SMALL, LARGE, [](int n) { return n * ROUNDS; },
      [&](int n) {
        SEL__free_context_lists(&client);
        client = KVUI_selection_s{};
        start_session(&client, n);
        lines.assign(static_cast<std::size_t>(n), line_s{{1, 1}, {2, 2}});
        std::function<void()> library = [&client, n] {
          g_counted = 0;
          rounds(&client);
          // Every round counted every candidate (the preselection asks about
          // the first once more): the path measured is the one a user's
          // pointer takes.
          if (g_counted != (n + 1) * ROUNDS)
            throw std::runtime_error("the filter was asked about " + std::to_string(g_counted) +
                                     " candidates, not " + std::to_string((n + 1) * ROUNDS));
        };
        std::function<void()> baseline = [&lines, n] {
          if (plain_rounds(lines) != n * ROUNDS)
            throw std::runtime_error("the plain rounds missed lines");
        };
        return std::pair{library, baseline};
      });
  SEL__free_context_lists(&client);
  kvui_test_reset_session();
}
BENCHMARK(BM_PointerBackOntoOverlappingLines)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
