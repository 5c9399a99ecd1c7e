// Number formats of the customer defaults.
#pragma once

// A real as an input field shows it: fixed notation with `decimals` digits
// after the point (0 to 15; others are brought into that range), "-0"
// shown as "0"; a value that is not finite gives an empty text. Writes at
// most `size` - 1 characters (always terminated); answers the length.
int FORMAT_real_for_gwif_text(double value, int decimals, char *text, int size);
