// Stands for the middle-button road, the wheel zoom and mouse view dynamics
// until they are built: a middle-button action or gesture, and a wheel
// tick, are taken and change no view.
#include "kvui/graphics/events/git_engine.h"

namespace git {

bool process_mb2_action(GIT__ACTION *action) { return action != nullptr && action->may_redirect; }
bool process_mb2_gesture(KVUI_selection_s *, int, int, int, int, const double *) { return true; }
void process_wheel_event(KVUI_selection_s *, int, const double *) {}

} // namespace git

// No view dynamics ever runs: there is none to end or forget.
void GIT_MDYN__process_end_drag() {}
void GIT_MDYN__kill() {}
