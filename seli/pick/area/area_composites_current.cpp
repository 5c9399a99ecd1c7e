// The current release's area selection takes no composite faces or edges
// and judges and adds a sketch by the shared rule, with all its shown
// members.
#include "area_internal.h"

bool SEL__area_release_body_additions(SEL__pick_s *, tag_t) { return false; }
bool SEL__area_release_sketch_member(SEL__pick_s *, tag_t) { return true; }
bool SEL__area_release_select_sketch(SEL__pick_s *pick, tag_t sketch) {
  return SEL__area_select_sketch(pick, sketch);
}
