// The earlier release's area selection adds a body's composite faces and
// edges, and judges a sketch only by its members on layers the view shows
// (earlier/pick/area_composites.h).
#include "area_internal.h"

#include "earlier/pick/area_composites.h"

bool SEL__area_release_body_additions(SEL__pick_s *pick, tag_t body) {
  return SEL__polygon_select_composites(pick, body);
}

bool SEL__area_release_sketch_member(SEL__pick_s *pick, tag_t member) {
  return SEL__sketch_member_in_layer_mask(pick->vseq, member);
}
