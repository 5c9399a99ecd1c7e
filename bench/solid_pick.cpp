// The kernel pick of solid bodies at the scale of a large assembly: a pick
// over 10,000 bodies whose boxes all hold it against the same pick over
// 1,000 of them, per body ("growth", at most 2 a tenfold). Each body is met
// in two cells of the view, so the duplicate check of the solid candidates
// and of the candidate records runs for every one of them. The baseline
// does the same work plainly: drops the second meeting of each body with a
// hash set, takes the top and bottom face of each box the ray passes
// through and sorts the hits by depth ("ratio"). 10,000 bodies is the
// largest size: a body is twenty model objects, and a model of 100,000
// bodies takes longer to load than the case runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bench_pair.h"

#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/pick/solids/solids.h"
#include "session_reset.h"
#include "tests/seli_pick/solids_fixture.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_ball.h>

namespace {

constexpr int SMALL = 1000, LARGE = 10000;
constexpr int TAGS_PER_BODY = 20;
constexpr double SIDE = 10, STEP = 15; // bodies stacked along the view direction

int body_tag(int i) { return 100 + TAGS_PER_BODY * i; }

void BM_SolidPickOverStackedBodies(benchmark::State &state) {
  std::string model = "part 1\nview 1 0 0 1000 800 work\n";
  for (int i = 0; i < LARGE; ++i)
    model += solids_fixture::box(body_tag(i), 0, 0, STEP * i, SIDE, SIDE, SIDE);
  kvui_test_reset_session();
  HL_install();
  std::string error;
  if (MODEL_load_text(model.c_str(), &error) != 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  SEL_stack_init_module();
  SEL_init_module();
  KVUI_selection_s context{};
  GIT_init_context(&context, nullptr);
  const int solid = 70;
  SEL_enable_rm_types(&context.filter, 1, &solid);
  SEL_enable_all_faces(&context.filter, false);
  context.view = 1;
  SEL__pick_s pick{};
  pick.vseq = 1;
  pick.point[0] = pick.point[1] = SIDE / 2;
  pick.aperture = 2;
  pick.unit_on_screen = 1;
  auto run = [&](int bodies) {
    SEL__solid_list_s list;
    for (int cell = 0; cell < 2; ++cell)
      for (int i = 0; i < bodies; ++i)
        SEL__add_solid_to_list(&list, &pick, static_cast<tag_t>(body_tag(i)), static_cast<tag_t>(body_tag(i)));
    SEL__shape_chain_t chain;
    int kernel_error = 0;
    SEL__select_solids(&context, &list, &chain, &kernel_error);
    if (chain.size() != static_cast<std::size_t>(2 * bodies))
      state.SkipWithError("every body's top and bottom face is a hit");
    benchmark::DoNotOptimize(chain.data());
  };
  auto plain = [&](int bodies) {
    std::unordered_set<int> seen;
    std::vector<std::pair<double, int>> hits;
    for (int cell = 0; cell < 2; ++cell)
      for (int i = 0; i < bodies; ++i) {
        if (!seen.insert(body_tag(i)).second)
          continue;
        const bool inside = pick.point[0] >= 0 && pick.point[0] <= SIDE && pick.point[1] >= 0 &&
                            pick.point[1] <= SIDE;
        if (!inside)
          continue;
        hits.emplace_back(STEP * i, body_tag(i) + 1);
        hits.emplace_back(STEP * i + SIDE, body_tag(i) + 2);
      }
    std::sort(hits.begin(), hits.end());
    if (hits.size() != static_cast<std::size_t>(2 * bodies))
      state.SkipWithError("every box's top and bottom is a hit");
    benchmark::DoNotOptimize(hits.data());
  };
  bench::paired_growth(state, SMALL, LARGE, run, plain);
  SEL__free_context_lists(&context);
}
BENCHMARK(BM_SolidPickOverStackedBodies)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
