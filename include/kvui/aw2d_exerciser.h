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

KVUI_EXPORT void AW2D__test_linear_prims_1(void *window);
// A page on a context the caller made (and keeps): its attributes are
// logged, then replaced for the page's figure.
KVUI_EXPORT void AW2D__test_linear_prims_2(AW2D__context_s *context);
KVUI_EXPORT void AW2D__test_arcs_y_up(void *window);
KVUI_EXPORT void AW2D__test_line_width(void *window);
KVUI_EXPORT void AW2D__test_filled_polygon(void *window);
KVUI_EXPORT void AW2D__test_color(void *window);
KVUI_EXPORT void AW2D__test_x_short_overflow(void *window);
KVUI_EXPORT void AW2D__test_text(void *window);
KVUI_EXPORT void AW2D__test_get_pos_from_dc(void *window);
KVUI_EXPORT void AW2D__test_line_type(void *window);
