// Opening the keyboard shortcuts dialog over a session's toolbars: every
// command of every offered toolbar gets its place in the dialog's
// categories. The cost of one command with 50 toolbars of 100 commands
// offered is timed beside that with 5 in the same run ("growth"; flat is
// 1, the aim is within 2): nothing done per command may search the
// session's tables.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_pair.h"
#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "session_reset.h"
#include <kvui/amx.h>
#include <kvui/amx_accel.h>
#include <kvui/amx_customize.h>
#include <kvui/dlg.h>
#include <kvui/mt_init.h>

namespace {

using bench::cpu_ns_of;

constexpr int COMMANDS_PER_TOOLBAR = 100;
constexpr int FEW_TOOLBARS = 5;
constexpr int MANY_TOOLBARS = 50;

void start_session() {
  kvui_test_reset_session();
  HL_install();
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);
}

std::vector<AMX__action_list_s *> make_toolbars(int count) {
  std::vector<AMX__action_list_s *> toolbars;
  for (int t = 0; t < count; ++t) {
    const std::string bar = "BAR_" + std::to_string(t);
    AMX__action_list_s *list = AMX__create_toolbar(bar.c_str());
    AMX__set_action_list_title(list, bar.c_str());
    for (int c = 0; c < COMMANDS_PER_TOOLBAR; ++c) {
      const std::string name = bar + "_COMMAND_" + std::to_string(c);
      AMX__action_s *action = AMX__create_button_action(name.c_str());
      AMX__set_action_title(action, name.c_str());
      AMX__add_action_item(name.c_str(), list, action, -1);
    }
    toolbars.push_back(list);
  }
  return toolbars;
}

// Only the first `count` toolbars are offered (not timed).
void offer(const std::vector<AMX__action_list_s *> &toolbars, int count) {
  for (int t = 0; t < static_cast<int>(toolbars.size()); ++t)
    toolbars[static_cast<std::size_t>(t)]->available = t < count;
}

void open_and_close() {
  MT_amx_keyboard_dialog();
  HL_queue_press(HL_NAV_BACK);
  HL_run_pending();
}

void BM_KeyboardDialogOpen(benchmark::State &state) {
  start_session();
  const std::vector<AMX__action_list_s *> toolbars = make_toolbars(MANY_TOOLBARS);
  for (int count : {FEW_TOOLBARS, MANY_TOOLBARS}) {
    offer(toolbars, count);
    open_and_close();
  }
  double few_ns = 0;
  double many_ns = 0;
  for (auto _ : state) {
    offer(toolbars, FEW_TOOLBARS);
    few_ns += cpu_ns_of(open_and_close);
    offer(toolbars, MANY_TOOLBARS);
    many_ns += cpu_ns_of(open_and_close);
  }
  const double iterations = static_cast<double>(state.iterations());
  const double few = FEW_TOOLBARS * COMMANDS_PER_TOOLBAR;
  const double many = MANY_TOOLBARS * COMMANDS_PER_TOOLBAR;
  state.counters["ns_per_command"] = many_ns / (iterations * many);
  state.counters["few_ns_per_command"] = few_ns / (iterations * few);
  state.counters["growth"] = few_ns > 0 ? (many_ns / many) / (few_ns / few) : 0;
}
BENCHMARK(BM_KeyboardDialogOpen)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
