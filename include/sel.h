// The selection model's session settings that the user interface hands on.
#pragma once
#include "kvui_export.h"

// Rectangle-selection methods: 0 inside, 1 outside, 2 crossing,
// 3 inside/crossing, 4 outside/crossing. The session starts with
// inside/crossing.
inline constexpr int SEL_DEFAULT_RECTANGLE_METHOD = 3;

// Keeps the rectangle method for the session.
KVUI_EXPORT void SEL_set_rectangle_method(int method);

// Test support: the method goes back to its default.
KVUI_EXPORT void SEL__reset_rectangle_method_for_tests();
