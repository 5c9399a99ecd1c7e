// The headless "UIQuickPick" table: the quick-pick list dialog run in a
// nested loop, and the user's keys on it.
#pragma once
#include <string>

void HL_install_quick_pick();
void HL_reset_quick_pick();

struct HL_quick_pick_state_s {
  bool up = false;       // a quick-pick loop runs
  int runs = 0;          // loops entered since the reset
  int shown = 0;         // dialogs announced as shown (slot 1)
  int last_window = -1;
  void *dialog = nullptr; // the dialog of the running (or last) loop
  int last_response = 0; // the value the last loop ended with
};
HL_quick_pick_state_s HL_ask_quick_pick();
