/*
 * Turns reals into fixed-notation text: FORMAT_real_for_gwif_text with the caller's decimals into
 * the caller's buffer, and FORMAT_real with the site's decimal places into one static buffer that
 * each call overwrites.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sitedefaults/cd.h"
#include "sitedefaults/format.h"

int FORMAT_real_for_gwif_text(double value, int decimals, char *text, int size) {
  if (text == nullptr || size <= 0)
    return 0;
  text[0] = '\0';
  if (!std::isfinite(value))
    return 0;
  decimals = std::clamp(decimals, 0, 15);
  char buffer[512];
  // 512 bytes hold any finite double: the largest has 309 digits before the point, plus a sign,
  // the point and 15 decimals.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  // A negative value that rounds to zero shows as zero.
  const char *shown = buffer;
  // "-0.00" is all zeros and points after its sign, so "0.00" is shown; "-0.01" keeps its sign.
  if (buffer[0] == '-' && std::strspn(buffer + 1, "0.") == std::strlen(buffer + 1))
    shown = buffer + 1;
  std::snprintf(text, static_cast<std::size_t>(size), "%s", shown);
  return static_cast<int>(std::strlen(text));
}

namespace {
constexpr const char *REAL_DECIMALS_DEFAULT = "KV_realDecimalPlaces";
constexpr int DEFAULT_REAL_DECIMALS = 6;
constexpr int MIN_REAL_DECIMALS = 5;
constexpr int MAX_REAL_DECIMALS = 15;

int site_real_decimals() {
  int decimals = 0;
  // An unset, unreadable or out-of-range value, such as 3, falls back to 6 places.
  if (CD_ask_int_default(REAL_DECIMALS_DEFAULT, &decimals) == 0 || decimals < MIN_REAL_DECIMALS ||
      decimals > MAX_REAL_DECIMALS)
    return DEFAULT_REAL_DECIMALS;
  return decimals;
}
} // namespace

const char *FORMAT_real(double value) {
  static char shown[512];
  char digits[400];
  if (!std::isfinite(value)) {
    std::snprintf(shown, sizeof shown, "%*s", FORMAT_REAL_WIDTH, "0");
    return shown;
  }
  std::snprintf(digits, sizeof digits, "%.*f", site_real_decimals(), value);
  std::size_t length = std::strlen(digits);
  if (std::strchr(digits, '.') != nullptr) {
    // Trimmed only when there is a point, so whole digits such as "100" keep their zeros: 2.500000
    // becomes "2.5", 3.000000 becomes "3", and -0.0000001 ends as "-0", then "0".
    while (length > 0 && digits[length - 1] == '0')
      digits[--length] = '\0';
    if (length > 0 && digits[length - 1] == '.')
      digits[--length] = '\0';
  }
  if (std::strcmp(digits, "-0") == 0)
    std::strcpy(digits, "0");
  std::snprintf(shown, sizeof shown, "%*s", FORMAT_REAL_WIDTH, digits);
  return shown;
}
