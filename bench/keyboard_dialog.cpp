// Opening the keyboard shortcuts dialog over a session's toolbars: every
// command of every offered toolbar gets its place in the dialog's
// categories. The cost of one command with 50 toolbars of 100 commands
// offered (more than a session offers) is timed beside that with 5 in the
// same run ("growth"; flat is 1, the aim is within 2): nothing done per
// command may search the session's tables. Beside it ("ratio"), each
// offered command put plainly in its toolbar's category of a hash map.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"
#include "host_services.h"
#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "session_reset.h"
#include <kvui/amx.h>
#include <kvui/amx_accel.h>
#include <kvui/amx_customize.h>
#include <kvui/dlg.h>
#include <kvui/mt_init.h>

namespace {

constexpr int COMMANDS_PER_TOOLBAR = 100;
constexpr int FEW_TOOLBARS = 5;
constexpr int MANY_TOOLBARS = 50;

void start_session() {
  kvui_test_reset_session();
  bench::register_host_services();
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
  std::vector<std::vector<std::string>> names(MANY_TOOLBARS);
  for (int t = 0; t < MANY_TOOLBARS; ++t)
    for (int c = 0; c < COMMANDS_PER_TOOLBAR; ++c)
      names[static_cast<std::size_t>(t)].push_back("BAR_" + std::to_string(t) + "_COMMAND_" + std::to_string(c));
  bench::paired_growth(
      state, FEW_TOOLBARS * COMMANDS_PER_TOOLBAR, MANY_TOOLBARS * COMMANDS_PER_TOOLBAR,
      [&](int commands) {
        offer(toolbars, commands / COMMANDS_PER_TOOLBAR);
        open_and_close();
      },
      [&](int commands) {
        std::unordered_map<std::string, std::vector<const std::string *>> categories;
        for (int t = 0; t < commands / COMMANDS_PER_TOOLBAR; ++t) {
          auto &category = categories["BAR_" + std::to_string(t)];
          for (const std::string &name : names[static_cast<std::size_t>(t)])
            category.push_back(&name);
        }
        benchmark::DoNotOptimize(categories.size());
      });
}
BENCHMARK(BM_KeyboardDialogOpen)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
