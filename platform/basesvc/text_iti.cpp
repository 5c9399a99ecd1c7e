// International texts are UTF-8 strings in blocks of the system-services
// allocator, so that texts the windowing layer makes from what the user
// typed and texts made here are one kind, freed the same way.
#include "basesvc/text/iti.h"

#include <cstring>
#include <string>
#include <string_view>

#include "basesvc/memory/sm.h"
#include "basesvc/text/text.h"

namespace {

constexpr char REPLACEMENT = '?';
constexpr unsigned LAST_ASCII = 0x7F;
constexpr unsigned LAST_LATIN1 = 0xFF;
constexpr unsigned LAST_CODE_POINT = 0x10FFFF;
constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION = 0x80;

// A null text reads as empty; the text is read up to its first zero byte.
std::string_view chars_of(const TEXT_s *text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char *>(text));
}

TEXT_s *new_text(const std::string &utf8) { return reinterpret_cast<TEXT_s *>(SM_string_copy(utf8.c_str())); }

bool is_continuation(unsigned char byte) { return (byte & CONTINUATION_MASK) == CONTINUATION; }

// Takes a code of at most 0x10FFFF; for example, 0xE9 gives the two bytes 0xC3 0xA9.
void append_utf8(std::string &out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes the UTF-8 character at `at`, moving past it; false (one byte
// passed) for a byte that starts no well-formed character.
bool next_code(std::string_view s, std::size_t &at, unsigned &code) {
  // `at` moves past the lead byte at once, so a failure anywhere below has passed exactly one
  // byte.
  const auto lead = static_cast<unsigned char>(s[at++]);
  int extra = 0;
  unsigned least = 0;
  if (lead < 0x80) {
    code = lead;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1Fu;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0Fu;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07u;
    least = 0x10000;
  } else {
    return false;
  }
  std::size_t end = at;
  // The continuation bytes are passed in `end` and only committed to `at` once all are read and
  // the value is checked.
  for (int i = 0; i < extra; ++i, ++end) {
    if (end >= s.size() || !is_continuation(static_cast<unsigned char>(s[end])))
      return false;
    code = (code << 6) | (static_cast<unsigned char>(s[end]) & 0x3Fu);
  }
  // Rejects overlong forms (a value below the least for its length), values past 0x10FFFF and
  // UTF-16 surrogates. For example, the bytes 0xC3 0xA9 give (0x03 << 6) | 0x29 = 0xE9, which is
  // at least 0x80, so it passes.
  if (code < least || code > LAST_CODE_POINT || (code >= 0xD800 && code <= 0xDFFF))
    return false;
  at = end;
  return true;
}

} // namespace

TEXT_s *TEXT_create_string(const char *string) {
  const std::string_view in = string == nullptr ? std::string_view() : std::string_view(string);
  const int codeset = TEXT_cs_get_codeset();
  std::string out;
  out.reserve(in.size());
  for (std::size_t at = 0; at < in.size();) {
    // In a Latin-1 locale every byte is one character: the byte 0xE9 becomes the two bytes 0xC3
    // 0xA9.
    if (codeset == TEXT_CODESET_LATIN1) {
      append_utf8(out, static_cast<unsigned char>(in[at++]));
      continue;
    }
    unsigned code = 0;
    // In an ASCII locale even well-formed characters above 0x7F become '?'; in a UTF-8 locale only
    // malformed bytes do, one '?' for each byte passed.
    const bool defined = next_code(in, at, code) && (codeset == TEXT_CODESET_UTF8 || code <= LAST_ASCII);
    if (defined)
      append_utf8(out, code);
    else
      out += REPLACEMENT;
  }
  return new_text(out);
}

char *TEXT_ask_string(const TEXT_s *text, bool *lost) {
  const std::string_view in = chars_of(text);
  const int codeset = TEXT_cs_get_codeset();
  // The highest code the locale's code set holds; a code above it, or a malformed byte, becomes
  // '?' and sets `lost`.
  const unsigned last = codeset == TEXT_CODESET_UTF8 ? LAST_CODE_POINT
                        : codeset == TEXT_CODESET_LATIN1 ? LAST_LATIN1
                                                           : LAST_ASCII;
  bool any_lost = false;
  std::string out;
  out.reserve(in.size());
  for (std::size_t at = 0; at < in.size();) {
    unsigned code = 0;
    if (!next_code(in, at, code) || code > last) {
      out += REPLACEMENT;
      any_lost = true;
    } else if (codeset == TEXT_CODESET_UTF8) {
      append_utf8(out, code);
    } else {
      // For Latin-1 and ASCII the code fits in one byte.
      out += static_cast<char>(code);
    }
  }
  if (lost != nullptr)
    *lost = any_lost;
  return SM_string_copy(out.c_str());
}

int TEXT_ask_length(const TEXT_s *text) {
  int count = 0;
  // Counts the bytes that are not continuation bytes, which is the character count for well-formed
  // UTF-8.
  for (const char c : chars_of(text))
    if (!is_continuation(static_cast<unsigned char>(c)))
      ++count;
  return count;
}

TEXT_s *TEXT_create_prefix(const TEXT_s *text, int count) {
  const std::string_view in = chars_of(text);
  std::size_t end = 0;
  // Stops at the lead byte of character number `count`, counted from 0, so the prefix ends just
  // before it. For "aéb" and a count of 2 the loop breaks at byte 3, giving "aé"; a count past the
  // end takes the whole text.
  for (int taken = 0; end < in.size(); ++end) {
    if (!is_continuation(static_cast<unsigned char>(in[end])) && taken++ == count)
      break;
  }
  return new_text(std::string(in.substr(0, count < 1 ? 0 : end)));
}

// Compares bytes, so a null text equals an empty one.
bool TEXT_equal(const TEXT_s *first, const TEXT_s *second) { return chars_of(first) == chars_of(second); }

void TEXT_free(TEXT_s *text) { SM_free(text); }
