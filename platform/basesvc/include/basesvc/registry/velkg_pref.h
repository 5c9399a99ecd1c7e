// The gateway preferences of the system services: initialised once, then
// reached through their table, whose first operation runs their dialog.
#pragma once

struct UI_VELKG_PREF_table_s {
  void (*run_dialog)();
};

void UI_VELKG_PREF_init();
const UI_VELKG_PREF_table_s *UI_VELKG_PREF_ask_pvtbl();
