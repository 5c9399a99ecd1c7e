// The text form of the registry: writing it, and reading it back strictly.
#include <charconv>
#include <cstdio>

#include "basesvc_internal.h"
#include "registry_tree.h"

namespace basesvc::reg {
namespace {

// Bytes 0x80 and above are not control bytes, so text beyond ASCII is written unchanged.
bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

void append_quoted(std::string &out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      if (is_control(static_cast<unsigned char>(c))) {
        char escaped[5];
        // A control byte without a short escape becomes \x and two hex digits; byte 1 becomes
        // "\x01". The buffer holds those four characters plus the terminator.
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
        out += escaped;
      } else {
        out += c;
      }
    }
  }
  out += '"';
}

// Measures by building the quoted text, so the limits use exactly the escaping that will be
// written.
std::size_t quoted_length(std::string_view text) {
  std::string out;
  append_quoted(out, text);
  return out.size();
}

// Maps the variant index to the type word. Indices other than 0 and 1 are written as string.
const char *type_name(const Data &data) {
  switch (data.index()) {
  case 0: return "int";
  case 1: return "double";
  default: return "string";
  }
}

void append_data(std::string &out, const Data &data) {
  out += type_name(data);
  out += ':';
  char number[64];
  if (auto *whole = std::get_if<int>(&data)) {
    // An int is written in decimal, so -5 becomes "int:-5".
    auto result = std::to_chars(number, number + sizeof number, *whole);
    out.append(number, result.ptr);
  } else if (auto *real = std::get_if<double>(&data)) {
    auto result = std::to_chars(number, number + sizeof number, *real); // shortest exact form
    out.append(number, result.ptr);
  } else {
    append_quoted(out, std::get<std::string>(data));
  }
}

std::string joined(const std::vector<std::string> &parts) {
  std::string path;
  for (const std::string &part : parts) {
    if (!path.empty())
      path += kKeySeparator;
    path += part;
  }
  return path;
}

void write_key(std::string &out, const Key &key, std::vector<std::string> &path) {
  // Writes a header for a key with values, or for a key with no subkeys so empty leaf keys
  // survive. A key with only subkeys needs none, because its subkeys' headers recreate it when
  // read.
  if (!path.empty() && (!key.values.empty() || key.subkeys.empty())) {
    out += '[';
    append_quoted(out, joined(path));
    out += "]\n";
    for (const auto &[folded, value] : key.values) {
      append_quoted(out, value.name);
      out += '=';
      append_data(out, value.data);
      out += '\n';
    }
  }
  // The recursion pushes each subkey's spelling onto `path` and pops it afterwards, so headers
  // carry full key names.
  for (const auto &[folded, subkey] : key.subkeys) {
    path.push_back(subkey->name);
    write_key(out, *subkey, path);
    path.pop_back();
  }
}

// ---- Reading -----------------------------------------------------------------

// One line being read; `why` is set at the first fault.
struct LineReader {
  std::string_view line;
  std::size_t at = 0;
  std::string why;

  // Keeps only the first reason and always returns false, so callers can write `return fail(...)`
  // or chain it with `||`.
  bool fail(std::string reason) {
    if (why.empty())
      why = std::move(reason);
    return false;
  }
  bool done() const { return at == line.size(); }
  bool take(char expected) {
    if (at < line.size() && line[at] == expected) {
      ++at;
      return true;
    }
    return false;
  }
  std::string_view rest() const { return line.substr(at); }

