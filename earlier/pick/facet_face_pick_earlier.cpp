// The face of a facet body under the pick, searched by the library itself
// face by face (earlier/pick/facet_disp.h).
#include "seli/pick/objects/pick_objects_internal.h"
#include "seli/pick/objects/facet_hits.h"

#include "earlier/pick/facet_disp.h"
#include "seli/pick/sel_pick_internal.h"


bool SEL__facet_face_pick(SEL_selected_object_s *candidate, const double pick[2],
                          SEL_z_check_s *zc, tag_t view, double radius, double scale,
                          double *dist, double nearest[2]) {
  const double reach = scale > 0 ? radius / scale : radius;
  FACET_DISP_hit_s hit{};
  const bool found = FACET_DISP__pick_body(view, candidate->eid, pick, reach, zc, &hit);
  return sel::facets::keep_hit(candidate, hit, found, pick, dist, nearest);
}

bool SEL__facet_hit_point(const void *hit, double point[3]) { return sel::facets::hit_point<FACET_DISP_hit_s>(hit, point); }
