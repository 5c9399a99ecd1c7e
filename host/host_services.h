// The services that the host application hands to the user interface.
#pragma once
#include <kvui/kvui_reg.h>

// The host's record of services; each reports what it does on the transcript.
const KVUI_REG_data_s &host_services();

// Registers the browser that opens exported pages and has the session's end
// tell the libraries that the session terminates.
void host_start_exports();
