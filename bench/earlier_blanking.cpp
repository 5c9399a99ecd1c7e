// The earlier release's unblank of a list at scale: a model of 100,000
// occurrences (part occurrences, each with components unblanked through
// it); unblanking 100,000 of them costs per object no more than twice
// what unblanking 1,000 does, since the occurrence check looks the part
// occurrence up in a set ("growth"). Beside it ("ratio"), the plain form:
// each object's part occurrence looked up in a hash set and its blanked
// flag cleared in a hash map. Both are timed in the same run; the blank
// that sets each case up is not timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "modelcore/blanking.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include <kvui/dss_attr.h>

namespace {

constexpr int FEW = 1000;
constexpr int MANY = 100000;
constexpr int GROUP = 10; // a part occurrence and its nine components
constexpr std::uint32_t FIRST_TAG = 100;

std::vector<std::uint32_t> &occurrences() {
  static std::vector<std::uint32_t> tags = [] {
    kvui_test_reset_session();
    ERROR_capture_log(true);
    std::string text = "part 1 work root\npart 2\nview 1 0 0 1000 800 work\nrootocc 9\n"
                       "object 9 type=63 shows=1\nobject 4 type=3 part=2\n";
    std::vector<std::uint32_t> made;
    for (int i = 0; i < MANY; ++i) {
      const std::uint32_t tag = FIRST_TAG + static_cast<std::uint32_t>(i);
      const std::uint32_t group = tag - static_cast<std::uint32_t>(i % GROUP);
      const int x = i % 900, y = (i / 900) % 700;
      const std::string box = " box=1:" + std::to_string(x) + "," + std::to_string(y) + "," +
                              std::to_string(x + 5) + "," + std::to_string(y + 5) + "\n";
      if (i % GROUP == 0)
        text += "object " + std::to_string(tag) + " type=63 shows=2 parent=9" + box;
      else
        text += "object " + std::to_string(tag) + " type=3 proto=4 partocc=" + std::to_string(group) + box;
      made.push_back(tag);
    }
    std::string error;
    if (MODEL_load_text(text.c_str(), &error) != 0)
      std::abort();
    return made;
  }();
  return tags;
}

double unblank_ns(int count) {
  const std::vector<std::uint32_t> &tags = occurrences();
  DSS_ATTR_blank_objects(count, tags.data());
  return bench::cpu_ns_of([&] { DSS_ATTR_unblank_objects(count, tags.data()); });
}

// The plain unblank: the part occurrence of each object found in a set,
// the object's flag cleared.
struct plain_blanking_s {
  std::unordered_set<std::uint32_t> part_occurrences;
  std::unordered_map<std::uint32_t, char> blanked;
  plain_blanking_s() {
    for (int i = 0; i < MANY; i += GROUP)
      part_occurrences.insert(FIRST_TAG + static_cast<std::uint32_t>(i));
  }
  double unblank_ns(int count) {
    const std::vector<std::uint32_t> &tags = occurrences();
    for (int i = 0; i < count; ++i)
      blanked[tags[static_cast<std::size_t>(i)]] = 1;
    return bench::cpu_ns_of([&] {
      int through_occurrence = 0;
      for (int i = 0; i < count; ++i) {
        const std::uint32_t tag = tags[static_cast<std::size_t>(i)];
        through_occurrence += part_occurrences.count(tag - static_cast<std::uint32_t>(i % GROUP)) != 0;
        blanked[tag] = 0;
      }
      benchmark::DoNotOptimize(through_occurrence);
    });
  }
};

void BM_EarlierUnblankAllWithOccurrences(benchmark::State &state) {
  unblank_ns(MANY);
  plain_blanking_s plain;
  plain.unblank_ns(MANY);
  double few_ns = 0, many_ns = 0, plain_few_ns = 0, plain_many_ns = 0;
  for (auto _ : state) {
    few_ns += unblank_ns(FEW);
    many_ns += unblank_ns(MANY);
    plain_few_ns += plain.unblank_ns(FEW);
    plain_many_ns += plain.unblank_ns(MANY);
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, FEW, MANY, few_ns / (iterations * FEW), many_ns / (iterations * MANY),
                         plain_few_ns / (iterations * FEW), plain_many_ns / (iterations * MANY));
}
BENCHMARK(BM_EarlierUnblankAllWithOccurrences)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
