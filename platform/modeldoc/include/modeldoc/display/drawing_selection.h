// The drawing on the screen and the drafting library's selection mode of
// it, which callers switch on around a lookup of the view under a screen
// position made for the drawing and off again; kept, and counted, here.
#pragma once
#include <cstdint>

// The drawing the current layout shows (its drawing view), 0 when none.
std::uint32_t DWG_ask_current_drawing();
// The mode goes on and off; it does not nest.
void DWG_set_selection_mode();
void DWG_reset_selection_mode();
bool DWG_ask_selection_mode();
// How often the mode went on since the model was loaded.
int DWG__ask_selection_mode_count();
void DWG__reset_selection_mode();
