// The pipeline's frame-rate preference: kept, and counted when it changes.
#include "rendersvc/frame_display.h"

namespace {

struct state_s {
  bool on = false;
  int changes = 0;
};
state_s s;

} // namespace

void CGP_optimize_for_frame_rate(bool on) {
  if (on != s.on)
    ++s.changes;
  s.on = on;
}

bool CGP__ask_optimized_for_frame_rate() { return s.on; }
int CGP__ask_frame_rate_changes() { return s.changes; }
void CGP__reset_frame_rate_for_tests() { s = state_s{}; }
