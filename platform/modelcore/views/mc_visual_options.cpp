// Visualisation options and the erasure-repair mode of the earlier
// release's display (see modelcore/views.h).
#include <map>

#include "modelcore/views.h"
#include "winlayer/graphics/cgp_erasures.h"

namespace {

// This display repairs what overlay drawing erased (after an idle delay, or
// at a refresh): the pipeline keeps the erasures for it.
const bool erasures_kept = [] {
  CGP__keep_erasures_for_repair(true);
  return true;
}();

struct state_s {
  std::map<int, int> options;
  int repair_mode = DISPLAY_WFE_REPAIR_WIREFRAME;
};
state_s s;

} // namespace

int VISOPT_ask_int_option(int option, int fallback) {
  const auto found = s.options.find(option);
  return found != s.options.end() ? found->second : fallback;
}
void VISOPT__set_int_option(int option, int value) { s.options[option] = value; }
void VISOPT__clear_int_option(int option) { s.options.erase(option); }

int DISPLAY_ask_wfe_repair_mode() { return s.repair_mode; }
void DISPLAY__set_wfe_repair_mode(int mode) { s.repair_mode = mode; }
