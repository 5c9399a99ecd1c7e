// The headless "TBRDialog" table: the native toolbar dialogs and the
// navigators and docking dialogs. Each navigator's native handle has the
// ten numbers of its place and state, which the user changes by moving the
// pane (here: a test or the host sets them); the dialogs show one
// application's toolbars and may have the showing of toolbars suspended.
#pragma once
#include <cstdint>
#include <string>

void HL_install_navigators();
void HL_reset_navigators();
// The pane of the handle is now where the ten numbers say.
void HL_set_navigator_state(void *handle, const std::int16_t values[10]);
// The application whose toolbars the dialogs show ("" before any).
std::string HL_toolbar_application();
// Whether the showing of toolbars is suspended.
bool HL_toolbars_suspended();
