// Cost of the state manager at the scale of a full menubar: 5,000 buttons
// whose expressions name a few states each, and 10,000 state toggles per
// run. A toggle touches only the buttons listed under its state; entering
// the quick-access-off state and a reset walk them all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "basesvc/error.h"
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
void build_menubar(menubar_s &menubar) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  menubar.expressions.resize(BUTTONS);
  menubar.names.resize(BUTTONS);
  for (int i = 0; i < BUTTONS; ++i) {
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

void BM_StateToggles(benchmark::State &state) {
  menubar_s menubar;
  build_menubar(menubar);
  MB_menubar_data_s *bar = MB_ask_main_menubar();
  for (auto _ : state) {
    for (int i = 0; i < TOGGLES; ++i) {
      const int which = bench_state(i);
      smUIsetState(bar, which, (i / STATE_SPAN) % 2 == 0);
    }
  }
  state.counters["toggles_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * TOGGLES,
                         benchmark::Counter::kIsRate);
  ERROR_take_captured_log();
}
BENCHMARK(BM_StateToggles)->Unit(benchmark::kMillisecond);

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
