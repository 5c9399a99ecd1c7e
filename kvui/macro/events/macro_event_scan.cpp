/*
 * Parses played macro lines against scanf-like formats into a list of typed fields. It stops at
 * the first literal or conversion that does not match, so the field count shows how much of the
 * line fitted. Each conversion reader skips leading blanks and consumes its text from the shared
 * rest of the line. The word and number readers refuse a field rather than cut or wrap it: a word
 * is a whole run of non-blanks, an integer must lie within plus or minus UINT_MAX, and a real must
 * be finite. Alongside sit the played file's version, the too-few-fields error and the escaping
 * that carries line feeds on one line.
 */
#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/files/macro_files_internal.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include <kvui/macro_control.h>
#include <kvui/macro_files.h>

namespace kvui::macro::events {

namespace {

constexpr const char *WRONG_ARGUMENTS = "Incorrect number of arguments detected in current macro line.";

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void skip_blanks(std::string_view &rest) {
  while (!rest.empty() && blank(rest.front()))
    rest.remove_prefix(1);
}

// Accepts one sign, then for %x a 0x prefix when a digit follows it. rest is advanced from its own
// start to the end of the digits, so the sign and prefix are consumed too. The bound is checked on
// the unsigned magnitude, so "-4294967295" is read but "4294967296" is not.
bool read_integer(std::string_view &rest, int base, field_t *out) {
  skip_blanks(rest);
  std::string_view digits = rest;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (base == 16 && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits.remove_prefix(2);
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc{} || value > UINT_MAX)
    return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  *out = negative ? -value : value;
  return true;
}

bool read_real(std::string_view &rest, field_t *out) {
  skip_blanks(rest);
  const char *first = rest.data();
  // std::from_chars takes no leading plus, so it is stepped over here; "inf" and "nan" parse but
  // are refused by the finite check.
  if (!rest.empty() && rest.front() == '+')
    ++first;
  double value = 0;
  const auto [end, error] = std::from_chars(first, rest.data() + rest.size(), value);
  if (error != std::errc{} || !std::isfinite(value))
    return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  *out = value;
  return true;
}

bool read_word(std::string_view &rest, field_t *out) {
  skip_blanks(rest);
  std::size_t end = 0;
  while (end < rest.size() && !blank(rest[end]))
    ++end;
  if (end == 0)
    return false;
  *out = std::string(rest.substr(0, end));
  rest.remove_prefix(end);
  return true;
}

} // namespace

const std::string &scanned_s::word(int at) const {
  return std::get<std::string>(fields[static_cast<std::size_t>(at)]);
}

int scanned_s::number(int at) const {
  // %u fields keep the bits of a negative number, as the recorder wrote them.
  return static_cast<int>(static_cast<unsigned>(std::get<long long>(fields[static_cast<std::size_t>(at)])));
}

double scanned_s::real(int at) const { return std::get<double>(fields[static_cast<std::size_t>(at)]); }

char scanned_s::letter(int at) const { return std::get<char>(fields[static_cast<std::size_t>(at)]); }

scanned_s scan(std::string_view line, std::string_view format) {
  scanned_s result;
  std::string_view rest = line;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char f = format[i];
    if (blank(f)) {
      skip_blanks(rest);
      continue;
    }
    if (f != '%') {
      if (rest.empty() || rest.front() != f)
        break;
      rest.remove_prefix(1);
      continue;
    }
    // A lone % at the format's end ends the scan.
    if (++i >= format.size())
      break;
    // An l before another letter is only a size mark, so %lf and %ld read as %f and %d.
    if (format[i] == 'l' && i + 1 < format.size())
      ++i;
    field_t field;
    bool read = false;
    switch (format[i]) {
    case 's':
      read = read_word(rest, &field);
      break;
    case 'd':
    case 'u':
      read = read_integer(rest, 10, &field);
      break;
    case 'x':
      read = read_integer(rest, 16, &field);
      break;
    case 'f':
      read = read_real(rest, &field);
      break;
    case 'c':
      // %c takes the next character as it stands, blank or not; only a blank before it in the
      // format skips blanks.
      if (!rest.empty()) {
        field = rest.front();
        rest.remove_prefix(1);
        read = true;
      }
      break;
    default:
      break;
    }
    // The first field that fails ends the scan: "SUB_SELECT 4" read by "%s %d %s" gives a count of
    // 2.
    if (!read)
      break;
    result.fields.push_back(std::move(field));
  }
  return result;
}

double played_version() {
  double version = 0;
  // The version stays 0 if the ask does not set it.
  MACRO__ask_file_version(&version);
  return version;
}

bool wrong_arguments(const char *usage, const std::string &line) {
  MACRO_sync_error(WRONG_ARGUMENTS, nullptr, usage, line.c_str());
  // Returns false so that a reader can end with return wrong_arguments(...).
  return false;
}

std::string escape_text(std::string_view text) {
  std::string written;
  written.reserve(text.size());
  for (const char c : text) {
    // Doubling the backslash keeps a real backslash followed by n from reading back as a line
    // feed: the text a\nb (backslash, n) is written a\\nb and read back unchanged.
    if (c == '\\')
      written += "\\\\";
    else if (c == '\n')
      written += "\\n";
    else
      written += c;
  }
  return written;
}

// Any other backslash stands for itself, as before line feeds were kept.
std::string unescape_text(std::string_view text) {
  std::string read;
  read.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A trailing backslash has no next character and is kept as it is.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '\\' && (next == 'n' || next == '\\')) {
      read += next == 'n' ? '\n' : '\\';
      ++i;
    } else {
      read += text[i];
    }
  }
  return read;
}

} // namespace kvui::macro::events
