// Cost of the event-loop bridge at the scale a long session reaches: many
// time-outs registered at once (monitors, metric timers, refresh timers)
// and the event-loop callbacks walked on every loop turn. Each case times
// the bridge beside plain standard containers doing the same work, at
// 1,000 and at 100,000 entries: "ratio" at the large size, "growth" of the
// cost of one operation from the small size to the large and
// "growth_per_decade" (at most 2).
#include <benchmark/benchmark.h>

#include <iterator>
#include <list>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

constexpr int SMALL = 1000, LARGE = 100000;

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
  void clear() {
    for (record_s *r : known)
      delete r;
    known.clear();
    by_due.clear();
    armings = 0;
  }
};

// Add one time-out, let it fall due and fire (it ends itself), with 1,000
// and with 100,000 others armed for later; beside the plain containers
// doing the same with as many armed.
void BM_TimeoutAddDispatchRemove(benchmark::State &state) {
  constexpr int BATCH = 100;
  plain_timeouts_s plain;
  bench::sized_pair(
      state, SMALL, LARGE, [](int) { return BATCH; },
      [&plain](int n) {
        fresh_session();
        plain.clear();
        for (int i = 0; i < n; ++i) {
          EVT_add_timeout(repeat, nullptr, 1000000);
          plain.add(plain.make(1000000), 0);
        }
        const auto library = [] {
          for (int i = 0; i < BATCH; ++i) {
            EVT_add_timeout(once, nullptr, 0);
            HL_run_pending();
          }
        };
        const auto baseline = [&plain] {
          for (int i = 0; i < BATCH; ++i) {
            plain.add(plain.make(0), 0);
            plain.fire();
          }
        };
        return std::pair{library, baseline};
      });
  plain.clear();
  fresh_session();
}
BENCHMARK(BM_TimeoutAddDispatchRemove)->Unit(benchmark::kMillisecond);

// Add N time-outs due at once and let them fire, oldest first: each ends
// itself when it fires. Per time-out, beside the plain containers.
void BM_TimeoutsFireOldestFirst(benchmark::State &state) {
  fresh_session();
  plain_timeouts_s plain;
  bench::paired_growth(
      state, SMALL, LARGE,
      [](int n) {
        for (int i = 0; i < n; ++i)
          EVT_add_timeout(once, nullptr, 5);
        HL_queue_wait(5);
        HL_run_pending();
      },
      [&](int n) {
        for (int i = 0; i < n; ++i)
          plain.add(plain.make(5), 0);
        while (!plain.by_due.empty())
          plain.fire();
      });
  fresh_session();
}
BENCHMARK(BM_TimeoutsFireOldestFirst)->Unit(benchmark::kMillisecond);

bool never_done(void *) { return false; }

// Add N work procedures and remove them; range(0) 0 removes the oldest
// first, 1 the newest first. Beside a list with a hash of its nodes.
void BM_WorkprocsAddRemove(benchmark::State &state) {
  const bool newest_first = state.range(0) != 0;
  fresh_session();
  std::vector<EVT_registered_workproc_s *> ids(LARGE);
  std::list<int> plain;
  std::unordered_map<int *, std::list<int>::iterator> where;
  std::vector<int *> plain_ids(LARGE);
  const auto nth = [newest_first](int n, int i) { return static_cast<std::size_t>(newest_first ? n - 1 - i : i); };
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        for (int i = 0; i < n; ++i)
          ids[static_cast<std::size_t>(i)] = EVT_add_workproc(never_done, nullptr);
        for (int i = 0; i < n; ++i)
          EVT_remove_workproc(ids[nth(n, i)]);
      },
      [&](int n) {
        for (int i = 0; i < n; ++i) {
          plain.push_front(0);
          plain_ids[static_cast<std::size_t>(i)] = &plain.front();
          where.emplace(&plain.front(), plain.begin());
        }
        for (int i = 0; i < n; ++i) {
          const auto found = where.find(plain_ids[nth(n, i)]);
          plain.erase(found->second);
          where.erase(found);
        }
      });
  fresh_session();
}
BENCHMARK(BM_WorkprocsAddRemove)->Arg(0)->Arg(1)->ArgName("newest_first")->Unit(benchmark::kMillisecond);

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

