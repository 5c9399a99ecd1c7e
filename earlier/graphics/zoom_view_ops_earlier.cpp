// The zoom commands' view changes in the earlier release: the view layer's
// zoom to a rectangle, the display's plain view scaling for each motion, and
// the part display's scale steps, none of them journalled.
#include "kvui/graphics/zoom/zoom_internal.h"

#include <kvui/dss_view_earlier.h>

#include "modeldoc/display/view_motion.h"

namespace zoom {

int fill_rectangle(std::uint32_t, int sequence, const double p1[3], const double p2[3], const double *, const double *) {
  return DSS_zoom_view(sequence, p1, p2);
}

int motion_step(std::uint32_t, int sequence, double factor, const double *, const double *) {
  return DSS_scale_view(sequence, DSS_SCALE_RELATIVE, factor);
}

bool scale_step(std::uint32_t, int factor) {
  switch (factor) {
  case JA_VIEW_HALF_SCALE:
    return base_Display_HalfScale();
  case JA_VIEW_DOUBLE_SCALE:
    return base_Display_DoubleScale();
  case JA_VIEW_REDUCE_10:
    return base_Display_ReduceScale();
  case JA_VIEW_INCREASE_10:
    return base_Display_IncreaseScale();
  default:
    return false;
  }
}

} // namespace zoom
