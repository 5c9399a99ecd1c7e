// The command model at the scale of a full session: 10,000 actions in 500
// lists, each action made, shown by an entry, then found by name and by
// widget. The time per action at 10,000 is compared with the time per
// action at 1,000 in the same run: with indexed session tables the ratio
// stays near 1.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include <kvui/amx.h>
#include "headless/headless.h"

namespace {

constexpr int ACTIONS_PER_LIST = 20;

struct made_s {
  std::vector<AMX__action_s *> actions;
  std::vector<AMX__action_list_s *> lists;
};

// Makes `count` actions in count / 20 lists and finds each one back.
made_s build_and_find(int count, const std::vector<std::string> &names) {
  made_s made;
  for (int l = 0; l < count / ACTIONS_PER_LIST; ++l) {
    AMX__action_list_s *list = AMX__create_toolbar(("bar" + std::to_string(l)).c_str());
    made.lists.push_back(list);
    for (int i = 0; i < ACTIONS_PER_LIST; ++i) {
      const std::string &name = names[static_cast<std::size_t>(l * ACTIONS_PER_LIST + i)];
      AMX__action_s *action = AMX__create_button_action(name.c_str());
      AMX__add_action_item(name.c_str(), list, action, -1);
      made.actions.push_back(action);
    }
  }
  for (std::size_t i = 0; i < made.actions.size(); ++i) {
    AMX__action_s *action = made.actions[i];
    benchmark::DoNotOptimize(AMX__find_action(names[i].c_str(), AMX_ACTION_BUTTON));
    benchmark::DoNotOptimize(AMX__find_action_by_widget(action->widget));
    benchmark::DoNotOptimize(AMX__find_action_list_by_widget(made.lists[i / ACTIONS_PER_LIST]->widget));
  }
  return made;
}

void tear_down(made_s &made) {
  for (auto it = made.lists.rbegin(); it != made.lists.rend(); ++it)
    AMX__destroy_action_list(*it);
  for (auto it = made.actions.rbegin(); it != made.actions.rend(); ++it)
    AMX__destroy_action(*it);
}

std::vector<std::string> names_for(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    names.push_back("KV_COMMAND_" + std::to_string(i));
  return names;
}

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds per action for one build-and-find of `count` actions (CPU
// time, so that other work on the machine does not tilt the ratio).
double per_action(int count, const std::vector<std::string> &names) {
  const double start = cpu_seconds();
  made_s made = build_and_find(count, names);
  const double spent = cpu_seconds() - start;
  tear_down(made);
  return spent / count;
}

void BM_CommandModelScale(benchmark::State &state) {
  HL_reset();
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> names = names_for(count);
  const std::vector<std::string> small_names = names_for(1000);
  double large = 0;
  double small = 0;
  for (auto _ : state) {
    made_s made = build_and_find(count, names);
    state.PauseTiming();
    tear_down(made);
    large += per_action(count, names);
    small += per_action(1000, small_names);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_action_ratio_to_1000"] = small > 0 ? large / small : 0;
  HL_reset();
}
BENCHMARK(BM_CommandModelScale)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
