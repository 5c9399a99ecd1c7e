// Unwinding nested dialogs after an error: a dialog opened from each
// dialog's callback, up to the depth bound, then an error raised in the
// innermost loop that passes out through every dialog's recovery. The cost
// per dialog must not grow with the depth: the counter "per_dialog_ratio"
// compares the time per dialog at the bound with the time per dialog at a
// quarter of it (about 1 when unwinding is linear, about 4 when quadratic).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/mt.h>
#include "headless/headless.h"

namespace {

constexpr int kRaisedCode = 4711;
using clock_type = std::chrono::steady_clock;

struct values_s {
  int count = 3;
  double length = 2.5;
  int flag = 0;
};

clock_type::time_point g_raised;

void open_dialog(int depth, int deepest) {
  HL_queue_call(
      [depth, deepest] {
        if (depth == deepest) {
          g_raised = clock_type::now();
          ERROR_raise(kRaisedCode);
        }
        open_dialog(depth + 1, deepest);
      },
      "open the next dialog");
  values_s values;
  MT_item_s items[3];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  items[0].type = MT_INTEGER;
  items[0].label = "Count";
  items[0].data = &values.count;
  items[1].type = MT_REAL;
  items[1].label = "Length";
  items[1].data = &values.length;
  items[2].type = MT_TOGGLE_BUTTON;
  items[2].label = "Flag";
  items[2].data = &values.flag;
  mtDialogExtended("Nested", "Nested", 3, items, nullptr);
}

// Seconds spent unwinding `depth` nested dialogs.
double unwind_seconds(int depth) {
  HL_reset();
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);
  try {
    open_dialog(1, depth);
  } catch (const ERROR_exception_s &) {
  }
  return std::chrono::duration<double>(clock_type::now() - g_raised).count();
}

void BM_UnwindNestedDialogs(benchmark::State &state) {
  HL_install();
  // The outermost dialog runs inside no other loop.
  const int deepest = DLG_MAX_LOOP_DEPTH - 1;
  const int quarter = deepest / 4;
  double at_bound = 0.0;
  double at_quarter = 0.0;
  for (auto _ : state) {
    at_bound += unwind_seconds(deepest);
    at_quarter += unwind_seconds(quarter);
  }
  const double per_bound = at_bound / deepest;
  const double per_quarter = at_quarter / quarter;
  state.counters["dialogs"] = deepest;
  state.counters["per_dialog_us"] = 1e6 * per_bound / static_cast<double>(state.iterations());
  state.counters["per_dialog_ratio"] = per_quarter > 0.0 ? per_bound / per_quarter : 0.0;
}
BENCHMARK(BM_UnwindNestedDialogs)->Unit(benchmark::kMillisecond);

int quiet_panic(DLG_cb_data_s *, void *, void *) { return 0; }

int allocate(KVUI_DIALOG_CLASS dialog_class) {
  KVUI_dialog_attributes_s *attributes = nullptr;
  const int dialog = DLG_allocate_dialog(DLG_NULL_DIALOG_ID, false, dialog_class, "Nested", "bench",
                                         0, 0, false, &attributes);
  if (attributes != nullptr)
    attributes->title = "Nested";
  return dialog;
}

// Seconds spent on the error clean-up of `depth` dialogs standing above a
// dialog-launching dialog, beneath which a dialog keeps a panic callback
// that must not run: per level, the panic dispatch, then the dialog goes.
double panic_unwind_seconds(int depth) {
  HL_reset();
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);
  DLG_set_current_to_top();
  const int keeper = allocate(KVUI_DIALOG_CLASS_TOOLKIT);
  DLG_set_panic_cb(keeper, quiet_panic, nullptr);
  allocate(KVUI_DIALOG_CLASS_LAUNCHING);
  std::vector<int> nested;
  for (int i = 0; i < depth; ++i)
    nested.push_back(allocate(KVUI_DIALOG_CLASS_TOOLKIT));
  const auto start = clock_type::now();
  for (auto it = nested.rbegin(); it != nested.rend(); ++it) {
    DLG_dispatch_panic_cbs(0, 2);
    DLG_deactivate_dialog(*it, true);
  }
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Per level at 1,000 nested beside per level at 100: about 1 when the
// clean-up is linear in the depth, about 10 when quadratic.
void BM_PanicWalkBeneathLaunchingDialog(benchmark::State &state) {
  HL_install();
  constexpr int small = 100;
  constexpr int large = 1000;
  double at_small = 0.0;
  double at_large = 0.0;
  for (auto _ : state) {
    at_large += panic_unwind_seconds(large);
    at_small += panic_unwind_seconds(small);
  }
  const double per_small = at_small / small;
  const double per_large = at_large / large;
  state.counters["per_level_us_100"] = 1e6 * per_small / static_cast<double>(state.iterations());
  state.counters["per_level_us_1000"] = 1e6 * per_large / static_cast<double>(state.iterations());
  state.counters["per_level_ratio"] = per_small > 0.0 ? per_large / per_small : 0.0;
}
BENCHMARK(BM_PanicWalkBeneathLaunchingDialog)->Unit(benchmark::kMillisecond);

} // namespace
