// What the application registry asks of neighbouring services. Still
// waiting for:
//   - the part context (no root part changes, so no callback is kept);
//   - the undo journal (the base-application change flag is not journaled);
//   - the task environments (no task environment has a cue of its own).
#include "kvui/session/apps/app_registry_internal.h"

namespace kvui::app {

void add_root_part_change_callback(void (*)(bool)) {}
void save_change_flag_for_undo(void *, int) {}
char *ask_task_environment_cue() { return nullptr; }

} // namespace kvui::app
