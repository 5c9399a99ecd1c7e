// The debug tokens the libraries declare.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "basesvc/errors/debug_registry.h"

namespace {

// Tokens in the order they were first registered, each held once.
struct Registry {
  std::mutex lock;
  std::vector<std::string> tokens;
};

// Allocated once and never destroyed.
Registry &registry() {
  static auto *all = new Registry;
  return *all;
}

// A linear search comparing each kept string with the C string; the caller holds the lock.
bool known(const Registry &all, const char *token) {
  return std::find(all.tokens.begin(), all.tokens.end(), token) != all.tokens.end();
}

} // namespace

// Null and empty tokens are ignored, and a repeat adds nothing.
void RDEBUG_register_token(const char *token) {
  if (token == nullptr || *token == '\0')
    return;
  std::lock_guard guard(registry().lock);
  if (!known(registry(), token))
    registry().tokens.emplace_back(token);
}

bool DEBUG_is_registered(const char *token) {
  if (token == nullptr)
    return false;
  std::lock_guard guard(registry().lock);
  return known(registry(), token);
}

std::vector<std::string> DEBUG_ask_registered_tokens() {
  std::lock_guard guard(registry().lock);
  // A copy made under the lock, so the caller reads it without holding the lock.
  return registry().tokens;
}

void DEBUG__reset_registry_for_tests() {
  std::lock_guard guard(registry().lock);
  registry().tokens.clear();
}
