// Cost of the dialog manager's lists and tables at the scale a long session
// reaches: many dialogs open at once, many cached dialogs, and the header
// table's index asked of a header pointer. Per operation at 1,000 and at
// 30,000 (near the table's limit, "growth"), each beside a plain form of
// the same work on std containers ("ratio").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench_pair.h"
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt.h>
#include <kvui/tile.h>
#include "headless/headless.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"

namespace {

constexpr int SMALL = 1000, LARGE = 30000;

void start_session() {
  static bool started = false;
  if (started)
    return;
  started = true;
  HL_install();
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);
}

// Open N dialogs (a header each, taken from the Free List) and end them,
// oldest first (range(0) 0) or newest first (1), beside a stack of free
// slots popped and pushed back the same way.
void BM_DialogsOpenAndEnd(benchmark::State &state) {
  start_session();
  const bool newest_first = state.range(0) != 0;
  std::vector<int> dialogs(LARGE), free_slots, taken(LARGE);
  for (int i = LARGE - 1; i >= 0; --i)
    free_slots.push_back(i);
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int count) {
        const auto n = static_cast<std::size_t>(count);
        for (std::size_t i = 0; i < n; ++i)
          dialogs[i] = DLG__take_header_for_id(DLG_NULL_DIALOG_ID, false, 0, 0);
        for (std::size_t i = 0; i < n; ++i)
          DLG__deactivate_to_free(dialogs[newest_first ? n - 1 - i : i]);
      },
      [&](int count) {
        const auto n = static_cast<std::size_t>(count);
        for (std::size_t i = 0; i < n; ++i) {
          taken[i] = free_slots.back();
          free_slots.pop_back();
        }
        for (std::size_t i = 0; i < n; ++i)
          free_slots.push_back(taken[newest_first ? i : n - 1 - i]);
        benchmark::DoNotOptimize(free_slots.data());
      });
}
BENCHMARK(BM_DialogsOpenAndEnd)->Arg(0)->Arg(1);

// Cache N dialogs under ids 1 .. N and look ids up at random, beside an
// unordered_map find of the same ids.
void BM_CachedDialogLookup(benchmark::State &state) {
  start_session();
  DLG_set_max_num_temp_list_elems(0xFFFF);
  constexpr int LOOKUPS = 1000;
  std::unordered_map<unsigned, int> plain;
  std::vector<unsigned> ids(LOOKUPS);
  unsigned cached = 0;
  bench::sized_pair(state, SMALL, LARGE, [](int) { return LOOKUPS; }, [&](int count) {
    for (unsigned id = 1; id <= cached; ++id)
      DLG_remove_all_cached_list_elem(id);
    const auto n = static_cast<unsigned>(count);
    std::vector<int> dialogs;
    plain.clear();
    for (unsigned id = 1; id <= n; ++id) {
      const int dialog = DLG__take_header_for_id(id, true, 0, 0);
      dialogs.push_back(dialog);
      plain.emplace(id, dialog);
    }
    for (int dialog : dialogs)
      DLG__deactivate_to_cache(dialog);
    cached = n;
    std::mt19937 random(7);
    for (auto &id : ids)
      id = 1 + random() % n;
    auto library = [&] {
      for (unsigned id : ids)
        benchmark::DoNotOptimize(DLG_ask_cached_dialog(id));
    };
    auto baseline = [&] {
      for (unsigned id : ids)
        benchmark::DoNotOptimize(plain.find(id));
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  for (unsigned id = 1; id <= cached; ++id)
    DLG_remove_all_cached_list_elem(id);
}
BENCHMARK(BM_CachedDialogLookup);

// The index of every header of a table of N, from its pointer, beside an
// unordered_map find of the same pointers: past the caches both grow alike.
void BM_HeaderPointerToIndex(benchmark::State &state) {
  start_session();
  std::vector<int> dialogs;
  std::vector<KVUI_dialog_header_s *> headers;
  std::unordered_map<const KVUI_dialog_header_s *, int> plain;
  bench::sized_pair(state, SMALL, LARGE, [](int n) { return n; }, [&](int count) {
    for (int d : dialogs)
      DLG__deactivate_to_free(d);
    dialogs.assign(static_cast<std::size_t>(count), 0);
    for (auto &d : dialogs)
      d = DLG__take_header_for_id(DLG_NULL_DIALOG_ID, false, 0, 0);
    headers.clear();
    plain.clear();
    for (int d : dialogs) {
      headers.push_back(DLG__ask_header(d));
      plain.emplace(headers.back(), d);
    }
    std::mt19937 random(11);
    std::shuffle(headers.begin(), headers.end(), random);
    auto library = [&] {
      for (auto *h : headers)
        benchmark::DoNotOptimize(DLG_ask_header_dialog(h));
    };
    auto baseline = [&] {
      for (auto *h : headers)
        benchmark::DoNotOptimize(plain.find(h));
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  for (int d : dialogs)
    DLG__deactivate_to_free(d);
}
BENCHMARK(BM_HeaderPointerToIndex);

// Hold N tile dialogs and create and free one more: the free record is
// found beside them, as a stack of free slots finds it plainly.
void BM_TileDialogCreateFree(benchmark::State &state) {
  start_session();
  constexpr int BATCH = 100;
  std::vector<TILE_dialog_index_t> held;
  std::vector<int> free_slots;
  TILE_flags_t request;
  request.tile = TILE_top;
  bench::sized_pair(state, SMALL, LARGE, [](int) { return BATCH; }, [&](int count) {
    for (auto t : held)
      TILE_free_dialog(t, true);
    held.assign(static_cast<std::size_t>(count), TILE_dialog_index_t{});
    for (auto &t : held)
      t = TILE_create_dialog(nullptr, &request);
    free_slots.assign(1, count);
    auto library = [&] {
      for (int i = 0; i < BATCH; ++i)
        TILE_free_dialog(TILE_create_dialog(nullptr, &request), true);
    };
    auto baseline = [&] {
      for (int i = 0; i < BATCH; ++i) {
        const int slot = free_slots.back();
        free_slots.pop_back();
        benchmark::DoNotOptimize(slot);
        free_slots.push_back(slot);
      }
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  for (auto t : held)
    TILE_free_dialog(t, true);
}
BENCHMARK(BM_TileDialogCreateFree);

} // namespace
