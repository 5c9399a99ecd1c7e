// The dispatcher's cases that need no geometry of their own: patterns by
// subtype and solid bodies, which the solid picking measures elsewhere.
#include "basesvc/error.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry.h"
#include "modeldoc/pick_records.h"
#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/objects/lod_pick.h"

namespace {

constexpr int PATTERN_TYPE = 10;
constexpr int SOLID_TYPE = 70;
constexpr int SOLID_EDGE = 3;

bool bounds_centre(SEL_dist_request_s *r) {
  return SEL__dist_sq_to_bounds_center(r->pick, r->nearest, r->z_check, &r->distance);
}

// Subtype 0 is a pattern drawn by its points; subtype 1 is measured at its
// bounds centre; no other subtype is a hit.
bool measure_pattern(SEL_dist_request_s *r) {
  if (r->candidate->subtype == 0 || r->candidate->subtype == 1)
    return bounds_centre(r);
  return false;
}

bool measure_solid(SEL_dist_request_s *r) {
  if (r->candidate->subtype == SOLID_EDGE) {
    bool hit = false;
    {
      SEL__zcheck_flags_guard no_depth(r->z_check, 0);
      hit = bounds_centre(r);
    }
    if (hit) {
      const double l = DSS_ask_length_in_view(entsel.view, SEL_POINT_TOLERANCE);
      r->distance = r->distance - l * l > 0 ? r->distance - l * l : 0;
      r->candidate->int_flag |= SEL__WAS_SELECTED_AT_CENTER;
    }
    return hit;
  }
  // A body drawn as its box is picked on the box.
  if (r->candidate->subtype == 0 && SEL__lod_applies(r->pick->vseq, r->object))
    return SEL__lod_dist_sq(r->pick, r->z_check, &r->distance, r->nearest);
  if (kvui::checking())
    kvui::note_checking("Solid should be processed elsewhere");
  return true; // the request's distance stays as it came
}

const SEL__dist_case_registrar patterns{{PATTERN_TYPE}, measure_pattern};
const SEL__dist_case_registrar solids{{SOLID_TYPE}, measure_solid};

} // namespace
