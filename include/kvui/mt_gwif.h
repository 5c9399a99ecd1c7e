// The toolkit's graphics-window input fields: small persistent dialogs in
// or beside the graphics window.
#pragma once
#include <kvui/kvui_export.h>

// Shows (true) or hides the input field of the dialog handle for the
// application.
KVUI_EXPORT void MT_gwif_manage(void *dialog_data, bool manage);
