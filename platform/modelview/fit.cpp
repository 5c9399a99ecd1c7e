// The part display's fit percentage.
#include "modelview/fit.h"

#include <cmath>

#include "modelview/display_kinds.h"

namespace {
// Starts as a full fit; changed only by the setters below and by MODELVIEW_reset_fit.
double g_fit_percent = MODELVIEW_FULL_FIT_PERCENT;
base_Display_prefs_cb_t g_prefs_changed = nullptr;
} // namespace

double base_Display_GetFitPercent() { return g_fit_percent; }

// isfinite rejects NaN, which would pass both comparisons; so 0 and -5 are refused, while 0.5 and
// 100 are accepted.
bool base_Display_SetFitPercent(double percent) {
  if (!std::isfinite(percent) || percent <= 0.0 || percent > MODELVIEW_FULL_FIT_PERCENT)
    return false;
  g_fit_percent = percent;
  return true;
}

void base_Display_register_prefs_cb(base_Display_prefs_cb_t callback) { g_prefs_changed = callback; }

// The callback runs only after the value is accepted, so a refused value tells nobody.
bool base_Display_user_set_fit_percent(double percent) {
  if (!base_Display_SetFitPercent(percent))
    return false;
  if (g_prefs_changed != nullptr)
    g_prefs_changed();
  return true;
}

// Also forgets the registered callback.
void MODELVIEW_reset_fit() {
  g_fit_percent = MODELVIEW_FULL_FIT_PERCENT;
  g_prefs_changed = nullptr;
}
