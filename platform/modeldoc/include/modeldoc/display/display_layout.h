// The layout in which the display shows the root part: the model's views
// make one layout, which is on the screen as soon as the model has a view.
#pragma once

using DISPLAY_layout_t = int;
inline constexpr DISPLAY_layout_t DISPLAY_NO_LAYOUT = 0;

// Whether the root part is on the screen (the model has a view).
bool DISPLAY_has_display_root();
// The layout on the screen, DISPLAY_NO_LAYOUT when nothing is shown.
DISPLAY_layout_t DISPLAY_ask_current_layout();
// The views of a layout (0 for DISPLAY_NO_LAYOUT or a layout not shown).
int DSS_LYT_ask_number_of_views(DISPLAY_layout_t layout);
