// The session's named user-interface states, entered, left and asked through
// the state manager hooked into the menubar layer. This is the least form:
// it keeps the on flag of every state (with the nesting count of the
// quick-access-off state); the buttons that depend on states, state
// expressions and the state listing come with the full state manager.
#pragma once
#include "kvui_export.h"
#include "mb.h"

// The states this library names so far (numbers of the state-name table).
enum KVSTATE_ID_t : int {
  KVSTATE_NULL_STATE = 0,
  KVSTATE_IN_SPECIAL = 3,
  KVSTATE_SPECIAL_OFF = 4,
  KVSTATE_IN_EXTRA_SPECIAL = 5,
  KVSTATE_GLOBAL_OFF = 6,
  MECH_STATE_ANIMATE = 26,
  KVSTATE_QUICK_ACCESS_OFF = 42,
  KVSTATE_NOT_AT_MODULE_TOP = 64,
  KVSTATE_IN_FILEBOX = 145,
};
inline constexpr int KVSTATE_NUM_STATES = 159;

// The menubar argument is not used: all states belong to the session's one
// state manager. A number outside 1 to KVSTATE_NUM_STATES is reported in
// checking runs and reads false / changes nothing.
KVUI_EXPORT bool smUIinState(MB_menubar_data_s *menubar, int state);
// Each answers whether the state was on before.
KVUI_EXPORT bool smUIsetState(MB_menubar_data_s *menubar, int state, bool on);
KVUI_EXPORT bool smUIenterState(MB_menubar_data_s *menubar, int state);
KVUI_EXPORT bool smUIexitState(MB_menubar_data_s *menubar, int state);

// Test support: every state back to its initial value.
KVUI_EXPORT void SM_UI__reset_for_tests();
