// Stands for the snap tests of the object kinds until they land: no kind
// finds a point, no object is a curve to them, a trace line has no shape,
// and only straight lines answer their nearest point.
#include "kvui/graphics/snap/infer_pt_kinds.h"

#include "modeldoc/geometry.h"

namespace infer_pt {

bool snap_point_like(const snap_inputs_s &) { return false; }
bool snap_line(const snap_inputs_s &) { return false; }
bool snap_arc_or_conic(const snap_inputs_s &) { return false; }
bool snap_spline(const snap_inputs_s &) { return false; }
bool snap_solid(const snap_inputs_s &) { return false; }
bool snap_faceted(const snap_inputs_s &) { return false; }
bool snap_routing_control(const snap_inputs_s &) { return false; }
bool snap_tolerance_feature(const snap_inputs_s &) { return false; }
bool snap_annotation(const snap_inputs_s &) { return false; }
bool snap_simulation(const snap_inputs_s &) { return false; }
int ask_curve_class(tag_t) { return 0; }
int ask_closure(tag_t) { return 0; }
tag_t ask_traceline_shape(tag_t) { return NULL_TAG; }

// A line runs from parameter 0 at its start to 1 at its end.
bool ask_closest_parameter(tag_t curve, const double point[3], double *t, double *t0, double *t1) {
  double start[3], end[3];
  if (!ES_ask_coordinates_of_line(curve, start, end))
    return false;
  double along = 0, length_sqd = 0;
  for (int i = 0; i < 3; ++i) {
    along += (point[i] - start[i]) * (end[i] - start[i]);
    length_sqd += (end[i] - start[i]) * (end[i] - start[i]);
  }
  *t0 = 0;
  *t1 = 1;
  *t = length_sqd > 0 ? along / length_sqd : 0;
  *t = *t < 0 ? 0 : *t > 1 ? 1 : *t;
  return true;
}

} // namespace infer_pt
