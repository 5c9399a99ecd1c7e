// The warning box that the common utilities offer the libraries above them.
#pragma once

// A warning box with two buttons through the box the user interface
// registered: -2 for the first (yes), -3 for the second, and the same -3
// when no box is registered (nothing is changed on a question nobody saw).
inline constexpr int MT_WARNING_YES = -2;
inline constexpr int MT_WARNING_NO = -3;
int mtWarningDialog(const char *title, const char *text, const char *yes_label, const char *no_label);

// The legacy error routine: an error box, through the box the user
// interface registered, with the text the error layer gives the code (its
// number when no text is known). Nothing is shown without a registered box.
void kverr(int code);
