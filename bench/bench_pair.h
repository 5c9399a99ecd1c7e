// A path of the library timed beside its plain baseline in the same run:
// each iteration runs the library's batch, then the baseline's, and the
// counters give the cost of one operation of each and their ratio, so that
// a regression shows as a number whatever machine runs it.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// `ops` operations per batch. `library` and `baseline` each run one batch
// and leave their structures as they found them.
template <typename Library, typename Baseline>
void paired(benchmark::State &state, double ops, Library library, Baseline baseline) {
  using clock = std::chrono::steady_clock;
  double library_ns = 0;
  double baseline_ns = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    library();
    const auto t1 = clock::now();
    baseline();
    const auto t2 = clock::now();
    library_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
    baseline_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double total = static_cast<double>(state.iterations()) * ops;
  state.counters["ns_per_op"] = library_ns / total;
  state.counters["baseline_ns_per_op"] = baseline_ns / total;
  state.counters["ratio"] = baseline_ns > 0 ? library_ns / baseline_ns : 0;
}

// The same without a baseline: the cost of one operation.
template <typename Library> void timed(benchmark::State &state, double ops, Library library) {
  using clock = std::chrono::steady_clock;
  double library_ns = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    library();
    library_ns += std::chrono::duration<double, std::nano>(clock::now() - t0).count();
  }
  state.counters["ns_per_op"] = library_ns / (static_cast<double>(state.iterations()) * ops);
}

} // namespace bench
