// A chain of connected curves at scale (a staircase, whose boxes the
// pick map files in small cells): the cost of one member in a chain
// of 100,000 curves over that in a chain of 1,000 ("growth";
// "growth_per_decade" at most 2), both chains in one view and timed in the
// same iteration (thread CPU time), beside a plain breadth-first walk of
// the same curves joined at their ends ("ratio", at 100,000).
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <unordered_map>
#include <string>
#include <vector>

#include "bench_pair.h"

#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "seli/pick/sel_pick_internal.h"
#include "session_reset.h"
#include <kvui/git_context.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

constexpr int SMALL = 1000, LARGE = 100000;
constexpr double STEP = 10;          // each curve's length
constexpr double SMALL_X = 0;        // where each chain starts
constexpr double LARGE_X = 200000;

void corner(double x0, int k, double *x, double *y) {
  *x = x0 + ((k + 1) / 2) * STEP;
  *y = (k / 2) * STEP;
}

// A staircase of `count` lines from (x0, 0), turning left and right by
// turns, tags from `first`.
void add_staircase(std::string *text, int first, int count, double x0) {
  for (int i = 0; i < count; ++i) {
    double a[2], b[2];
    corner(x0, i, &a[0], &a[1]);
    corner(x0, i + 1, &b[0], &b[1]);
    *text += "object " + std::to_string(first + i) + " type=3 line=" + std::to_string(a[0]) + "," +
             std::to_string(a[1]) + ",0," + std::to_string(b[0]) + "," + std::to_string(b[1]) + ",0\n";
  }
}

// The plain walk: the curves' ends in a table, then breadth first from the
// start through the curves that share an end. The members found.
int plain_walk(double x0, int count) {
  using end_t = std::array<double, 2>;
  struct end_hash {
    std::size_t operator()(const end_t &e) const {
      return std::hash<double>{}(e[0]) * 31 + std::hash<double>{}(e[1]);
    }
  };
  std::vector<std::array<end_t, 2>> ends(static_cast<std::size_t>(count));
  std::unordered_map<end_t, std::vector<int>, end_hash> at;
  for (int i = 0; i < count; ++i) {
    auto &e = ends[static_cast<std::size_t>(i)];
    corner(x0, i, &e[0][0], &e[0][1]);
    corner(x0, i + 1, &e[1][0], &e[1][1]);
    at[e[0]].push_back(i);
    at[e[1]].push_back(i);
  }
  std::vector<bool> seen(static_cast<std::size_t>(count));
  std::vector<int> queue{0};
  seen[0] = true;
  for (std::size_t next = 0; next < queue.size(); ++next)
    for (const end_t &end : ends[static_cast<std::size_t>(queue[next])])
      for (int other : at[end])
        if (!seen[static_cast<std::size_t>(other)]) {
          seen[static_cast<std::size_t>(other)] = true;
          queue.push_back(other);
        }
  return static_cast<int>(queue.size());
}

void BM_ChainOfCurves(benchmark::State &state) {
  std::string model = "part 900000\nview 1 0 0 1000000 1000000 work\n";
  add_staircase(&model, 1, SMALL, SMALL_X);
  add_staircase(&model, SMALL + 1, LARGE, LARGE_X);
  kvui_test_reset_session();
  HL_install();
  MODEL_load_text(model.c_str(), nullptr);
  SEL_stack_init_module();
  SEL_init_module();
  KVUI_selection_s context{};
  GIT_init_context(&context, nullptr);
  const int lines = 3;
  SEL_enable_rm_types(&context.filter, 1, &lines);
  context.view = context.objView = 1;
  // A first pick makes the view's pick map, as the start pick does.
  context.point[0] = STEP / 2;
  SEL_list_s *candidates = nullptr;
  SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, &context, &candidates);

  auto chain = [&](int count) {
    const tag_t start = count == SMALL ? 1 : SMALL + 1;
    const double x0 = count == SMALL ? SMALL_X : LARGE_X;
    SEL_selected_object_s record{};
    SEL_initialize_selected_object_full(&record, start);
    context.point[0] = x0 + STEP * 0.9; // nearer the start's far end
    context.point[1] = 0;
    int added = 0;
    SEL__chain_curves(SEL_CHAIN_SIMPLE, 0.01, &record, start, nullptr, &context, &added);
    if (added != count - 1)
      state.SkipWithError("the chain did not run to its end");
    SEL_unhighlight_list(&context);
    SEL_free_list(&context.selected_list, true);
  };
  bench::paired_growth(state, SMALL, LARGE, chain, [&](int count) {
    if (plain_walk(count == SMALL ? SMALL_X : LARGE_X, count) != count)
      state.SkipWithError("the plain walk did not run to the end");
  });
  SEL__free_context_lists(&context);
}
BENCHMARK(BM_ChainOfCurves)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

