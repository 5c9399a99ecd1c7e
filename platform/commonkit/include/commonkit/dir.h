// The user's own folder of the application and the warning box that the
// common utilities offer the libraries above them.
#pragma once

// The per-user application folder ($XDG_CONFIG_HOME/velk, else
// $HOME/.config/velk), made when missing; null when there is no absolute
// home to put it in or it cannot be made. The text stays the service's.
const char *DIR_ask_velk_application_folder();

// A warning box with two buttons through the box the user interface
// registered: MT_RESPONSE_OK (-2) for the first (yes), -3 for the second,
// and the same -3 when no box is registered (nothing is changed on a
// question nobody saw).
inline constexpr int DIR_WARNING_YES = -2;
inline constexpr int DIR_WARNING_NO = -3;
int mtWarningDialog(const char *title, const char *text, const char *yes_label, const char *no_label);
