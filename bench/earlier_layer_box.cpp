// The earlier selection toolbar's layer box at scale: filling it asks the
// object count of each of the 256 layers of the root part, so a part of
// 100,000 objects must fill it no slower than one of 1,000 (the counts are
// kept per layer as objects come, go and move; "growth"). Beside it, the
// plain form of the same fill ("ratio"): the offered layers listed from an
// array of 256 counts kept as the objects were loaded; and, on the
// 1,000-object part, a fill that counts by walking every object for each
// layer ("ratio_to_walking"). Models are loaded outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "earlier/selection/sel_toolbar_internal.h"
#include "modeldoc/model/layers.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"

namespace {

constexpr int FEW = 1000;
constexpr int MANY = 100000;
constexpr int LAYERS = 256;
constexpr int FILLS = 20; // fills timed per model and iteration

void load_objects(int count) {
  std::string text = "part 1 work root\nview 1 0 0 1000 800 work\n";
  for (int i = 0; i < count; ++i)
    text += "object " + std::to_string(100 + i) + " type=3 layer=" + std::to_string(1 + i % 200) + "\n";
  std::string error;
  if (MODEL_load_text(text.c_str(), &error) != 0)
    std::abort();
}

double fill_ns(int count) {
  load_objects(count);
  const std::uint32_t root = PART_ask_root_part();
  return bench::cpu_ns_of([&] {
    for (int i = 0; i < FILLS; ++i)
      benchmark::DoNotOptimize(kvui::earlier_selection::offered_layers(root));
  });
}

// Counting each layer by a walk over the model's objects, as a fill would
// without the kept counts.
double walking_fill_ns(int count) {
  load_objects(count);
  std::vector<MODEL_tag_t> tags;
  for (int i = 0; i < count; ++i)
    tags.push_back(static_cast<MODEL_tag_t>(100 + i));
  return bench::cpu_ns_of([&] {
    for (int i = 0; i < FILLS; ++i)
      for (int layer = 1; layer <= LAYERS; ++layer) {
        int found = 0;
        for (MODEL_tag_t tag : tags) {
          MODEL_display_attributes_s attrs{};
          found += ES_ask_display_attributes(tag, &attrs) && attrs.layer == layer ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
      }
  });
}

// The plain fill: the layers holding objects, with their counts, listed
// from counts kept per layer.
double plain_fill_ns(int count) {
  std::vector<int> counts(LAYERS + 1, 0);
  for (int i = 0; i < count; ++i)
    ++counts[static_cast<std::size_t>(1 + i % 200)];
  return bench::cpu_ns_of([&] {
    for (int i = 0; i < FILLS; ++i) {
      std::vector<std::pair<int, int>> offered;
      for (int layer = 1; layer <= LAYERS; ++layer)
        if (counts[static_cast<std::size_t>(layer)] > 0)
          offered.emplace_back(layer, counts[static_cast<std::size_t>(layer)]);
      benchmark::DoNotOptimize(offered.data());
    }
  });
}

void BM_EarlierLayerBoxFill(benchmark::State &state) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  double few = 0, many = 0, plain_few = 0, plain_many = 0, walking = 0;
  for (auto _ : state) {
    few += fill_ns(FEW);
    many += fill_ns(MANY);
    plain_few += plain_fill_ns(FEW);
    plain_many += plain_fill_ns(MANY);
    walking += walking_fill_ns(FEW);
  }
  const double fills = static_cast<double>(state.iterations()) * FILLS;
  bench::growth_counters(state, FEW, MANY, few / fills, many / fills, plain_few / fills, plain_many / fills);
  state.counters["ns_per_walking_fill_1000"] = walking / fills;
  state.counters["ratio_to_walking"] = few / walking;
}
BENCHMARK(BM_EarlierLayerBoxFill)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
