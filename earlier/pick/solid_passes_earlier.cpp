// The earlier release's passes of the solid pick (earlier/pick).
#include "seli/pick/solids/solids_internal.h"

#include "earlier/pick/pick_additions.h"
#include "earlier/pick/solid_passes.h"

// The result is the larger count of the passes the filter asks for, or -1 when it asks for none.
int SEL__solid_release_passes(KVUI_selection_s *context, SEL__data_t *data, const double origin[3],
                              const double ray[3], double radius) {
  return SEL__run_earlier_solid_passes(context, data, origin, ray, radius);
}

// Hits go in as a count and a pointer, so an empty vector gives count 0 and adds nothing; the
// answer is always true.
bool SEL__solid_release_face_pass(KVUI_selection_s *context, SEL__data_t *data,
                                  const std::vector<SEL__face_hit_s> &hits) {
  SEL__filter_solid_faces(static_cast<int>(hits.size()), data, context, hits.data());
  return true;
}

// The box is centred on the candidate's point, with its aperture as the radius; always true.
bool SEL__solid_release_pick_box(SEL__data_t *data, const SEL__solid_candidate_s &candidate) {
  SEL__init_solid_pick_box(candidate.point, candidate.view, candidate.aperture, data);
  return true;
}
