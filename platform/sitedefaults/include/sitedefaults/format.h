// Number formats of the customer defaults.
#pragma once

// A real as an input field shows it: fixed notation with `decimals` digits
// after the point (0 to 15; others are brought into that range), "-0"
// shown as "0"; a value that is not finite gives an empty text. Writes at
// most `size` - 1 characters (always terminated); answers the length.
int FORMAT_real_for_gwif_text(double value, int decimals, char *text, int size);

// A real in the site's number format: fixed notation with the site's
// decimal places (the default "KV_realDecimalPlaces", 6 when unset; a
// value that is not a whole number from 5 to 15 is ignored, so that a
// written real always reads back within 0.00001), trailing zeros after
// the point dropped, right-aligned in a field of FORMAT_REAL_WIDTH
// characters (leading blanks). Answers a static text valid until the next
// call.
inline constexpr int FORMAT_REAL_WIDTH = 16;
const char *FORMAT_real(double value);
