// The session's message catalogue: translations of the system's texts.
// Every translation given is kept to the end of the session, so that an
// answer stays valid even when a later one replaces it.
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "basesvc/text/nat.h"

namespace {

struct state_s {
  std::map<std::string, const std::string *, std::less<>> translations;
  std::deque<std::string> texts; // every translation given, never moved
};
state_s s;

} // namespace

const char *nat110(const char *text) {
  if (text == nullptr)
    return nullptr;
  const auto found = s.translations.find(std::string_view(text));
  return found != s.translations.end() ? found->second->c_str() : text;
}

void NAT_set_translation(const char *text, const char *translated) {
  if (text == nullptr)
    return;
  if (translated == nullptr || *translated == '\0')
    s.translations.erase(std::string(text));
  else
    s.translations[text] = &s.texts.emplace_back(translated);
}

void NAT__reset_for_tests() { s = state_s{}; }
