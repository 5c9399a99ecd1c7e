// Starts the user interface the way the host application does.
#pragma once

// Registers the host's services, hands the lower libraries the user
// interface's entry points and runs the module start-up, in order.
void host_start_ui(bool interactive);
