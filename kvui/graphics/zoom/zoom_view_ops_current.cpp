// The zoom commands' view changes in the current release: journalled view
// operations, so that undo takes each zoom back.
#include "kvui/graphics/zoom/zoom_internal.h"

#include "modeldoc/display/view_motion.h"

namespace zoom {

int fill_rectangle(std::uint32_t view, int, const double *, const double *, const double c1[3], const double c2[3]) {
  return JA_VIEW_zoom_by_rectangle(view, c1, c2);
}

int motion_step(std::uint32_t view, int, double factor, const double focal[3], const double old_centre[3]) {
  return JAX_VIEW_zoom_about_point(view, factor, focal, old_centre);
}

bool scale_step(std::uint32_t view, int factor) { return JA_VIEW_zoom(view, factor) == 0; }

} // namespace zoom
