// Words and messages the model-file readers share.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace model_words {

// A tag written in full as a decimal number above 0.
inline bool tag_word(std::string_view text, std::uint32_t *out) {
  if (text.empty())
    return false;
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end && *out != 0;
}

// A number written in full in the form from_chars reads (no sign but '-',
// no spaces around it).
template <typename T> bool exact_number(std::string_view text, T *out) {
  if (text.empty())
    return false;
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end;
}

// The largest size a coordinate of the model file may have.
inline constexpr double COORDINATE_LIMIT = 1e12;

// A coordinate: a finite number written in full, within the limit.
inline bool coordinate(std::string_view text, double *out) {
  return exact_number(text, out) && std::isfinite(*out) && std::fabs(*out) <= COORDINATE_LIMIT;
}

// A reader's error for one line of the file.
inline std::string at_line(int line, const std::string &why) { return "line " + std::to_string(line) + ": " + why; }

// Three rows of unit length, each square to the others, within `tolerance`.
inline bool orthonormal(const double m[9], double tolerance) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double dot = m[3 * i] * m[3 * j] + m[3 * i + 1] * m[3 * j + 1] + m[3 * i + 2] * m[3 * j + 2];
      if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > tolerance)
        return false;
    }
  return true;
}

// A class name: a letter, then up to 63 letters, digits and underscores.
inline bool class_word(std::string_view text) {
  constexpr std::size_t LONGEST = 64;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || text.size() > LONGEST || !letter(text[0]))
    return false;
  for (char c : text)
    if (!letter(c) && !digit(c) && c != '_')
      return false;
  return true;
}

} // namespace model_words
