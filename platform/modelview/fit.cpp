// The part display's fit percentage.
#include "modelview/fit.h"

#include <cmath>

#include "modelview/display_kinds.h"

namespace {
double g_fit_percent = MODELVIEW_FULL_FIT_PERCENT;
} // namespace

double base_Display_GetFitPercent() { return g_fit_percent; }

bool base_Display_SetFitPercent(double percent) {
  if (!std::isfinite(percent) || percent <= 0.0 || percent > MODELVIEW_FULL_FIT_PERCENT)
    return false;
  g_fit_percent = percent;
  return true;
}

void MODELVIEW_reset_fit() { g_fit_percent = MODELVIEW_FULL_FIT_PERCENT; }
