// The Customize dialog at the scale of a full session. Opening it lists
// every command of every bar as a category: the cost of one command with
// 50 toolbars of 100 commands is set beside that with 5 ("growth", flat is
// 1). A toolbar removed while the dialog is open rebuilds the rows once: the
// cost per row with 50 toolbars beside that with 5 ("growth"). 50 toolbars
// of 100 commands is more than a session offers. Beside each ("ratio"), the
// plain form of the same rows: every command put in its bar's category of a
// hash map, and the rows of the bars left made again as a vector.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"
#include "host_services.h"
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "session_reset.h"
#include <kvui/amx.h>
#include <kvui/amx_customize.h>
#include <kvui/dlg.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"

namespace {

using bench::cpu_ns_of;

constexpr int COMMANDS_PER_TOOLBAR = 100;
constexpr int FEW_TOOLBARS = 5;
constexpr int MANY_TOOLBARS = 50;
// Heap kept with the process, above the largest session's peak.
constexpr std::size_t HEAP_HELD = std::size_t{128} << 20;

// Both sizes run once untimed over a held heap, so that neither side pays
// the first touches of fresh pages.
template <typename Run> void warm(Run run) {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  (void)held;
  run(FEW_TOOLBARS);
  run(MANY_TOOLBARS);
}

std::vector<AMX__action_list_s *> make_session(int toolbars) {
  kvui_test_reset_session();
  bench::register_host_services();
  HL_reset();
  DLG_manager_init(10, 20, 400, 600);
  std::vector<AMX__action_list_s *> lists;
  for (int t = 0; t < toolbars; ++t) {
    const std::string bar = "BAR_" + std::to_string(t);
    AMX__action_list_s *list = AMX__create_toolbar(bar.c_str());
    AMX__set_action_list_title(list, bar.c_str());
    for (int c = 0; c < COMMANDS_PER_TOOLBAR; ++c) {
      const std::string name = bar + "_" + std::to_string(c);
      AMX__action_s *action = AMX__create_button_action(name.c_str());
      AMX__set_action_title(action, name.c_str());
      AMX__add_action_item(name.c_str(), list, action, -1);
    }
    lists.push_back(list);
  }
  return lists;
}

// CPU time of opening and closing the dialog over `toolbars` toolbars.
double open_ns(int toolbars) {
  make_session(toolbars);
  HL_queue_choose_item("#45", "Close");
  return cpu_ns_of([] { MT_amx_customize_dialog(); });
}

// CPU time of removing one toolbar while the dialog is open.
double removal_ns(int toolbars) {
  std::vector<AMX__action_list_s *> lists = make_session(toolbars);
  double spent = 0;
  HL_queue_call(
      [&] {
        spent = cpu_ns_of([&] {
          AMX__notify_customize_dialog(lists.front(), AMX_CUSTOMIZE_LIST_REMOVED);
          AMX__destroy_action_list(lists.front());
        });
      },
      "remove a toolbar");
  HL_queue_choose_item("#45", "Close");
  MT_amx_customize_dialog();
  return spent;
}

// The plain rows of `toolbars` bars: each command in its bar's category;
// with `removed` the first bar goes and the rows are made again.
double plain_rows_ns(int toolbars, bool removed) {
  std::unordered_map<std::string, std::vector<std::string>> categories;
  const auto fill = [&](int first) {
    categories.clear();
    for (int t = first; t < toolbars; ++t) {
      const std::string bar = "BAR_" + std::to_string(t);
      auto &rows = categories[bar];
      for (int c = 0; c < COMMANDS_PER_TOOLBAR; ++c)
        rows.push_back(bar + "_" + std::to_string(c));
    }
  };
  if (!removed)
    return cpu_ns_of([&] { fill(0); });
  fill(0);
  return cpu_ns_of([&] { fill(1); });
}

void report(benchmark::State &state, const double ns[4], int few_ops, int many_ops) {
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, few_ops, many_ops, ns[0] / (iterations * few_ops), ns[1] / (iterations * many_ops),
                         ns[2] / (iterations * few_ops), ns[3] / (iterations * many_ops));
}

void BM_CustomizeOpen(benchmark::State &state) {
  warm(open_ns);
  double ns[4] = {};
  for (auto _ : state) {
    ns[0] += open_ns(FEW_TOOLBARS);
    ns[1] += open_ns(MANY_TOOLBARS);
    ns[2] += plain_rows_ns(FEW_TOOLBARS, false);
    ns[3] += plain_rows_ns(MANY_TOOLBARS, false);
  }
  report(state, ns, FEW_TOOLBARS * COMMANDS_PER_TOOLBAR, MANY_TOOLBARS * COMMANDS_PER_TOOLBAR);
}
BENCHMARK(BM_CustomizeOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CustomizeToolbarRemoved(benchmark::State &state) {
  warm(removal_ns);
  double ns[4] = {};
  for (auto _ : state) {
    ns[0] += removal_ns(FEW_TOOLBARS);
    ns[1] += removal_ns(MANY_TOOLBARS);
    ns[2] += plain_rows_ns(FEW_TOOLBARS, true);
    ns[3] += plain_rows_ns(MANY_TOOLBARS, true);
  }
  report(state, ns, FEW_TOOLBARS, MANY_TOOLBARS);
}
BENCHMARK(BM_CustomizeToolbarRemoved)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace


