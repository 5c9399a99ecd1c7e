// The 3-D motion controller's action library, as the session tells it of
// application changes.
#pragma once
#include <kvui/kvui_export.h>

KVUI_EXPORT void INPUT3D_set_application();
