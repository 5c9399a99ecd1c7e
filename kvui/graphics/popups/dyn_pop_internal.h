// What the pop-up list files share.
#pragma once

struct DYN_POP_item_s;

namespace kvui::dyn_pop {

// A client toggle exchanges its on and off flags.
void flip_toggle(DYN_POP_item_s *item);
// Runs a chosen entry by its kind; errors its callback raises stay here.
void dispatch(DYN_POP_item_s *item);

} // namespace kvui::dyn_pop

namespace kvui::dyn_pop {
// The dialog builder is active: chosen entries are not run.
bool builder_active();
} // namespace kvui::dyn_pop
