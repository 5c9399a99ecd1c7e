// Building a dialog from an item array, running it modally and ending it
// with OK, at the sizes application dialogs reach (a few dozen items for
// most, a few hundred for the largest settings dialogs).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_pair.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt.h>
#include "headless/headless.h"
#include "headless/headless_dialogs.h"

namespace {

void start_session() {
  HL_install();
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);
}

// Integers, reals, toggles and labels in equal parts.
std::vector<MT_item_s> items_of(int count, std::vector<int> &ints, std::vector<double> &reals) {
  ints.assign(static_cast<std::size_t>(count), 1);
  reals.assign(static_cast<std::size_t>(count), 2.5);
  std::vector<MT_item_s> items(static_cast<std::size_t>(count));
  static const MT_TYPE kinds[] = {MT_INTEGER, MT_REAL, MT_TOGGLE_BUTTON, MT_LABEL};
  for (int i = 0; i < count; ++i) {
    MT_item_s &it = items[static_cast<std::size_t>(i)];
    MT_initialize_item(&it);
    it.type = kinds[i % 4];
    it.label = "Item";
    if (it.type == MT_REAL)
      it.data = &reals[static_cast<std::size_t>(i)];
    else if (it.type != MT_LABEL)
      it.data = &ints[static_cast<std::size_t>(i)];
  }
  return items;
}

// The plain floor of the same work: one descriptor allocated, cleared and
// freed per item.
void plain_descriptors(int count) {
  std::vector<void *> blocks(static_cast<std::size_t>(count));
  for (auto &block : blocks) {
    block = std::malloc(sizeof(KVUI_descriptor_s));
    std::memset(block, 0, sizeof(KVUI_descriptor_s));
    benchmark::DoNotOptimize(block);
  }
  for (void *block : blocks)
    std::free(block);
}

// A settings dialog of 40 items and one of 400, the most an application's
// dialog holds ("growth" per item), beside the plain floor ("ratio").
void BM_BuildRunAndConfirm(benchmark::State &state) {
  constexpr int SMALL = 40, LARGE = 400;
  start_session();
  std::vector<int> small_ints, large_ints;
  std::vector<double> small_reals, large_reals;
  std::vector<MT_item_s> small = items_of(SMALL, small_ints, small_reals);
  std::vector<MT_item_s> large = items_of(LARGE, large_ints, large_reals);
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        std::vector<MT_item_s> &items = n == SMALL ? small : large;
        HL_queue_press(HL_NAV_OK);
        benchmark::DoNotOptimize(mtDialogExtended("Settings", "Settings", n, items.data(), nullptr));
      },
      plain_descriptors);
}
BENCHMARK(BM_BuildRunAndConfirm);

// A generated dialog of 30,000 items beside one of 10,000, built, run and
// confirmed: "growth" is the cost per item of the large one over that of
// the small one (flat is 1), "ratio" the large one's over the plain floor.
// The heap both need is held from the start. 30,000 items is the largest
// size: a dialog's records for 100,000 items pass a gigabyte.
void BM_LargeDialogPerItem(benchmark::State &state) {
  constexpr int SMALL = 10000;
  constexpr int LARGE = 30000;
  start_session();
  // The large dialog's records pass the allocator's trimming threshold.
  bench::hold_heap(std::size_t{256} << 20);
  std::vector<int> small_ints, large_ints;
  std::vector<double> small_reals, large_reals;
  std::vector<MT_item_s> small = items_of(SMALL, small_ints, small_reals);
  std::vector<MT_item_s> large = items_of(LARGE, large_ints, large_reals);
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        std::vector<MT_item_s> &items = n == SMALL ? small : large;
        HL_queue_press(HL_NAV_OK);
        benchmark::DoNotOptimize(mtDialogExtended("Settings", "Settings", n, items.data(), nullptr));
      },
      plain_descriptors);
}
BENCHMARK(BM_LargeDialogPerItem)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
