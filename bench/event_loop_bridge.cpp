// Cost of the event-loop bridge at the scale a long session reaches: many
// time-outs registered at once (monitors, metric timers, refresh timers)
// and a few hundred event-loop callbacks walked on every loop turn.
#include <benchmark/benchmark.h>

#include <list>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "basesvc/session/callback.h"
#include "bench_pair.h"
#include <kvui/evt.h>
#include "headless/headless.h"
#include "session_reset.h"

namespace {

unsigned once(void *) { return 0; }
unsigned repeat(void *) { return 1000; }
bool quiet(void *) { return false; }

void fresh_session() {
  kvui_test_reset_session();
}

// What the windowing layer and the bridge do for a time-out, in plain
// containers: a record allocated for the handle, armed by due time and
// arming order, known by address, freed when it has fired.
struct plain_timeouts_s {
  struct record_s {
    unsigned interval;
  };
  std::multimap<std::pair<unsigned long, unsigned long>, record_s *> by_due;
  std::unordered_set<record_s *> known;
  unsigned long armings = 0;

  record_s *make(unsigned interval) { return new record_s{interval}; }
  void add(record_s *r, unsigned long now) {
    known.insert(r);
    by_due.emplace(std::pair{now + r->interval, armings++}, r);
  }
  // Fires the oldest due one; it ends itself.
  void fire() {
    auto first = by_due.begin();
    record_s *r = first->second;
    by_due.erase(first);
    known.erase(r);
    delete r;
  }
};

// Add one time-out, let it fall due and fire (it ends itself), with
// `state.range(0)` others armed for later; beside the plain containers
// doing the same with as many armed.
void BM_TimeoutAddDispatchRemove(benchmark::State &state) {
  constexpr int BATCH = 100;
  fresh_session();
  plain_timeouts_s plain;
  for (int i = 0; i < state.range(0); ++i) {
    EVT_add_timeout(repeat, nullptr, 1000000);
    plain.add(plain.make(1000000), 0);
  }
  bench::paired(
      state, BATCH,
      [] {
        for (int i = 0; i < BATCH; ++i) {
          EVT_add_timeout(once, nullptr, 0);
          HL_run_pending();
        }
      },
      [&] {
        for (int i = 0; i < BATCH; ++i) {
          plain.add(plain.make(0), 0);
          plain.fire();
        }
      });
  fresh_session();
}
BENCHMARK(BM_TimeoutAddDispatchRemove)->Arg(0)->Arg(10000);

// Add N time-outs due at once and let them fire, oldest first: each ends
// itself when it fires. Per time-out, beside the plain containers.
void BM_TimeoutsFireOldestFirst(benchmark::State &state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  fresh_session();
  plain_timeouts_s plain;
  bench::paired(
      state, static_cast<double>(n),
      [n] {
        for (std::size_t i = 0; i < n; ++i)
          EVT_add_timeout(once, nullptr, 5);
        HL_queue_wait(5);
        HL_run_pending();
      },
      [&] {
        for (std::size_t i = 0; i < n; ++i)
          plain.add(plain.make(5), 0);
        while (!plain.by_due.empty())
          plain.fire();
      });
  fresh_session();
}
BENCHMARK(BM_TimeoutsFireOldestFirst)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

bool never_done(void *) { return false; }

// Add N work procedures and remove them; range(1) 0 removes the oldest
// first, 1 the newest first. Beside a list with a hash of its nodes.
void BM_WorkprocsAddRemove(benchmark::State &state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const bool newest_first = state.range(1) != 0;
  fresh_session();
  std::vector<EVT_registered_workproc_s *> ids(n);
  std::list<int> plain;
  std::unordered_map<int *, std::list<int>::iterator> where;
  std::vector<int *> plain_ids(n);
  bench::paired(
      state, static_cast<double>(n),
      [&] {
        for (auto &id : ids)
          id = EVT_add_workproc(never_done, nullptr);
        for (std::size_t i = 0; i < n; ++i)
          EVT_remove_workproc(ids[newest_first ? n - 1 - i : i]);
      },
      [&] {
        for (auto &id : plain_ids) {
          plain.push_front(0);
          id = &plain.front();
          where.emplace(id, plain.begin());
        }
        for (std::size_t i = 0; i < n; ++i) {
          const auto found = where.find(plain_ids[newest_first ? n - 1 - i : i]);
          plain.erase(found->second);
          where.erase(found);
        }
      });
  fresh_session();
}
BENCHMARK(BM_WorkprocsAddRemove)->ArgsProduct({{100, 1000, 10000, 100000}, {0, 1}});

// Add n event callbacks (one proc, each with its own data) and remove them
// by proc and data; range(0) 0 removes the oldest first, 1 the newest
// first. Beside it, the same entries put in and taken out of an
// unordered_map by their data: "ratio" at 60,000 entries (near the most
// the list holds) and "growth" per entry from 1,000.
void BM_EventCallbacksAddRemove(benchmark::State &state) {
  constexpr int FEW = 1000;
  constexpr int MANY = 60000;
  const bool newest_first = state.range(0) != 0;
  fresh_session();
  std::vector<int> data(MANY);
  std::unordered_map<const int *, EVT_attribute_t> plain;
  const auto nth = [&](int n, int i) -> int & { return data[static_cast<std::size_t>(newest_first ? n - 1 - i : i)]; };
  bench::paired_growth(
      state, FEW, MANY,
      [&](int n) {
        for (int i = 0; i < n; ++i) {
          EVT_attribute_t attr;
          EVT_init_attributes(quiet, &data[static_cast<std::size_t>(i)], EVT_WITHIN_WHILE_LOOP, &attr);
          EVT_add_event_cb(&attr);
        }
        for (int i = 0; i < n; ++i)
          EVT_remove_event_cb(quiet, &nth(n, i));
      },
      [&](int n) {
        for (int i = 0; i < n; ++i) {
          EVT_attribute_t attr;
          EVT_init_attributes(quiet, &data[static_cast<std::size_t>(i)], EVT_WITHIN_WHILE_LOOP, &attr);
          plain.emplace(&data[static_cast<std::size_t>(i)], attr);
        }
        for (int i = 0; i < n; ++i)
          plain.erase(&nth(n, i));
      });
  fresh_session();
}
BENCHMARK(BM_EventCallbacksAddRemove)->Arg(0)->Arg(1);

void on_reason(int, void *, void *) {}

// Register N entries on a callback reason and unregister them; range(1) 0
// removes the oldest first, 1 the newest first.
void BM_CallbackReasonRegisterUnregister(benchmark::State &state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const bool newest_first = state.range(1) != 0;
  CALLBACK__reset_for_tests();
  const int reason = CALLBACK_add_reason("bench reason");
  std::vector<int> data(n);
  bench::timed(state, static_cast<double>(n), [&] {
    for (auto &d : data)
      CALLBACK_register(reason, on_reason, &d);
    for (std::size_t i = 0; i < n; ++i)
      CALLBACK_unregister(reason, on_reason, &data[newest_first ? n - 1 - i : i]);
  });
  CALLBACK__reset_for_tests();
}
BENCHMARK(BM_CallbackReasonRegisterUnregister)->ArgsProduct({{100, 1000, 10000, 100000}, {0, 1}});

// Removal of the oldest of the registered time-outs: the list is walked.
void BM_TimeoutRemoveOldest(benchmark::State &state) {
  fresh_session();
  EVT_registered_timeout_s *oldest = EVT_add_timeout(repeat, nullptr, 1000000);
  for (int i = 1; i < state.range(0); ++i)
    EVT_add_timeout(repeat, nullptr, 1000000);
  for (auto _ : state) {
    EVT_remove_timeout(oldest);
    state.PauseTiming();
    fresh_session();
    oldest = EVT_add_timeout(repeat, nullptr, 1000000);
    for (int i = 1; i < state.range(0); ++i)
      EVT_add_timeout(repeat, nullptr, 1000000);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
  fresh_session();
}
BENCHMARK(BM_TimeoutRemoveOldest)->Arg(10000)->Iterations(200);

// One loop turn's walk over the event-loop callbacks.
void BM_EventCallbackPass(benchmark::State &state) {
  fresh_session();
  std::vector<int> data(static_cast<std::size_t>(state.range(0)));
  for (auto &d : data) {
    EVT_attribute_t attr;
    EVT_init_attributes(quiet, &d, EVT_WITHIN_WHILE_LOOP, &attr);
    EVT_add_event_cb(&attr);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  fresh_session();
}
BENCHMARK(BM_EventCallbackPass)->Arg(200);

} // namespace
