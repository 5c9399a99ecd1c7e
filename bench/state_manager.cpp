// Cost of the state manager at the scale of a full menubar: 5,000 buttons
// whose expressions name a few states each, and 10,000 state toggles per
// run, beside 1,000 buttons ("growth"). A toggle touches only the buttons
// listed under its state; entering the quick-access-off state and a reset
// walk them all. Each case is set beside a plain form of its work
// ("ratio"). 5,000 buttons is a full menubar.
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include "session_reset.h"

namespace {

constexpr int BUTTONS = 5000;
constexpr int TOGGLES = 10000;
// The benchmark's buttons name 100 states (7 to 108 without the two that
// walk every button), as a full menubar spreads its expressions.
constexpr int STATE_SPAN = 100;
int bench_state(int i) {
  const int state = KVSTATE_NO_LOADED_PART + i % STATE_SPAN;
  return state < KVSTATE_QUICK_ACCESS_OFF ? state : state + 2;
}

struct menubar_s {
  std::vector<std::vector<int>> expressions;
  std::vector<std::string> names;
};

// Every button names two states; about BUTTONS * 2 / STATE_SPAN (100)
// buttons are listed under each state.
void build_menubar(menubar_s &menubar, int buttons = BUTTONS) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  menubar.expressions.resize(static_cast<std::size_t>(buttons));
  menubar.names.resize(static_cast<std::size_t>(buttons));
  for (int i = 0; i < buttons; ++i) {
    const int first = bench_state(i);
    const int second = bench_state(i / STATE_SPAN + 1);
    menubar.expressions[i] = {first, KVSTATE_AND, KVSTATE_NOT, second, KVSTATE_IN_SPECIAL, 0};
    menubar.names[i] = "BENCH_" + std::to_string(i);
    MB_standard_buttons_t record{};
    record.button_id = i + 1;
    record.type = 'b';
    record.name = menubar.names[i].c_str();
    record.required_states = menubar.expressions[i].data();
    MB_register_standard_buttons(&record, 1);
    const int id = i + 1;
    MB_configure_buttons(0, &id, 1, nullptr);
  }
  smUImanage(MB_ask_main_menubar());
}

// The same toggles done the plain way: per state a vector of the buttons
// that name it, each re-evaluated over an array of state values. `apply`
// takes each button's new sensitivity.
struct plain_states_s {
  std::array<bool, KVSTATE_NUM_STATES + 1> on{};
  std::vector<std::vector<int>> listed = std::vector<std::vector<int>>(KVSTATE_NUM_STATES + 1);
  std::vector<const int *> expressions;

  explicit plain_states_s(const menubar_s &menubar) {
    for (std::size_t b = 0; b < menubar.expressions.size(); ++b) {
      const int *expression = menubar.expressions[b].data();
      expressions.push_back(expression);
      for (const int *t = expression; *t != 0; ++t)
        if (*t > 0)
          listed[static_cast<std::size_t>(*t)].push_back(static_cast<int>(b));
    }
  }

  bool blocked(const int *expression) const {
    bool result = false;
    bool carry = true;
    bool negated = false;
    for (const int *t = expression; *t != 0; ++t) {
      if (*t == KVSTATE_AND) {
        carry = result;
        result = false;
      } else if (*t == KVSTATE_NOT) {
        negated = true;
      } else if (*t > 0) {
        const bool value = on[static_cast<std::size_t>(*t)];
        result = (negated ? !value : value) && carry;
        carry = true;
        negated = false;
      }
      if (t[1] != KVSTATE_AND && result)
        break;
    }
    return result;
  }

  template <typename Apply> void set(int state, bool value, Apply apply) {
    if (on[static_cast<std::size_t>(state)] == value)
      return;
    on[static_cast<std::size_t>(state)] = value;
    for (int b : listed[static_cast<std::size_t>(state)])
      apply(b, !blocked(expressions[static_cast<std::size_t>(b)]));
  }
};

constexpr int FEW_BUTTONS = 1000;

