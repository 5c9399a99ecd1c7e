// Building a dialog from an item array, running it modally and ending it
// with OK, at the sizes application dialogs reach (a few dozen items for
// most, a few hundred for the largest settings dialogs).
#include <benchmark/benchmark.h>

#include <vector>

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

void BM_BuildRunAndConfirm(benchmark::State &state) {
  start_session();
  std::vector<int> ints;
  std::vector<double> reals;
  std::vector<MT_item_s> items = items_of(static_cast<int>(state.range(0)), ints, reals);
  for (auto _ : state) {
    HL_queue_press(HL_NAV_OK);
    const int response = mtDialogExtended("Settings", "Settings",
                                          static_cast<int>(items.size()), items.data(), nullptr);
    benchmark::DoNotOptimize(response);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildRunAndConfirm)->Arg(20)->Arg(100)->Arg(400);

} // namespace
