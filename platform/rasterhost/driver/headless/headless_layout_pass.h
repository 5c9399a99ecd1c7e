// The layout pass: the layer places the items of shown dialogs, dialog
// bars and input fields with the library's layout classes. A windowing
// layer derives its controls from those classes, so the pass is linked into
// the program beside the library (the driver's own code), and the layer,
// which the library itself links, calls it through the record HL_install
// hands over.
#pragma once
#include <kvui/desc.h>
#include <kvui/uitools.h>

enum class HL_layout_kind_e { form, dialog_bar, static_input_field };

// One item that takes a place in the pass: its preferred size and
// visibility as the layer draws it, and where the pass placed it.
struct HL_layout_item_s {
  KVUI_descriptor_s *desc = nullptr;
  int width = 0;
  int height = 0;
  bool visible = false;
  Tarvex::UITools::Rect bounds;
};

struct HL_layout_pass_s {
  // Lays out the items of descs[0..count) that take a place in `area`, or
  // at their preferred size when `area` is null; sets each item's bounds
  // and answers the rectangle used.
  Tarvex::UITools::Rect (*lay_out)(int dialog, KVUI_descriptor_s *descs, int count,
                                   HL_layout_kind_e kind, HL_layout_item_s *items,
                                   int item_count, const Tarvex::UITools::Rect *area);
  // Lets go of what the passes keep for the next one.
  void (*reset)();
};

// The driver's pass.
const HL_layout_pass_s *HL_layout_pass();
