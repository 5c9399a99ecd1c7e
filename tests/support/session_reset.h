// Resets every subsystem's session state, as at process start (the tests'
// fixture and the fuzz targets that run whole sessions use it).
#pragma once

void kvui_test_reset_session();
