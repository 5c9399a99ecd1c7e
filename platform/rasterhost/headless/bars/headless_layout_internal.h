// The headless layer's layout of items: what each item asks for, the
// driver's pass that places them with the library's layout classes, and
// the rectangles the item widgets keep.
#pragma once
#include <vector>

#include <kvui/desc.h>
#include <kvui/uitools.h>

#include "headless/headless_layout_pass.h"

namespace hl::layout {

using kind_e = HL_layout_kind_e;

// The pass HL_install or HL_reset handed over.
void use_pass(const HL_layout_pass_s *pass);

// Lays out the items (their widgets must exist) in `area`, or at their
// preferred size when `area` is null; stores each item's rectangle with its
// widget and answers the rectangle used.
Tarvex::UITools::Rect lay_out(int dialog, KVUI_descriptor_s *descs, int count, kind_e kind,
                              const Tarvex::UITools::Rect *area);
// A widget's rectangle; false when it was never laid out.
bool rect_of(const void *widget, Tarvex::UITools::Rect *rect);
void forget(const void *widget);
void reset();

// Preferred size of an item as the headless layer draws it.
int preferred_width(const KVUI_descriptor_s &desc);
int preferred_height(const KVUI_descriptor_s &desc);

} // namespace hl::layout

namespace hl::layout {
// Lays out a shown dialog at its preferred size, or at the size the user
// gave it.
void lay_out_dialog(int dialog);
void reset_dialogs();
// What a toolkit tells the drawing areas of a shown dialog: redraw
// (exposed) or resized, with each area's rectangle.
enum class drawing_event_e { redraw = 27, resize = 28 };
void tell_drawing_areas(int dialog, drawing_event_e event);
} // namespace hl::layout
