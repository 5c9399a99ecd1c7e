// The nearest-object search of one pick: the walk over the pick maps hands
// every object near the pick to the list function here, which measures it
// and keeps it in the context's candidate list (or records a body for the
// kernel pick); the ordering rules then run over the list in a fixed order.
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include <algorithm>
#include <cmath>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "modeldoc/display/temp_display.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/nearest/nearest_internal.h"
#include "seli/pick/objects/lod_pick.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/dss_lod.h>
#include <kvui/git.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_pickmap.h>
#include <kvui/sel_prefs.h>
#include <kvui/sel_ui.h>

using namespace sel_nearest;

namespace {

// Geometry contexts of a point: the pick's (3) and the model's (4).
constexpr int CONTEXT_PICK = 3;
constexpr int CONTEXT_MODEL = 4;
// Smallest magnitude allowed for the homogeneous w in depth_in_view. A w nearer zero is pushed out
// to plus or minus W_MIN and keeps its sign, so the depth division is never by zero; for example
// 5e-20 becomes 1e-19, -3e-20 becomes -1e-19, and exactly 0 becomes +1e-19.
constexpr double W_MIN = 1e-19;
// The rendering style in which hidden candidates are not moved back, and
// the one in which only shaded bodies hide anything.
constexpr int STYLE_NO_OCCLUSION = 5;
constexpr int STYLE_SHADED_ONLY = 4;

// Reads type and subtype in one query and stores the subtype only when the caller asks for it.
int type_of(tag_t object, int *subtype) {
  int type = 0, sub = 0;
  RM_ask_entity_type_and_subtype(object, &type, &sub);
  if (subtype != nullptr)
    *subtype = sub;
  return type;
}

bool in_subtype_set(const KVUI_selection_s *context, int code) {
  return SEL__filter_subtype_bit(&context->filter, code);
}

// The nearest search keeps its working state behind the pick's untyped list_data; the public
// callbacks check it for null before this cast is used.
SEL__nearest_work_s *work_of(SEL__pick_s *pick) {
  return static_cast<SEL__nearest_work_s *>(pick->list_data);
}


} // namespace

namespace sel_nearest {

// Depth of a model point in a view: after the context change, row 3 of the view's 4x4 matrix gives
// the depth numerator and row 4 gives w, and the result is their ratio.
double depth_in_view(int view, const double point[3]) {
  double m[16];
  DSS_VIEW_ask_4x4(static_cast<std::uint32_t>(view), m);
  double p[3];
  CONTEXT_adjust_point(CONTEXT_MODEL, CONTEXT_PICK, point, p);
  double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
  if (w >= 0 && w < W_MIN)
    w = W_MIN;
  else if (w < 0 && w > -W_MIN)
    w = -W_MIN;
  return (m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]) / w;
}

void SEL__update_nearer_point(SEL_selected_object_s *listed, const SEL_selected_object_s *record) {
  // A listed record without a view (0 or below) borrows the new record's view, so both depths come
  // from the same matrix.
  const int view = listed->view > 0 ? listed->view : record->view;
  // Equal depths keep the listed values; only a strictly greater depth for the new record replaces
  // the distance, the absolute point and the pick point.
  if (depth_in_view(view, record->abspoint) <= depth_in_view(view, listed->abspoint))
    return;
  listed->distanceSquared = record->distanceSquared;
  std::copy(record->abspoint, record->abspoint + 3, listed->abspoint);
  std::copy(record->point, record->point + 3, listed->point);
}

