#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sitedefaults/format.h"

int FORMAT_real_for_gwif_text(double value, int decimals, char *text, int size) {
  if (text == nullptr || size <= 0)
    return 0;
  text[0] = '\0';
  if (!std::isfinite(value))
    return 0;
  decimals = std::clamp(decimals, 0, 15);
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  // A negative value that rounds to zero shows as zero.
  const char *shown = buffer;
  if (buffer[0] == '-' && std::strspn(buffer + 1, "0.") == std::strlen(buffer + 1))
    shown = buffer + 1;
  std::snprintf(text, static_cast<std::size_t>(size), "%s", shown);
  return static_cast<int>(std::strlen(text));
}
