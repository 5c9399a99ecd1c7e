// Reading played event lines field by field as their recorded formats
// describe them ("%s %d, %x! %s"...): words of any length are kept whole,
// numbers must fit their kind, and the count of fields read tells which
// format of an older file the line has.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvui::macro::events {

using field_t = std::variant<std::string, long long, double, char>;

struct scanned_s {
  std::vector<field_t> fields;

  int count() const { return static_cast<int>(fields.size()); }
  const std::string &word(int at) const;
  int number(int at) const;
  double real(int at) const;
  char letter(int at) const;
};

// Reads `line` by `format` (conversions %s %d %u %x %c %lf %ld, blanks
// matching any run of blanks, other characters matching themselves) up to
// the first field that does not fit.
scanned_s scan(std::string_view line, std::string_view format);

// The version of the file being played (0 when none).
double played_version();

// The synchronisation error of a line with too few fields; false.
bool wrong_arguments(const char *usage, const std::string &line);

// A text written into a line that must read back whole: a line feed would
// end the line, so it is written as a backslash and "n", and a backslash
// as two.
std::string escape_text(std::string_view text);
std::string unescape_text(std::string_view text);

} // namespace kvui::macro::events
