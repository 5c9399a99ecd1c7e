// Keys, profiles and layouts at the scale of a full session, each beside a
// plain baseline or its own smaller scale in the same run, in thread CPU
// time so that other work on the machine does not tilt the ratios:
//   - key presses among 100,000 bindings beside std::unordered_map::find of
//     the same texts, the keys of 1,000 actions spread over them and of all
//     of them ("ratio" and "growth");
//   - building a profile content (every tenth action changed by the user)
//     and switching applications, over bars of 20 actions, per action at
//     100,000 actions beside per action at 1,000 ("growth",
//     "growth_per_decade" at most 2) and beside the plain bookkeeping of
//     the same: a vector of the actions' names and keys with a hash index,
//     and the bars' states saved by name and read back ("ratio");
//   - a layout that reorders a whole bar, per item at 1,000 beside per
//     item at 100 (the sizes of bars: see the case), and beside placing the
//     items of a vector by a hash of the layout's indexes.
#include <benchmark/benchmark.h>

#include <ctime>
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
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

constexpr int SMALL = 1000, LARGE = 100000;

// CPU seconds of the library's work and of its plain baseline.
struct spent_s {
  double library = 0, baseline = 0;
};

// The plain bookkeeping of a profile content and an application switch:
// every action's name and key in a vector with a hash index by name, each
// bar's item names, and on a switch each bar's state saved by name and
// read back.
struct plain_session_s {
  struct action_s {
    std::string name, key;
  };
  std::vector<std::string> bar_names;
  std::vector<std::vector<int>> bars;
  std::vector<action_s> actions;

  explicit plain_session_s(int count) {
    for (int b = 0; b < count / ACTIONS_PER_BAR; ++b) {
      bar_names.push_back("bar" + std::to_string(b));
      bars.emplace_back();
      for (int i = 0; i < ACTIONS_PER_BAR; ++i) {
        const int n = b * ACTIONS_PER_BAR + i;
        bars.back().push_back(n);
        actions.push_back({"CMD_" + std::to_string(n), n % CHANGED_EVERY == 0 ? "Ctrl+" + key_name(n) : ""});
      }
    }
  }
  void build_content() const {
    std::vector<std::pair<std::string, std::string>> content;
    std::unordered_map<std::string, std::size_t> index;
    std::vector<std::vector<std::string>> bar_items;
    for (const std::vector<int> &bar : bars) {
      bar_items.emplace_back();
      for (int n : bar) {
        const action_s &a = actions[static_cast<std::size_t>(n)];
        bar_items.back().push_back(a.name);
        index.emplace(a.name, content.size());
        content.emplace_back(a.name, a.key);
      }
    }
    benchmark::DoNotOptimize(content.data());
  }
  void switch_applications() const {
    std::unordered_map<std::string, bool> saved;
    for (const std::string &name : bar_names)
      saved[name] = true;
    bool shown = true;
    for (const std::string &name : bar_names)
      shown = shown && saved.at(name);
    benchmark::DoNotOptimize(shown);
  }
};

// A session of `count` actions in count / 20 toolbars, every tenth action
// with a key the user bound in modelling; answers the CPU seconds of
// building the profile content and of leaving modelling and coming back,
// and of the plain bookkeeping of the same.
spent_s profile_round(int count) {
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
  spent_s spent;
  const double t0 = cpu_seconds();
  AMX__content_s *content = AMX__build_content(nullptr, AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
  const double built = cpu_seconds() - t0;
  AMX__free_content(content);
  const double t1 = cpu_seconds();
  enter("DRAFTING");
  enter("MODELING");
  spent.library = built + (cpu_seconds() - t1);
  fresh_session();
  const plain_session_s plain(count);
  const double t2 = cpu_seconds();
  plain.build_content();
  plain.switch_applications();
  plain.switch_applications();
  spent.baseline = cpu_seconds() - t2;
  return spent;
}

// Per action at each size, library and baseline, into growth_counters.
template <typename Round>
void sized_rounds(benchmark::State &state, Round round, int small_size = SMALL, int large_size = LARGE) {
  round(small_size);
  round(large_size);
  spent_s small, large;
  for (auto _ : state) {
    const spent_s s = round(small_size), l = round(large_size);
    small.library += s.library;
    small.baseline += s.baseline;
    large.library += l.library;
    large.baseline += l.baseline;
  }
  const double it = static_cast<double>(state.iterations());
  const auto ns = [it](double seconds, int n) { return seconds * 1e9 / (it * n); };
  bench::growth_counters(state, small_size, large_size, ns(small.library, small_size),
                         ns(large.library, large_size), ns(small.baseline, small_size),
                         ns(large.baseline, large_size));
}

void BM_ProfileBuildAndApplicationSwitch(benchmark::State &state) {
  bench::hold_heap(std::size_t{256} << 20);
  sized_rounds(state, profile_round);
}
BENCHMARK(BM_ProfileBuildAndApplicationSwitch)->Iterations(2)->Unit(benchmark::kMillisecond);

// ---- A layout that reorders a whole bar ----

// A bar holds some hundreds of items at most, and the windowing layer keeps
// a bar's items in an array, where moving one item shifts those between
// its two places: a layout that reverses a whole bar moves every item, so
// the windowing layer's part of it grows with the square of the bar. The
// sizes are those of bars: 100 and 1,000 items.
constexpr int SMALL_BAR = 100, LARGE_BAR = 1000;

// CPU seconds of applying a layout that reverses a bar of `count` items,
// and of placing the same items of a vector by a hash of the layout's
// indexes.
spent_s reorder(int count) {
  fresh_session();
  AMX__action_list_s *bar = AMX__create_toolbar("Long");
  AMX__layout_s *layout = AMX__new_layout();
  AMX__bar_layout_s *stored = AMX__new_bar_layout(layout, "Long", AMX_LIST_TOOLBAR);
  std::vector<std::string> items;
  std::vector<std::pair<std::string, int>> plain_layout;
  for (int i = 0; i < count; ++i) {
    const std::string name = "CMD_" + std::to_string(i);
    AMX__action_s *action = AMX__create_button_action(name.c_str());
    AMX__add_action_item(name.c_str(), bar, action, -1);
    AMX__item_info_s *item = AMX__new_item_layout(stored, name.c_str(), AMX_ACTION_BUTTON);
    item->index = count - 1 - i;
    item->marks = AMX_ITEM_CHANGED_INDEX;
    items.push_back(name);
    plain_layout.emplace_back(name, count - 1 - i);
  }
  spent_s spent;
  const double t0 = cpu_seconds();
  AMX__apply_layout_to_list(bar, nullptr, layout);
  spent.library = cpu_seconds() - t0;
  AMX__free_layout(layout);
  fresh_session();
  const double t1 = cpu_seconds();
  std::unordered_map<std::string, int> index;
  for (const auto &[name, at] : plain_layout)
    index.emplace(name, at);
  std::vector<std::string> placed(items.size());
  for (std::string &name : items)
    placed[static_cast<std::size_t>(index.at(name))] = std::move(name);
  spent.baseline = cpu_seconds() - t1;
  benchmark::DoNotOptimize(placed.data());
  return spent;
}

void BM_LayoutReordersABar(benchmark::State &state) {
  bench::hold_heap(std::size_t{64} << 20);
  sized_rounds(state, reorder, SMALL_BAR, LARGE_BAR);
}
BENCHMARK(BM_LayoutReordersABar)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
