// The main window's title pieces of the earlier release: the name of the
// active tool-path file, which the title shows while one is active.
#pragma once

#include <kvui/kvui_export.h>

#if KVUI_EARLIER_API()
// Whether a tool-path file is active.
KVUI_EXPORT bool cui_clsfActiveCheck();
// The active tool-path file's name without its directory, cut to `size`
// characters with the terminator; "" when none is active.
KVUI_EXPORT void cui_get_clsf_name(char *name, int size);
// Puts the tool-path file state back to none.
KVUI_EXPORT void cui_clsf_reset();
#endif
