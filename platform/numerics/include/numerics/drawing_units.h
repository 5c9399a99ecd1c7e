// The numerics library's drawing-unit mode: 1 measures in the model's
// units, 2 in the units of the drawing the work lies on. Geometry made
// while the mode is set is made in those units; whoever sets it restores
// the mode it found.
#pragma once

inline constexpr int NUMERICS_MODEL_UNITS = 1;
inline constexpr int NUMERICS_DRAWING_UNITS = 2;

// The mode in force.
int cu0007();
// Sets the mode; a value other than 1 or 2 is refused (false, unchanged).
bool cu0008(int mode);
