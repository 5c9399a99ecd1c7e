// The objects a pick implies besides what lies under the cursor: the sketch
// of a curve, the component of an object, the feature and feature set of a
// displayed entity, the section line or segment promoted from an object and
// the motion link of its geometry, whenever the type filter asks for them.
// A curve of a drawing view stands for the face and the solid body it was
// drawn from and, for a body of a component, for that component. Each
// parent carries the distance and point of the candidate that brought it
// in.
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/drawing_curves.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/nearest/nearest_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git.h>

namespace sel_nearest {
namespace {

constexpr int TYPE_LINK = 87;
constexpr int TYPE_SECTION_SEGMENT = 200;
constexpr int TYPE_SECTION_LINE = 202;
constexpr int CODE_FEATURE_KIND_1 = 115;
constexpr int CLASS_FEATURE_KIND_2 = 87;
constexpr int CLASS_EVERY_FEATURE = 89;
constexpr int CODE_PICTORIAL_SECTION = 83;
constexpr int PICTORIAL_MODE = 6;
// How a parent joins the working list: after the list test, either as a
// tested object of its own kind or forced with its candidate's flags.
constexpr int ADD_TESTED = 1;
constexpr int ADD_FORCED = 3;

struct switches_s {
  bool sketch, link, section_line, section_segment, feature_1, feature_2, component, body;
  bool any() const {
    return sketch || link || section_line || section_segment || feature_1 || feature_2 || component ||
           body;
  }
};

switches_s switches_of(const SEL_filter_s &f) {
  switches_s s{};
  s.sketch = SEL__filter_type_bit(&f, TYPE_SKETCH);
  s.link = SEL__filter_type_bit(&f, TYPE_LINK);
  s.section_line = SEL__filter_type_bit(&f, TYPE_SECTION_LINE);
  s.section_segment = SEL__filter_type_bit(&f, TYPE_SECTION_SEGMENT);
  s.feature_1 = SEL__filter_type_bit(&f, TYPE_FEATURE) && SEL__filter_subtype_bit(&f, CODE_FEATURE_KIND_1);
  s.feature_2 = SEL__filter_type_bit(&f, TYPE_FEATURE) && SEL__filter_class_bit(&f, CLASS_FEATURE_KIND_2) &&
                !s.sketch;
  s.component = SEL__filter_type_bit(&f, TYPE_COMPONENT);
  s.body = SEL__filter_type_bit(&f, RM_SOLID_TYPE);
  return s;
}

bool filter_procs_accept(KVUI_selection_s *context, tag_t object, int type) {
  int triple[3] = {type, 0, 0};
  int subtype = 0;
  RM_ask_entity_type_and_subtype(object, &triple[0], &subtype);
  triple[1] = subtype;
  tag_t id = object;
  return SEL_call_sel_filter_procs(&id, triple, context) && id == object;
}

// The flags of a parent from its candidate's, and whether it is taken: a
// drag-only or double-click-only candidate brings its parent only when the
// parent itself may be dragged or double-clicked.
bool SEL__parent_flags(std::uint16_t *flags, const SEL_selected_object_s &candidate,
                  KVUI_selection_s *context, tag_t parent) {
  *flags = candidate.int_flag & SOLID_BY_WIRE;
  const bool drag = (candidate.int_flag & SEL_OBJ_DRAG_ONLY) != 0;
  const bool dbclick = (candidate.int_flag & SEL_OBJ_DBCLICK_ONLY) != 0;
  if (!drag && !dbclick)
    return true;
  if (drag && GIT_is_object_dragable(context, parent))
    *flags |= SEL_OBJ_DRAG_ONLY;
  if (dbclick && GIT_is_dbclick_candidate(context, parent))
    *flags |= SEL_OBJ_DBCLICK_ONLY;
  return (*flags & (SEL_OBJ_DRAG_ONLY | SEL_OBJ_DBCLICK_ONLY)) != 0;
}

// A parent that passes the selected-list status test and the filter procedures.
void add_tested_parent(KVUI_selection_s *context, const SEL_selected_object_s &candidate,
                       tag_t parent, int type, SEL_list_s *list) {
  if (parent == NULL_TAG || !SEL__test_selected_list_status(context, parent, true) ||
      !filter_procs_accept(context, parent, type))
    return;
  std::uint16_t flags = 0;
  if (!SEL__parent_flags(&flags, candidate, context, parent))
    return;
  SEL__add_to_confirm_wlist(context, parent, candidate.distanceSquared, candidate.abspoint, flags, nullptr,
                       candidate.view, ADD_FORCED, list);
}

bool add_feature(KVUI_selection_s *context, const SEL_selected_object_s &candidate, tag_t feature,
                 SEL_list_s *list) {
  std::uint16_t flags = 0;
  if (!filter_procs_accept(context, feature, TYPE_FEATURE) ||
      !SEL__test_selected_list_status(context, feature, true) ||
      !SEL__parent_flags(&flags, candidate, context, feature))
    return false;
  SEL__add_to_confirm_wlist(context, feature, candidate.distanceSquared, candidate.abspoint, flags, nullptr,
                       candidate.view, ADD_FORCED, list);
  return true;
}

void SEL__add_feature_parents(KVUI_selection_s *context, const switches_s &s,
                         const SEL_selected_object_s &candidate, tag_t e, SEL_list_s *list) {
  tag_t feature = NULL_TAG;
  bool feature_passed = false;
  if (candidate.type == TYPE_FEATURE) {
    feature = e;
  } else {
    const tag_t object = OCC_is_occurrence(e) ? OCC_ask_prototype(e) : e;
    if (PART_ask_part_of_object(object) != PART_ask_work_part())
      return;
    feature = MOD_UI_ask_frec_of_disp_entity(object);
    if (feature == NULL_TAG)
      return;
    const int kind = MOD_UI_ask_feature_kind(feature);
    if ((kind == 1 && s.feature_1) || (kind == 2 && s.feature_2))
      feature_passed = add_feature(context, candidate, feature, list);
  }
  if (candidate.type != TYPE_FEATURE && !feature_passed)
    return;
  const tag_t set = MOD_UI_ask_fset_of_feature(feature);
  if (set != NULL_TAG)
    add_feature(context, candidate, set, list);
}

// A face or body behind a drawing curve: it must be of a kind the filter
// takes; an occurrence whose prototype is not in the session is passed over.
void add_drawn_parent(KVUI_selection_s *context, const SEL_selected_object_s &candidate,
                      tag_t parent, SEL_list_s *list) {
  if (parent == NULL_TAG)
    return;
  if (OCC_is_occurrence(parent) && !OM_is_object_alive(OCC_ask_prototype(parent)))
    return;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(parent, &type, &subtype);
  const int triple[3] = {type, subtype, ES_solid_read_entity_form(parent)};
  if (!SEL_test_type_full(parent, &context->filter, triple) || !filter_procs_accept(context, parent, type))
    return;
  SEL__add_to_confirm_wlist(context, parent, candidate.distanceSquared, candidate.abspoint, 0, nullptr,
                       candidate.view, ADD_TESTED, list);
}

// A curve of a drawing view brings the face it outlines or cuts (never the
// edge a drop curve comes from), its solid body and the body's component.
void add_drawing_parents(KVUI_selection_s *context, const switches_s &s,
                         const SEL_selected_object_s &candidate, tag_t e, SEL_list_s *list) {
  if (!(s.body || s.component) || !DEDGE_is_curve_a_dedge(e))
    return;
  const tag_t face = SL_is_curve_a_sil(e)       ? SL_ask_face(e)
                     : SXE_is_curve_a_sxedge(e) ? SXE_ask_face(e)
                                                : NULL_TAG;
  add_drawn_parent(context, candidate, face, list);
  const tag_t body = DEDGE_ask_solid(e);
  add_drawn_parent(context, candidate, body, list);
  if (!s.component || body == NULL_TAG || !OCC_is_occurrence(body))
    return;
  const tag_t part_occurrence = OCC_ask_part_occurrence(body);
  if (part_occurrence != NULL_TAG && filter_procs_accept(context, part_occurrence, TYPE_COMPONENT))
    SEL__add_to_confirm_wlist(context, part_occurrence, candidate.distanceSquared, candidate.abspoint, 0,
                         nullptr, candidate.view, ADD_TESTED, list);
}

void SEL__add_sketch_parent(KVUI_selection_s *context, const SEL_selected_object_s &candidate, tag_t e,
                            SEL_list_s *list) {
  add_tested_parent(context, candidate, ES_find_sketch_of_member(e), TYPE_SKETCH, list);
}

void SEL__add_component_parent(KVUI_selection_s *context, const SEL_selected_object_s &candidate,
                               tag_t e, SEL_list_s *list) {
  add_tested_parent(context, candidate, OCC_ask_component_of_member(e), TYPE_COMPONENT, list);
}

void SEL__add_section_line_parent(KVUI_selection_s *context, const SEL_selected_object_s &candidate,
                                  tag_t e, SEL_list_s *list) {
  const int mode = SEL__filter_subtype_bit(&context->filter, CODE_PICTORIAL_SECTION) ? PICTORIAL_MODE : 0;
  add_tested_parent(context, candidate, SX_ask_promoted_object(e, TYPE_SECTION_LINE, mode),
                    TYPE_SECTION_LINE, list);
}

void SEL__add_section_segment_parent(KVUI_selection_s *context, const SEL_selected_object_s &candidate,
                                     tag_t e, SEL_list_s *list) {
  add_tested_parent(context, candidate, SX_ask_promoted_object(e, TYPE_SECTION_SEGMENT, 0),
                    TYPE_SECTION_SEGMENT, list);
}

void add_parents_of(KVUI_selection_s *context, const switches_s &s,
                    const SEL_selected_object_s &candidate, SEL_list_s *list) {
  tag_t e = candidate.eid;
  SEL_adjust_for_scope(candidate.eid, &e);
  if (s.sketch)
    SEL__add_sketch_parent(context, candidate, e, list);
  add_drawing_parents(context, s, candidate, e, list);
  if (s.component)
    SEL__add_component_parent(context, candidate, e, list);
  if (s.feature_1 || s.feature_2)
    SEL__add_feature_parents(context, s, candidate, e, list);
  if (s.section_line)
    SEL__add_section_line_parent(context, candidate, e, list);
  if (s.section_segment)
    SEL__add_section_segment_parent(context, candidate, e, list);
  if (s.link)
    add_tested_parent(context, candidate, KMC_ask_link_of_geometry(e), TYPE_LINK, list);
}

} // namespace

void SEL__add_parent_candidates(KVUI_selection_s *context, SEL__nearest_work_s *work, int n) {
  const switches_s s = switches_of(context->filter);
  if (!s.any())
    return;
  SEL_list_s *list = work->list;
  try {
    // The parents join the list behind the candidates; the first n are
    // taken as they stand now.
    std::vector<SEL_selected_object_s> firsts;
    for (int i = 0; i < list->next_slot && static_cast<int>(firsts.size()) < n; ++i)
      if (list->objs[i].eid != NULL_TAG)
        firsts.push_back(list->objs[i]);
    if (static_cast<int>(firsts.size()) < n)
      kvui::note_checking("Incorrect real_count %d at index %d ", n, static_cast<int>(firsts.size()));
    std::uint16_t last_flags = 0;
    for (const SEL_selected_object_s &candidate : firsts) {
      add_parents_of(context, s, candidate, list);
      last_flags = candidate.int_flag;
    }
    if (s.link) {
      for (const SEL__solid_candidate_s &solid : work->solids.candidates) {
        tag_t body = solid.body;
        SEL_adjust_for_scope(solid.body, &body);
        const tag_t link = KMC_ask_link_of_geometry(body);
        if (link == NULL_TAG || !SEL__test_selected_list_status(context, link, true) ||
            !filter_procs_accept(context, link, TYPE_LINK))
          continue;
        const double zero[3] = {0, 0, 0};
        SEL__add_to_confirm_wlist(context, link, solid.radius, zero, last_flags, nullptr, solid.view,
                             ADD_FORCED, list);
      }
    }
  } catch (...) {
    // A parent that cannot be had leaves the candidates as they are.
    if (kvui::checking())
      throw;
  }
}

void SEL__add_solid_and_parent_candidate(int kind, KVUI_selection_s *context,
                                    SEL_selected_object_s *record) {
  SEL_list_s *list = &context->q_cand_list;
  if (kind == SEL_SHAPE_BODY && !filter_procs_accept(context, record->eid, record->type) &&
      !GIT_is_object_dragable(context, record->eid) && !GIT_is_dbclick_candidate(context, record->eid))
    return;
  SEL_selected_object_s *listed = nullptr;
  SEL_add_to_list(list, record);
  if (record->type == TYPE_FEATURE) {
    const tag_t set = MOD_UI_ask_fset_of_feature(record->eid);
    if (set != NULL_TAG && !SEL_find_in_list(list, set, &listed)) {
      SEL_selected_object_s copy = *record;
      copy.eid = set;
      SEL_add_to_list(list, &copy);
    }
  }
  if (kind != SEL_SHAPE_COMPONENT && SEL__filter_type_bit(&context->filter, TYPE_COMPONENT)) {
    tag_t e = record->eid;
    SEL_adjust_for_scope(record->eid, &e);
    const tag_t component = OCC_ask_component_of_member(e);
    if (component != NULL_TAG) {
      SEL_selected_object_s copy = *record;
      copy.eid = component;
      copy.type = TYPE_COMPONENT;
      copy.subtype = 0;
      if (SEL_find_in_list(list, component, &listed))
        SEL__update_nearer_point(listed, &copy);
      else if (SEL__test_selected_list_status(context, component, true) &&
               filter_procs_accept(context, component, TYPE_COMPONENT))
        SEL_add_to_list(list, &copy);
    }
  }
  if (kind == SEL_SHAPE_BODY && SEL__filter_subtype_bit(&context->filter, CODE_SOLID_FEATURE)) {
    const tag_t object = OCC_is_occurrence(record->eid) ? OCC_ask_prototype(record->eid) : record->eid;
    if (PART_ask_part_of_object(object) != PART_ask_work_part())
      return;
    const tag_t feature = MOD_UI_ask_frec_of_disp_entity(object);
    if (feature == NULL_TAG || SEL_find_in_list(list, feature, &listed))
      return;
    const bool admitted = SEL__filter_class_bit(&context->filter, CLASS_EVERY_FEATURE);
    if (admitted && SEL__test_selected_list_status(context, feature, true) &&
        filter_procs_accept(context, feature, TYPE_FEATURE)) {
      SEL_selected_object_s copy = *record;
      copy.eid = feature;
      copy.type = TYPE_FEATURE;
      copy.subtype = 0;
      SEL_add_to_list(list, &copy);
    }
  }
}

} // namespace sel_nearest