// Returns true only when a new record goes in. add_option 0 is the walk's nearest-only path:
// unless all candidates are collected, the list keeps a single head. A nonzero option (parents)
// adds after SEL__test_candidate returns 1, and its point is taken as already absolute. An object
// already listed is never added twice, though a listed component may take a nearer point.
bool SEL__add_to_confirm_wlist(KVUI_selection_s *context, tag_t object, double distance,
                          const double point[3], std::uint16_t int_flag, void *appl_data, int view,
                          int add_option, SEL_list_s *list) {
  SEL_selected_object_s *listed = nullptr;
  const bool absent = !SEL_find_in_list(list, object, &listed);
  // The earlier release adds by its nearest-candidate rule, which keeps
  // every candidate while "Confirm All Objects" is on.
  if constexpr (kvui::earlier_release)
    if (absent)
      return kvui::earlier_selection::hooks.add_nearest_candidate(context, object, distance, point, int_flag, appl_data,
                                                            view, add_option != 0, list);
  bool to_add = absent;
  const bool collect_all = SEL_ask_collect_all_candidates();
  // Example: with a head at 4.0, a new candidate at 3.9 replaces it only if TIE is below 0.1;
  // otherwise the head stays and nothing is added. An empty list leaves to_add true.
  if (absent && add_option == 0 && !collect_all) {
    SEL_selected_object_s *first = nullptr;
    if (SEL_find_head_of_list(list, &first)) {
      if (first->distanceSquared - TIE <= distance) {
        kvui::note_checking("Object is not really closer, add_to_list <= false");
        to_add = false;
      } else {
        SEL_remove_object_from_list(list, first);
      }
    }
  } else if (absent && add_option != 0) {
    tag_t tested = object;
    to_add = SEL__test_candidate(object, context, 0, &tested, nullptr) == 1;
  }
  // The record is built even when it will not be added, because a listed component may take its
  // point below.
  int subtype = 0;
  const int type = type_of(object, &subtype);
  SEL_selected_object_s record;
  SEL_initialize_selected_object(&record, object, type, subtype);
  if (type == RM_SOLID_TYPE)
    record.omtype = static_cast<std::int16_t>(ES_solid_read_entity_form(object));
  record.distanceSquared = distance;
  record.view = static_cast<std::int16_t>(view);
  // Every record from this path carries SEL_OBJ_SINGLE_PICK on top of the caller's flags.
  record.int_flag = static_cast<std::uint16_t>(int_flag | SEL_OBJ_SINGLE_PICK);
  record.appl_data = appl_data;
  // Forced parents pass a candidate's abspoint, so it is copied as it is; walk points are
  // converted. A null point leaves abspoint unset here.
  if (point != nullptr) {
    if (add_option != 0)
      std::copy(point, point + 3, record.abspoint);
    else
      CONTEXT_adjust_point(CONTEXT_PICK, CONTEXT_MODEL, point, record.abspoint);
  }
  std::copy(context->point, context->point + 3, record.point);
  if (to_add) {
    SEL_add_to_list(list, &record);
    return true;
  }
  // Only components update their listed point; other duplicates are dropped.
  if (!absent && type == TYPE_COMPONENT)
    SEL__update_nearer_point(listed, &record);
  return false;
}

} // namespace sel_nearest

