// The drawing-unit mode of the session.
#include "numerics/drawing_units.h"

namespace {

int g_mode = NUMERICS_MODEL_UNITS;

} // namespace

int cu0007() { return g_mode; }

bool cu0008(int mode) {
  if (mode != NUMERICS_MODEL_UNITS && mode != NUMERICS_DRAWING_UNITS)
    return false;
  g_mode = mode;
  return true;
}
