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
  // After every entry of its phase or an earlier one: the list stays in
  // phase order, and in registration order within a phase.
  const auto place = std::upper_bound(all.begin(), all.end(), phase,
                                      [](reset_phase p, const entry_s &e) { return p < e.phase; });
  all.insert(place, entry_s{name != nullptr ? name : "", std::move(reset), phase, all.size()});
}

void reset_session() {
  for (const entry_s &entry : entries())
    if (entry.reset)
      entry.reset();
}

} // namespace kvui
