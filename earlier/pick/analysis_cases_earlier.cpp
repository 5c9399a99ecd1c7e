// The dispatcher's cases the earlier release adds: finite-element
// polylines, loads and boundary conditions, and its own datum-plane
// outline (earlier/pick/pick_additions.h).
#include "seli/pick/objects/dist_dispatch.h"

#include "earlier/pick/pick_additions.h"
#include "modeldoc/model/model.h"

namespace {

// Object types the registrars claim. Loads and conditions share one case, which asks the entity
// type and passes it on to choose the load or condition branch.
constexpr int POLYLINE_TYPE = 36;
constexpr int DATUM_PLANE_TYPE = 197;
constexpr int LOAD_TYPE = 237;
constexpr int CONDITION_TYPE = 238;

// Each case takes the pick view afresh and writes the distance and nearest pick point into the
// request. The three distance functions take their arguments in different orders.
bool measure_polyline(SEL_dist_request_s *r) {
  const SEL_view_data_s view = SEL__pick_view_data();
  return SEL__distance_to_point_polyline(r->object, r, &view, r->nearest, &r->distance);
}

bool measure_datum_plane(SEL_dist_request_s *r) {
  const SEL_view_data_s view = SEL__pick_view_data();
  return SEL__distance_to_datum_plane(r->object, &r->distance, r, &view, r->nearest);
}

bool measure_load_or_condition(SEL_dist_request_s *r) {
  const SEL_view_data_s view = SEL__pick_view_data();
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(r->object, &type, &subtype);
  return SEL__distance_to_load_or_bc(r->object, type, r, &view, &r->distance, r->nearest);
}

// These are static objects, so the cases join the dispatcher when this file's objects are
// initialised.
const SEL__dist_case_registrar polylines{{POLYLINE_TYPE}, measure_polyline};
const SEL__dist_case_registrar planes{{DATUM_PLANE_TYPE}, measure_datum_plane};
const SEL__dist_case_registrar loads{{LOAD_TYPE, CONDITION_TYPE}, measure_load_or_condition};

} // namespace
