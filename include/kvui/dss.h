// The display's services the session framework calls.
#pragma once
#include <kvui/kvui_export.h>

// The display's clean-up after an aborted operation.
KVUI_EXPORT void DSS_abort_cleanup();
