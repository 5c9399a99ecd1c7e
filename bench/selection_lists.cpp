// Selection lists and the selectability chain at the scale of large picks:
// add, find and remove of 100,000 objects against a hash set doing the
// same, and of 1,000 ("growth", per object), FIFO churn at 1,000 live
// objects, and candidates tested per second on a model of 100,000 objects.
// Each benchmark times its baseline in the same run and reports the ratio
// as a counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_pair.h"

#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>
#include <kvui/sel.h>

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

SEL_selected_object_s record(tag_t tag) {
  SEL_selected_object_s o{};
  SEL_initialize_selected_object(&o, tag, 3, 0);
  return o;
}

// Each side in a function of its own, so that a profiler can tell them apart.
[[gnu::noinline]] void list_add_find_remove(tag_t n) {
  SEL_list_s list{};
  for (tag_t t = 1; t <= n; ++t) {
    SEL_selected_object_s o = record(t);
    SEL_add_to_list(&list, &o);
  }
  for (tag_t t = 1; t <= n; ++t) {
    SEL_selected_object_s *found = nullptr;
    benchmark::DoNotOptimize(SEL_find_in_list(&list, t, &found));
  }
  for (tag_t t = 1; t <= n; ++t)
    SEL_find_and_remove_from_list(&list, t);
  SEL__free_list_items(&list);
}

[[gnu::noinline]] void set_add_find_remove(tag_t n) {
  std::unordered_set<tag_t> set;
  for (tag_t t = 1; t <= n; ++t)
    set.insert(t);
  for (tag_t t = 1; t <= n; ++t)
    benchmark::DoNotOptimize(set.find(t));
  for (tag_t t = 1; t <= n; ++t)
    set.erase(t);
}

constexpr int SMALL = 1000, LARGE = 100000;

void BM_ListAddFindRemove(benchmark::State &state) {
  HL_install();
  bench::paired_growth(
      state, SMALL, LARGE, [](int n) { list_add_find_remove(static_cast<tag_t>(n)); },
      [](int n) { set_add_find_remove(static_cast<tag_t>(n)); });
}
BENCHMARK(BM_ListAddFindRemove)->Unit(benchmark::kMillisecond);

// Remove every object of a list of N in shuffled order, beside erasing the
// same tags from an unordered_set in the same order; filling either is not
// timed.
void BM_ListRemoveShuffled(benchmark::State &state) {
  HL_install();
  std::vector<tag_t> orders[2];
  for (int k = 0; k < 2; ++k) {
    const auto n = static_cast<tag_t>(k == 0 ? SMALL : LARGE);
    for (tag_t t = 1; t <= n; ++t)
      orders[k].push_back(t);
    std::shuffle(orders[k].begin(), orders[k].end(), std::mt19937(11));
  }
  double list_ns[2] = {}, set_ns[2] = {};
  const auto round = [&](int k, bool timed) {
    const auto n = static_cast<tag_t>(k == 0 ? SMALL : LARGE);
    SEL_list_s list{};
    std::unordered_set<tag_t> set;
    for (tag_t t = 1; t <= n; ++t) {
      SEL_selected_object_s o = record(t);
      SEL_add_to_list(&list, &o);
      set.insert(t);
    }
    const double library = bench::cpu_ns_of([&] {
      for (tag_t t : orders[k])
        SEL_find_and_remove_from_list(&list, t);
    });
    const double baseline = bench::cpu_ns_of([&] {
      for (tag_t t : orders[k])
        set.erase(t);
    });
    SEL__free_list_items(&list);
    if (timed) {
      list_ns[k] += library;
      set_ns[k] += baseline;
    }
  };
  round(0, false);
  round(1, false);
  for (auto _ : state) {
    round(0, true);
    round(1, true);
  }
  const double runs = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, list_ns[0] / (runs * SMALL), list_ns[1] / (runs * LARGE),
                         set_ns[0] / (runs * SMALL), set_ns[1] / (runs * LARGE));
}
BENCHMARK(BM_ListRemoveShuffled)->Unit(benchmark::kMillisecond);

