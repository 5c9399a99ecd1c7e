// The registry of modules' session state.
#include "kvui/base/session_state.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kvui {
namespace {

struct entry_s {
  std::string name;
  std::function<void()> reset;
  reset_phase phase;
  std::size_t order;
};

// Filled during static initialisation, so it must exist before any module's
// registrar runs.
std::vector<entry_s> &entries() {
  static std::vector<entry_s> all;
  return all;
}

} // namespace

void register_session_state(const char *name, std::function<void()> reset, reset_phase phase) {
  auto &all = entries();
  all.push_back(entry_s{name != nullptr ? name : "", std::move(reset), phase, all.size()});
  std::stable_sort(all.begin(), all.end(),
                   [](const entry_s &a, const entry_s &b) { return a.phase < b.phase; });
}

void reset_session() {
  for (const entry_s &entry : entries())
    if (entry.reset)
      entry.reset();
}

} // namespace kvui
