// Loading a model file of 1,000 and of 100,000 objects (an assembly:
// chains of part occurrences, objects in groups, boxes in a view), against
// a plain reading of the same lines into a hash map with the same
// reference checks. The counters give the cost per object of each, in
// thread CPU time, and their ratio at 100,000 ("ratio"): the load stays
// flat per object as the model grows ("growth", "growth_per_decade").
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"
#include "model_text.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"

namespace {

// Every tenth object is a part occurrence whose parent is the one before
// it; the others are curves in a group, with a box in the view.
constexpr int OCCURRENCE_EVERY = 10;
constexpr int GROUP_EVERY = 100;

std::string model_text(int objects) {
  std::string text = "part 1\nview 1 0 0 100 100\n";
  text.reserve(static_cast<std::size_t>(objects) * 48);
  int group = 0;
  int occurrence = 0;
  for (int tag = 2; tag < objects + 2; ++tag) {
    const std::string t = std::to_string(tag);
    if (tag % GROUP_EVERY == 2) {
      text += "object " + t + " type=15\n";
      group = tag;
    } else if (tag % OCCURRENCE_EVERY == 0) {
      text += "object " + t + " type=63 shows=1" +
              (occurrence != 0 ? " parent=" + std::to_string(occurrence) : "") + "\n";
      occurrence = tag;
    } else {
      text += "object " + t + " type=3 layer=1 colour=2 group=" + std::to_string(group) +
              " box=1:0,0,1,1\n";
    }
  }
  return text;
}

// The baseline: the same lines split into words, numbers read, objects
// kept in a hash map by tag, and every reference looked up once.
struct plain_object_s {
  int type = 0;
  std::uint32_t group = 0;
  std::uint32_t parent = 0;
};

std::size_t plain_load(const std::string &text) {
  std::unordered_map<std::uint32_t, plain_object_s> objects;
  bench::for_each_object_line(text, [&](const std::vector<std::string_view> &words) {
    plain_object_s o;
    for (std::size_t w = 2; w < words.size(); ++w) {
      if (words[w].starts_with("type="))
        o.type = bench::number_after<int>(words[w]);
      else if (words[w].starts_with("group="))
        o.group = bench::number_after<std::uint32_t>(words[w]);
      else if (words[w].starts_with("parent="))
        o.parent = bench::number_after<std::uint32_t>(words[w]);
    }
    objects.emplace(bench::number_after<std::uint32_t>(words[1]), o);
  });
  std::size_t found = 0;
  for (const auto &[tag, o] : objects)
    found += (o.group != 0 && objects.count(o.group) != 0) + (o.parent != 0 && objects.count(o.parent) != 0);
  return found;
}

constexpr int SMALL = 1000, LARGE = 100000;

void BM_LoadModelFile(benchmark::State &state) {
  const std::string small = model_text(SMALL), large = model_text(LARGE);
  kvui_test_reset_session();
  // The large model's pages stay with the process: neither size pays for
  // fresh pages the other one left.
  bench::hold_heap(std::size_t{256} << 20);
  std::string error;
  int objects = 0;
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        if (MODEL_load_text((n == SMALL ? small : large).c_str(), &error) != 0)
          state.SkipWithError(error.c_str());
        objects = MODEL_ask_object_count();
        // Each size pays for taking its own model away, not the other's.
        MODEL_clear();
      },
      [&](int n) { benchmark::DoNotOptimize(plain_load(n == SMALL ? small : large)); });
  // The last load is the large model's: proves the objects were all made.
  state.counters["objects"] = objects;
}
BENCHMARK(BM_LoadModelFile)->Unit(benchmark::kMillisecond);

} // namespace
