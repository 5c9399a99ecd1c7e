// Stands for the windows' cursor records until the cursor choice keeps
// them: no window has a record, so no cursor takes the crosshairs.
#include "kvui/graphics/events/git_engine.h"

namespace git {

bool cursor_record_shape(int, int *) { return false; }

} // namespace git
