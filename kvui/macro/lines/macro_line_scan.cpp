// Bounded field reads of played macro lines.
#include "kvui/macro/lines/macro_line_scan.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <kvui/macro.h>

namespace kvui::macro::lines {

namespace {
// Carriage returns and line feeds count as blanks, so a line with a trailing "\r" trims and splits
// like one without it.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void skip_blanks(std::string_view &rest) {
  while (!rest.empty() && blank(rest.front()))
    rest.remove_prefix(1);
}
} // namespace

std::string_view trimmed_end(std::string_view text) {
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string_view trimmed(std::string_view text) {
  skip_blanks(text);
  return trimmed_end(text);
}

// The word is a view into the same text as `rest` and lives only as long as that text. At the end
// of `rest` the word is empty and `rest` stays empty.
std::string_view take_word(std::string_view &rest) {
  skip_blanks(rest);
  std::size_t end = 0;
  while (end < rest.size() && !blank(rest[end]))
    ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

std::optional<int> take_int(std::string_view &rest) {
  skip_blanks(rest);
  const char *first = rest.data();
  const char *last = first + rest.size();
  // from_chars refuses a leading '+', so one is stepped over: "+12" reads as 12. A lone "+" still
  // fails and leaves `rest` unchanged.
  if (first != last && *first == '+')
    ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc{})
    return std::nullopt;
  // `end` is measured from rest.data(), so a skipped '+' is taken off along with the digits.
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return value;
}

std::optional<double> take_double(std::string_view &rest) {
  skip_blanks(rest);
  const char *first = rest.data();
  const char *last = first + rest.size();
  if (first != last && *first == '+')
    ++first;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // Infinities and NaN, which from_chars accepts as "inf" or "nan", are refused like unreadable
  // text.
  if (error != std::errc{} || !std::isfinite(value))
    return std::nullopt;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return value;
}

bool take(std::string_view &rest, std::string_view prefix) {
  skip_blanks(rest);
  // No word boundary is checked: take(rest, ",") on ",5" leaves "5", and "OK" is taken from
  // "OKAY".
  if (!rest.starts_with(prefix))
    return false;
  rest.remove_prefix(prefix.size());
  return true;
}

bool copy_to(std::string_view text, char *buffer, std::size_t size) {
  // The text must leave room for its terminator: with size 4, "abc" fits and "abcd" is refused.
  if (buffer == nullptr || text.size() >= size)
    return false;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}

bool out_of_step(const char *what, const char *expected, const std::string &found) {
  // The answer is always false, so callers can return it directly as their own failure.
  MACRO_sync_error(what, nullptr, expected, found.c_str());
  return false;
}

} // namespace kvui::macro::lines
