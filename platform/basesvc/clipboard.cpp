// The clipboard: one piece of data at a time, of one named type.
#include "basesvc/session/clipboard.h"

#include <string>
#include <unordered_map>

namespace {

struct state_s {
  std::unordered_map<std::string, unsigned> types;
  unsigned held = 0; // the type on the clipboard, 0 empty
};
state_s s;

} // namespace

unsigned CLIPBOARD_establish_datatype(const char *name) {
  if (name == nullptr || *name == '\0')
    return 0;
  const auto [it, made] = s.types.emplace(name, static_cast<unsigned>(s.types.size() + 1));
  return it->second;
}

bool CLIPBOARD_check(unsigned type) { return type != 0 && s.held == type; }
void CLIPBOARD_put(unsigned type) { s.held = type; }
void CLIPBOARD_clear() { s.held = 0; }
void CLIPBOARD__reset_for_tests() { s = state_s{}; }
