// Named debug tokens: those listed in KVUI_DEBUG_TOKENS at first use, then
// switched on and off by the program.
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "basesvc/errors/debug.h"
#include "basesvc/registry/env.h"

namespace {

constexpr const char *kTokensVariable = "KVUI_DEBUG_TOKENS";

// `read` marks the variable as parsed. The transparent comparator lets a string_view be looked up
// without building a string.
struct Tokens {
  std::mutex lock;
  bool read = false;
  std::set<std::string, std::less<>> on;
};

Tokens &tokens() {
  static auto *all = new Tokens;
  return *all;
}

// Comma separated; blanks around a name and empty entries are ignored.
void read_environment(Tokens &all) {
  // Set first, so the variable is parsed only once even when it is unset or empty.
  all.read = true;
  const char *value = ENV_translate_variable(kTokensVariable);
  if (!value)
    return;
  std::string_view rest = value;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view name = rest.substr(0, comma);
    // For " a, ,b" the entries are " a", " " and "b". The blank one is skipped and the others are
    // trimmed to "a" and "b".
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos)
      continue;
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    all.on.emplace(name);
  }
}

// The caller holds the lock. The variable is read before any change, so a later first read cannot
// bring back a token the program switched off.
Tokens &ready_tokens() {
  Tokens &all = tokens();
  if (!all.read)
    read_environment(all);
  return all;
}

} // namespace

int RDEBUG_ask_flag(const char *token, int flag) {
  // Only the flag RDEBUG_FLAG_ON is answered; any other flag gives 0.
  if (!token || flag != RDEBUG_FLAG_ON)
    return 0;
  std::lock_guard guard(tokens().lock);
  Tokens &all = ready_tokens();
  return all.on.find(std::string_view(token)) != all.on.end() ? 1 : 0;
}

void DEBUG_set_enabled(const char *token, bool on) {
  if (!token || !*token)
    return;
  std::lock_guard guard(tokens().lock);
  Tokens &all = ready_tokens();
  if (on)
    all.on.emplace(token);
  else if (auto found = all.on.find(std::string_view(token)); found != all.on.end())
    all.on.erase(found);
}

// Clears the tokens and the read mark, so the next use reads the variable again.
void DEBUG__reset_for_tests() {
  Tokens &all = tokens();
  std::lock_guard guard(all.lock);
  all.on.clear();
  all.read = false;
}
