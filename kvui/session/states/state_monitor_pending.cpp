// Stands in for the State Monitor dialog until it is built: nothing opens or refreshes.
#include "kvui/session/states/state_manager_internal.h"

namespace kvui::sm {

void rearm_state_monitor() {}

void open_state_monitor() {}

} // namespace kvui::sm
