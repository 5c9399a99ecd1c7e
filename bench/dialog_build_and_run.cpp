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

// Beside it, the plain floor of the same work: one descriptor allocated,
// cleared and freed per item.
void BM_BuildRunAndConfirm(benchmark::State &state) {
  start_session();
  std::vector<int> ints;
  std::vector<double> reals;
  std::vector<MT_item_s> items = items_of(static_cast<int>(state.range(0)), ints, reals);
  std::vector<void *> blocks(items.size());
  bench::paired(
      state, 1,
      [&] {
        HL_queue_press(HL_NAV_OK);
        const int response = mtDialogExtended("Settings", "Settings",
                                              static_cast<int>(items.size()), items.data(), nullptr);
        benchmark::DoNotOptimize(response);
      },
      [&] {
        for (auto &block : blocks) {
          block = std::malloc(sizeof(KVUI_descriptor_s));
          std::memset(block, 0, sizeof(KVUI_descriptor_s));
          benchmark::DoNotOptimize(block);
        }
        for (void *block : blocks)
          std::free(block);
      });
  state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildRunAndConfirm)->Arg(20)->Arg(100)->Arg(400);

// A generated dialog of 30,000 items beside one of 10,000, built, run and
// confirmed: "growth" is the cost per item of the large one over that of
// the small one (flat is 1). The heap both need is held from the start.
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
  bench::growth(state, SMALL, LARGE, [&](int n) {
    std::vector<MT_item_s> &items = n == SMALL ? small : large;
    HL_queue_press(HL_NAV_OK);
    benchmark::DoNotOptimize(mtDialogExtended("Settings", "Settings", n, items.data(), nullptr));
  });
}
BENCHMARK(BM_LargeDialogPerItem)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
