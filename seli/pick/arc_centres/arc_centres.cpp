// Arc-centre pick points: while a context selects arcs at their centres,
// the candidate under the cursor that is an arc, an ellipse, a circular or
// elliptical solid edge or a sketch conic shows its centre (or anchor) as a
// temporary marker, and a solid edge is made pickable at its centre by a
// point-sized entry in the view's pick map. Every centre shown is
// remembered until the markers are erased and the edges' entries are taken
// back.
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/geometry/curves.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include "seli/pick/sel_pick_internal.h"
#include "modeldoc/model/entity_types.h"
#include <kvui/dss_xcb.h>
#include <kvui/git.h>
#include <kvui/macro.h>
#include <kvui/sel.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

namespace {

constexpr int CIRCLE = 5, CONIC = 6, ELLIPSE = 2;
constexpr int SOLID_EDGE = 3;
constexpr int CENTRE_MARKER = 11, ANCHOR_MARKER = 52;
constexpr int SUB_SELECT_CENTRES_TAKEN_BACK = 1;
// What the display keeps of a box: beyond these it clamps, within the
// smallest it stores 0.
constexpr double BOUNDS_MAX = 1e12;
constexpr double BOUNDS_CLAMPED = 1e10;
constexpr double BOUNDS_ZERO = 1e-10;

struct entry_s {
  tag_t object;
  int label; // 0 when no marker is shown
  int view;
  bool is_edge;
  // An edge's own display record, taken out while its centre stands in the
  // index and the pick map in its place.
  std::optional<DSS_IIF_record_s> own_record;
};

struct state_s {
  std::vector<entry_s> table;
  std::unordered_map<std::uint64_t, std::size_t> at; // (object, view) -> entry
  bool erased = false;
  bool callback_pending = true;
};
state_s s;
const kvui::session_registration reg{"arc centres", [] { s = state_s{}; }};

std::uint64_t key(tag_t object, int view) {
  return (static_cast<std::uint64_t>(object) << 32) | static_cast<std::uint32_t>(view);
}

enum class shows { nothing, centre, anchor };

shows what_shows(tag_t object, int type, int subtype) {
  if (type == CIRCLE)
    return shows::centre;
  if (type == CONIC) {
    if (ES_is_object_conic(object) && ES_find_sketch_of_member(object) != NULL_TAG)
      return shows::anchor;
    return subtype == ELLIPSE ? shows::centre : shows::nothing;
  }
  if (type == RM_SOLID_TYPE && subtype == SOLID_EDGE) {
    const int form = PX_edge_ask_type(object);
    return form == PX_EDGE_CIRCULAR || form == PX_EDGE_ELLIPTICAL ? shows::centre : shows::nothing;
  }
  return shows::nothing;
}

bool finite(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// The markers go with the entries: a marker whose label is forgotten
// could never be erased.
void refresh_callback(void *) {
  SEL__erase_arc_centers();
  SEL__remove_edge_cntrs_from_map();
}

// Appends an entry for the object in the view; false when it has one.
bool add_to_list_of_arcs(tag_t object, int view) {
  if (s.erased)
    SEL__remove_edge_cntrs_from_map(); // what the last clearing left
  if (!s.at.emplace(key(object, view), s.table.size()).second)
    return false;
  s.table.push_back(entry_s{object, 0, view, false, std::nullopt});
  return true;
}

void remember_label(int label, int view, bool is_edge) {
  entry_s &last = s.table.back();
  last.label = label;
  last.view = view;
  last.is_edge = is_edge;
}

// One marker under a label of its own, shown through an active sketch.
void show_marker(int view, int kind, const double model_point[3], bool is_edge) {
  const int label = DSS_TEMP_new_label();
  remember_label(label, view, is_edge);
  const bool sketching = SKET_ask_active_sketch() != NULL_TAG;
  if (sketching)
    DSS_TEMP_enable_show_through(1);
  double at[3];
  map501(view, model_point, at);
  DSS_TEMP_display_marker(view, kind, at);
  if (sketching)
    DSS_TEMP_enable_show_through(0);
  DSS_TEMP_end_label();
  DSS_set_update_ws_needed();
}

// A value of the point-sized box as the display keeps it.
float kept_bound(double value) {
  if (value > BOUNDS_MAX) {
    kvui::note_checking("Bounds value exceeds DSS_BOUNDS_MAX: %e ", value);
    value = BOUNDS_CLAMPED;
  } else if (value < -BOUNDS_MAX) {
    kvui::note_checking("Bounds value is less than -DSS_BOUNDS_MAX: %e ", value);
    value = -BOUNDS_CLAMPED;
  }
  return std::fabs(value) <= BOUNDS_ZERO ? 0.0f : static_cast<float>(value);
}

// Files the edge in the view's index and pick map as a point at its centre.
void add_edge_to_pickmap(int view, tag_t edge, const double centre[3], KVUI_selection_s *context) {
  double at[3];
  map501(view, centre, at);
  if (!std::isfinite(at[0]) || !std::isfinite(at[1]))
    return;
  entry_s &entry = s.table[s.at.at(key(edge, view))];
  DSS_IIF_record_s record{};
  if (DSS_IIF_lookup_in_iif(view, edge, &record)) {
    if (!entry.own_record)
      entry.own_record = record; // the edge's own, not a centre filed earlier
    SEL_delete_from_map_of_view(view, edge);
    DSS_IIF_delete_from_iif(view, edge);
    record.flags &= ~DSS_IIF_SKIP;
  } else {
    record = DSS_IIF_record_s{edge, 0, {0, 0, 0, 0}, DSS_NO_PRIMITIVES, 0};
  }
  const float x = kept_bound(at[0]), y = kept_bound(at[1]);
  const float kept[4] = {x, y, x, y};
  std::copy(kept, kept + 4, record.bounds);
  DSS_IIF_insert_in_iif(view, &record, true);
  const double rectangle[4] = {x, y, x, y};
  SEL_add_to_map_of_view(view, edge, false, nullptr, rectangle);
  GIT_macro_record_event_forced(context);
}

// Puts the edge's own record back in the view's index and its own box
// back in the view's pick map; an edge that had none leaves the index.
void remove_edge_from_iif(const entry_s &entry) {
  DSS_IIF_record_s record{};
  if (!DSS_IIF_lookup_in_iif(entry.view, entry.object, &record)) {
    kvui::note_checking("Could not find edge %d in IIF map for view %d\n", static_cast<int>(entry.object),
                        entry.view);
    return;
  }
  DSS_IIF_delete_from_iif(entry.view, entry.object);
  if (!entry.own_record)
    return;
  DSS_IIF_record_s own = *entry.own_record;
  own.flags |= DSS_IIF_SKIP;
  DSS_IIF_insert_in_iif(entry.view, &own, false);
  const double box[4] = {own.bounds[0], own.bounds[1], own.bounds[2], own.bounds[3]};
  SEL_add_to_map_of_view(entry.view, entry.object, false, nullptr, box);
}

void SEL__show_arc_center(tag_t object, KVUI_selection_s *context, int subtype, int type) {
  const bool is_edge = type == RM_SOLID_TYPE && subtype == SOLID_EDGE;
  if (s.callback_pending) {
    DSS_REFRSH_register_callback(refresh_callback, nullptr);
    s.callback_pending = false;
  }
  const int view = context->objView;
  double centre[3];
  const bool found = is_edge ? PX_curve_ask_centre(object, centre) : em0210(object, centre);
  if (!found || !finite(centre))
    return; // nothing sound to show or to file
  if (add_to_list_of_arcs(object, view))
    show_marker(view, CENTRE_MARKER, centre, is_edge);
  if (is_edge)
    add_edge_to_pickmap(view, object, centre, context);
}

void SEL__show_conic_anchor(tag_t object, KVUI_selection_s *context) {
  if (s.callback_pending) {
    DSS_REFRSH_register_callback(refresh_callback, nullptr);
    s.callback_pending = false;
  }
  const int view = context->objView;
  double anchor[3];
  if (!CRV_ask_conic_anchor(object, anchor) || !finite(anchor))
    return;
  if (add_to_list_of_arcs(object, view))
    show_marker(view, ANCHOR_MARKER, anchor, false);
}

} // namespace

void SEL__display_arc_center(KVUI_selection_s *context) {
  if (context == nullptr || !SEL_ask_select_arcs_at_center(context) || context->candidate.eid == NULL_TAG)
    return;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(context->candidate.eid, &type, &subtype);
  const shows what = what_shows(context->candidate.eid, type, subtype);
  if (what == shows::nothing)
    return;
  tag_t object = context->candidate.eid;
  SEL_ask_selected_occ(&context->candidate, &object);
  if (what == shows::anchor)
    SEL__show_conic_anchor(object, context);
  else
    SEL__show_arc_center(object, context, subtype, type);
}

void SEL__erase_arc_centers() {
  for (entry_s &entry : s.table)
    if (entry.label != 0) {
      const int views[2] = {entry.view, entry.view};
      DSS_TEMP_delete_by_label(entry.label, views);
      entry.label = 0;
    }
  s.erased = true;
}

void SEL__remove_edge_cntrs_from_map() {
  MACRO_record_sub_select(SUB_SELECT_CENTRES_TAKEN_BACK, nullptr);
  if (!s.erased) {
    kvui::note_checking("Missing call to SEL__erase_arc_centers\n");
    SEL__erase_arc_centers();
  }
  s.erased = false;
  // One edge that cannot be taken back leaves the others to be.
  for (const entry_s &entry : s.table) {
    if (!entry.is_edge || DISPLAY_ask_tag_of_vseq(entry.view) == 0)
      continue;
    try {
      SEL_delete_from_map_of_view(entry.view, entry.object);
      remove_edge_from_iif(entry);
    } catch (const ERROR_exception_s &error) {
      kvui::note("arc centres: edge %u not taken back in view %d (error %d)", entry.object, entry.view,
                 error.code());
    }
  }
  s.table.clear();
  s.at.clear();
}

void SEL_macro_remove_edge_cntrs() {
  SEL__erase_arc_centers();
  SEL__remove_edge_cntrs_from_map();
}
