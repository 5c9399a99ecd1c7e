// Stands for the macro engine's playback state until it offers one: no
// macro is playing back a graphics event.
#include "kvui/graphics/events/git_engine.h"

namespace git {
bool macro_playing() { return false; }
} // namespace git
