// What only the current release's event callbacks have: the removal of one
// callback by its proc and client data (the earlier release removes by proc
// only). A proc registered again with other data is a registration like any
// other; the same proc and data is reported as it is added.
#include "kvui/session/events/event_bridge.h"

#include "basesvc/errors/error.h"

namespace kvui::evt {
void warn_of_repeated_proc(const EVT_attribute_t &) {}
} // namespace kvui::evt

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
