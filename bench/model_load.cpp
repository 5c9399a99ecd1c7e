// Loading a model file of 1,000 to 100,000 objects (an assembly: chains of
// part occurrences, objects in groups, boxes in a view), against a plain
// reading of the same lines into a hash map with the same reference
// checks. The counters give the cost per object of each, in thread CPU
// time, and their ratio: the load stays flat per object as the model
// grows.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

double thread_cpu_ns() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

void BM_LoadModelFile(benchmark::State &state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string text = model_text(objects);
  kvui_test_reset_session();
  std::string error;
  // Warm-up: the allocator holds the pages a model of this size needs.
  if (MODEL_load_text(text.c_str(), &error) != 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  benchmark::DoNotOptimize(plain_load(text));
  double library_ns = 0;
  double baseline_ns = 0;
  for (auto _ : state) {
    const double t0 = thread_cpu_ns();
    benchmark::DoNotOptimize(MODEL_load_text(text.c_str(), &error));
    const double t1 = thread_cpu_ns();
    benchmark::DoNotOptimize(plain_load(text));
    const double t2 = thread_cpu_ns();
    library_ns += t1 - t0;
    baseline_ns += t2 - t1;
  }
  const double total = static_cast<double>(state.iterations()) * objects;
  state.counters["cpu_ns_per_object"] = library_ns / total;
  state.counters["baseline_cpu_ns_per_object"] = baseline_ns / total;
  state.counters["ratio"] = baseline_ns > 0 ? library_ns / baseline_ns : 0;
  state.counters["objects"] = MODEL_ask_object_count();
}
BENCHMARK(BM_LoadModelFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
