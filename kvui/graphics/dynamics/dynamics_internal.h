// What the view-dynamics files share: the display's answers about a view
// that decide which dynamics a drag may run, and the centre-of-rotation
// pieces the mouse dynamics drive.
#pragma once
#include <cstdint>

namespace mdyn {

// A drawing view that is not expanded: its drawing's view sequence goes to
// `drawing_vseq`. Drawings pan as a whole and never rotate.
bool is_unexpanded_drawing(std::uint32_t view_tag, int *drawing_vseq);
bool can_be_rotated(std::uint32_t view_tag);
bool can_apply_dynamics(std::uint32_t view_tag);
// No part is loaded: the main menubar's state says so.
bool no_part();

// The marker and its time-outs go (unless the centre selection runs).
void remove_cor_marker();
// The temporary centre of an MB2 hold is let go.
void clear_temp_cor();
// The 750 ms marker time-out stops (erasing the marker).
void stop_cor_marker_timer();
bool cor_selection_running();
// The function keys' repeat time-out while it is pending, else null.
const void *fkey_repeat_timer();

} // namespace mdyn
