// The earlier release's area selection adds a body's composite faces and
// edges, judges a sketch only by its members on layers the view shows, and
// adds a sketch through its own polygon step (earlier/pick/area_composites.h).
#include "seli/pick/area/area_internal.h"

#include "earlier/pick/area_composites.h"

bool SEL__area_release_body_additions(SEL__pick_s *pick, tag_t body) {
  return SEL__polygon_select_composites(pick, body);
}

bool SEL__area_release_sketch_member(SEL__pick_s *pick, tag_t member) {
  return SEL__sketch_member_in_layer_mask(pick->vseq, member);
}

bool SEL__area_release_select_sketch(SEL__pick_s *pick, tag_t sketch) {
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(sketch, &type, &subtype);
  SEL_selected_object_s record;
  SEL_initialize_selected_object(&record, sketch, type, subtype);
  return SEL__polygon_select_object(sketch, pick, &record);
}
