// The visualisation options' logical settings.
#include "rendersvc/visopt.h"

#include <set>

namespace {
struct state_s {
  std::set<int> on;
  std::set<int> set; // options ever set
};
state_s s;
} // namespace

// An option never set reads as false.
bool VISOPT_ask_logical_option(int option) { return s.on.contains(option); }

// The default applies only until the option is first set; after that, even a stored false wins
// over a true default.
bool VISOPT_ask_logical_option(int option, bool default_value) {
  return s.set.contains(option) ? s.on.contains(option) : default_value;
}

void VISOPT_set_logical_option(int option, bool on) {
  s.set.insert(option);
  if (on)
    s.on.insert(option);
  else
    s.on.erase(option);
}

void VISOPT__reset_for_tests() { s = state_s{}; }
