// Stands for the chain test of gesture queries until it is built: no chain
// can be started from the last selected object.
#include "kvui/graphics/events/git_engine.h"

namespace git {
bool chain_possible(const KVUI_selection_s *) { return false; }
} // namespace git
