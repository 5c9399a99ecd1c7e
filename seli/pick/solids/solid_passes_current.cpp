// The current release adds no passes to the solid pick and takes faces
// by the plain pass.
#include "seli/pick/solids/solids_internal.h"

int SEL__solid_release_passes(KVUI_selection_s *, SEL__data_t *, const double[3], const double[3], double) {
  return -1;
}

bool SEL__solid_release_face_pass(KVUI_selection_s *, SEL__data_t *, const std::vector<SEL__face_hit_s> &) {
  return false;
}

bool SEL__solid_release_pick_box(SEL__data_t *, const SEL__solid_candidate_s &) { return false; }
