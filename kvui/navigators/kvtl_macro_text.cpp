// The texts of a tree-list macro line: fields encoded and joined, texts
// joined into one field, integers and item paths read without overflow.
#include <algorithm>
#include <charconv>
#include <limits>

#include "kvui/navigators/kvtl_macro_internal.h"

namespace kvui::tree_macro {

namespace {

// Starts every escape pair in a field; when decoding, a lone "#" at the very end of a field is
// kept as written.
constexpr char ESCAPE = '#';
constexpr char TEXT_MARK = '%';

// What each escaped character is written as after the escape.
struct escape_s {
  char plain;
  char written;
};
// Each pair gives the plain character and the one written after "#": "!" becomes "#%", '"' becomes
// "#q" and "*" becomes "#*", so every "*" follows a "#" and the separator " * " cannot appear
// inside an encoded field.
constexpr escape_s ESCAPES[] = {{'!', '%'}, {'#', '#'}, {'*', '*'}, {'"', 'q'}, {'\\', 'b'}};

} // namespace

// Example: "a*b!" gives "a#*b#%"; any character not in ESCAPES is copied unchanged.
std::string encode_field(std::string_view field) {
  std::string out;
  out.reserve(field.size() + 8);
  for (char c : field) {
    const escape_s *escape = nullptr;
    for (const escape_s &e : ESCAPES)
      if (e.plain == c)
        escape = &e;
    if (escape != nullptr) {
      out += ESCAPE;
      out += escape->written;
    } else {
      out += c;
    }
  }
  return out;
}

// Reverses encode_field by looking up only the character after "#": "a#*b#%" gives "a*b!", "#q"
// gives '"', and a "#x" with no entry for x gives x.
std::string decode_field(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != ESCAPE || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char written = field[++i];
    char plain = written;
    for (const escape_s &e : ESCAPES)
      if (e.written == written)
        plain = e.plain;
    out += plain;
  }
  return out;
}

std::string join_fields(std::span<const std::string> fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0)
      out += FIELD_SEPARATOR;
    out += fields[i];
  }
  return out;
}

// Splits at each " * " from the left, so "a * b" gives {"a", "b"} and an empty text gives one
// empty field; this undoes join_fields as long as no field holds the separator.
std::vector<std::string> split_fields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(FIELD_SEPARATOR, start);
    fields.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos)
      return fields;
    start = at + FIELD_SEPARATOR.size();
  }
}

// Example: {"5%", "x"} gives "5%%% x": the "%" inside the first text is doubled, and "% "
// separates the two texts.
std::string join_texts(std::span<const std::string> texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i != 0) {
      out += TEXT_MARK;
      out += ' ';
    }
    for (char c : texts[i]) {
      out += c;
      if (c == TEXT_MARK)
        out += TEXT_MARK;
    }
  }
  return out;
}

// Reads "%%" as one "%" and "% " as the end of a text. Any other character after "%", or a "%"
// ending the field, refuses the field. An empty field gives one empty text. The list is cleared
// first, so a refused field can leave part of a list behind.
bool split_texts(std::string_view field, std::vector<std::string> *texts) {
  texts->clear();
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != TEXT_MARK) {
      text += field[i];
      continue;
    }
    if (i + 1 == field.size())
      return false;
    if (field[i + 1] == TEXT_MARK) {
      text += TEXT_MARK;
    } else if (field[i + 1] == ' ') {
      texts->push_back(std::move(text));
      text.clear();
    } else {
      return false;
    }
    ++i;
  }
  texts->push_back(std::move(text));
  return true;
}

// At most ten characters always fit a long long, so from_chars cannot overflow and the int range
// is checked afterwards: "9999999999" parses but is refused as above the int maximum, and "-"
// alone is refused for having no digits. *value is written only on success.
bool integer_of_text(std::string_view text, int *value) {
  if (text.empty() || text.size() > MAX_INTEGER_LENGTH)
    return false;
  const std::size_t digits = text.front() == '-' ? 1 : 0;
  if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string_view::npos)
    return false;
  long long parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size() || parsed < std::numeric_limits<int>::min() ||
      parsed > std::numeric_limits<int>::max())
    return false;
  *value = static_cast<int>(parsed);
  return true;
}

// Example: "(2 1 3)" gives {2, 1, 3}. Runs of blanks are skipped, and a run of digits too large
// for an int fails in from_chars. "( )" passes the shape checks but yields no positions, so it is
// refused.
bool parse_path(std::string_view text, std::vector<int> *positions) {
  positions->clear();
  if (text.size() < 3 || text.front() != '(' || text.back() != ')')
    return false;
  const std::string_view inner = text.substr(1, text.size() - 2);
  if (inner.find_first_not_of("0123456789 ") != std::string_view::npos)
    return false;
  std::size_t at = 0;
  while (at < inner.size()) {
    if (inner[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(inner.find(' ', at), inner.size());
    const std::string_view run = inner.substr(at, end - at);
    int position = 0;
    const auto [stop, error] = std::from_chars(run.data(), run.data() + run.size(), position);
    if (error != std::errc{} || stop != run.data() + run.size())
      return false;
    positions->push_back(position);
    at = end;
  }
  return !positions->empty();
}

// Writes the positions separated by single blanks, so {2, 1, 3} gives "(2 1 3)", the form
// parse_path reads back.
std::string format_path(std::span<const int> positions) {
  std::string out = "(";
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i != 0)
      out += ' ';
    out += std::to_string(positions[i]);
  }
  return out + ")";
}

} // namespace kvui::tree_macro
