// Stands for the MB3 pop-up gesture until it is built: an MB3 event is
// taken and nothing pops up.
#include <kvui/git.h>

#include "kvui/graphics/events/git_engine.h"

void GIT_cancel_popup() {}

namespace git {
void process_popup_event(const GIT_physical_gesture_s *, void *) {}
} // namespace git
