// The visualisation options' logical settings.
#include "rendersvc/visopt.h"

#include <set>

namespace {
struct state_s {
  std::set<int> on;
};
state_s s;
} // namespace

bool VISOPT_ask_logical_option(int option) { return s.on.contains(option); }

void VISOPT_set_logical_option(int option, bool on) {
  if (on)
    s.on.insert(option);
  else
    s.on.erase(option);
}

void VISOPT__reset_for_tests() { s = state_s{}; }
