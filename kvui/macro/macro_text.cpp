/*
 * Percent-escapes texts for macro lines and decodes them back: escape writes each risky byte as
 * '%' and two uppercase hex digits, and unescape refuses malformed escapes.
 */
#include "kvui/macro/macro_text.h"

#include <cctype>
#include <cstdio>

namespace {

bool needs_escape(unsigned char c) {
  return c == '%' || c == '!' || c == '"' || c == '\'' || c == ' ' || c < 0x20 || c == 0x7f;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

} // namespace

namespace kvui::macro {

std::string escape(const char *text) {
  std::string out;
  for (const char *p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (needs_escape(c)) {
      char hex[4];
      // A quote becomes %22; hex holds three characters plus the terminating NUL.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += *p;
    }
  }
  return out;
}

std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two digits after it: in "ab%4" (size 4) i is 2 and i+2 reaches 4, so the text is
    // refused.
    if (i + 2 >= text.size())
      return std::nullopt;
    const int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
      return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // The limit applies to the decoded length, so %41 counts as one character.
  if (out.size() > MAX_TEXT)
    return std::nullopt;
  return out;
}

} // namespace kvui::macro
