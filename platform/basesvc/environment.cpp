// Environment variables.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "basesvc/registry/env.h"

// A null name gives null; otherwise the result is the environment's own string, not a copy.
const char *ENV_translate_variable(const char *name) {
  return name ? std::getenv(name) : nullptr;
}

bool ENV_is_set(const char *name) { return ENV_translate_variable(name) != nullptr; }

namespace {

bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The variable referenced at text[at] ("$NAME" or "${NAME}"): its name and
// the length of the reference; length 0 when "$" starts no reference,
// false for "${" without "}".
bool reference_at(const std::string &text, std::size_t at, std::string *name, std::size_t *length) {
  *length = 0;
  const std::size_t start = at + 1;
  if (start < text.size() && text[start] == '{') {
    // "${HOME}" at 0 finds the brace at 6, giving the name "HOME" and a length of 7. "${}" gives
    // an empty name of length 3.
    const std::size_t close = text.find('}', start + 1);
    if (close == std::string::npos)
      return false;
    *name = text.substr(start + 1, close - start - 1);
    *length = close + 1 - at;
    return true;
  }
  // A "$" at the end or before a character that cannot start a name (a digit, a blank) gives
  // length 0, and the caller copies it as it is.
  if (start >= text.size() || !is_name_start(text[start]))
    return true;
  std::size_t end = start;
  while (end < text.size() && is_name_char(text[end]))
    ++end;
  *name = text.substr(start, end - start);
  *length = end - at;
  return true;
}

} // namespace

// Replaces every reference with its variable's value. On any failure the output holds an empty
// string, since it is written only on success.
bool ENV_expand_name(const char *text, char *expanded, int size) {
  if (expanded == nullptr || size <= 0)
    return false;
  expanded[0] = '\0';
  if (text == nullptr)
    return false;
  const std::string in = text;
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    std::string name;
    std::size_t length = 0;
    if (in[i] != '$') {
      out.push_back(in[i++]);
      continue;
    }
    if (!reference_at(in, i, &name, &length))
      return false;
    if (length == 0) {
      out.push_back(in[i++]);
      continue;
    }
    // An empty name ("${}") counts as an unset variable, which fails the whole expansion.
    const char *value = name.empty() ? nullptr : ENV_translate_variable(name.c_str());
    if (value == nullptr)
      return false;
    out += value;
    i += length;
  }
  // The output and its terminator must fit, so at most size - 1 characters are copied.
  if (out.size() >= static_cast<std::size_t>(size))
    return false;
  std::memcpy(expanded, out.c_str(), out.size() + 1);
  return true;
}

#ifndef BASESVC_VERSION
#define BASESVC_VERSION "0"
#endif
const char *ENV_ask_version(bool long_text) {
  static const char *const short_text = "V" BASESVC_VERSION;
  // __VERSION__ is the compiler's own version text.
  static const char *const full_text = "V" BASESVC_VERSION " (built with " __VERSION__ ")";
  return long_text ? full_text : short_text;
}
