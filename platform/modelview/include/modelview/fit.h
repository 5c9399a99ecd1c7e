// The view fit: how much of a view a fit of the part fills, in percent.
#pragma once

// The fit percentage a session starts with: a fit fills the whole view.
inline constexpr double MODELVIEW_FULL_FIT_PERCENT = 100.0;

double base_Display_GetFitPercent();
// Sets the fit percentage; false (the setting unchanged) for a value that
// is not above 0 and at most 100.
bool base_Display_SetFitPercent(double percent);
