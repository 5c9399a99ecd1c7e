// The persistent selection at scale, each case timed in thread processor
// time at 1,000 and 100,000 objects in the same run beside a plain
// baseline doing the same bookkeeping with standard containers: "ratio" at
// the large size, "growth" of the cost per object (near 1 when the work is
// linear) and "growth_per_decade" (at most 2):
//   - select then deselect N objects on the persistent list with its undo
//     copy and three clients, beside a std::unordered_map plus std::list;
//   - clearing the list with each object reported (range 0), and
//     rebuilding it from its undo copy after an undo (range 1), beside a
//     vector with a hash index and a vector for the undo copy;
//   - superhighlighting N objects in place of N others, beside a hash set
//     of the tags shown.
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench_pair.h"
#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include <kvui/evt.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pscm.h>

namespace {

constexpr tag_t SMALL = 1000, LARGE = 100000;

double thread_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Runs `body` inside the main loop with the persistent context current,
// three clients registered.
int g_heard = 0;
void hear(PSCM_notify_reason_e, void *) { ++g_heard; }
int accept(unsigned, unsigned *) { return 1; }

// Room for the largest case's records and their undo copies, so that no
// case pays the system's first touch of fresh pages.
constexpr std::size_t HEAP_HELD = std::size_t{512} << 20;

void in_session(const std::function<void(KVUI_selection_s *)> &body) {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  (void)held;
  kvui_test_reset_session();
  HL_install();
  SEL_stack_init_module();
  SEL_init_module();
  PSCM_registration_s r{};
  r.flags = PSCM_REG_ACCEPT_OBJECT | PSCM_REG_NOTIFY;
  r.accept_object = accept;
  r.notify = hear;
  for (int i = 0; i < 3; ++i)
    PSCM_client_register(&r);
  KVUI_selection_s *global = SEL_ask_persistent_context();
  HL_queue_call(
      [&] {
        body(global);
        EVT_loop_set_return_value(1);
      },
      "benchmark");
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, global, &response, &attributes);
}

SEL_selected_object_s record(tag_t tag) {
  SEL_selected_object_s o{};
  SEL_initialize_selected_object(&o, tag, 3, 0);
  return o;
}

[[gnu::noinline]] double select_deselect(KVUI_selection_s *global, tag_t n) {
  const double start = thread_ns();
  for (tag_t t = 1; t <= n; ++t) {
    SEL_selected_object_s o = record(t);
    SEL_add_to_list(&global->selected_list, &o);
  }
  for (tag_t t = 1; t <= n; ++t)
    SEL_find_and_remove_from_list(&global->selected_list, t);
  return thread_ns() - start;
}

// The same bookkeeping with standard containers: a list in order, a map
// from tag to place, and a second list for the undo copy.
[[gnu::noinline]] double baseline_select_deselect(tag_t n) {
  const double start = thread_ns();
  std::list<tag_t> list, copy;
  std::unordered_map<tag_t, std::list<tag_t>::iterator> at, copy_at;
  for (tag_t t = 1; t <= n; ++t) {
    at.emplace(t, list.insert(list.end(), t));
    copy_at.emplace(t, copy.insert(copy.end(), t));
  }
  for (tag_t t = 1; t <= n; ++t) {
    list.erase(at.at(t));
    at.erase(t);
    copy.erase(copy_at.at(t));
    copy_at.erase(t);
  }
  benchmark::DoNotOptimize(list.size());
  return thread_ns() - start;
}

void BM_SelectDeselectOnThePersistentList(benchmark::State &state) {
  double small = 0, large = 0, baseline_small = 0, baseline_large = 0;
  for (auto _ : state)
    in_session([&](KVUI_selection_s *global) {
      small += select_deselect(global, SMALL);
      large += select_deselect(global, LARGE);
      // The allocator gathers the chunks the large run freed at the next
      // request of another size: the library's cost, paid here untimed so
      // that it does not land on the baseline.
      baseline_select_deselect(SMALL);
      baseline_small += baseline_select_deselect(SMALL);
      baseline_large += baseline_select_deselect(LARGE);
    });
  const double it = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small / (it * SMALL), large / (it * LARGE),
                         baseline_small / (it * SMALL), baseline_large / (it * LARGE));
}
BENCHMARK(BM_SelectDeselectOnThePersistentList)->Unit(benchmark::kMillisecond)->Iterations(2);

void fill(KVUI_selection_s *global, tag_t n) {
  for (tag_t t = 1; t <= n; ++t) {
    SEL_selected_object_s o = record(t);
    SEL_add_to_list(&global->selected_list, &o);
  }
}

[[gnu::noinline]] double clear_each_reported(KVUI_selection_s *global, tag_t n) {
  fill(global, n);
  const double start = thread_ns();
  SEL_PSCM_clear_psls(true, true, false, false);
  return thread_ns() - start;
}

