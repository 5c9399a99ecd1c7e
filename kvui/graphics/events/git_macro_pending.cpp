// Stands for the macro engine's playback state until it offers one: no
// macro is playing back a graphics event. Macro recording of cursor events
// is not built either: a gesture's motion or drag has no line to be
// written into.
#include "kvui/graphics/events/git_engine.h"

#include <kvui/git.h>

namespace git {
bool macro_playing() { return false; }
} // namespace git

void GIT_macro_record_event(KVUI_selection_s *) {}
void GIT_macro_record_event_forced(KVUI_selection_s *) {}