namespace {

// The absolute point of the object under test: the pick point taken back
// to the model at the object's nearest depth in the view.
void absolute_point(SEL__pick_s *pick, tag_t object, double out[3]) {
  // The pick's x and y with zero depth are mapped through the view; when the object has a 3D box,
  // the depth becomes the larger of box entries 2 and 5.
  double p[3] = {pick->point[0], pick->point[1], 0};
  MAP_view_to_abs(static_cast<std::uint32_t>(pick->vseq), p);
  double box[6];
  if (DSS_ask_object_box3(object, box))
    p[2] = std::max(box[2], box[5]);
  CONTEXT_adjust_point(CONTEXT_MODEL, CONTEXT_PICK, p, out);
}

// Measures one object and routes it. A faceted or solid body goes to the shape chain for the solid
// step; anything else passes the filter procedures and the status checks before going to the
// confirm list with add_option 0. Returns false only when SEL__check_distance rejects the object.
bool add_wire_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object, int type) {
  KVUI_selection_s *context = pick->context;
  SEL__nearest_work_s *work = work_of(pick);
  double distance = 0;
  std::uint16_t flags = 0;
  if (!SEL__check_distance(pick, object, true_object, &distance, &flags))
    return false;
  int subtype = 0;
  const int object_type = type_of(object, &subtype);
  double point[3];
  absolute_point(pick, object, point);
  if ((object_type == TYPE_FACETTED_BODY || object_type == RM_SOLID_TYPE) && subtype == SUBTYPE_BODY) {
    // A body reached through the wire path waits in the shape chain for
    // the ordering of the solid step.
    int true_subtype = 0;
    const int true_type = type_of(true_object, &true_subtype);
    SEL__shape_node_s node{};
    SEL_initialize_selected_object(&node.object, true_object, true_type, true_subtype);
    node.object.int_flag = flags;
    node.object.distanceSquared = distance;
    node.object.view = static_cast<std::int16_t>(pick->vseq);
    std::copy(context->point, context->point + 3, node.object.point);
    CONTEXT_adjust_point(CONTEXT_PICK, CONTEXT_MODEL, point, node.object.abspoint);
    node.kind = true_type == TYPE_COMPONENT ? SEL_SHAPE_COMPONENT : SEL_SHAPE_BODY;
    node.value = distance;
    node.depth = depth_in_view(pick->vseq, node.object.abspoint);
    // An LOD hit left in candidate.appl_data overrides the node's value and depth with the ones
    // recorded by that pick.
    if (const auto *hit = static_cast<const SEL_lod_hit_s *>(context->candidate.appl_data)) {
      node.value = hit->value;
      node.depth = hit->depth;
    }
    // Clearing it here keeps a later call of this function from passing the hit on as appl_data.
    context->candidate.appl_data = nullptr; // the hit lives in the selection area
    work->chain.push_back(node);
    return true;
  }
  int triple[3] = {type, 0, 0};
  type_of(true_object, &triple[1]);
  tag_t filtered = true_object;
  // A filter procedure that swaps the tag counts as a rejection.
  const bool accepted = SEL_call_sel_filter_procs(&filtered, triple, context) && filtered == true_object;
  bool wcs_check = false;
  if (accepted && type == TYPE_FEATURE)
    wcs_check = SEL__test_selected_list_status(context, true_object, false);
  else if (accepted)
    wcs_check = SEL__check_highlighting(context, true_object, false);
  // A failed check does not keep the object out: it may still come in as drag-only or
  // double-click-only, though a feature that passed the filter procedures is not offered for
  // dragging.
  if (!wcs_check) {
    if (type != TYPE_FEATURE || !accepted)
      if (GIT_is_object_dragable(context, true_object))
        flags |= SEL_OBJ_DRAG_ONLY;
    if (GIT_is_dbclick_candidate(context, true_object))
      flags |= SEL_OBJ_DBCLICK_ONLY;
  }
  const bool wcs = wcs_check && GIT_check_wcs_interference(context, true_object, nullptr);
  // The object is added unless it interferes with the WCS, and a drag-only or double-click-only
  // flag adds it anyway. Solids marked SOLID_BY_WIRE here pass that flag on to parents through
  // SEL__parent_flags.
  if (!wcs || (flags & (SEL_OBJ_DRAG_ONLY | SEL_OBJ_DBCLICK_ONLY)) != 0) {
    if (type == RM_SOLID_TYPE)
      flags |= SOLID_BY_WIRE;
    SEL__add_to_confirm_wlist(context, true_object, distance, point, flags,
                         context->candidate.appl_data, pick->vseq, 0, work->list);
  }
  return true;
}

} // namespace

bool SEL__add_wire_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object, int type) {
  if (pick == nullptr || pick->context == nullptr || pick->list_data == nullptr)
    return false;
  return add_wire_to_list(pick, object, true_object, type);
}

