// The least form of the state manager: the on flag of each named state and
// the nesting count of quick-access-off requests. Nothing here re-evaluates
// buttons yet.
#include <algorithm>
#include <array>

#include "basesvc/error.h"
#include "sm_ui.h"

namespace {

// States that start on.
constexpr int INITIALLY_ON[] = {45, 46, 49, 58, 62, 63, 64, 65, 66, 69, 70, 71,
                                72, 74, 85, 86, 87, 90, 91, 92, 93, 94, 98, 99, 123, 158};

struct states_s {
  std::array<bool, KVSTATE_NUM_STATES + 1> on{};
  int quick_access_off_count = 0;

  states_s() {
    for (int state : INITIALLY_ON)
      on[static_cast<std::size_t>(state)] = true;
  }
};
states_s g_states;

bool valid(int state) {
  return ERROR_check(state >= 1 && state <= KVSTATE_NUM_STATES,
                     "state >= 1 && state <= KVSTATE_NUM_STATES");
}

} // namespace

bool smUIinState(MB_menubar_data_s *, int state) {
  return valid(state) && g_states.on[static_cast<std::size_t>(state)];
}

bool smUIsetState(MB_menubar_data_s *, int state, bool on) {
  if (!valid(state))
    return false;
  bool &flag = g_states.on[static_cast<std::size_t>(state)];
  const bool previous = flag;
  if (state == KVSTATE_QUICK_ACCESS_OFF) {
    // Quick access comes back only when every request to switch it off has
    // been matched.
    if (on) {
      ++g_states.quick_access_off_count;
    } else {
      g_states.quick_access_off_count = std::max(0, g_states.quick_access_off_count - 1);
      if (g_states.quick_access_off_count > 0)
        return previous;
    }
  }
  flag = on;
  return previous;
}

bool smUIenterState(MB_menubar_data_s *menubar, int state) {
  return smUIsetState(menubar, state, true);
}

bool smUIexitState(MB_menubar_data_s *menubar, int state) {
  return smUIsetState(menubar, state, false);
}

void SM_UI__reset_for_tests() { g_states = states_s{}; }
