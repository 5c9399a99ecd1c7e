// A run that frees many small blocks leaves them in the allocator's fast
// lists, and the next request above a small size merges them all at once:
// left alone, that merge lands in whichever run comes next, so that a
// small run timed after a large one pays for the large one's frees (a
// thousand-point read after a million-point one took 500 times its own
// time). A timed run that ends with settle_heap pays for its own.
#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>

namespace bench {

inline void settle_heap() {
  // Above the sizes the allocator serves from its per-size lists, so that
  // the request merges the freed blocks first.
  constexpr std::size_t MERGING_REQUEST = 4096;
  void *block = std::malloc(MERGING_REQUEST);
  benchmark::DoNotOptimize(block);
  std::free(block);
}

} // namespace bench
