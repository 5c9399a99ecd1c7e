// Pending: the Customize dialog's notifications, as far as the command model calls them.
#include "kvui/customize/actions/amx_actions_internal.h"

#include <kvui/amx.h>

#include "basesvc/error.h"
#include "kvui/base/reports.h"

namespace kvui::amx {

// No Customize dialog is open to be told.
void tell_customize(int) {}

// No Customize dialog exists yet; the request is noted.
void open_customize_dialog() { ERROR_note("the Customize dialog is not available"); }

} // namespace kvui::amx

void AMX__notify_customize_dialog(int kind) { kvui::amx::tell_customize(kind); }
