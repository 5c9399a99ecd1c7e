// The face of a facet body under the pick: the meshing library's face
// search, handed the pick-space transform of the body.
#include "pick_objects_internal.h"
#include "facet_hits.h"

#include "modeldoc/geometry/object_pieces.h"
#include "modeldoc/display/view_placement.h"
#include "seli/pick/sel_pick_internal.h"


namespace {

bool facet_depth_filter(double z, const void *zc) {
  // Turns the library's untyped context pointer back into the depth record passed with the search.
  return SEL__facet_depth_within_z(z, static_cast<const SEL_z_check_s *>(zc));
}

} // namespace

bool SEL__facet_face_pick(SEL_selected_object_s *candidate, const double pick[2],
                          SEL_z_check_s *zc, tag_t view, double radius, double scale,
                          double *dist, double nearest[2]) {
  const tag_t vseq = DISPLAY_ask_tag_of_active_vseq(static_cast<int>(view));
  MTX4_s m{}, transform{};
  DSS_VIEW_ask_4x4(vseq, m.m);
  const SEL_view_data_s view_data{view, vseq};
  // The view's 4x4 matrix is composed with the object's transform when the object has one, and
  // otherwise used alone.
  if (SEL_ask_obj_transform(candidate->eid, &view_data, &transform)) {
    MTX4_s out{};
    MTX4_multiply(&transform, &m, &out);
    m = out;
  }
  // The pick onto the view axis.
  MTX4_s shift{{1, 0, 0, -pick[0], 0, 1, 0, -pick[1], 0, 0, 1, 0, 0, 0, 0, 1}};
  MTX4_s on_axis{};
  MTX4_multiply(&m, &shift, &on_axis);
  FACET_hit_record_s hit{};
  bool found = FACET_find_face_for_selection(candidate->eid, on_axis.m, facet_depth_filter, zc,
                                             radius, scale, &hit);
  // keep_hit stores a found hit as the candidate's data and reports distance 0 at the pick point
  // itself.
  return sel::facets::keep_hit(candidate, hit, found, pick, dist, nearest);
}

// Reads back the model point of a hit record kept by keep_hit.
bool SEL__facet_hit_point(const void *hit, double point[3]) { return sel::facets::hit_point<FACET_hit_record_s>(hit, point); }