// Register N entries on a callback reason and unregister them; range(0) 0
// removes the oldest first, 1 the newest first. Beside a list of
// (proc, data) entries in registration order with a hash of its nodes by
// data, as the workprocs' baseline.
void BM_CallbackReasonRegisterUnregister(benchmark::State &state) {
  using entry_t = std::pair<void (*)(int, void *, void *), void *>;
  const bool newest_first = state.range(0) != 0;
  CALLBACK__reset_for_tests();
  const int reason = CALLBACK_add_reason("bench reason");
  std::vector<int> data(LARGE);
  std::list<entry_t> plain;
  std::unordered_map<void *, std::list<entry_t>::iterator> where;
  const auto nth = [&](int n, int i) -> int & {
    return data[static_cast<std::size_t>(newest_first ? n - 1 - i : i)];
  };
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        for (int i = 0; i < n; ++i)
          CALLBACK_register(reason, on_reason, &data[static_cast<std::size_t>(i)]);
        for (int i = 0; i < n; ++i)
          CALLBACK_unregister(reason, on_reason, &nth(n, i));
      },
      [&](int n) {
        for (int i = 0; i < n; ++i) {
          void *d = &data[static_cast<std::size_t>(i)];
          where.emplace(d, plain.insert(plain.end(), entry_t{on_reason, d}));
        }
        for (int i = 0; i < n; ++i) {
          const auto found = where.find(&nth(n, i));
          plain.erase(found->second);
          where.erase(found);
        }
      });
  CALLBACK__reset_for_tests();
}
BENCHMARK(BM_CallbackReasonRegisterUnregister)->Arg(0)->Arg(1)->ArgName("newest_first")->Unit(benchmark::kMillisecond);

// Removal of the oldest of the registered time-outs, a batch of them one
// after the other, among 1,000 and among 100,000 armed; beside a list of
// records with a hash of its nodes by handle.
void BM_TimeoutRemoveOldest(benchmark::State &state) {
  constexpr int BATCH = 100;
  struct record_s {
    unsigned interval;
  };
  double ns[2] = {}, baseline_ns[2] = {};
  std::vector<EVT_registered_timeout_s *> handles;
  for (auto _ : state)
    for (int k = 0; k < 2; ++k) {
      const int n = k == 0 ? SMALL : LARGE;
      fresh_session();
      handles.clear();
      for (int i = 0; i < n; ++i)
        handles.push_back(EVT_add_timeout(repeat, nullptr, 1000000));
      ns[k] += bench::cpu_ns_of([&] {
        for (int i = 0; i < BATCH; ++i)
          EVT_remove_timeout(handles[static_cast<std::size_t>(i)]);
      });
      std::list<record_s> plain;
      std::unordered_map<record_s *, std::list<record_s>::iterator> where;
      std::vector<record_s *> records;
      for (int i = 0; i < n; ++i) {
        plain.push_back({1000000});
        records.push_back(&plain.back());
        where.emplace(&plain.back(), std::prev(plain.end()));
      }
      baseline_ns[k] += bench::cpu_ns_of([&] {
        for (int i = 0; i < BATCH; ++i) {
          const auto found = where.find(records[static_cast<std::size_t>(i)]);
          plain.erase(found->second);
          where.erase(found);
        }
      });
    }
  const double runs = static_cast<double>(state.iterations()) * BATCH;
  bench::growth_counters(state, SMALL, LARGE, ns[0] / runs, ns[1] / runs, baseline_ns[0] / runs,
                         baseline_ns[1] / runs);
  fresh_session();
}
BENCHMARK(BM_TimeoutRemoveOldest)->Unit(benchmark::kMillisecond)->Iterations(20);

// The list holds at most 65,534 entries: the large size stays below that.
constexpr int MOST_EVENT_CBS = 60000;
// Loop turns timed together, so that a pass over the small list is not
// lost in the clock's own cost.
constexpr int PASSES = 10;

// One loop turn's walk over the event-loop callbacks, per callback, with
// 1,000 and with 60,000 registered; beside a loop over a vector of the
// same procs and data.
void BM_EventCallbackPass(benchmark::State &state) {
  struct entry_s {
    bool (*proc)(void *);
    void *data;
  };
  std::vector<int> data(MOST_EVENT_CBS);
  std::vector<entry_s> plain;
  bench::sized_pair(
      state, SMALL, MOST_EVENT_CBS, [](int n) { return n * PASSES; },
      [&](int n) {
        fresh_session();
        plain.clear();
        for (int i = 0; i < n; ++i) {
          EVT_attribute_t attr;
          EVT_init_attributes(quiet, &data[static_cast<std::size_t>(i)], EVT_WITHIN_WHILE_LOOP, &attr);
          EVT_add_event_cb(&attr);
          plain.push_back({quiet, &data[static_cast<std::size_t>(i)]});
        }
        const auto library = [] {
          for (int pass = 0; pass < PASSES; ++pass)
            benchmark::DoNotOptimize(EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false));
        };
        const auto baseline = [&] {
          for (int pass = 0; pass < PASSES; ++pass)
            for (const entry_s &e : plain) {
              benchmark::DoNotOptimize(e.proc);
              if (e.proc(e.data))
                break;
            }
        };
        return std::pair{library, baseline};
      });
  fresh_session();
}
BENCHMARK(BM_EventCallbackPass)->Unit(benchmark::kMillisecond);

} // namespace
