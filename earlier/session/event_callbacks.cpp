// The earlier release's event callbacks are known by their procedure
// alone: a procedure registered again, whatever its data, is reported in
// checking runs (the registration is still made).
#include <kvui/evt.h>

#include "basesvc/errors/error.h"
#include "earlier/session/evt_internal.h"
#include "kvui/session/events/event_bridge.h"

int EVT__find_event_cb(EVT_event_proc_t proc) { return proc != nullptr ? kvui::evt::find_proc(proc) : -1; }

namespace kvui::evt {

void warn_of_repeated_proc(const EVT_attribute_t &attr) {
  if (ERROR_ask_checking_level() > 0 && EVT__find_event_cb(attr.proc) >= 0)
    ERROR_lprintf("%s", text::ALREADY_REGISTERED);
}

} // namespace kvui::evt
