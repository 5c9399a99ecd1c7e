// The view fit: how much of a view a fit of the part fills, in percent.
#pragma once

// The fit percentage a session starts with: a fit fills the whole view.
inline constexpr double MODELVIEW_FULL_FIT_PERCENT = 100.0;

double base_Display_GetFitPercent();
// Sets the fit percentage; false (the setting unchanged) for a value that
// is not above 0 and at most 100.
bool base_Display_SetFitPercent(double percent);

// The user's display preferences: the display's own preferences dialog
// sets the fit the user chose and tells whoever registered (one function;
// null forgets it). False, and nobody told, for a value refused as above.
using base_Display_prefs_cb_t = void (*)();
void base_Display_register_prefs_cb(base_Display_prefs_cb_t callback);
bool base_Display_user_set_fit_percent(double percent);
