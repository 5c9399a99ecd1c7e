// What the state manager's files share: the state-name table, the
// evaluation of expressions and the State Monitor it refreshes.
#pragma once
#include <vector>

#include <kvui/sm_ui.h>

struct SM_state_manager_s {
  struct state_s {
    std::vector<int> sensitivity_buttons; // buttons whose sensitivity names the state
    std::vector<int> visibility_buttons;  // buttons whose visibility names it
    bool on = false;
  };
  MB_menubar_data_s *menubar = nullptr;
  int num_states = KVSTATE_NUM_STATES;
  std::vector<state_s> states; // state n at index n - 1

  SM_state_manager_s(MB_menubar_data_s *for_menubar, int count);
  state_s &state(int number) { return states[static_cast<std::size_t>(number - 1)]; }
  const state_s &state(int number) const { return states[static_cast<std::size_t>(number - 1)]; }
};

namespace kvui::sm {

struct state_row_s {
  int number;
  const char *name;
  unsigned flags;
};
// The state-name table, in state-number order.
const state_row_s &state_row(int number);
bool valid_state(int number);
// With checking on: reports every row out of order; true when all are right.
bool state_name_order_check();

// Whether the expression does not block, for the given manager.
bool evaluate(const SM_state_manager_s &manager, const int *expression);
// The same, writing the blocking term to the system log.
bool evaluate_logged(const SM_state_manager_s &manager, const int *expression);
// The sensitivity test of a button: the expression, then quick access.
bool passes(const SM_state_manager_s &manager, const int *expression);
// Read once per session: whether quick access is switched off.
bool quick_access_menus_off();
void forget_quick_access_setting();

// The State Monitor dialog: opened by smUIlistStates; entering and leaving
// states re-arms its refresh.
void rearm_state_monitor();
void open_state_monitor();

} // namespace kvui::sm
