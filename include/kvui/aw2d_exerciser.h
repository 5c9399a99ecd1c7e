// Test pages of the graphics device's 2-D overlay drawing: each makes a
// drawing context on a window with its own attributes, draws a fixed
// figure through the display library's primitives and the overlay's own
// calls, and deletes the context. A drawing call that fails raises an
// error; the page then stops and deletes its context, logs where, and
// raises the error again.
#pragma once

#include <kvui/kvui_export.h>

struct AW2D__context_s;

// Runs the pages in order on the window, an information message after
// each ("Continue..." after the first five, "Done." after the others).
KVUI_EXPORT void AW2D__test_exerciser(void *window);