// Callback for each object the walk over the pick maps finds. Collected objects are only marked;
// non-solids take the wire path; solid edges do so only when arcs are picked at centres; faces
// only when es7010_occ returns 0 for their body. Bodies go by their LOD representation and
// otherwise to the solid list that SEL__select_solids shoots.
bool SEL__add_object_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object) {
  if (pick == nullptr || pick->context == nullptr || pick->list_data == nullptr)
    return false;
  KVUI_selection_s *context = pick->context;
  int subtype = 0;
  const int type = type_of(object, &subtype);
  if (SEL_CON_is_collected(object, type, subtype)) {
    SEL_CON_mark_collected(object);
    return true;
  }
  if (type != RM_SOLID_TYPE)
    return add_wire_to_list(pick, object, true_object, type);
  if (subtype == SUBTYPE_EDGE) {
    // Circular edges stand in the pick maps at their centres.
    return (context->sel_options & PICK_ARCS_AT_CENTRES) != 0 &&
           add_wire_to_list(pick, object, true_object, type);
  }
  if (subtype == SUBTYPE_FACE) {
    // Faces are picked along the ray with their bodies; a face showing its
    // poles (this model has none) is measured here, and so is a face whose
    // body the modelling kernel does not hold.
    return es7010_occ(ES_ask_body_of_topology(object)) == 0 &&
           add_wire_to_list(pick, object, true_object, type);
  }
  bool small = false;
  const int rep = DSS_LOD_ask_object_vrepresentation(pick->vseq, object, &small);
  // A small body drawn as invisible is skipped.
  if (small && rep == DSS_LOD_INVISIBLE)
    return false;
  // A body drawn as a box is measured as a wire only when the filter takes solid bodies, or takes
  // components and the true object is a part occurrence.
  if (rep == DSS_LOD_BOX) {
    const bool wanted = in_subtype_set(context, CODE_SOLID_BODY) ||
                        (SEL__filter_type_bit(&context->filter, TYPE_COMPONENT) &&
                         OCC_is_part_occurrence(true_object));
    return wanted && SEL__test_selected_list_status(context, true_object, false) &&
           add_wire_to_list(pick, object, true_object, type);
  }
  // A body the modelling kernel does not hold is measured as drawn.
  if (es7010_occ(object) == 0)
    return add_wire_to_list(pick, object, true_object, type);
  SEL__add_solid_to_list(&work_of(pick)->solids, pick, object, true_object);
  return true;
}

// PICK_EVERY_CELL skips the bounds test, so every box counts as partly inside the search area.
int SEL__nearest_box_test(SEL__pick_s *pick, const double search[4], const double box[4]) {
  if (pick != nullptr && pick->context != nullptr &&
      (pick->context->sel_options & PICK_EVERY_CELL) != 0)
    return SEL_BOUNDS_PARTLY;
  return SEL__box_bounds_test(pick, search, box);
}

