// Resets every subsystem's session state, as at process start (the tests'
// fixture and the fuzz targets that run whole sessions use it).
#pragma once
#include <vector>

#include "kvui/base/session_state.h"

void kvui_test_reset_session();

// The platform libraries' own session state, in the order it is reset
// (before every module of the library's registry), for a session kept
// between runs.
std::vector<kvui::kept_session::module_s> kvui_test_platform_modules();
