// Quick pick: the list from which the user chooses among several candidates
// under the cursor.
#pragma once
#include <kvui/kvui_export.h>

// Whether a quick-pick list is up.
KVUI_EXPORT bool UI_QP_is_active();
