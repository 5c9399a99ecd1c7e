// The face of a facet body under the pick, searched by the library itself
// face by face (earlier/pick/facet_disp.h).
#include "pick_objects_internal.h"

#include "basesvc/memory/sm.h"
#include "earlier/pick/facet_disp.h"

#include <cstring>

bool SEL__facet_face_pick(SEL_selected_object_s *candidate, const double pick[2],
                          SEL_z_check_s *zc, tag_t view, double radius, double scale,
                          double *dist, double nearest[2]) {
  // The radius is converted by the scale when the scale is positive. For example, radius 6 with
  // scale 2 gives reach 3; a zero or negative scale leaves the radius as is.
  const double reach = scale > 0 ? radius / scale : radius;
  FACET_DISP_hit_s hit{};
  const bool found = FACET_DISP__pick_body(view, candidate->eid, pick, reach, zc, &hit);
  if (found) {
    // If the allocation fails, the hit is still reported but appl_data keeps its earlier value.
    void *block = SM_alloc_in_area(SM_ask_selection_area(), sizeof hit);
    if (block != nullptr) {
      std::memcpy(block, &hit, sizeof hit);
      candidate->appl_data = block;
    }
  }
  *dist = 0;
  nearest[0] = pick[0];
  nearest[1] = pick[1];
  return found;
}

bool SEL__facet_hit_point(const void *hit, double point[3]) {
  if (hit == nullptr)
    return false;
  std::memcpy(point, static_cast<const FACET_DISP_hit_s *>(hit)->point, sizeof(double) * 3);
  return true;
}
