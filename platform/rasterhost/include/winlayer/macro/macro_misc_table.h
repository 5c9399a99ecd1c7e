// The windowing layer's "MACRO_MISC" table: what a macro asks of an item's
// widget that the item's own value does not say. Member N is slot N.
#pragma once

inline constexpr const char *MACRO_MISC_TABLE = "MACRO_MISC";

struct MACRO_misc_table_s {
  // The current choice of an option menu, radio box, tool palette, option
  // toggle or button layout into *value (left as it is when the widget has
  // none to give).
  void (*ask_choice)(void *widget, int *value);   // 0
  // Whether the widget, or its option `option` (below 0: the widget
  // itself), is sensitive.
  bool (*is_sensitive)(void *widget, int option); // 1
};

// Registers the headless "MACRO_MISC" table.
void HL_install_macro_misc();
