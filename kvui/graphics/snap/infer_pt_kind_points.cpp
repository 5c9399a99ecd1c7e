// Snap tests of point-like objects: points, patterns, coordinate systems,
// joints, markers and routing objects give their own point, kept only
// when it lies within tolerance; and a routing control object's control
// point.
#include "seli/pick/pick_earlier_hooks.h"
#include "kvui/base/release.h"
#include "kvui/graphics/snap/infer_pt_internal.h"
#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "kvui/graphics/snap/infer_pt_snap_rules.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/geometry/object_locations.h"
#include "modeldoc/display/temp_display.h"

namespace infer_pt {
namespace {

constexpr int JOINT = 86, MARKER = 97, ROUTING_POINT = 220, ROUTING_CONTROL = 221, ROUTING_PORT = 225;

// The object's own point and whether it is an origin; false when it has
// none where the cursor is.
bool own_point(const snap_inputs_s &in, double p[3], bool *origin) {
  *origin = in.type == TYPE_CSYS || in.type == TYPE_PATTERN;
  if constexpr (kvui::earlier_release) {
    // Points, joints, markers and routing objects first give the point the
    // earlier release asks of their libraries by type; an object they hold
    // no point for keeps its own geometry's.
    if ((in.type == TYPE_POINT || in.type == JOINT || in.type == MARKER || in.type == ROUTING_POINT ||
         in.type == ROUTING_PORT) &&
        kvui::earlier_pick::hooks.ask_object_point(in.object, in.second, p))
      return true;
  }
  double cursor[3];
  MAP_view_to_abs(static_cast<unsigned>(in.vseq), in.cursor_view, cursor);
  switch (in.type) {
  case TYPE_POINT: return ES_ask_coordinates_of_point(in.object, p);
  case TYPE_CSYS: return ES_ask_csys_origin(in.object, p);
  case TYPE_PATTERN: {
    if (in.transform != nullptr)
      return false;
    if (tracing())
      trace("This is a pattern");
    const bool found = b405(in.object, cursor, p);
    if (found && tracing())
      trace("pick_point [%g, %g, %g], pattern_loc [%g, %g, %g]", cursor[0], cursor[1], cursor[2], p[0], p[1], p[2]);
    return found;
  }
  case JOINT: return in.transform == nullptr && KMC_get_joint_closest_origin(in.object, cursor, p);
  case MARKER: return KMC_get_marker_location(in.object, p);
  case ROUTING_POINT:
  case ROUTING_PORT: return ROUTE_ask_object_attn_point(in.object, in.type, p);
  default: return false;
  }
}

} // namespace

bool snap_point_like(const snap_inputs_s &in) {
  snap_test_s test(in, false);
  if (tracing()) {
    const double *pick = in.record->object1.abspoint;
    trace("object %u  pick_point [%g, %g, %g]", in.object, pick[0], pick[1], pick[2]);
    trace("type %d  subtype %d", in.type, in.subtype);
  }
  double p[3];
  bool origin = false;
  if (!own_point(in, p, &origin))
    return false;
  if (tracing())
    trace("point [%g, %g, %g]", p[0], p[1], p[2]);
  if (!test.within(p))
    return false;
  test.overwrite(p, origin ? INFER_PT_snap_origin : INFER_PT_snap_exist, true);
  return true;
}

bool snap_routing_control(const snap_inputs_s &in) {
  snap_test_s test(in, false);
  double stock[3], control[3];
  if (!test.has(INFER_PT_METHOD_CTRL) || !ROUTE_select_object_control_pt(in.object, ROUTING_CONTROL, stock, control))
    return false;
  if (!test.within(control))
    return false;
  test.overwrite(control, INFER_PT_snap_mid, true);
  return true;
}

} // namespace infer_pt
