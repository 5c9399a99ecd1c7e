// The dispatcher's curve cases: arcs and conics (in their own frame, or
// through their transform in the view) and splines.
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

constexpr int ARC_TYPE = 5;
constexpr int CONIC_TYPE = 6;
constexpr int SPLINE_TYPE = 9;

bool measure_arc_or_conic(SEL_dist_request_s *r) {
  KVUI_selection_s *context = r->pick->context;
  const bool at_center_allowed = context != nullptr && SEL_ask_select_arcs_at_center(context);
  MTX4_s transform{}, frame_to_model{}, frame_to_view{};
  const MTX4_s *depth = nullptr, *screen = nullptr;
  tag_t tag = r->object;
  const bool transformed = SEL__request_ask_transform(r, &transform);
  // Without a transform the curve is measured in its own frame, set into
  // entsel for the measurement and taken out again on every way out.
  SEL__entsel_frame_guard frame_guard;
  if (transformed) {
    MTX3_s frame{};
    MTX4_s view{};
    ES_ask_matrix_values_of_entity(r->object, frame.m);
    DSS_VIEW_ask_4x4(SEL__pick_view_data().vseq, view.m);
    SEL_compose_xform_mtx(&frame, &transform, &view, &frame_to_model, &frame_to_view);
    screen = &frame_to_view;
    if (r->z_check->flags > 0) {
      depth = &frame_to_model;
      tag = 0;
    }
  } else if (!b703(r->object)) {
    return false;
  }
  bool at_center = false;
  bool hit = false;
  if (r->candidate->type == ARC_TYPE) {
    double data[6];
    if (!ES_ask_data_of_arc(r->object, data))
      return false;
    const SEL_arc_data_s arc{data[0], data[1], {data[2], data[3], data[4]}, data[5]};
    r->distance = SEL_DIST_START;
    hit = SEL_dist_sq_to_arc(tag, depth, screen, r->pick_point, &arc, r->z_check, at_center_allowed,
                             &r->distance, r->nearest, &at_center);
  } else {
    hit = SEL__dist_sq_to_conic(tag, r->candidate->subtype, depth, r->z_check, at_center_allowed,
                                &r->distance, r->nearest, &at_center, r->pick_point, screen);
  }
  if (hit && at_center)
    r->candidate->int_flag |= SEL__WAS_SELECTED_AT_CENTER;
  return hit;
}

bool measure_spline(SEL_dist_request_s *r) {
  return SEL_dist_sq_to_spline(r->object, r->pick_point, r->z_check, &r->distance, r->nearest);
}

const SEL__dist_case_registrar arcs{{ARC_TYPE, CONIC_TYPE}, measure_arc_or_conic};
const SEL__dist_case_registrar splines{{SPLINE_TYPE}, measure_spline};

} // namespace
