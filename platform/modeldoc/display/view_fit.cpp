// Fitting a view to the objects it shows (see view_fit.h).
#include "modeldoc/display/view_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "modeldoc/display/view_motion.h"
#include "modeldoc/model/model.h"

namespace {

// The percentage meaning the objects span the whole view; the box is widened by FULL_FILL /
// fill_percent.
constexpr double FULL_FILL = 100.0;
// Extents at or below this count as zero.
constexpr double LEAST_EXTENT = 1e-12;

// The box round the objects' boxes, in view coordinates.
struct box_s {
  int vseq;
  // Starting at +infinity and -infinity lets the first corner set both bounds. A walk that takes
  // no corner leaves low above high.
  double low[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  double high[2] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
};

// Merges one object's device box into the view-coordinate box. Each of the two corners is
// converted at device depth 0, and a corner that fails to convert is skipped.
bool take_object(MODEL_tag_t object, void *data) {
  auto *box = static_cast<box_s *>(data);
  double device_box[4];
  // Objects with no box in the view add nothing.
  if (!DSS_IIF_lookup_box(box->vseq, object, device_box))
    return false;
  for (const double *corner : {device_box, device_box + 2}) {
    const double device[3] = {corner[0], corner[1], 0};
    double view[3];
    if (!dssSpace_point_to_point(box->vseq, DSS_SPACE_DEVICE, device, DSS_SPACE_VIEW_COORDS, view))
      continue;
    for (int i = 0; i < 2; ++i) {
      box->low[i] = std::min(box->low[i], view[i]);
      box->high[i] = std::max(box->high[i], view[i]);
    }
  }
  return false;
}

} // namespace

bool JA_VIEW_ask_shown_box(int vseq, double low[2], double high[2]) {
  box_s box{vseq};
  DSS_IIF_cycle_view(vseq, take_object, &box);
  // The test is written as a negation so that an untouched box (infinity above minus infinity) and
  // NaN both read as nothing shown.
  if (!(box.low[0] <= box.high[0]))
    return false;
  std::copy_n(box.low, 2, low);
  std::copy_n(box.high, 2, high);
  return true;
}

// Checks run in order: active view with bounds, fill range, a shown box, then extent. The box is
// centred and widened, and the corners go to JA_VIEW_zoom_by_rectangle. For example, a box from
// (0,0) to (10,4) at 50 percent has widen 2, centre (5,2) and corners (-5,-2) and (15,6).
int JA_VIEW_fit(std::uint32_t view, double fill_percent) {
  const int vseq = static_cast<int>(view);
  double bounds[4];
  if (!DSS_VIEW_is_active(vseq) || !DSS_VIEW_ask_bounds(vseq, bounds))
    return JA_VIEW_ERR_NO_VIEW;
  if (!(fill_percent > 0 && fill_percent <= FULL_FILL))
    return JA_VIEW_ERR_SCALE;
  double low[2], high[2];
  if (!JA_VIEW_ask_shown_box(vseq, low, high))
    return JA_VIEW_ERR_EMPTY;
  double extent[2] = {high[0] - low[0], high[1] - low[1]};
  if (extent[0] <= LEAST_EXTENT && extent[1] <= LEAST_EXTENT)
    return JA_VIEW_ERR_EMPTY;
  // A box without extent across takes the view's own proportion, so that
  // its length alone decides the scale.
  const double bounds_extent[2] = {bounds[2] - bounds[0], bounds[3] - bounds[1]};
  if (!(bounds_extent[0] > LEAST_EXTENT) || !(bounds_extent[1] > LEAST_EXTENT))
    return JA_VIEW_ERR_NO_VIEW;
  // For example, extent (10, 0) in bounds 200 wide and 100 high becomes (10, 5).
  if (extent[1] <= LEAST_EXTENT)
    extent[1] = extent[0] * bounds_extent[1] / bounds_extent[0];
  else if (extent[0] <= LEAST_EXTENT)
    extent[0] = extent[1] * bounds_extent[0] / bounds_extent[1];
  const double widen = FULL_FILL / fill_percent;
  double corner1[3] = {0, 0, 0}, corner2[3] = {0, 0, 0};
  for (int i = 0; i < 2; ++i) {
    const double centre = (low[i] + high[i]) / 2;
    corner1[i] = centre - extent[i] * widen / 2;
    corner2[i] = centre + extent[i] * widen / 2;
  }
  return JA_VIEW_zoom_by_rectangle(view, corner1, corner2);
}