  static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Undoes append_quoted. The text starts at the current position with a quote, and reading stops
  // after the closing quote. A backslash at the line's end falls through to "not closed".
  bool quoted(std::string *out) {
    if (!take('"'))
      return fail("a quoted text was expected");
    while (at < line.size()) {
      char c = line[at++];
      if (c == '"')
        return true;
      if (is_control(static_cast<unsigned char>(c)))
        return fail(format("a control character (code %d) stands unescaped in a quoted text",
                           static_cast<unsigned char>(c)));
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (at == line.size())
        break;
      char escape = line[at++];
      switch (escape) {
      case '\\': *out += '\\'; break;
      case '"': *out += '"'; break;
      case 'n': *out += '\n'; break;
      case 'r': *out += '\r'; break;
      case 't': *out += '\t'; break;
      case 'x': {
        int high = at < line.size() ? hex_digit(line[at]) : -1;
        int low = at + 1 < line.size() ? hex_digit(line[at + 1]) : -1;
        if (high < 0 || low < 0)
          return fail("the escape \\x must be followed by two hexadecimal digits");
        if (high == 0 && low == 0)
          return fail("the escape \\x00 is not allowed: a text cannot hold a NUL character");
        *out += static_cast<char>(high * 16 + low);
        at += 2;
        break;
      }
      default:
        return fail(format("unknown escape \\%s in a quoted text",
                           printable(std::string_view(&escape, 1)).c_str()));
      }
    }
    return fail("a quoted text is not closed");
  }

  // The number must fill the rest of the line. from_chars takes no spaces and no leading '+', so
  // "5x", " 5" and "+5" are all refused.
  template <class Number> bool number(Number *out, const char *what) {
    std::string_view text = rest();
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
      return fail(format("\"%s\" is not %s", printable(text, 40).c_str(), what));
    at = line.size();
    return true;
  }

  bool data(Data *out) {
    // The first colon after '=' ends the type word, so colons inside string data are never
    // mistaken for it.
    std::size_t colon = line.find(':', at);
    std::string_view type =
        colon == std::string_view::npos ? rest() : line.substr(at, colon - at);
    if (colon == std::string_view::npos)
      return fail("a value needs a type and data, as in int:5");
    at = colon + 1;
    if (type == "int") {
      int whole = 0;
      if (!number(&whole, "an int"))
        return false;
      *out = whole;
    } else if (type == "double") {
      double real = 0.0;
      if (!number(&real, "a double"))
        return false;
      *out = real;
    } else if (type == "string") {
      std::string text;
      if (!quoted(&text))
        return false;
      *out = std::move(text);
    } else {
      return fail(format("unknown value type \"%s\" (int, double or string expected)",
                         printable(type, 40).c_str()));
    }
    return done() || fail("text follows the value");
  }
};

bool read_key_line(LineReader &reader, Key &root, Key **current) {
  std::string path;
  std::vector<std::string> parts;
  // The caller has already checked that the line starts with '['.
  ++reader.at; // '['
  if (!reader.quoted(&path))
    return false;
  if (!reader.take(']') || !reader.done())
    return reader.fail("a key line must be [\"key\"] and nothing else");
  std::string why;
  if (!split_key(path, &parts, &why))
    return reader.fail(why);
  *current = walk(root, parts, true);
  return true;
}

bool read_value_line(LineReader &reader, Key *current) {
  if (!current)
    return reader.fail("a value comes before any key line");
  std::string name;
  Data data;
  std::string why;
  if (!reader.quoted(&name))
    return false;
  if (!check_value_name(name, &why))
    return reader.fail(why);
  if (!reader.take('='))
    return reader.fail("'=' must follow the value name");
  if (!reader.data(&data))
    return false;
  // Names are compared folded, so "Size" and "size" in one key count as the same value twice.
  auto [place, added] = current->values.try_emplace(fold(name), Value{name, std::move(data)});
  if (!added)
    return reader.fail(format("the value \"%s\" appears twice in its key",
                              printable(name, 80).c_str()));
  return true;
}

} // namespace

// Lower-cases only ASCII letters; every other byte is kept, so names differing only in ASCII case
// match.
std::string fold(std::string_view name) {
  std::string folded(name);
  for (char &c : folded)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Refuses an empty part, as at a leading, trailing or doubled separator, and a part that is too
// long. The depth check runs before each part is added, so exactly kMaxKeyDepth parts are
// accepted.
bool split_key(std::string_view path, std::vector<std::string> *parts, std::string *why) {
  parts->clear();
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find(kKeySeparator, start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty()) {
      *why = "a key name has an empty part";
      return false;
    }
    if (part.size() > kMaxKeyPartLength) {
      *why = format("a part of a key name is longer than %zu characters", kMaxKeyPartLength);
      return false;
    }
    if (parts->size() == kMaxKeyDepth) {
      *why = format("a key name has more than %zu parts", kMaxKeyDepth);
      return false;
    }
    parts->emplace_back(part);
    if (end == std::string_view::npos)
      return true;
    start = end + 1;
  }
}

