// Cost of the event-loop bridge at the scale a long session reaches: many
// time-outs registered at once (monitors, metric timers, refresh timers)
// and a few hundred event-loop callbacks walked on every loop turn.
#include <benchmark/benchmark.h>

#include <vector>

#include <kvui/evt.h>
#include "headless/headless.h"
#include "session_reset.h"

namespace {

unsigned once(void *) { return 0; }
unsigned repeat(void *) { return 1000; }
bool quiet(void *) { return false; }

void fresh_session() {
  kvui_test_reset_session();
}

// Add one time-out, let it fall due and fire (it ends itself), with
// `state.range(0)` others armed for later.
void BM_TimeoutAddDispatchRemove(benchmark::State &state) {
  fresh_session();
  for (int i = 0; i < state.range(0); ++i)
    EVT_add_timeout(repeat, nullptr, 1000000);
  for (auto _ : state) {
    EVT_add_timeout(once, nullptr, 0);
    HL_run_pending();
  }
  state.SetItemsProcessed(state.iterations());
  fresh_session();
}
BENCHMARK(BM_TimeoutAddDispatchRemove)->Arg(0)->Arg(10000);

// Removal of the oldest of the registered time-outs: the list is walked.
void BM_TimeoutRemoveOldest(benchmark::State &state) {
  fresh_session();
  EVT_registered_timeout_s *oldest = EVT_add_timeout(repeat, nullptr, 1000000);
  for (int i = 1; i < state.range(0); ++i)
    EVT_add_timeout(repeat, nullptr, 1000000);
  for (auto _ : state) {
    EVT_remove_timeout(oldest);
    state.PauseTiming();
    fresh_session();
    oldest = EVT_add_timeout(repeat, nullptr, 1000000);
    for (int i = 1; i < state.range(0); ++i)
      EVT_add_timeout(repeat, nullptr, 1000000);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
  fresh_session();
}
BENCHMARK(BM_TimeoutRemoveOldest)->Arg(10000)->Iterations(200);

// One loop turn's walk over the event-loop callbacks.
void BM_EventCallbackPass(benchmark::State &state) {
  fresh_session();
  std::vector<int> data(static_cast<std::size_t>(state.range(0)));
  for (auto &d : data) {
    EVT_attribute_t attr;
    EVT_init_attributes(quiet, &d, EVT_WITHIN_WHILE_LOOP, &attr);
    EVT_add_event_cb(&attr);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  fresh_session();
}
BENCHMARK(BM_EventCallbackPass)->Arg(200);

} // namespace
