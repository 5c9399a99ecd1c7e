// Stands for the arc-centre feedback of the pick geometry until it is
// built: the centre of a circle, an ellipse or a circular or elliptical
// solid edge under the cursor is drawn as a marker at the middle of the
// object's box in its view, and every centre shown is remembered, once per
// object and view, until the feedback is cleared. (The pick geometry here
// measures objects from their boxes, so there are no pick-map entries of
// edge centres to take back.)
#include <set>
#include <utility>
#include <vector>

#include "kvui/base/session_state.h"
#include "modeldoc/hilite.h"
#include "modeldoc/model.h"
#include <kvui/sel_pick.h>

namespace {

constexpr int CIRCLE = 5, CONIC = 6, ELLIPSE = 2;
constexpr int SOLID = 70, SOLID_EDGE = 3;
constexpr int CIRCULAR_EDGE = 3002, ELLIPTICAL_EDGE = 3003;
constexpr int CENTRE_MARKER = 11;

struct entry_s {
  tag_t object;
  int label; // 0 once erased
  int view;
};

struct state_s {
  std::vector<entry_s> centres;
  std::set<std::pair<tag_t, int>> shown; // (object, view) of each entry
  bool erased = false;
};
state_s s;
const kvui::session_registration reg{"arc centres", [] { s = state_s{}; }};

bool has_centre(const SEL_selected_object_s &object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object.eid, &type, &subtype);
  if (type == CIRCLE)
    return true;
  if (type == CONIC)
    return subtype == ELLIPSE && ES_find_sketch_of_member(object.eid) == 0;
  if (type == SOLID && subtype == SOLID_EDGE) {
    const int form = ES_solid_read_entity_form(object.eid);
    return form == CIRCULAR_EDGE || form == ELLIPTICAL_EDGE;
  }
  return false;
}

} // namespace

void SEL__display_arc_center(KVUI_selection_s *context) {
  if (context == nullptr || !SEL_ask_select_arcs_at_center(context) || context->candidate.eid == NULL_TAG ||
      !has_centre(context->candidate))
    return;
  const tag_t object = context->candidate.eid;
  const int view = context->objView;
  double box[4];
  if (!DSS_IIF_lookup_box(view, object, box))
    return;
  if (s.erased)
    SEL__remove_edge_cntrs_from_map(); // what the last clearing left
  if (!s.shown.emplace(object, view).second)
    return;
  const double centre[2] = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_display_marker(view, CENTRE_MARKER, centre);
  DSS_TEMP_end_label();
  s.centres.push_back(entry_s{object, label, view});
}

void SEL__erase_arc_centers() {
  for (entry_s &centre : s.centres)
    if (centre.label != 0) {
      const int views[2] = {centre.view, centre.view};
      DSS_TEMP_delete_by_label(centre.label, views);
      centre.label = 0;
    }
  s.erased = true;
}

void SEL__remove_edge_cntrs_from_map() {
  if (!s.erased)
    SEL__erase_arc_centers();
  s.erased = false;
  s.centres.clear();
  s.shown.clear();
}

void SEL_macro_remove_edge_cntrs() {
  s.erased = true;
  SEL__remove_edge_cntrs_from_map();
}