// The state manager's toggles beside the least a toggle must do: for each
// button naming the state, evaluate it and, when the menubar has it
// available, set its sensitivity on the menubar ("ratio", the figure that
// counts), with menubars of 1,000 and 5,000 buttons ("growth", per button
// a toggle touches). The same loop writing to a vector instead of the
// menubar is the floor of the evaluation alone ("vector_ns_per_op").
void BM_StateToggles(benchmark::State &state) {
  menubar_s menubar;
  std::unique_ptr<plain_states_s> on_menubar, on_vector;
  std::vector<char> sensitive;
  double vector_ns = 0;
  // Each toggle re-evaluates the buttons listed under its state.
  const auto touched = [](int buttons) { return TOGGLES * (buttons * 2 / STATE_SPAN); };
  bench::sized_pair(state, FEW_BUTTONS, BUTTONS, touched, [&](int buttons) {
    build_menubar(menubar, buttons);
    MB_menubar_data_s *bar = MB_ask_main_menubar();
    on_menubar = std::make_unique<plain_states_s>(menubar);
    on_vector = std::make_unique<plain_states_s>(menubar);
    sensitive.assign(menubar.expressions.size(), 0);
    auto library = [bar] {
      for (int i = 0; i < TOGGLES; ++i)
        smUIsetState(bar, bench_state(i), (i / STATE_SPAN) % 2 == 0);
    };
    // The floor, timed with the set-up: the same toggles writing to a vector.
    if (buttons == BUTTONS) {
      const auto to_vector = [&sensitive](int b, bool on) { sensitive[static_cast<std::size_t>(b)] = on; };
      const auto vector_loop = [&] {
        for (int i = 0; i < TOGGLES; ++i)
          on_vector->set(bench_state(i), (i / STATE_SPAN) % 2 == 0, to_vector);
        benchmark::DoNotOptimize(sensitive.data());
      };
      vector_loop();
      vector_ns += bench::cpu_ns_of(vector_loop);
    }
    auto baseline = [&, bar] {
      const auto to_menubar = [bar](int b, bool on) {
        if (MB_is_button_available(bar, b + 1))
          MB_set_sensitivity(bar, b + 1, on);
      };
      for (int i = 0; i < TOGGLES; ++i)
        on_menubar->set(bench_state(i), (i / STATE_SPAN) % 2 == 0, to_menubar);
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  const double total = static_cast<double>(state.iterations()) * touched(BUTTONS);
  state.counters["vector_ns_per_op"] = vector_ns / total;
  ERROR_take_captured_log();
}
BENCHMARK(BM_StateToggles)->Unit(benchmark::kMillisecond);

// Unregister each of 100 and of 50,000 buttons and register it again,
// oldest first, 50,000 operations at each size ("growth", flat is 1),
// beside the plain form ("ratio"): each button taken out of the hash sets
// of the states its expression names and put in the set of invisible ones,
// then back.
void BM_UnregisterButtons(benchmark::State &state) {
  constexpr int SMALL = 100, LARGE = 50000;
  menubar_s menubar;
  std::vector<std::unordered_set<int>> listed;
  std::unordered_set<int> invisible;
  const auto churn = [&menubar](int n) {
    MB_menubar_data_s *bar = MB_ask_main_menubar();
    for (int round = 0; round < LARGE / n; ++round)
      for (int id = 1; id <= n; ++id) {
        STATE_unregister_button(bar, id, menubar.expressions[static_cast<std::size_t>(id - 1)].data());
        STATE_register_invisible_button(MB_ask_button_attributes(bar, id));
      }
  };
  bench::sized_pair(state, SMALL, LARGE, [](int) { return LARGE; }, [&](int n) {
    build_menubar(menubar, n);
    // The lists reach their working size before the timing.
    churn(n);
    listed.assign(KVSTATE_NUM_STATES + 1, std::unordered_set<int>{});
    for (int b = 0; b < n; ++b)
      for (const int *t = menubar.expressions[static_cast<std::size_t>(b)].data(); *t != 0; ++t)
        if (*t > 0)
          listed[static_cast<std::size_t>(*t)].insert(b);
    auto library = [&churn, n] { churn(n); };
    auto baseline = [&, n] {
      for (int round = 0; round < LARGE / n; ++round)
        for (int b = 0; b < n; ++b) {
          for (const int *t = menubar.expressions[static_cast<std::size_t>(b)].data(); *t != 0; ++t)
            if (*t > 0) {
              std::unordered_set<int> &list = listed[static_cast<std::size_t>(*t)];
              list.erase(b);
              list.insert(b);
            }
          invisible.insert(b);
          invisible.erase(b);
        }
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  ERROR_take_captured_log();
}
BENCHMARK(BM_UnregisterButtons)->Iterations(3)->Unit(benchmark::kMillisecond);

// Entering and leaving quick-access-off and a reset: every button, with
// 1,000 and 5,000 buttons ("growth", per button), beside every button's
// expression evaluated over an array of state values and its sensitivity
// set on the menubar, three times ("ratio").
void BM_WalkEveryButton(benchmark::State &state) {
  menubar_s menubar;
  std::unique_ptr<plain_states_s> plain;
  bench::sized_pair(state, FEW_BUTTONS, BUTTONS, [](int n) { return n; }, [&](int buttons) {
    build_menubar(menubar, buttons);
    MB_menubar_data_s *bar = MB_ask_main_menubar();
    plain = std::make_unique<plain_states_s>(menubar);
    auto library = [bar] {
      smUIenterState(bar, KVSTATE_QUICK_ACCESS_OFF);
      smUIexitState(bar, KVSTATE_QUICK_ACCESS_OFF);
      smUIreset(bar);
    };
    auto baseline = [&, bar] {
      for (int pass = 0; pass < 3; ++pass)
        for (std::size_t b = 0; b < plain->expressions.size(); ++b)
          if (MB_is_button_available(bar, static_cast<int>(b) + 1))
            MB_set_sensitivity(bar, static_cast<int>(b) + 1, !plain->blocked(plain->expressions[b]));
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  ERROR_take_captured_log();
}
BENCHMARK(BM_WalkEveryButton)->Unit(benchmark::kMillisecond);

} // namespace