int SEL__nearest_object(SEL__nearest_work_s *work, const double position[3],
                        KVUI_selection_s *context) {
  SEL_list_s *list = &context->q_cand_list;
  // The list and the work state are reset before the walk, because the callbacks only append to
  // them.
  SEL_free_candidate_list(context);
  work->list = list;
  work->solids = SEL__solid_list_s{};
  work->view = -1;
  work->chain.clear();
  SEL_CON_clear();

  SEL__pick_list_s walk{work->view, work};
  SEL__create_sel_test_data(context);
  SEL__multi_list(position, context, &walk, SEL__add_object_to_list, SEL__nearest_box_test);
  SEL__delete_sel_test_data(context);
  int n = SEL_ask_num_objects_in_list(list);

  int handles = 0, high = 0;
  // prune_by_priority returns the remaining count and sets handles and high, which decide below
  // whether bodies are considered at all.
  if (n > 0)
    n = prune_by_priority(list, context->sel_options, &handles, &high);
  if (n > 0) {
    if (n > 1) {
      SEL__sort_wf_candidates(list);
      SEL__favor_selected_handle(context, list);
    }
    // Parents are taken from the first n sorted candidates and join behind them, so the list is
    // sorted again once drafting objects have been moved first.
    SEL__add_parent_candidates(context, work, n);
    drafting_first(list);
    if (SEL_ask_num_objects_in_list(list) > 1)
      SEL__sort_wf_candidates(list);
  }
  int result = 0;
  // The solids and the shape chain come in only when pruning found no handles and nothing of high
  // priority. Each chain node that is not yet listed and does not interfere with the WCS is then
  // added with its parents.
  if (handles == 0 && high == 0) {
    if (!work->solids.candidates.empty())
      SEL__select_solids(context, &work->solids, &work->chain, &result);
    SEL__order_shape_chain(work);
    for (SEL__shape_node_s &node : work->chain) {
      SEL_selected_object_s *listed = nullptr;
      if (GIT_check_wcs_interference(context, node.object.eid, nullptr) ||
          SEL_find_in_list(list, node.object.eid, &listed))
        continue;
      node.object.int_flag |= SEL_OBJ_SINGLE_PICK;
      SEL__add_solid_and_parent_candidate(node.kind, context, &node.object);
    }
    SEL_CON_report_hits(context);
  }
  // From here the ordering rules run in a fixed order: built-in rules, the application's modifier
  // and callback, the persistent-context rules, and finally the drag-only rules and the
  // preselection swap, which act on the final order.
  continue_after_next_object(list);
  if constexpr (kvui::earlier_release)
    kvui::earlier_selection::hooks.order_candidates(list);
  UI_SC_modify_sel_candidate_list(context, list, context->appl_data);
  if (SEL_is_fp_active())
    SEL__order_by_fp_priority(list);
  SEL__sort_components_by_depth(context, list);
  if (context->cand_list_cb != nullptr)
    context->cand_list_cb(context, list, context->appl_data);
  if (context == SEL_ask_persistent_context()) {
    SEL__components_in_front_first(context, list);
    SEL__work_part_objects_first(list);
  }
  if ((context->sel_options & PICK_DISPLAY_FIRST) != 0)
    display_objects_first(list);
  drag_only_rules(list);
  preselection_swap(context, list);
  // The chain and the collected set are cleared again, so the next search starts empty.
  work->chain.clear();
  SEL_CON_clear();
  return result;
}

// Resets the candidate, narrows a solid filter that names no feature, face or edge subtype to
// bodies, runs the search, and in a parametric view moves occluded candidates to the end unless
// the style is STYLE_NO_OCCLUSION.
void SEL__nearest(const double position[3], KVUI_selection_s *context) {
  if (context == nullptr || position == nullptr)
    return;
  SEL__nearest_work_s work;
  try {
    context->candidate.eid = NULL_TAG;
    context->candidate.appl_data = nullptr;
    context->candidate.int_flag = 0;
    context->candidate.tool_data = nullptr;
    SEL_filter_s &filter = context->filter;
    if (SEL__filter_type_bit(&filter, RM_SOLID_TYPE) && !in_subtype_set(context, CODE_SOLID_FEATURE) &&
        !in_subtype_set(context, CODE_SOLID_FACE) && !in_subtype_set(context, CODE_SOLID_EDGE)) {
      const int body[] = {CODE_SOLID_BODY};
      SEL_enable_rm_subtypes(&filter, 1, body);
    }
    // The common filters are loaded after the body subtype is enabled, so the full filter sees
    // that change.
    SEL__load_filters_in_common(&context->filter, &context->full_filter);
    SEL__nearest_object(&work, position, context);
    const tag_t view = DISPLAY_ask_tag_of_vseq(context->view);
    const int style = VIEW_ask_rendering_style(view);
    // The confirm gesture lets the occlusion test go past the first candidate; with
    // STYLE_SHADED_ONLY only shaded bodies count as hiding.
    if (VIEW_is_parametric(view) && style != STYLE_NO_OCCLUSION)
      handle_occluded_objects(context, GIT_is_confirm_gesture(context), style == STYLE_SHADED_ONLY,
                              &context->q_cand_list);
  } catch (...) {
    // The pick's own memory and candidates go; the user's selection stays.
    SM_free_selection_area();
    // The candidate items are freed before the exception is rethrown.
    SEL__free_list_items(&context->q_cand_list);
    throw;
  }
}
