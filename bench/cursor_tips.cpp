// The cursor-tip table as clients grow it: n stealth tips added by bitmap
// name, then each looked up by its name, timed beside a
// std::unordered_map<std::string, int> that takes the same names and finds
// them ("ratio", at most 2), from 1,000 tips to 100,000 ("growth", per tip).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "session_reset.h"
#include <kvui/git_context.h>

namespace {

constexpr int SMALL = 1000, LARGE = 100000;

void BM_TipIndexOfStealthTips(benchmark::State &state) {
  kvui_test_reset_session();
  // Each new tip writes a line to the system log; it is kept in memory.
  ERROR_capture_log(true);
  GIT_TIP_init();
  std::vector<std::string> names;
  for (int i = 0; i < LARGE; ++i)
    names.push_back("client_tip_bitmap_" + std::to_string(i));
  std::unordered_map<std::string, int> baseline;
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int count) {
        // The engine's start drops the stealth tips of the run before.
        GIT_TIP_init();
        int sum = 0;
        for (int i = 0; i < count; ++i)
          sum += GIT_TIP_ask_index(names[static_cast<std::size_t>(i)].c_str());
        for (int i = 0; i < count; ++i)
          sum += GIT_TIP_ask_index(names[static_cast<std::size_t>(i)].c_str());
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(ERROR_take_captured_log());
      },
      [&](int count) {
        baseline.clear();
        int sum = 0;
        for (int i = 0; i < count; ++i)
          sum += baseline.emplace(names[static_cast<std::size_t>(i)], i).first->second;
        for (int i = 0; i < count; ++i)
          sum += baseline.find(names[static_cast<std::size_t>(i)])->second;
        benchmark::DoNotOptimize(sum);
      });
  state.counters["tips"] = GIT_TIP_ask_last_index() + 1;
  ERROR_capture_log(false);
}
BENCHMARK(BM_TipIndexOfStealthTips)->Unit(benchmark::kMillisecond);

} // namespace
