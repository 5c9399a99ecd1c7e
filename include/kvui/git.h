// Graphics-window interaction: the events, gestures and cursors of the
// graphics windows.
#pragma once
#include <kvui/kvui_export.h>

// Chooses and sets the cursor of the current graphics window from the
// selection state; deferred by a short timer unless immediate.
KVUI_EXPORT void GIT_CSR_update_cursor(bool immediate);
// Whether the view is being dragged.
KVUI_EXPORT bool GIT_MDYN_ask_dragging();