// The persistent list keeps its undo copy in step on every add and remove.
void BM_PersistentListAddRemove(benchmark::State &state) {
  HL_install();
  SEL_stack_init_module();
  SEL_init_module();
  SEL_list_s *list = &SEL_ask_persistent_context()->selected_list;
  bench::paired_growth(
      state, SMALL, LARGE,
      [list](int count) {
        const auto n = static_cast<tag_t>(count);
        for (tag_t t = 1; t <= n; ++t) {
          SEL_selected_object_s o = record(t);
          SEL_add_to_list(list, &o);
        }
        for (tag_t t = 1; t <= n; ++t)
          SEL_find_and_remove_from_list(list, t);
      },
      [](int count) {
        const auto n = static_cast<tag_t>(count);
        std::unordered_set<tag_t> set;
        for (tag_t t = 1; t <= n; ++t)
          set.insert(t);
        for (tag_t t = 1; t <= n; ++t)
          set.erase(t);
      });
  SEL__free_list_items(list);
}
BENCHMARK(BM_PersistentListAddRemove)->Unit(benchmark::kMillisecond);

void BM_FifoChurn(benchmark::State &state) {
  HL_install();
  constexpr int live = 1000;
  const int steps = static_cast<int>(state.range(0));
  double list_time = 0, base_time = 0;
  int most_allocated = 0;
  for (auto _ : state) {
    auto start = clock_type::now();
    SEL_list_s list{};
    tag_t next = 1, head = 1;
    for (; next <= live; ++next) {
      SEL_selected_object_s o = record(next);
      SEL_add_to_list(&list, &o);
    }
    for (int i = 0; i < steps; ++i) {
      SEL_selected_object_s o = record(next++);
      SEL_add_to_list(&list, &o);
      SEL_find_and_remove_from_list(&list, head++);
      most_allocated = std::max(most_allocated, list.numalloc);
    }
    SEL__free_list_items(&list);
    list_time += seconds_since(start);

    start = clock_type::now();
    std::deque<SEL_selected_object_s> queue;
    std::unordered_set<tag_t> index;
    next = 1;
    for (; next <= live; ++next) {
      queue.push_back(record(next));
      index.insert(next);
    }
    for (int i = 0; i < steps; ++i) {
      queue.push_back(record(next));
      index.insert(next++);
      index.erase(queue.front().eid);
      queue.pop_front();
    }
    base_time += seconds_since(start);
  }
  state.counters["records_allocated_at_most"] = most_allocated;
  state.counters["ratio"] = list_time / base_time;
}
BENCHMARK(BM_FifoChurn)->Arg(1000000)->Unit(benchmark::kMillisecond);

void build_model(int objects) {
  MODEL_clear();
  std::string text = "part 1\nview 1 0 0 100000 100000 work\n";
  for (int i = 1; i <= objects; ++i) {
    const int x = (i % 1000) * 100, y = (i / 1000) * 100;
    text += "object " + std::to_string(i) + " type=" + (i % 3 == 0 ? "5" : "3") + " layer=" +
            std::to_string(i % 7 + 1) + " box=1:" + std::to_string(x) + "," + std::to_string(y) +
            "," + std::to_string(x + 50) + "," + std::to_string(y + 50) + "\n";
  }
  MODEL_load_text(text.c_str(), nullptr);
}

void BM_ChainCandidatesPerSecond(benchmark::State &state) {
  HL_install();
  const int objects = static_cast<int>(state.range(0));
  build_model(objects);
  KVUI_selection_s context{};
  GIT_init_context(&context, nullptr);
  const int curves[] = {3};
  SEL_enable_rm_types(&context.filter, 1, curves);
  context.view = 1;
  double chain_time = 0, lookup_time = 0;
  long passed = 0;
  for (auto _ : state) {
    auto start = clock_type::now();
    for (int i = 1; i <= objects; ++i)
      passed += SEL__test_candidate(static_cast<tag_t>(i), &context, 0, nullptr, nullptr);
    chain_time += seconds_since(start);

    // Baseline: only the model's answers the chain needs for each object.
    start = clock_type::now();
    for (int i = 1; i <= objects; ++i) {
      int type = 0, subtype = 0;
      MODEL_display_attributes_s attributes{};
      double box[4];
      RM_ask_entity_type_and_subtype(static_cast<tag_t>(i), &type, &subtype);
      benchmark::DoNotOptimize(ES_ask_display_attributes(static_cast<tag_t>(i), &attributes));
      benchmark::DoNotOptimize(DSS_IIF_lookup_box(1, static_cast<tag_t>(i), box));
    }
    lookup_time += seconds_since(start);
  }
  benchmark::DoNotOptimize(passed);
  state.counters["candidates_per_second"] =
      static_cast<double>(objects) * static_cast<double>(state.iterations()) / chain_time;
  state.counters["ratio_to_model_lookups"] = chain_time / lookup_time;
  MODEL_clear();
}
BENCHMARK(BM_ChainCandidatesPerSecond)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
