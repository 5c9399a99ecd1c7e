// The selection ball: the pick aperture around the pointer, its diameter
// kept in inches and in millimetres at once.
#pragma once

#include <kvui/kvui_export.h>

inline constexpr int SEL_BALL_MM = 1;
inline constexpr int SEL_BALL_INCHES = 2;

// Type 2 takes the size as inches, any other type as millimetres; the type
// is kept as given.
KVUI_EXPORT void SEL_set_ball(int type, double size);
// The type, and the size in inches (in millimetres for type 1).
KVUI_EXPORT void SEL_ask_ball(int *type, double *size);