[[gnu::noinline]] double rebuild_from_undo_copy(KVUI_selection_s *global, tag_t n) {
  fill(global, n);
  const double start = thread_ns();
  SEL_PSCM_restore_undo_copy();
  const double spent = thread_ns() - start;
  SEL_PSCM_clear_psls(false, false, false, false);
  return spent;
}

// The plain persistent list: records in a vector found through a hash
// index, and a vector for the undo copy.
struct plain_list_s {
  std::vector<SEL_selected_object_s> records, undo_copy;
  std::unordered_map<tag_t, std::size_t> at;
  long reports = 0;

  void fill(tag_t n) {
    for (tag_t t = 1; t <= n; ++t) {
      at.emplace(t, records.size());
      records.push_back(record(t));
      undo_copy.push_back(records.back());
    }
  }
  // Each record reported to the three clients, then all let go.
  [[gnu::noinline]] double clear_each_reported() {
    const double start = thread_ns();
    for (const SEL_selected_object_s &o : records)
      for (int client = 0; client < 3; ++client) {
        benchmark::DoNotOptimize(o.eid);
        ++reports;
      }
    records.clear();
    at.clear();
    return thread_ns() - start;
  }
  [[gnu::noinline]] double rebuild_from_undo_copy() {
    records.clear();
    at.clear();
    const double start = thread_ns();
    records = undo_copy;
    for (std::size_t i = 0; i < records.size(); ++i)
      at.emplace(records[i].eid, i);
    return thread_ns() - start;
  }
};

double plain_clear_or_rebuild(bool rebuild, tag_t n) {
  plain_list_s plain;
  plain.fill(n);
  return rebuild ? plain.rebuild_from_undo_copy() : plain.clear_each_reported();
}

void BM_ClearAndUndoRebuild(benchmark::State &state) {
  const bool rebuild = state.range(0) != 0;
  double small = 0, large = 0, baseline_small = 0, baseline_large = 0;
  for (auto _ : state)
    in_session([&](KVUI_selection_s *global) {
      const auto library = rebuild ? rebuild_from_undo_copy : clear_each_reported;
      small += library(global, SMALL);
      large += library(global, LARGE);
      baseline_small += plain_clear_or_rebuild(rebuild, SMALL);
      baseline_large += plain_clear_or_rebuild(rebuild, LARGE);
    });
  const double it = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small / (it * SMALL), large / (it * LARGE),
                         baseline_small / (it * SMALL), baseline_large / (it * LARGE));
}
BENCHMARK(BM_ClearAndUndoRebuild)->Arg(0)->Arg(1)->ArgName("rebuild")->Unit(benchmark::kMillisecond)->Iterations(2);

[[gnu::noinline]] double swap_superhilites(int n) {
  std::vector<SEL_selected_object_s> first, second;
  for (int i = 0; i < n; ++i) {
    first.push_back(record(static_cast<tag_t>(1 + i)));
    second.push_back(record(static_cast<tag_t>(1 + n + i)));
  }
  SEL_set_only_superhilite(n, first.data());
  const double start = thread_ns();
  SEL_set_only_superhilite(n, second.data());
  const double spent = thread_ns() - start;
  SEL_clear_superhilite();
  return spent;
}

// The plain form: the tags shown in a hash set; those not wanted go, the
// wanted ones missing from it come.
[[gnu::noinline]] double plain_swap_superhilites(int n) {
  std::unordered_set<tag_t> shown;
  std::vector<tag_t> second;
  for (int i = 0; i < n; ++i) {
    shown.insert(static_cast<tag_t>(1 + i));
    second.push_back(static_cast<tag_t>(1 + n + i));
  }
  const double start = thread_ns();
  const std::unordered_set<tag_t> wanted(second.begin(), second.end());
  std::erase_if(shown, [&](tag_t t) { return !wanted.contains(t); });
  for (tag_t t : second)
    shown.insert(t);
  const double spent = thread_ns() - start;
  benchmark::DoNotOptimize(shown.size());
  return spent;
}

void BM_OnlySuperhilite(benchmark::State &state) {
  double small = 0, large = 0, baseline_small = 0, baseline_large = 0;
  for (auto _ : state)
    in_session([&](KVUI_selection_s *) {
      std::string error;
      MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n", &error);
      for (tag_t t = 1; t <= 2 * LARGE; ++t)
        MODEL_add_object_line((std::to_string(t) + " type=3").c_str(), &error);
      small += swap_superhilites(SMALL);
      large += swap_superhilites(LARGE);
      baseline_small += plain_swap_superhilites(SMALL);
      baseline_large += plain_swap_superhilites(LARGE);
    });
  const double it = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small / (it * SMALL), large / (it * LARGE),
                         baseline_small / (it * SMALL), baseline_large / (it * LARGE));
}
BENCHMARK(BM_OnlySuperhilite)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
