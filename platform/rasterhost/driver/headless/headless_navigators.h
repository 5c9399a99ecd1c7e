// Navigators and docking dialogs of the headless windowing layer: each
// native handle has the ten numbers of its place and state, which the user
// changes by moving the pane (here: a test or the host sets them).
#pragma once
#include <cstdint>
#include <string>

void HL_install_navigators();
void HL_reset_navigators();
// The pane of the handle is now where the ten numbers say.
void HL_set_navigator_state(void *handle, const std::int16_t values[10]);
// What the toolbar dialog was told: the application whose toolbars are
// shown, and whether their showing is suspended.
std::string HL_toolbar_application();
bool HL_toolbars_suspended();
