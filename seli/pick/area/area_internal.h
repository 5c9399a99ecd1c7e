// What the area selection's pieces share: the method helpers and the
// mapping of model points into the view's device coordinates.
#pragma once
#include <kvui/sel_area.h>

namespace kvui::area {

// The rectangle method r (0 to 4) of a pick's method.
inline int method_kind(int method) {
  return method >= SEL_AREA_POLYGON_FIRST ? method - SEL_AREA_POLYGON_FIRST : method - SEL_AREA_RECTANGLE_FIRST;
}
inline constexpr int INSIDE = 0, OUTSIDE = 1, CROSSING = 2, INSIDE_OR_CROSSING = 3, OUTSIDE_OR_CROSSING = 4;

inline bool is_rectangle(const SEL__pick_s *pick) { return pick->mode == 1; }
inline bool is_polygon(const SEL__pick_s *pick) { return pick->mode == 2; }

// A model point in the pick view's device coordinates (x, y) and depth.
void model_to_device(const double model[3], double out[3]);

} // namespace kvui::area

// What a release adds when an area takes in a body (the earlier release's
// composite faces and edges); true when something was added.
bool SEL__area_release_body_additions(SEL__pick_s *pick, tag_t body);
// Whether a sketch member takes part in the sketch's area test as a release
// judges it (the earlier release leaves out members on layers the view
// does not show).
bool SEL__area_release_sketch_member(SEL__pick_s *pick, tag_t member);

// A sketch's bounds verdict (SEL_BOUNDS_*) under the pick's method, judged
// by its shown members (those the release lets take part).
int SEL__area_sketch_test(SEL__pick_s *pick, tag_t sketch);
// The shared add step of a sketch: added when the verdict takes it whole.
bool SEL__area_select_sketch(SEL__pick_s *pick, tag_t sketch);
// How a release adds a sketch absent from the selected list; true when added.
bool SEL__area_release_select_sketch(SEL__pick_s *pick, tag_t sketch);
