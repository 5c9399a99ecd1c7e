// Whom the state manager tells about state changes, in one place.
// Still waiting for:
//   - the user-tool layer's USRT_notify_change_state (nothing to tell yet);
//   - the customization manager's AMX__set_formwright_state for the
//     recording state (no customization manager yet);
//   - the State Monitor dialog (smUIlistStates opens it, entering and
//     leaving states re-arms its refresh; it does not exist yet).
#include "kvui/session/states/state_manager_internal.h"

namespace kvui::sm {

void notify_user_tools_state_changed() {}

void tell_command_model_recording(bool) {}

void rearm_state_monitor() {}

void open_state_monitor() {}

} // namespace kvui::sm
