// The session's language and code set come from the locale the process was
// started in (LC_ALL, then LC_MESSAGES, then LANG); the user name from the
// password database.
#include "basesvc/text/text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

struct language_s {
  const char *code;
  const char *name;
};
// Matched against the lowered part of the locale name before any "_", "." or "@".
constexpr language_s LANGUAGES[] = {
    {"en", "english"}, {"de", "german"},  {"fr", "french"},   {"it", "italian"},
    {"es", "spanish"}, {"ja", "japanese"}, {"ko", "korean"},  {"zh", "chinese"},
    {"ru", "russian"}, {"pt", "portuguese"}, {"pl", "polish"}, {"cs", "czech"},
};
constexpr const char *DEFAULT_LANGUAGE = "english";

// The locale name in force for messages ("C" when none is set).
std::string_view locale_name() {
  // The first of these set to a non-empty value wins.
  for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return "C";
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

} // namespace

const char *TEXT_ask_language() {
  const std::string_view name = locale_name();
  // For "de_DE.UTF-8" the code is "de", giving "german"; "C", "POSIX" or any code not listed gives
  // the default.
  const std::string code = lower(name.substr(0, name.find_first_of("_.@")));
  for (const language_s &language : LANGUAGES)
    if (code == language.code)
      return language.name;
  return DEFAULT_LANGUAGE;
}

int TEXT_cs_get_codeset() {
  const std::string_view name = locale_name();
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos)
    return TEXT_CODESET_ASCII;
  // The code set is the text after the first dot, up to "@" or the end, lowered:
  // "en_US.UTF-8@euro" gives "utf-8". A name with no dot, such as "C", is ASCII.
  const std::string set = lower(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  if (set == "utf-8" || set == "utf8")
    return TEXT_CODESET_UTF8;
  if (set == "iso-8859-1" || set == "iso88591" || set == "latin1")
    return TEXT_CODESET_LATIN1;
  return TEXT_CODESET_ASCII;
}

const char *MACH_ask_username() {
  // One buffer serves every call, and each call rewrites it.
  static std::string name;
  // The password entry of the effective user comes first, then USER, then "unknown".
  const passwd *entry = ::getpwuid(::geteuid());
  if (entry != nullptr && entry->pw_name != nullptr && *entry->pw_name != '\0')
    name = entry->pw_name;
  else if (const char *user = std::getenv("USER"); user != nullptr && *user != '\0')
    name = user;
  else
    name = "unknown";
  return name.c_str();
}
