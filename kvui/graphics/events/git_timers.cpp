// The engine's own time-outs, removed together at every event and whenever
// a gesture other than a preselection runs.
#include "kvui/graphics/events/git_engine.h"

namespace git {

void kill_timers() {
  kill_action_timers();
  kill_conf_timer();
  kill_post_motion_timer();
}

} // namespace git
