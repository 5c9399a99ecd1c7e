// The cursor-tip lookup by bitmap name over a table that clients grew with
// 10,000 stealth tips, timed beside a std::unordered_map<std::string, int>
// find of the same names in the same run ("ratio", at most 2).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"
#include "session_reset.h"
#include <kvui/git_context.h>

namespace {

constexpr int STEALTH_TIPS = 10000;

void BM_TipIndexOfStealthTips(benchmark::State &state) {
  kvui_test_reset_session();
  GIT_TIP_init();
  std::vector<std::string> names;
  std::unordered_map<std::string, int> baseline;
  for (int i = 0; i < STEALTH_TIPS; ++i) {
    names.push_back("client_tip_bitmap_" + std::to_string(i));
    baseline.emplace(names.back(), GIT_TIP_ask_index(names.back().c_str()));
  }
  bench::paired(
      state, STEALTH_TIPS,
      [&] {
        int sum = 0;
        for (const std::string &name : names)
          sum += GIT_TIP_ask_index(name.c_str());
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        int sum = 0;
        for (const std::string &name : names)
          sum += baseline.find(name)->second;
        benchmark::DoNotOptimize(sum);
      });
  state.counters["tips"] = GIT_TIP_ask_last_index() + 1;
}
BENCHMARK(BM_TipIndexOfStealthTips)->Unit(benchmark::kMillisecond);

} // namespace