bool check_value_name(std::string_view name, std::string *why) {
  if (name.size() <= kMaxValueNameLength)
    return true;
  *why = format("a value name is longer than %zu characters", kMaxValueNameLength);
  return false;
}

// With `create`, missing keys are made under their folded names but keep the spelling given here.
// An existing key keeps its first spelling.
Key *walk(Key &root, const std::vector<std::string> &parts, bool create) {
  Key *key = &root;
  for (const std::string &part : parts) {
    auto found = key->subkeys.find(fold(part));
    if (found == key->subkeys.end()) {
      if (!create)
        return nullptr;
      auto made = std::make_unique<Key>();
      made->name = part;
      found = key->subkeys.emplace(fold(part), std::move(made)).first;
    }
    key = found->second.get();
  }
  return key;
}

bool parse(std::string_view text, Key &root, std::string *error) {
  // An empty file is an empty registry and leaves `root` untouched.
  if (text.empty())
    return true;
  if (text.size() > kMaxFileSize) {
    *error = format("the file is larger than %zu bytes", kMaxFileSize);
    return false;
  }
  Key *current = nullptr;
  std::size_t number = 0;
  bool ended = false;
  while (!text.empty()) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // A carriage return is dropped, so files with CRLF line endings read the same.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    LineReader reader{line, 0, {}};
    bool ok = true;
    // After the end line only blank lines may follow. The length check comes before the first-line
    // check, so an overlong first line reports its length.
    if (ended)
      ok = line.empty() || reader.fail(format("text follows the end line \"%.*s\"",
                                              static_cast<int>(kEndLine.size()), kEndLine.data()));
    else if (line.size() > kMaxLineLength)
      ok = reader.fail(format("the line is longer than %zu characters", kMaxLineLength));
    else if (number == 1)
      ok = line == kFirstLine || reader.fail(format("the first line is not \"%.*s\"",
                                                   static_cast<int>(kFirstLine.size()),
                                                   kFirstLine.data()));
    else if (line.empty())
      continue;
    else if (line == kEndLine)
      ended = true;
    else if (line.front() == '[')
      ok = read_key_line(reader, root, &current);
    else if (line.front() == '"')
      ok = read_value_line(reader, current);
    else
      ok = reader.fail("a line must be a key line [\"key\"] or a value line \"name\"=type:data");
    if (!ok) {
      *error = format("line %zu: %s", number, reader.why.c_str());
      return false;
    }
  }
  // Without the end line the text was cut short. The fault names the line after the last one read.
  if (!ended) {
    *error = format("line %zu: the file ends before its end line \"%.*s\" (it was cut short)",
                    number + 1, static_cast<int>(kEndLine.size()), kEndLine.data());
    return false;
  }
  return true;
}

// Always brackets the keys with the first and end lines, so even an empty tree is written as text
// parse accepts.
std::string write_text(const Key &root) {
  std::string out(kFirstLine);
  out += '\n';
  std::vector<std::string> path;
  write_key(out, root, path);
  out += kEndLine;
  out += '\n';
  return out;
}

std::size_t key_line_length(const std::vector<std::string> &parts) {
  // The quoted joined name plus the two brackets: the name "ab" gives 4 + 2 = 6, the length of
  // ["ab"].
  return quoted_length(joined(parts)) + 2;
}

// Builds the value line as write_key would, without its newline, so the limit matches what is
// written.
std::size_t value_line_length(std::string_view name, const Data &data) {
  std::string line;
  append_quoted(line, name);
  line += '=';
  append_data(line, data);
  return line.size();
}

} // namespace basesvc::reg
