// The view changes the zoom commands make, each release its own: the
// current release's are journalled (undo takes them back), the earlier
// release's are the display's plain ones.
#pragma once
#include <cstdint>

namespace zoom {

// The rectangle of two device corners (`c1`, `c2` the same in view
// coordinates) fills the view; 0 when done.
int fill_rectangle(std::uint32_t view, int sequence, const double p1[3], const double p2[3], const double c1[3],
                   const double c2[3]);
// One step of a motion zoom by `factor` about the focal point (view
// coordinates, `old_centre` the mirror of it about the view's centre); 0
// when done.
int motion_step(std::uint32_t view, int sequence, double factor, const double focal[3],
                const double old_centre[3]);
// A scale button's step (JA_VIEW_HALF_SCALE ...) on the work view: whether
// the restore data was reset (the user is told so).
bool scale_step(std::uint32_t view, int factor);

} // namespace zoom
