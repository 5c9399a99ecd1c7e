// What the application registry asks of the part context, the undo journal
// and the task environments. The model tells of no root-part change, so no
// callback is kept.
#include "kvui/session/apps/app_registry_internal.h"

#include "datakeep/undo.h"
#include <kvui/ui_te.h>

namespace kvui::app {

void add_root_part_change_callback(void (*)(bool)) {}
void save_change_flag_for_undo(void *flag, int size) {
  UNDO_save_bytes(flag, static_cast<std::size_t>(size));
}
char *ask_task_environment_cue() { return UI_APP_ask_task_environment_cue(); }

} // namespace kvui::app
