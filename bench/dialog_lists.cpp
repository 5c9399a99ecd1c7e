// Cost of the dialog manager's lists and tables at the scale a long session
// reaches: many dialogs open at once, many cached dialogs, and the header
// table's index asked of a header pointer. Per operation, at N from 100 to
// the table's limit.
#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt.h>
#include <kvui/tile.h>
#include "headless/headless.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"

namespace {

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
// oldest first (range(1) 0) or newest first (1).
void BM_DialogsOpenAndEnd(benchmark::State &state) {
  start_session();
  const auto n = static_cast<std::size_t>(state.range(0));
  const bool newest_first = state.range(1) != 0;
  std::vector<int> dialogs(n);
  const auto open_and_end = [&] {
    for (auto &d : dialogs)
      d = DLG__take_header_for_id(DLG_NULL_DIALOG_ID, false, 0, 0);
    for (std::size_t i = 0; i < n; ++i)
      DLG__deactivate_to_free(dialogs[newest_first ? n - 1 - i : i]);
  };
  open_and_end(); // the header table grows to N once, outside the timing
  bench::timed(state, static_cast<double>(n), open_and_end);
}
BENCHMARK(BM_DialogsOpenAndEnd)->ArgsProduct({{100, 1000, 10000, 30000}, {0, 1}});

// Cache N dialogs under ids 1 .. N and look ids up at random, beside an
// unordered_map find of the same ids.
void BM_CachedDialogLookup(benchmark::State &state) {
  start_session();
  const auto n = static_cast<unsigned>(state.range(0));
  DLG_set_max_num_temp_list_elems(0xFFFF);
  std::vector<int> dialogs;
  std::unordered_map<unsigned, int> plain;
  for (unsigned id = 1; id <= n; ++id) {
    const int dialog = DLG__take_header_for_id(id, true, 0, 0);
    dialogs.push_back(dialog);
    plain.emplace(id, dialog);
  }
  for (int dialog : dialogs)
    DLG__deactivate_to_cache(dialog);
  constexpr int LOOKUPS = 1000;
  std::vector<unsigned> ids(LOOKUPS);
  std::mt19937 random(7);
  for (auto &id : ids)
    id = 1 + random() % n;
  bench::paired(
      state, LOOKUPS,
      [&] {
        for (unsigned id : ids)
          benchmark::DoNotOptimize(DLG_ask_cached_dialog(id));
      },
      [&] {
        for (unsigned id : ids)
          benchmark::DoNotOptimize(plain.find(id));
      });
  for (unsigned id = 1; id <= n; ++id)
    DLG_remove_all_cached_list_elem(id);
}
BENCHMARK(BM_CachedDialogLookup)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000);

// The index of every header of a table of N, from its pointer, beside an
// unordered_map find of the same pointers: past the caches both grow alike.
void BM_HeaderPointerToIndex(benchmark::State &state) {
  start_session();
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<int> dialogs(n);
  for (auto &d : dialogs)
    d = DLG__take_header_for_id(DLG_NULL_DIALOG_ID, false, 0, 0);
  std::vector<KVUI_dialog_header_s *> headers;
  std::unordered_map<const KVUI_dialog_header_s *, int> plain;
  for (int d : dialogs) {
    headers.push_back(DLG__ask_header(d));
    plain.emplace(headers.back(), d);
  }
  std::mt19937 random(11);
  std::shuffle(headers.begin(), headers.end(), random);
  bench::paired(
      state, static_cast<double>(n),
      [&] {
        for (auto *h : headers)
          benchmark::DoNotOptimize(DLG_ask_header_dialog(h));
      },
      [&] {
        for (auto *h : headers)
          benchmark::DoNotOptimize(plain.find(h));
      });
  for (int d : dialogs)
    DLG__deactivate_to_free(d);
}
BENCHMARK(BM_HeaderPointerToIndex)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000);

// Hold N tile dialogs and create and free one more: the free record is
// found beside them.
void BM_TileDialogCreateFree(benchmark::State &state) {
  start_session();
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<TILE_dialog_index_t> held(n);
  TILE_flags_t request;
  request.tile = TILE_top;
  for (auto &t : held)
    t = TILE_create_dialog(nullptr, &request);
  constexpr int BATCH = 100;
  bench::timed(state, BATCH, [&] {
    for (int i = 0; i < BATCH; ++i)
      TILE_free_dialog(TILE_create_dialog(nullptr, &request), true);
  });
  for (auto t : held)
    TILE_free_dialog(t, true);
}
BENCHMARK(BM_TileDialogCreateFree)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000);

} // namespace
