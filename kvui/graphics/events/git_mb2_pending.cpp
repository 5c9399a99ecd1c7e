// Stands for the middle-button road and mouse view dynamics until they are
// built: a middle-button action or gesture is taken and changes no view.
#include "kvui/graphics/events/git_engine.h"

namespace git {

bool process_mb2_action(GIT__ACTION *action) { return action != nullptr && action->may_redirect; }
bool process_mb2_gesture(KVUI_selection_s *, int, int, int, int, const double *) { return true; }

} // namespace git

// No view dynamics ever runs: there is none to end or forget.
void GIT_MDYN__process_end_drag() {}
void GIT_MDYN__kill() {}
