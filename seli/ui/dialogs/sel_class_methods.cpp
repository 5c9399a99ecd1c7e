// The class selection dialog's selection actions (up one level, select all,
// all but selected) and methods (chain and polygon), and the gesture
// callback that serves them while the dialog is up.
#include <unordered_set>
#include <vector>

#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "seli/ui/dialogs/sel_class_internal.h"
#include "seli/ui/sel_ui_internal.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_ui.h>
#include <kvui/uipos.h>

namespace sel::class_selection {
namespace {

// The cue strings go to prompt while a chain or a polygon is being picked; end_chain and
// reset_polygon_labels put the record's own cue back.
constexpr const char *CHAIN_START_CUE = "Select chain start";
constexpr const char *CHAIN_END_CUE = "Select chain end or reselect chain start";
constexpr const char *VERTEX_CUE = "Indicate polygon vertex";
constexpr const char *VERTEX_LIMIT = "Maximum number of vertices has been specified";

// What the chain callback answers (the interaction engine only asks
// whether it is 0).
constexpr int CHAIN_REFUSED = 15;
// Both are non-zero, so the engine treats them like CHAIN_REFUSED. chain_callback answers
// CHAIN_NOT_A_START when a start was expected or the pick was a reselect, and CHAIN_OTHER for any
// other refused pick.
constexpr int CHAIN_NOT_A_START = 4;
constexpr int CHAIN_OTHER = 5;
// add_vertex answers this in every case: after adding a vertex, removing one, or refusing one at
// the limit or as a repeat.
constexpr int POLYGON_VERTEX = 18;
// Added to the gesture once a valid chain start has been picked.
constexpr std::uint32_t CHAIN_PICKED_BIT = 0x200;
constexpr int RUB_NONE = 1;
constexpr int RUB_POLYGON = 11;
constexpr int SPACE_ABSOLUTE = 1;
// The squared distance at or under which two points count as one. A repeated click adds no vertex,
// and finish_polygon adds no closing vertex when the last point already lies on the first.
constexpr double SAME_POINT_SQ = 1e-20;
// Passed to the temporary-display deletes so that the polygon's lines go from every view.
const int ALL_VIEWS[2] = {0, -1};
// While all is selected but the remembered objects, nothing is highlighted.
constexpr std::uint32_t SELECT_ALL_NO_HILITE = 0x4000;

// up_possible uses this to decide which object kinds to try, by the filter's bit for each kind.
bool kind_enabled(const SEL_filter_s &filter, int kind) { return SEL__filter_type_bit(&filter, kind); }

// Ends the event loop with RESPONSE_ACTION_OK only under three conditions: a gesture reached
// classSelection_CB since on_action cleared gesture_reported, the context still has a gesture
// callback, and the dialog exists.
void end_with_action(record_s &r) {
  if (r.gesture_reported && r.context->gesture_cb != nullptr && r.dialog != nullptr)
    mtEndEventLoop(r.dialog, RESPONSE_ACTION_OK);
}

// Steps through a selection list. A null cursor yields the head, and any other cursor yields the
// object after it. The answer is null on an empty list or at the end, so loops run as for (o =
// each(l, nullptr); o; o = each(l, o)).
SEL_selected_object_s *each(SEL_list_s *list, SEL_selected_object_s *cursor) {
  if (cursor == nullptr)
    return SEL_find_head_of_list(list, &cursor) ? cursor : nullptr;
  return SEL_find_next_in_list(list, &cursor) ? cursor : nullptr;
}

// ---- Selection actions ------------------------------------------------------------------

void up_one_level(record_s &r) {
  // Takes the tail of the selected list up one level and makes the parent the context's candidate
  // as a single selection. Nothing happens when the list is empty or the object has no parent.
  KVUI_selection_s *c = r.context;
  SEL_selected_object_s *last = nullptr;
  if (!SEL_find_tail_of_list(&c->selected_list, &last))
    return;
  const SEL_selected_object_s object = *last;
  SEL_selected_object_s parent{};
  SEL_up_one_level(c, &object, &parent);
  if (parent.eid == NULL_TAG)
    return;
  c->candidate = parent;
  c->candidate.tool_data = nullptr;
  c->g = KVUI_SELECT_SINGLE;
  c->view = -1;
  SEL_output_status_info(c, 1);
  // Up stays offered if the parent can go up as a component. Failing that, a group or user-defined
  // parent is tried as its own kind.
  r.up_sensitive = SEL__ask_upOneLevel_status(c, parent.eid, KIND_COMPONENT);
  if (!r.up_sensitive && (parent.type == KIND_GROUP || parent.type == KIND_USER_DEFINED))
    r.up_sensitive = SEL__ask_upOneLevel_status(c, parent.eid, parent.type);
  // The record is applied before the gesture is reported, so the Up One Level button already shows
  // the new parent's sensitivity.
  apply_record(r);
  GIT_report_gesture(c);
}

// Turns the selection into everything else in the work view. The selected objects are deselected
// and unhighlighted, all is selected with highlighting held off, and the remembered objects are
// dropped. Only what remains is then highlighted, in one series of display changes.
void all_but_selected(record_s &r) {
  KVUI_selection_s *c = r.context;
  // The remembered objects are kept in a set: taking them out afterwards
  // costs one look-up each, however many were selected.
  std::unordered_set<tag_t> remembered;
  // Copies are kept because the list they come from is freed before they are no longer needed.
  std::vector<SEL_selected_object_s> previous;
  for (SEL_selected_object_s *o = each(&c->selected_list, nullptr); o != nullptr; o = each(&c->selected_list, o)) {
    remembered.insert(o->eid);
    previous.push_back(*o);
    previous.back().tool_data = nullptr;
  }
  for (SEL_selected_object_s &o : previous) {
    SEL_add_to_deselected_list(c, &o);
    SEL_unhighlight_single(&o);
  }
  SEL_free_list(&c->selected_list, false);
  // The options mask is saved and restored around the select-all, so SELECT_ALL_NO_HILITE affects
  // that one call only.
  const std::uint32_t options = c->options_mask;
  c->options_mask |= SELECT_ALL_NO_HILITE;
  const int selected = SEL_process_all_selection(c, DSS_VIEW_ask_work_view());
  c->options_mask = options;
  // Removals are gathered first and done after the walk, so the walk never steps on from an object
  // that has already left the list.
  std::vector<SEL_selected_object_s *> drop;
  for (SEL_selected_object_s *o = each(&c->selected_list, nullptr); o != nullptr; o = each(&c->selected_list, o))
    if (remembered.contains(o->eid))
      drop.push_back(o);
  for (SEL_selected_object_s *o : drop)
    SEL_remove_object_from_list(&c->selected_list, o);
  // remaining sizes the series of display changes for the highlights that follow.
  const int remaining = SEL_ask_num_objects_in_list(&c->selected_list);
  DSS_ATTR_begin_series_of_changes(remaining);
  for (SEL_selected_object_s *o = each(&c->selected_list, nullptr); o != nullptr; o = each(&c->selected_list, o))
    SEL_highlight_single(o);
  DSS_ATTR_end_series_of_changes();
  // Reported when anything was found or deselected. The status count is the number selected
  // before. With an empty selection and nothing found, nothing is reported.
  if (selected > 0 || !remembered.empty()) {
    SEL_output_status_info(c, static_cast<int>(remembered.size()));
    GIT_report_gesture(c);
  }
}

// ---- Chain ------------------------------------------------------------------------------

void start_chain(record_s &r) {
  // Enters CHAIN_WAIT_START, relabels Chain as End Chain and All But Selected as Cancel Chain, and
  // limits gestures to CHAIN_GESTURES. end_chain undoes each of these.
  r.chain_state = CHAIN_WAIT_START;
  r.method_labels[METHOD_CHAIN] = "End Chain";
  r.action_labels[ACTION_ALL_BUT_SELECTED] = "Cancel Chain";
  prompt(r, CHAIN_START_CUE);
  GIT_set_gesture_mask(r.context, CHAIN_GESTURES);
  apply_record(r);
}

// Judges each pick while a chain runs. A null candidate ends the chain. An object with no chain
// kind is taken out and unhighlighted. A valid start (a curve must also pass
// SEL__chain_start_on_wcs) is accepted while waiting for a start, or while waiting for the end if
// the pick is a reselect; the chain then waits for its end. Any other pick is taken back out.
int chain_callback(record_s &r) {
  KVUI_selection_s *c = r.context;
  SEL_selected_object_s picked = c->candidate;
  if (picked.eid == NULL_TAG) {
    end_chain(r);
    return 0;
  }
  const int kind = SEL_ask_chain_kind(&picked, 0, false);
  if (kind == SEL_CHAIN_KIND_NONE) {
    SEL_find_and_remove_from_list(&c->selected_list, picked.eid);
    SEL_unhighlight_single(&picked);
    return CHAIN_REFUSED;
  }
  const bool start_ok = kind != SEL_CHAIN_KIND_CURVE || SEL__chain_start_on_wcs(0, picked.eid);
  const bool reselect = c->g == KVUI_RESELECT_SINGLE;
  if (start_ok && (r.chain_state == CHAIN_WAIT_START || (r.chain_state == CHAIN_WAIT_END && reselect))) {
    GIT_add_gesture_bits(c, CHAIN_PICKED_BIT);
    r.chain_state = CHAIN_WAIT_END;
    prompt(r, CHAIN_END_CUE);
    apply_record(r);
    return 0;
  }
  SEL_find_and_remove_from_list(&c->selected_list, picked.eid);
  SEL_unhighlight_single(&picked);
  // For example, while waiting for the end, a plain pick gives CHAIN_OTHER, and a reselect whose
  // start test fails gives CHAIN_NOT_A_START.
  return r.chain_state == CHAIN_WAIT_START || reselect ? CHAIN_NOT_A_START : CHAIN_OTHER;
}

// The chain is processed as a chain gesture from the picked start. Chain mode ends whatever the
// result, but the status and the gesture report follow only when processing answers 1.
void finish_chain(record_s &r) {
  KVUI_selection_s *c = r.context;
  c->g = KVUI_SELECT_CHAIN;
  const int before = SEL_ask_num_objects_in_list(&c->selected_list);
  const bool done = SEL_process_chain_selection(c, true) == 1;
  end_chain(r);
  if (done) {
    SEL_output_status_info(c, before);
    GIT_report_gesture(c);
  }
}

// Only after a start was picked is the list's tail, which is that start, taken out, unhighlighted,
// deselected and reported as a single deselect. The status count adds 1 for the removed object.
void cancel_chain(record_s &r) {
  KVUI_selection_s *c = r.context;
  SEL_selected_object_s *start = nullptr;
  if (r.chain_state == CHAIN_WAIT_END && SEL_find_tail_of_list(&c->selected_list, &start)) {
    SEL_selected_object_s taken = *start;
    taken.tool_data = nullptr;
    SEL_remove_object_from_list(&c->selected_list, start);
    SEL_unhighlight_single(&taken);
    SEL_add_to_deselected_list(c, &taken);
    c->g = KVUI_DESELECT_SINGLE;
    SEL_output_status_info(c, SEL_ask_num_objects_in_list(&c->selected_list) + 1);
    GIT_report_gesture(c);
  }
  end_chain(r);
}

// ---- Polygon ----------------------------------------------------------------------------

double distance_sq(const double a[3], const double b[3]) {
  double d = 0;
  for (int i = 0; i < 3; ++i)
    d += (a[i] - b[i]) * (a[i] - b[i]);
  return d;
}

// Every segment lives under one group label, so deleting the group removes them all. A zero label
// means no line is drawn.
void erase_polygon_lines(polygon_s &p) {
  if (p.group_label != 0)
    DSS_TEMP_delete_by_group_label(ALL_VIEWS, p.group_label, true);
  p.group_label = 0;
}

// The line from the vertex before `at` to it, drawn in the polygon's view.
void draw_line(polygon_s &p, int at) {
  // The first segment creates the group and later ones reuse it. Each segment still gets its own
  // label, so add_vertex can delete just the last one.
  if (p.group_label == 0)
    p.group_label = DSS_TEMP_new_group_label();
  else
    DSS_TEMP_reuse_group_label(p.group_label);
  p.segments[at] = DSS_TEMP_new_label();
  double line[6];
  // Both ends, vertices at-1 and at, are mapped from their positions into the view and then to
  // absolute coordinates of the view's sequence.
  for (int k = 0; k < 2; ++k) {
    double view_point[3] = {0, 0, 0};
    UIPOS_in_view(p.points[at - 1 + k], p.view, view_point);
    MAP_view_to_abs(p.view_tag, view_point, &line[3 * k]);
  }
  DSS_TEMP_display_polyline(static_cast<int>(p.view_tag), 2, line, SPACE_ABSOLUTE, 0, 1, 0);
  DSS_TEMP_end_label();
  DSS_TEMP_end_group_label();
}

void start_polygon(record_s &r) {
  // The reset drops the vertices, labels and view of any earlier polygon.
  r.polygon = polygon_s{};
  r.polygon.active = true;
  r.method_labels[METHOD_POLYGON] = "End Polygon";
  r.action_labels[ACTION_ALL_BUT_SELECTED] = "Cancel Polygon";
  prompt(r, VERTEX_CUE);
  GIT_set_gesture_mask(r.context, POLYGON_GESTURES);
  apply_record(r);
}

void reset_polygon_labels(record_s &r) {
  r.method_labels[METHOD_POLYGON] = "Polygon";
  r.action_labels[ACTION_ALL_BUT_SELECTED] = "All But Selected";
  GIT_set_rub_type(r.context, RUB_NONE, 0, nullptr, nullptr);
  GIT_set_gesture_mask(r.context, CLASS_GESTURES);
  prompt(r, r.cue);
}

// Handles one pick while a polygon is active. A deselect drops the last vertex, along with its
// line when it has one. Otherwise the point is appended, unless 80 vertices exist already or the
// point repeats the last one. The first vertex fixes the view used for drawing and for the
// selection.
int add_vertex(record_s &r) {
  KVUI_selection_s *c = r.context;
  polygon_s &p = r.polygon;
  if (GIT_is_deselect_gesture(c)) {
    if (p.count > 0) {
      if (p.count >= 2)
        DSS_TEMP_delete_by_label(p.segments[p.count - 1], ALL_VIEWS);
      --p.count;
    }
  } else if (p.count >= POLYGON_MOST_VERTICES) {
    kvUIupdateMessage(UI_STATUS_AREA, VERTEX_LIMIT);
    return POLYGON_VERTEX;
  } else {
    if (p.count == 0) {
      p.view = c->view;
      p.view_tag = DISPLAY_ask_tag_of_active_vseq(c->view);
    }
    if (p.count > 0 && distance_sq(p.points[p.count - 1], c->point) <= SAME_POINT_SQ)
      return POLYGON_VERTEX;
    for (int i = 0; i < 3; ++i)
      p.points[p.count][i] = c->point[i];
    ++p.count;
    if (p.count >= 2)
      draw_line(p, p.count - 1);
  }
  // Rubber-banding follows from the newest vertex. With no vertices left, the rub type is not
  // changed here.
  if (p.count > 0)
    GIT_set_rub_type(c, RUB_POLYGON, 0, p.points[p.count - 1], nullptr);
  // For example, the third click gives count 3 and End Polygon becomes allowed; a deselect back to
  // 2 withdraws it.
  p.end_allowed = p.count >= 3;
  apply_record(r);
  return POLYGON_VERTEX;
}

void finish_polygon(record_s &r) {
  KVUI_selection_s *c = r.context;
  polygon_s &p = r.polygon;
  // The polygon is closed by repeating its first vertex unless the last vertex already lies on it.
  // The buffer holds one slot beyond POLYGON_MOST_VERTICES, so 80 vertices become 81 points.
  if (distance_sq(p.points[p.count - 1], p.points[0]) > SAME_POINT_SQ && p.count < POLYGON_BUFFER) {
    for (int i = 0; i < 3; ++i)
      p.points[p.count][i] = p.points[0][i];
    ++p.count;
  }
  const int before = SEL_ask_num_objects_in_list(&c->selected_list);
  const int found = SEL_process_polygon_selection(c, p.points, p.count, p.view);
  erase_polygon_lines(p);
  p = polygon_s{};
  reset_polygon_labels(r);
  apply_record(r);
  if (found > 0) {
    SEL_output_status_info(c, before);
    GIT_report_gesture(c);
  }
}

} // namespace

// Leaves chain mode. It runs on a null pick, after a chain finishes and after a cancel.
void end_chain(record_s &r) {
  r.chain_state = CHAIN_NONE;
  r.method_labels[METHOD_CHAIN] = "Chain";
  r.action_labels[ACTION_ALL_BUT_SELECTED] = "All But Selected";
  prompt(r, r.cue);
  GIT_set_gesture_mask(r.context, CLASS_GESTURES);
  apply_record(r);
}

void cancel_polygon(record_s &r) {
  erase_polygon_lines(r.polygon);
  r.polygon = polygon_s{};
  reset_polygon_labels(r);
  apply_record(r);
}

// Tries the three kinds in turn. class_kind 0 tries all of them, 1 those the exclusion filter's
// bits allow, and 2 those the filter's bits allow. Any other value tries none and answers false.
bool up_possible(const record_s &r, tag_t object) {
  KVUI_selection_s *c = r.context;
  for (int kind : {KIND_COMPONENT, KIND_USER_DEFINED, KIND_GROUP}) {
    bool tried = false;
    switch (r.class_kind) {
    case 0: tried = true; break;
    case 1: tried = kind_enabled(c->exclusion_filter, kind); break;
    case 2: tried = kind_enabled(c->filter, kind); break;
    default: break;
    }
    if (tried && SEL__ask_upOneLevel_status(c, object, kind))
      return true;
  }
  return false;
}

int on_action(DLG_cb_data_s *, void *client, void *call) {
  auto *r = static_cast<record_s *>(client);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  const int button = value != nullptr ? value->integer_value : -1;
  // Cleared first, so end_with_action closes the dialog only if a gesture reaches
  // classSelection_CB during this action.
  r->gesture_reported = false;
  switch (button) {
  case ACTION_UP_ONE_LEVEL:
    up_one_level(*r);
    break;
  case ACTION_SELECT_ALL:
    GIT_select_all(r->context, DISPLAY_ask_tag_of_vseq(DSS_VIEW_ask_work_view()));
    break;
  case ACTION_ALL_BUT_SELECTED:
    // While a chain or polygon runs, the third button is labelled as its Cancel. These paths
    // return without updating OK or ending the loop.
    if (r->chain_state != CHAIN_NONE) {
      cancel_chain(*r);
      return 0;
    }
    if (r->polygon.active) {
      cancel_polygon(*r);
      return 0;
    }
    all_but_selected(*r);
    break;
  // A missing value arrives as -1 and, like any unknown button, does nothing.
  default:
    return 0;
  }
  update_ok(*r);
  end_with_action(*r);
  return 0;
}

int on_method(DLG_cb_data_s *, void *client, void *call) {
  auto *r = static_cast<record_s *>(client);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  const int button = value != nullptr ? value->integer_value : -1;
  // Chain starts when no chain or polygon runs and chains are allowed. It finishes only once a
  // start has been picked, so a press while waiting for the start does nothing. Polygon likewise
  // starts only when idle and ends only with three or more vertices.
  if (button == METHOD_CHAIN) {
    if (r->chain_state == CHAIN_NONE && r->chain_allowed && !r->polygon.active)
      start_chain(*r);
    else if (r->chain_state == CHAIN_WAIT_END)
      finish_chain(*r);
  } else if (button == METHOD_POLYGON) {
    if (!r->polygon.active && r->chain_state == CHAIN_NONE)
      start_polygon(*r);
    else if (r->polygon.active && r->polygon.end_allowed)
      finish_polygon(*r);
  }
  update_ok(*r);
  return 0;
}

} // namespace sel::class_selection

using namespace sel::class_selection;

// Every pick made while the dialog is up comes here, with the record as appl_data.
int classSelection_CB(DLG_cb_data_s *, void *appl_data, KVUI_DIALOG_PICK_CB_s *) {
  auto *r = static_cast<record_s *>(appl_data);
  if (r == nullptr || r->context == nullptr)
    return 0;
  r->gesture_reported = true;
  if (r->chain_state != CHAIN_NONE) {
    chain_callback(*r);
    update_ok(*r);
    return 0;
  }
  if (r->polygon.active) {
    // add_vertex applies the record itself; OK is left as it is while a polygon is being drawn.
    add_vertex(*r);
    return 0;
  }
  const tag_t picked = r->context->candidate.eid;
  if (picked != NULL_TAG) {
    // For an ordinary pick, Up One Level follows whether the picked object can go up.
    r->up_sensitive = up_possible(*r, picked);
    apply_record(*r);
  }
  update_ok(*r);
  // The dialog stays up after a pick: the user ends it with OK.
  return 0;
}
