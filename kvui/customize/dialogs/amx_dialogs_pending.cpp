// Pending: the Customize dialog's notifications and user-command runs, as far as the command model calls them.
#include "kvui/customize/actions/amx_actions_internal.h"

#include "basesvc/error.h"
#include "kvui/base/reports.h"

namespace kvui::amx {

// No Customize dialog is open to be told.
void tell_customize(int) {}

// No Customize dialog exists yet; the request is noted.
void open_customize_dialog() { ERROR_note("the Customize dialog is not available"); }

// No runner for user commands exists; the request is noted.
void run_user_command(int kind, const char *command) {
  ERROR_note("user command of kind %d not run: %s", kind, command != nullptr ? command : "");
}

} // namespace kvui::amx
