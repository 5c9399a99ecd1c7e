// The mouse wheel's zoom of the view under the cursor.
#include "kvui/graphics/events/git_engine.h"

namespace git {

void process_wheel_event(KVUI_selection_s *, int, const double *) {}

} // namespace git
