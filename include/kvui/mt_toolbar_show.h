// Showing and hiding a toolbar by its file.
#pragma once
#include <kvui/kvui_export.h>

KVUI_EXPORT void MT_show_toolbar(const char *file, bool show);
