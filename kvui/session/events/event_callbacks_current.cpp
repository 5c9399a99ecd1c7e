// What only the current release's event callbacks have: the removal of one
// callback by its proc and client data (the earlier release removes by proc
// only).
#include "kvui/session/events/event_bridge.h"

#include "basesvc/errors/error.h"

using namespace kvui::evt;

void EVT_remove_event_cb(EVT_event_proc_t proc, void *client_data) {
  if (!ERROR_check(proc != nullptr && client_data != nullptr, "proc != NULL && client_data != NULL"))
    return;
  const int slot = find_slot(proc, client_data);
  if (slot < 0) {
    if (ERROR_ask_checking_level() > 0)
      ERROR_lprintf("%s", text::NOT_REGISTERED);
    return;
  }
  remove_slot(slot);
}
