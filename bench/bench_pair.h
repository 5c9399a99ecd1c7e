// A path of the library timed beside its plain baseline in the same run:
// each iteration runs the library's batch, then the baseline's, and the
// counters give the cost of one operation of each and their ratio, so that
// a regression shows as a number whatever machine runs it.
//
// Times are the thread's CPU time, so that other work on a shared machine
// does not move the figures; the wall time of the whole case is still what
// Google Benchmark reports beside them.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace bench {

// Keeps `bytes` of heap with the process for the rest of its run. Blocks
// small enough to come from the heap are made, the highest of them is kept
// and the others are freed: the space they leave lies below the kept block,
// so the allocator reuses it but cannot hand it back to the system between
// repetitions; its pages are touched once, before any timing. Without it a
// case whose peak passes the allocator's trimming threshold pays fresh page
// faults on every repetition, and a large case the first touches of pages a
// small case never reaches: the allocator's and the system's cost, not the
// library's.
inline void hold_heap(std::size_t bytes) {
  constexpr std::size_t BLOCK = 64 * 1024;
  constexpr std::size_t PAGE = 4096;
  // A large block freed once teaches the allocator that blocks of up to its
  // size are wanted again, so that it serves them from the heap as well.
  constexpr std::size_t LARGEST_FROM_HEAP = (std::size_t{32} << 20) - BLOCK;
  void *large = std::malloc(LARGEST_FROM_HEAP);
  benchmark::DoNotOptimize(large);
  std::free(large);
  std::vector<void *> blocks;
  for (std::size_t held = 0; held < bytes; held += BLOCK) {
    // Each page is touched once here, so that no case pays its first touch.
    auto *block = static_cast<volatile char *>(std::malloc(BLOCK));
    for (std::size_t at = 0; at < BLOCK; at += PAGE)
      block[at] = 0;
    blocks.push_back(const_cast<char *>(block));
  }
  if (blocks.empty())
    return;
  // The block highest in the heap is the one kept: a small block made
  // afterwards may come from a free list below the others, and then the
  // space they leave joins the top of the heap and is trimmed away.
  const auto highest = std::max_element(blocks.begin(), blocks.end(), [](void *a, void *b) {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
  });
  std::swap(*highest, blocks.back());
  benchmark::DoNotOptimize(blocks.back());
  blocks.pop_back();
  for (void *block : blocks)
    std::free(block);
}

// The calling thread's CPU time in nanoseconds.
inline double cpu_ns() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// CPU nanoseconds spent in `work`.
template <typename Work> double cpu_ns_of(Work &&work) {
  const double start = cpu_ns();
  work();
  return cpu_ns() - start;
}

// The counters of a pair timed at two sizes, from the cost of one
// operation of the library and of the baseline at each: those at the large
// size and their ratio ("ratio"), and how the library's cost of one
// operation grows from the small size to the large ("growth", flat is 1;
// "growth_per_decade" the same per tenfold, where 2 is the most a path may
// take), with the baseline's growth beside it (where both grow alike, the
// larger structure's cost is the memory's, not a walk's). For cases whose
// runs need an untimed set-up between the sizes; the others use
// paired_growth.
inline void growth_counters(benchmark::State &state, int small, int large, double per_small, double per_large,
                            double baseline_small, double baseline_large) {
  const double decades = std::log10(static_cast<double>(large) / small);
  state.counters["ns_per_op"] = per_large;
  state.counters["small_ns_per_op"] = per_small;
  state.counters["baseline_ns_per_op"] = baseline_large;
  state.counters["ratio"] = baseline_large > 0 ? per_large / baseline_large : 0;
  state.counters["growth"] = per_small > 0 ? per_large / per_small : 0;
  state.counters["growth_per_decade"] =
      per_small > 0 && decades > 0 ? std::pow(per_large / per_small, 1 / decades) : 0;
  state.counters["baseline_growth"] = baseline_small > 0 ? baseline_large / baseline_small : 0;
  state.counters["baseline_growth_per_decade"] =
      baseline_small > 0 && decades > 0 ? std::pow(baseline_large / baseline_small, 1 / decades) : 0;
}

// Both measures at once: `library(n)` and `baseline(n)` each do the same
// work at a small and a large n in the same iteration, `ops(n)` operations
// of it (and leave things as they found them); the counters are
// growth_counters'.
template <typename Ops, typename Library, typename Baseline>
void paired_growth_of(benchmark::State &state, int small, int large, Ops ops, Library library, Baseline baseline) {
  library(small);
  library(large);
  baseline(small);
  baseline(large);
  double small_ns = 0, large_ns = 0, small_baseline_ns = 0, large_baseline_ns = 0;
  for (auto _ : state) {
    small_ns += cpu_ns_of([&] { library(small); });
    large_ns += cpu_ns_of([&] { library(large); });
    small_baseline_ns += cpu_ns_of([&] { baseline(small); });
    large_baseline_ns += cpu_ns_of([&] { baseline(large); });
  }
  const double iterations = static_cast<double>(state.iterations());
  const double small_ops = static_cast<double>(ops(small)), large_ops = static_cast<double>(ops(large));
  growth_counters(state, small, large, small_ns / (iterations * small_ops), large_ns / (iterations * large_ops),
                  small_baseline_ns / (iterations * small_ops), large_baseline_ns / (iterations * large_ops));
}

// n operations at size n: the work grows with the size.
template <typename Library, typename Baseline>
void paired_growth(benchmark::State &state, int small, int large, Library library, Baseline baseline) {
  paired_growth_of(state, small, large, [](int n) { return n; }, library, baseline);
}

// A fixed operation in a structure of n entries (objects, lines): growth
// compares one operation in the large structure with one in the small.
template <typename Library, typename Baseline>
void paired_growth_in(benchmark::State &state, int small, int large, Library library, Baseline baseline) {
  paired_growth_of(state, small, large, [](int) { return 1; }, library, baseline);
}

// For cases whose sizes each need an untimed set-up: `setup(n)` makes the
// size-n state and answers the pair {library, baseline} of callables that
// each do `ops(n)` operations in it (and leave it as they found it). Each
// iteration sets up and times both sizes; the counters are
// growth_counters'.
template <typename Ops, typename Setup>
void sized_pair(benchmark::State &state, int small, int large, Ops ops, Setup setup) {
  double ns[2] = {}, baseline_ns[2] = {};
  for (auto _ : state)
    for (int k = 0; k < 2; ++k) {
      auto [library, baseline] = setup(k == 0 ? small : large);
      library();
      baseline();
      ns[k] += cpu_ns_of(library);
      baseline_ns[k] += cpu_ns_of(baseline);
    }
  const double iterations = static_cast<double>(state.iterations());
  const double small_runs = iterations * static_cast<double>(ops(small));
  const double large_runs = iterations * static_cast<double>(ops(large));
  growth_counters(state, small, large, ns[0] / small_runs, ns[1] / large_runs, baseline_ns[0] / small_runs,
                  baseline_ns[1] / large_runs);
}

} // namespace bench
