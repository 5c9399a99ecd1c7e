// One object measured in one view outside a pick-map walk, from the pick
// record the walk sets up there: how far a point of the view lies from the
// object as drawn.
#include <algorithm>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "modeldoc/model/pick_records.h"
#include <kvui/git.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

#include "seli/model/sel_internal.h"
#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

double squared_distance_to_box(const double box[4], const double p[2]) {
  const double dx = std::max({box[0] - p[0], 0.0, p[0] - box[2]});
  const double dy = std::max({box[1] - p[1], 0.0, p[1] - box[3]});
  return dx * dx + dy * dy;
}

// One object measured in one view, outside a walk: the pick record of a
// point pick there (the pick point in the view's coordinates and in pick
// space, the view's clip slab and section bounds), entsel holding the
// view's pick space while it is used.
struct view_measure_s {
  int view;
  double point[2];
  KVUI_selection_s *context;
  SEL__pick_s pick;
};

// The squared distance (pick space) from the pick to the object as drawn,
// for the kinds the pick geometry measures when the model gives their
// geometry; the box for the others.
bool candidate_distance(view_measure_s *n, tag_t object, double box[4], double *d2) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (SEL__ask_dist_case(type) == nullptr || !(MODEL_has_geometry(object) || MODEL_has_pieces(object))) {
    *d2 = squared_distance_to_box(box, n->point) / (entsel.s * entsel.s);
    return true;
  }
  SEL_selected_object_s own{};
  SEL_selected_object_s &candidate = n->context != nullptr ? n->context->candidate : own;
  SEL_initialize_selected_object(&candidate, object, type, subtype);
  candidate.int_flag = 0;
  for (int i = 0; i < 4; ++i)
    n->pick.object_box[i] = box[i] / entsel.s;
  double nearest[2];
  *d2 = n->pick.aperture_sq;
  return SEL__compute_candidate_distance(&n->pick, &candidate, d2, nearest);
}

// Keeps entsel and the context's current candidate as they were.
struct pick_view_scope {
  entsel_s saved_entsel = entsel;
  KVUI_selection_s *context;
  SEL_selected_object_s saved_candidate{};
  explicit pick_view_scope(KVUI_selection_s *c) : context(c) {
    if (c != nullptr)
      saved_candidate = c->candidate;
  }
  ~pick_view_scope() {
    entsel = saved_entsel;
    if (context != nullptr)
      context->candidate = saved_candidate;
  }
};

} // namespace

bool SEL__compute_candidate_distance(int view, tag_t object, const double point[2],
                                     double *distance_squared) {
  double box[4];
  if (point == nullptr || distance_squared == nullptr || !DSS_IIF_lookup_box(view, object, box))
    return false;
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  view_measure_s n{view, {point[0], point[1]}, context, {}};
  const pick_view_scope scope(context);
  if (!DSS_VIEW_load_entsel(view))
    return false;
  const double at[3] = {point[0], point[1], 0};
  SEL__set_up_point_pick(&n.pick, context, view, at);
  return candidate_distance(&n, object, box, distance_squared);
}
