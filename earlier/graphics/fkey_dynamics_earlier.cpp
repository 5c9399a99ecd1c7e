// The earlier release has no function-key view dynamics: every event goes
// on to the event handler.
#include <kvui/git.h>
#include <kvui/git_dynamics.h>

#include "kvui/graphics/dynamics/dynamics_internal.h"
#include "kvui/graphics/git_internal.h"

bool GIT_FKEY__process_event(GIT_physical_gesture_s *) { return true; }
bool GIT_FKEY_is_active() { return false; }
void GIT_FKEY_reset() {}

namespace mdyn {
const void *fkey_repeat_timer() { return nullptr; }
} // namespace mdyn
