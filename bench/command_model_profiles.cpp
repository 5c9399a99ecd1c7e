// Keys, profiles and layouts at the scale of a full session, each beside a
// plain baseline or its own smaller scale in the same run, in thread CPU
// time so that other work on the machine does not tilt the ratios:
//   - key presses among 100,000 bindings beside std::unordered_map::find of
//     the same texts, the keys of 1,000 actions spread over them and of all
//     of them ("ratio" and "growth");
//   - building a profile content (10,000 actions, 1,000 changed by the
//     user) and switching applications over 500 bars, per action at 10,000
//     beside per action at 1,000;
//   - a layout that reorders a whole bar, per item at 2,000 beside per item
//     at 200.
#include <benchmark/benchmark.h>

#include <ctime>
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <kvui/amx.h>
#include <kvui/amx_accel.h>
#include <kvui/amx_profiles.h>
#include <kvui/evt.h>
#include "headless/headless.h"
#include "bench_pair.h"
#include "session_reset.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

constexpr int ACTIONS_PER_BAR = 20;
constexpr int CHANGED_EVERY = 10;

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// 0 to n-1 in an order fixed from run to run.
std::vector<int> shuffled(int n) {
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(n));
  return order;
}

void fresh_session() {
  kvui_test_reset_session();
  HL_reset();
}

std::string key_name(int i) { return "K" + std::to_string(i); }

// ---- A key press ----

void BM_KeyPressAmongBindings(benchmark::State &state) {
  constexpr int FEW_KEYS = 1000;
  constexpr int BINDINGS = 100000;
  fresh_session();
  std::unordered_map<std::string, AMX__action_s *> baseline;
  std::vector<std::string> keys;
  std::vector<std::string> texts;
  for (int i = 0; i < BINDINGS; ++i) {
    AMX__action_s *action = AMX__create_button_action(("CMD_" + std::to_string(i)).c_str());
    keys.push_back(key_name(i));
    const std::string text = AMX__compose_accelerator_text(keys.back().c_str(), AMX_ACCEL_CTRL);
    AMX__add_accelerator(action, text.c_str(), AMX_ACCEL_GLOBAL);
    baseline.emplace(text, action);
    texts.push_back(text);
  }
  // The keys pressed: the first n of the actions in a shuffled order, so
  // that neither size walks the records in the order they were made.
  const std::vector<int> order = shuffled(BINDINGS);
  const auto pressed = [&](int n, const std::vector<std::string> &of, auto press) {
    for (int i = 0; i < n; ++i)
      press(of[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
  };
  bench::paired_growth(
      state, FEW_KEYS, BINDINGS,
      [&](int n) {
        pressed(n, keys, [](const std::string &key) {
          benchmark::DoNotOptimize(AMX__ask_action_by_accelerator(AMX_ACCEL_CTRL, key.c_str()));
        });
      },
      [&](int n) {
        pressed(n, texts, [&](const std::string &text) { benchmark::DoNotOptimize(baseline.find(text)); });
      });
  fresh_session();
}
BENCHMARK(BM_KeyPressAmongBindings)->Unit(benchmark::kMillisecond);

// ---- Building a profile content and an application switch ----

void enter(const char *application) {
  if (AMX_ask_top_application() != nullptr) {
    AMX_suspend_application_ui_exit();
    AMX_resume_application_ui_exit();
  }
  AMX_push_application(application);
  AMX_suspend_application_ui_init();
  AMX_resume_application_ui_init();
  EVT__dispatch_workproc_cbs();
}

// A session of `count` actions in count / 20 toolbars, every tenth action
// with a key the user bound in modelling; answers the CPU seconds of
// building the profile content and of leaving modelling and coming back.
double profile_round(int count) {
  fresh_session();
  AMX_push_application("NOPART");
  enter("MODELING");
  for (int b = 0; b < count / ACTIONS_PER_BAR; ++b) {
    AMX__action_list_s *bar = AMX__create_toolbar(("bar" + std::to_string(b)).c_str());
    for (int i = 0; i < ACTIONS_PER_BAR; ++i) {
      const int n = b * ACTIONS_PER_BAR + i;
      const std::string name = "CMD_" + std::to_string(n);
      AMX__action_s *action = AMX__create_button_action(name.c_str());
      AMX__add_action_item(name.c_str(), bar, action, -1);
      if (n % CHANGED_EVERY == 0)
        AMX__add_accelerator_with_origin(action, ("Ctrl+" + key_name(n)).c_str(), AMX_ORIGIN_CUSTOM,
                                         AMX_ACCEL_APPLICATION);
    }
  }
  const double t0 = cpu_seconds();
  AMX__content_s *content = AMX__build_content(nullptr, AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
  const double built = cpu_seconds() - t0;
  AMX__free_content(content);
  const double t1 = cpu_seconds();
  enter("DRAFTING");
  enter("MODELING");
  const double switched = cpu_seconds() - t1;
  fresh_session();
  return built + switched;
}

void BM_ProfileBuildAndApplicationSwitch(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  constexpr int SMALL = 1000;
  bench::hold_heap(std::size_t{256} << 20);
  profile_round(count);
  profile_round(SMALL);
  double large = 0;
  double small = 0;
  for (auto _ : state) {
    large += profile_round(count) / count;
    small += profile_round(SMALL) / SMALL;
  }
  state.counters["us_per_action"] = large * 1e6 / static_cast<double>(state.iterations());
  state.counters["per_action_ratio_to_1000"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_ProfileBuildAndApplicationSwitch)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);

// ---- A layout that reorders a whole bar ----

// CPU seconds of applying a layout that reverses a bar of `count` items.
double reorder(int count) {
  fresh_session();
  AMX__action_list_s *bar = AMX__create_toolbar("Long");
  AMX__layout_s *layout = AMX__new_layout();
  AMX__bar_layout_s *stored = AMX__new_bar_layout(layout, "Long", AMX_LIST_TOOLBAR);
  for (int i = 0; i < count; ++i) {
    const std::string name = "CMD_" + std::to_string(i);
    AMX__action_s *action = AMX__create_button_action(name.c_str());
    AMX__add_action_item(name.c_str(), bar, action, -1);
    AMX__item_info_s *item = AMX__new_item_layout(stored, name.c_str(), AMX_ACTION_BUTTON);
    item->index = count - 1 - i;
    item->marks = AMX_ITEM_CHANGED_INDEX;
  }
  const double t0 = cpu_seconds();
  AMX__apply_layout_to_list(bar, nullptr, layout);
  const double spent = cpu_seconds() - t0;
  AMX__free_layout(layout);
  fresh_session();
  return spent;
}

void BM_LayoutReordersABar(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  constexpr int SMALL = 200;
  bench::hold_heap(std::size_t{64} << 20);
  reorder(count);
  reorder(SMALL);
  double large = 0;
  double small = 0;
  for (auto _ : state) {
    large += reorder(count) / count;
    small += reorder(SMALL) / SMALL;
  }
  state.counters["us_per_item"] = large * 1e6 / static_cast<double>(state.iterations());
  state.counters["per_item_ratio_to_200"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_LayoutReordersABar)->Arg(2000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
