// What the application registry asks of the part context, the undo journal
// and the task environments. No root part changes here, so no callback is
// kept; the base-application change flag is not journaled; no task
// environment has a cue of its own.
#include "kvui/session/apps/app_registry_internal.h"

namespace kvui::app {

void add_root_part_change_callback(void (*)(bool)) {}
void save_change_flag_for_undo(void *, int) {}
char *ask_task_environment_cue() { return nullptr; }

} // namespace kvui::app
