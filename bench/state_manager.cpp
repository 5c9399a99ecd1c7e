// Cost of the state manager at the scale of a full menubar: 5,000 buttons
// whose expressions name a few states each, and 10,000 state toggles per
// run. A toggle touches only the buttons listed under its state; entering
// the quick-access-off state and a reset walk them all.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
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

// The state manager's toggles beside the least a toggle must do: for each
// button naming the state, evaluate it and, when the menubar has it
// available, set its sensitivity on the menubar ("ratio", the figure that
// counts). "ratio_to_vector" compares with the same loop writing to a
// vector instead of the menubar, the floor of the evaluation alone.
void BM_StateToggles(benchmark::State &state) {
  menubar_s menubar;
  build_menubar(menubar);
  MB_menubar_data_s *bar = MB_ask_main_menubar();
  plain_states_s on_menubar(menubar);
  plain_states_s on_vector(menubar);
  std::vector<char> sensitive(menubar.expressions.size());
  const auto to_menubar = [bar](int b, bool on) {
    if (MB_is_button_available(bar, b + 1))
      MB_set_sensitivity(bar, b + 1, on);
  };
  const auto to_vector = [&sensitive](int b, bool on) { sensitive[static_cast<std::size_t>(b)] = on; };
  double library_ns = 0;
  double menubar_ns = 0;
  double vector_ns = 0;
  for (auto _ : state) {
    library_ns += bench::cpu_ns_of([&] {
      for (int i = 0; i < TOGGLES; ++i)
        smUIsetState(bar, bench_state(i), (i / STATE_SPAN) % 2 == 0);
    });
    menubar_ns += bench::cpu_ns_of([&] {
      for (int i = 0; i < TOGGLES; ++i)
        on_menubar.set(bench_state(i), (i / STATE_SPAN) % 2 == 0, to_menubar);
    });
    vector_ns += bench::cpu_ns_of([&] {
      for (int i = 0; i < TOGGLES; ++i)
        on_vector.set(bench_state(i), (i / STATE_SPAN) % 2 == 0, to_vector);
    });
    benchmark::DoNotOptimize(sensitive.data());
  }
  const double total = static_cast<double>(state.iterations()) * TOGGLES;
  state.counters["ns_per_op"] = library_ns / total;
  state.counters["baseline_ns_per_op"] = menubar_ns / total;
  state.counters["ratio"] = menubar_ns > 0 ? library_ns / menubar_ns : 0;
  state.counters["ratio_to_vector"] = vector_ns > 0 ? library_ns / vector_ns : 0;
  ERROR_take_captured_log();
}
BENCHMARK(BM_StateToggles)->Unit(benchmark::kMillisecond);

// Unregister each of N buttons and register it again, oldest first.
void BM_UnregisterButtons(benchmark::State &state) {
  menubar_s menubar;
  const int n = static_cast<int>(state.range(0));
  build_menubar(menubar, n);
  MB_menubar_data_s *bar = MB_ask_main_menubar();
  bench::timed(state, n, [&] {
    for (int id = 1; id <= n; ++id) {
      STATE_unregister_button(bar, id, menubar.expressions[static_cast<std::size_t>(id - 1)].data());
      STATE_register_invisible_button(MB_ask_button_attributes(bar, id));
    }
  });
  ERROR_take_captured_log();
}
BENCHMARK(BM_UnregisterButtons)->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same at 50,000 buttons beside 100 buttons, 50,000 operations each:
// "ratio" is the cost per operation at 50,000 over that at 100 (flat is 1).
void BM_UnregisterButtonsLargeOverSmall(benchmark::State &state) {
  constexpr int small = 100;
  constexpr int large = 50000;
  double small_ns = 0;
  double large_ns = 0;
  menubar_s menubar;
  const auto churn = [&menubar](int n) {
    MB_menubar_data_s *bar = MB_ask_main_menubar();
    return bench::cpu_ns_of([&] {
      for (int round = 0; round < large / n; ++round)
        for (int id = 1; id <= n; ++id) {
          STATE_unregister_button(bar, id, menubar.expressions[static_cast<std::size_t>(id - 1)].data());
          STATE_register_invisible_button(MB_ask_button_attributes(bar, id));
        }
    });
  };
  for (auto _ : state) {
    // Each timed round follows one that let the lists reach their working
    // size.
    state.PauseTiming();
    build_menubar(menubar, small);
    churn(small);
    state.ResumeTiming();
    small_ns += churn(small);
    state.PauseTiming();
    build_menubar(menubar, large);
    churn(large);
    state.ResumeTiming();
    large_ns += churn(large);
  }
  const double ops = static_cast<double>(state.iterations()) * large;
  state.counters["ns_per_op"] = large_ns / ops;
  state.counters["baseline_ns_per_op"] = small_ns / ops;
  state.counters["ratio"] = small_ns > 0 ? large_ns / small_ns : 0;
  ERROR_take_captured_log();
}
BENCHMARK(BM_UnregisterButtonsLargeOverSmall)->Iterations(5)->Unit(benchmark::kMillisecond);

// Entering and leaving quick-access-off and a reset: every button.
void BM_WalkEveryButton(benchmark::State &state) {
  menubar_s menubar;
  build_menubar(menubar);
  MB_menubar_data_s *bar = MB_ask_main_menubar();
  for (auto _ : state) {
    smUIenterState(bar, KVSTATE_QUICK_ACCESS_OFF);
    smUIexitState(bar, KVSTATE_QUICK_ACCESS_OFF);
    smUIreset(bar);
  }
  ERROR_take_captured_log();
}
BENCHMARK(BM_WalkEveryButton)->Unit(benchmark::kMillisecond);

} // namespace
