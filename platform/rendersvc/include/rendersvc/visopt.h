// The display library's visualisation options: on/off settings by number
// that outlive a dialog (for instance "OK Always" of a warning).
#pragma once

bool VISOPT_ask_logical_option(int option);
// The same, `default_value` for an option never set.
bool VISOPT_ask_logical_option(int option, bool default_value);
void VISOPT_set_logical_option(int option, bool on);
void VISOPT__reset_for_tests();
