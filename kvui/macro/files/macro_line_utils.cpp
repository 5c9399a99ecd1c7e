// The line utilities every reader of macro lines uses: keywords, words,
// quoted strings, values after "=" and the comment cut.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>

namespace {

constexpr char QUOTE = '"';
constexpr char COMMENT = '!';

// Excludes the terminating '\0', so the skip loops stop at the string's end; the unsigned char
// cast keeps isspace defined for negative characters.
bool blank(char c) { return c != '\0' && std::isspace(static_cast<unsigned char>(c)) != 0; }

const char *skip_blanks(const char *at) {
  while (blank(*at))
    ++at;
  return at;
}

} // namespace

// *rest is cleared first, so every false return leaves it null.
bool MACRO__is_keyword_line(const char *line, const char *keyword, const char **rest) {
  if (rest != nullptr)
    *rest = nullptr;
  if (line == nullptr || keyword == nullptr)
    return false;
  line = skip_blanks(line);
  // Only a prefix of the first word is compared: keyword "PUSH" matches "  PUSH_BUTTON ok", and
  // *rest becomes "ok".
  if (std::strncmp(line, keyword, std::strlen(keyword)) != 0)
    return false;
  if (rest != nullptr) {
    const char *end = line;
    while (*end != '\0' && !blank(*end))
      ++end;
    // Trailing blanks after a one-word line leave end at '\0', so *rest stays null.
    end = skip_blanks(end);
    *rest = *end != '\0' ? end : nullptr;
  }
  return true;
}

bool MACRO_is_keyword_line(const char *line, const char *keyword, const char **rest) {
  return MACRO__is_keyword_line(line, keyword, rest);
}

// A null cursor is reported as an internal error and leaves the cursor unchanged.
void MACRO__skip_word(const char **cursor) {
  if (cursor == nullptr || *cursor == nullptr) {
    ERROR_internal("Macro Internal error.");
    return;
  }
  // Leading blanks are skipped first, so "  a  b" moves the cursor to "b".
  const char *at = skip_blanks(*cursor);
  while (*at != '\0' && !blank(*at))
    ++at;
  *cursor = skip_blanks(at);
}

bool MACRO__extract_quoted_string(const char *line, std::string *text) {
  if (text != nullptr)
    text->clear();
  if (line == nullptr)
    return false;
  const char *first = std::strchr(line, QUOTE);
  if (first == nullptr)
    return true;
  const char *last = std::strrchr(line, QUOTE);
  // A lone quote makes the first and last match the same character, so the string is unclosed.
  if (last == first) {
    ERROR_lprintf("Macro detected a bad string at line #%d \n", MACRO__ask_peeked_line_number());
    return false;
  }
  // Inner quotes are kept: the line x"a"b"c yields a"b.
  if (text != nullptr)
    text->assign(first + 1, last);
  return true;
}

bool MACRO__extract_quoted_string(const char *line, char *buffer, int size) {
  if (buffer == nullptr || size < 1)
    return false;
  std::string text;
  const bool ok = MACRO__extract_quoted_string(line, &text);
  // The text is cut to leave room for the terminator: size 4 and "abcdef" give "abc".
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return ok;
}

bool MACRO__value_after_equals(const char *line, std::string *value) {
  const char *equals = line != nullptr ? std::strchr(line, '=') : nullptr;
  if (equals == nullptr)
    return false;
  const char *from = skip_blanks(equals + 1);
  const char *to = from + std::strlen(from);
  // Trailing blanks are trimmed: "X =  5  " yields "5".
  while (to > from && blank(to[-1]))
    --to;
  if (value != nullptr)
    value->assign(from, to);
  return true;
}

std::string MACRO__cut_comment(std::string *line) {
  if (line == nullptr)
    return {};
  bool quoted = false;
  for (std::size_t i = 0; i < line->size(); ++i) {
    const char c = (*line)[i];
    // Each quote toggles the state, so a "!" inside a quoted string does not start a comment.
    if (c == QUOTE) {
      quoted = !quoted;
    } else if (c == COMMENT && !quoted) {
      std::string comment = line->substr(i + 1);
      line->erase(i);
      // The comment is trimmed to its first letter or digit: "x ! -- note" leaves "x " and returns
      // "note".
      const auto first = std::find_if(comment.begin(), comment.end(), [](char d) {
        return std::isalnum(static_cast<unsigned char>(d)) != 0;
      });
      return std::string(first, comment.end());
    }
  }
  return {};
}

bool MACRO__line_contains(const char *line, const char *word) {
  if (line == nullptr || word == nullptr || *word == '\0')
    return false;
  const std::size_t length = std::strlen(word);
  bool quoted = false;
  for (const char *at = line; *at != '\0'; ++at) {
    // Matching is by substring, so "AB" is found inside "XABY" outside quotes.
    if (*at == QUOTE)
      quoted = !quoted;
    else if (!quoted && std::strncmp(at, word, length) == 0)
      return true;
  }
  return false;
}
