// Bodies drawn at a reduced level of detail are picked where the user sees
// them: on their box. The hit (distance, -1 for an exact one, and depth)
// goes with the current candidate for the nearest search to order by.
#include <cmath>

#include "basesvc/memory/sm.h"
#include "seli/pick/objects/lod_pick.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/dss_lod.h>
#include <kvui/sel_pick.h>

namespace {
constexpr double EXACT_HIT_VALUE = -1.0;
} // namespace

bool SEL__lod_applies(int view_sequence, tag_t body) {
  return DSS_LOD_ask_object_vrepresentation(view_sequence, body, nullptr) != DSS_LOD_NO_REPRESENTATION &&
         !DSS_LOD_is_at_full_detail(view_sequence, body);
}

bool SEL__lod_dist_sq(SEL__pick_s *pick, SEL_z_check_s *zc, double *distance, double nearest[2]) {
  if (pick == nullptr || pick->context == nullptr || distance == nullptr || nearest == nullptr)
    return false;
  KVUI_selection_s *context = pick->context;
  const tag_t object = context->candidate.eid;
  if (!SEL__test_selected_list_status(context, object, false))
    return false;
  DSS_LOD_pick_request_s request{{pick->offset_point[0], pick->offset_point[1]},
                                 pick->vseq,
                                 zc,
                                 pick->aperture,
                                 pick->unit_on_screen,
                                 0};
  double d = 0, at[2] = {0, 0};
  if (!DSS_LOD_ask_distance_squared(object, &request, &d, at))
    return false;
  const bool exact = std::fabs(d) <= SEL_DIST_EXACT;
  if (exact && zc != nullptr && (zc->flags & (SEL_ZCHECK_CLIP | SEL_ZCHECK_SECTIONS)) != 0 &&
      !SEL__check_obj_within_z(object, pick->vseq, zc))
    return false;
  auto *hit = static_cast<SEL_lod_hit_s *>(SM_alloc_in_area(SM_ask_selection_area(), sizeof(SEL_lod_hit_s)));
  hit->reserved = 0;
  hit->value = exact ? EXACT_HIT_VALUE : d;
  hit->depth = request.depth;
  context->candidate.appl_data = hit;
  *distance = d;
  nearest[0] = at[0];
  nearest[1] = at[1];
  return true;
}
