// Selection lists and the selectability chain at the scale of large picks:
// add, find and remove of 100,000 objects against a hash set doing the
// same, and of 1,000 ("growth", per object), FIFO churn at 1,000 live
// objects, and candidates tested per second on a model of 100,000 objects.
// Each benchmark times its plain baseline in the same run, at 1,000 and at
// 100,000, and reports the ratio and the growth as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bench_pair.h"
#include "model_text.h"

#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>
#include <kvui/sel.h>

namespace {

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
// timed. A removal from the middle must cost the same in a list of any
// length: besides the growth from 1,000 to 100,000, the ratio at each
// length is a counter ("ratio_at_1000", ...), and 10,000 sits between.
// With `read_first`, the list's head is asked before the removals (as a
// walk does), so that each removal keeps count of the list's holes for
// the reads by position.
void remove_shuffled(benchmark::State &state, bool read_first) {
  HL_install();
  constexpr int MIDDLE = 10000;
  constexpr int SIZES[] = {SMALL, MIDDLE, LARGE};
  constexpr int KINDS = 3;
  std::vector<tag_t> orders[KINDS];
  for (int k = 0; k < KINDS; ++k) {
    const auto n = static_cast<tag_t>(SIZES[k]);
    for (tag_t t = 1; t <= n; ++t)
      orders[k].push_back(t);
    std::shuffle(orders[k].begin(), orders[k].end(), std::mt19937(11));
  }
  double list_ns[KINDS] = {}, set_ns[KINDS] = {};
  const auto round = [&](int k, bool timed) {
    const auto n = static_cast<tag_t>(SIZES[k]);
    SEL_list_s list{};
    std::unordered_set<tag_t> set;
    for (tag_t t = 1; t <= n; ++t) {
      SEL_selected_object_s o = record(t);
      SEL_add_to_list(&list, &o);
      set.insert(t);
    }
    SEL_selected_object_s *head = nullptr;
    if (read_first)
      benchmark::DoNotOptimize(SEL_find_head_of_list(&list, &head));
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
  for (int k = 0; k < KINDS; ++k)
    round(k, false);
  for (auto _ : state)
    for (int k = 0; k < KINDS; ++k)
      round(k, true);
  const double runs = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, list_ns[0] / (runs * SMALL), list_ns[2] / (runs * LARGE),
                         set_ns[0] / (runs * SMALL), set_ns[2] / (runs * LARGE));
  state.counters["mid_ns_per_op"] = list_ns[1] / (runs * MIDDLE);
  for (int k = 0; k < KINDS; ++k)
    state.counters["ratio_at_" + std::to_string(SIZES[k])] = set_ns[k] > 0 ? list_ns[k] / set_ns[k] : 0;
}

void BM_ListRemoveShuffled(benchmark::State &state) { remove_shuffled(state, false); }
BENCHMARK(BM_ListRemoveShuffled)->Unit(benchmark::kMillisecond);

void BM_ListRemoveShuffledAfterAWalk(benchmark::State &state) { remove_shuffled(state, true); }
BENCHMARK(BM_ListRemoveShuffledAfterAWalk)->Unit(benchmark::kMillisecond);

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

// FIFO churn at 1,000 live objects: each step adds a new object at the
// tail and removes the oldest at the head, 1,000 and 100,000 steps along
// one list ("growth": a step late in a long churn beside one early in a
// short one), beside a deque and a hash set doing the same. Filling the
// live objects is not timed.
constexpr int LIVE = 1000;

struct fifo_s {
  SEL_list_s list{};
  tag_t list_next = 1, list_head = 1;
  std::deque<SEL_selected_object_s> queue;
  std::unordered_set<tag_t> index;
  tag_t plain_next = 1;
  int most_allocated = 0;
};

void fill_fifo(fifo_s &fifo) {
  SEL__free_list_items(&fifo.list);
  fifo = fifo_s{};
  for (; fifo.list_next <= LIVE; ++fifo.list_next) {
    SEL_selected_object_s o = record(fifo.list_next);
    SEL_add_to_list(&fifo.list, &o);
  }
  for (; fifo.plain_next <= LIVE; ++fifo.plain_next) {
    fifo.queue.push_back(record(fifo.plain_next));
    fifo.index.insert(fifo.plain_next);
  }
}

[[gnu::noinline]] void list_churn(fifo_s &fifo, int steps) {
  for (int i = 0; i < steps; ++i) {
    SEL_selected_object_s o = record(fifo.list_next++);
    SEL_add_to_list(&fifo.list, &o);
    SEL_find_and_remove_from_list(&fifo.list, fifo.list_head++);
    fifo.most_allocated = std::max(fifo.most_allocated, fifo.list.numalloc);
  }
}

[[gnu::noinline]] void plain_churn(fifo_s &fifo, int steps) {
  for (int i = 0; i < steps; ++i) {
    fifo.queue.push_back(record(fifo.plain_next));
    fifo.index.insert(fifo.plain_next++);
    fifo.index.erase(fifo.queue.front().eid);
    fifo.queue.pop_front();
  }
}

void BM_FifoChurn(benchmark::State &state) {
  HL_install();
  fifo_s fifo;
  int most_allocated = 0;
  bench::sized_pair(state, SMALL, LARGE, [](int steps) { return steps; }, [&](int steps) {
    most_allocated = std::max(most_allocated, fifo.most_allocated);
    fill_fifo(fifo);
    return std::pair{std::function<void()>([&fifo, steps] { list_churn(fifo, steps); }),
                     std::function<void()>([&fifo, steps] { plain_churn(fifo, steps); })};
  });
  most_allocated = std::max(most_allocated, fifo.most_allocated);
  SEL__free_list_items(&fifo.list);
  state.counters["records_allocated_at_most"] = most_allocated;
}
BENCHMARK(BM_FifoChurn)->Unit(benchmark::kMillisecond);

std::string model_text(int objects) {
  std::string text = "part 1\nview 1 0 0 100000 100000 work\n";
  for (int i = 1; i <= objects; ++i) {
    const int x = (i % 1000) * 100, y = (i / 1000) * 100;
    text += "object " + std::to_string(i) + " type=" + (i % 3 == 0 ? "5" : "3") + " layer=" +
            std::to_string(i % 7 + 1) + " box=1:" + std::to_string(x) + "," + std::to_string(y) +
            "," + std::to_string(x + 50) + "," + std::to_string(y + 50) + "\n";
  }
  return text;
}

// What the plain test of a candidate needs of an object, read from the same
// model text the library loads.
struct plain_object_s {
  int type = 0;
  int layer = 0;
  double box[4] = {};
};

std::vector<plain_object_s> plain_model(const std::string &text) {
  std::vector<plain_object_s> objects(1);
  bench::for_each_object_line(text, [&](const std::vector<std::string_view> &words) {
    plain_object_s object;
    for (std::string_view word : words) {
      if (word.starts_with("type="))
        object.type = bench::number_after(word);
      else if (word.starts_with("layer="))
        object.layer = bench::number_after(word);
      else if (word.starts_with("box=")) {
        std::string_view corners = word.substr(word.find(':') + 1);
        for (double &corner : object.box) {
          std::from_chars(corners.data(), corners.data() + corners.size(), corner);
          corners.remove_prefix(std::min(corners.size(), corners.find(',') + 1));
        }
      }
    }
    objects.push_back(object);
  });
  return objects;
}

// The plain selectability test: the type is one the filter takes, the
// layer one that may be selected, and the object is drawn in the view.
[[gnu::noinline]] long plain_candidates(const std::vector<plain_object_s> &objects, const std::vector<bool> &types,
                                        const std::vector<bool> &layers, const double (&view)[4]) {
  long passed = 0;
  for (std::size_t tag = 1; tag < objects.size(); ++tag) {
    const plain_object_s &o = objects[tag];
    passed += types[static_cast<std::size_t>(o.type)] && layers[static_cast<std::size_t>(o.layer)] &&
              o.box[0] <= view[2] && o.box[2] >= view[0] && o.box[1] <= view[3] && o.box[3] >= view[1];
  }
  return passed;
}

// Every object of a model of 1,000 and of 100,000 tested as a candidate of
// a curve pick ("candidates_per_second" at the large size).
void BM_ChainCandidatesPerSecond(benchmark::State &state) {
  HL_install();
  constexpr int MOST_TYPE = 256, MOST_LAYER = 257;
  constexpr double VIEW[4] = {0, 0, 100000, 100000};
  KVUI_selection_s context{};
  std::vector<plain_object_s> objects;
  std::vector<bool> types(MOST_TYPE), layers(MOST_LAYER, true);
  types[3] = true;
  long passed = 0;
  bench::sized_pair(state, SMALL, LARGE, [](int n) { return n; }, [&](int count) {
    MODEL_clear();
    const std::string text = model_text(count);
    MODEL_load_text(text.c_str(), nullptr);
    objects = plain_model(text);
    context = KVUI_selection_s{};
    GIT_init_context(&context, nullptr);
    const int curves[] = {3};
    SEL_enable_rm_types(&context.filter, 1, curves);
    context.view = 1;
    auto library = [&, count] {
      for (int i = 1; i <= count; ++i)
        passed += SEL__test_candidate(static_cast<tag_t>(i), &context, 0, nullptr, nullptr);
    };
    auto baseline = [&] { passed += plain_candidates(objects, types, layers, VIEW); };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  benchmark::DoNotOptimize(passed);
  const double per_candidate_ns = state.counters["ns_per_op"];
  state.counters["candidates_per_second"] = per_candidate_ns > 0 ? 1e9 / per_candidate_ns : 0;
  MODEL_clear();
}
BENCHMARK(BM_ChainCandidatesPerSecond)->Unit(benchmark::kMillisecond);

} // namespace
