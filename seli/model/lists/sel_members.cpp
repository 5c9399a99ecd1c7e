// Member expansions of a list (component groups, sketches, motion links)
// and the preprocessing that replaces owners by what they hold.
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "datakeep/lm.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_scratch.h"
#include "seli/model/sel_internal.h"

namespace {

// The tags of the live records of one entity type (and subtype, unless -1),
// taken before anything is added.
std::vector<tag_t> owners_in(const SEL_list_s *list, int type, int subtype) {
  std::vector<tag_t> out;
  if (list == nullptr || list->objs == nullptr)
    return out;
  // The tags are copied out so that records the callers' loops append, even when the array moves,
  // are never visited as owners themselves; slots below next_slot with a null tag are holes and
  // are skipped.
  for (int i = 0; i < list->next_slot; ++i) {
    const SEL_selected_object_s &r = list->objs[i];
    if (r.eid != NULL_TAG && r.type == type && (subtype < 0 || r.subtype == subtype))
      out.push_back(r.eid);
  }
  return out;
}

// Member callback of the model's loops: each member is listed once, with
// its own type and subtype.
bool add_member(MODEL_tag_t member, void *data) {
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(member, &type, &subtype);
  tag_t tag = member;
  return add_object_member(&tag, type, subtype, static_cast<SEL_list_s *>(data));
}

bool collect(MODEL_tag_t member, void *data) {
  // It only gathers: the group's members are added after the loop ends, and false is returned for
  // every member.
  static_cast<std::vector<tag_t> *>(data)->push_back(member);
  return false;
}

} // namespace

void SEL_add_v9comp_members_to_list(SEL_list_s *list, int mode) {
  // Only records of type 63 with subtype 0 are expanded, and mode is passed to the model's loop
  // unchanged.
  for (tag_t component : owners_in(list, 63, 0))
    ES_loop_over_v9_component(component, mode, add_member, list);
}

void SEL_add_sketch_members_to_list(SEL_list_s *list, int mode) {
  // Every subtype of type 134 is expanded, since subtype -1 matches any.
  for (tag_t sketch : owners_in(list, 134, -1))
    ES_loop_over_sketch(sketch, mode, add_member, list);
}

void SEL_add_motion_link_geom_to_list(SEL_list_s *list) {
  for (tag_t link : owners_in(list, 87, -1))
    KMC_loop_over_link_geometry(link, add_member, list);
}

void SEL_add_thread_members_to_list(SEL_list_s *list) {
  // Only bodies of subtype 0 are asked for thread arcs, and a body without any adds nothing.
  for (tag_t body : owners_in(list, RM_SOLID_TYPE, 0)) {
    const std::vector<MODEL_tag_t> arcs = THD_ask_thread_arcs_of_body(body);
    if (arcs.empty())
      continue;
    int type = 0, subtype = 0;
    // The first arc's type and subtype are asked once and used for every arc of that body.
    SEL_ask_entity_type_and_subtype(arcs.front(), &type, &subtype);
    for (MODEL_tag_t arc : arcs) {
      tag_t tag = arc;
      add_object_member(&tag, type, subtype, list);
    }
  }
}

namespace {

struct hand_off_s {
  void (*to)(std::uint32_t, int);
  int mode;
};

bool hand_off(MODEL_tag_t member, void *data) {
  const auto *h = static_cast<const hand_off_s *>(data);
  h->to(member, h->mode);
  return false;
}

void component_to(void (*to)(std::uint32_t, int), tag_t component, bool display_only) {
  // Display-only picks loop mode 3, otherwise mode 2, and the same mode goes to each call of the
  // target.
  hand_off_s h{to, display_only ? 3 : 2};
  ES_loop_over_v9_component(component, h.mode, hand_off, &h);
}

void sketch_to(void (*to)(std::uint32_t, int), tag_t sketch, bool display_only) {
  hand_off_s h{to, display_only ? 7 : 6};
  // Unlike a component, the sketch itself goes to the target first and then each member, all with
  // mode 7 for display only, else 6.
  to(sketch, h.mode);
  ES_loop_over_sketch(sketch, h.mode, hand_off, &h);
}

} // namespace

void SEL_add_v9comp_to_lm(tag_t component, bool display_only) {
  component_to(LM_add_entity_selected, component, display_only);
}
void SEL_add_sketch_to_lm(tag_t sketch, bool display_only) {
  sketch_to(LM_add_entity_selected, sketch, display_only);
}
void SEL_add_v9comp_to_dssfil(tag_t component, bool display_only) {
  component_to(DSS_SCRATCH_add_object_to_file, component, display_only);
}
void SEL_add_sketch_to_dssfil(tag_t sketch, bool display_only) {
  sketch_to(DSS_SCRATCH_add_object_to_file, sketch, display_only);
}

void SEL_preprocess_pmi(SEL_list_s *list) {
  if (list == nullptr || list->objs == nullptr)
    return;
  // The tags are taken first: the product-information answers change the list.
  std::vector<tag_t> tags;
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      tags.push_back(list->objs[i].eid);
  for (tag_t tag : tags) {
    SEL_selected_object_s *held = nullptr;
    if (!SEL_find_in_list(list, tag, &held))
      continue; // taken out for an earlier object
    const sel::scoped_tag_set to_add, to_remove;
    // A fresh pair of tag sets is made for each object, so one object's answers do not carry into
    // the next.
    PMI_preprocess_for_selection(PART_ask_root_part(), tag, to_add.tag(), to_remove.tag());
    for (tag_t gone : OM_ask_tag_set_members(to_remove.tag())) {
      // Each removed object is unhighlighted before it leaves the list.
      DSS_HILT_highlight(gone, false);
      SEL_find_and_remove_from_list(list, gone);
    }
    for (tag_t more : OM_ask_tag_set_members(to_add.tag())) {
      SEL_selected_object_s *found = nullptr;
      // An object is added only when absent, so one named by several answers is listed once.
      if (!SEL_find_in_list(list, more, &found))
        SEL_add_tag_to_list(list, more);
    }
  }
}

namespace {

constexpr int ANALYSIS = 31, ANALYSIS_FACE = 9, ANALYSIS_EDGE = 10, ANALYSIS_BODY = 12;

// A face of a listed body may be listed already, and an edge bounds two
// faces: each goes in once.
void add_analysis(SEL_list_s *list, tag_t tag, int subtype) {
  add_object_member(&tag, ANALYSIS, subtype, list);
}

bool listed(SEL_list_s *list, tag_t tag) {
  SEL_selected_object_s *found = nullptr;
  return SEL_find_in_list(list, tag, &found);
}

bool blanked(tag_t tag) {
  MODEL_display_attributes_s attrs{};
  return ES_ask_display_attributes(tag, &attrs) && attrs.blanked;
}

// Blanking an analysis body takes its faces and edges with it; blanking
// faces takes each edge whose every face is then gone.
void complete_analysis_geometry(SEL_list_s *list) {
  // Loose faces are found before any body's faces are added. A face whose body is listed is left
  // to the body's pass, so only faces picked alone get the edge test below.
  const std::vector<tag_t> bodies = owners_in(list, ANALYSIS, ANALYSIS_BODY);
  const std::unordered_set<tag_t> body_set(bodies.begin(), bodies.end());
  std::vector<tag_t> loose_faces;
  for (tag_t face : owners_in(list, ANALYSIS, ANALYSIS_FACE))
    if (body_set.count(SIMTOPO_ask_body_of_face(face)) == 0)
      loose_faces.push_back(face);
  for (tag_t body : bodies)
    for (tag_t face : SIMTOPO_ask_faces_of_body(body)) {
      add_analysis(list, face, ANALYSIS_FACE);
      for (tag_t edge : SIMTOPO_ask_edges_of_face(face))
        add_analysis(list, edge, ANALYSIS_EDGE);
    }
  for (tag_t face : loose_faces)
    for (tag_t edge : SIMTOPO_ask_edges_of_face(face)) {
      // An edge that is already listed or already blanked needs nothing.
      if (listed(list, edge) || blanked(edge))
        continue;
      const std::vector<MODEL_tag_t> faces = SIMTOPO_ask_faces_of_edge(edge);
      // An edge goes in once each of its faces is blanked or listed. For an edge between faces A
      // and B with only A listed and B shown, the edge stays out; if B is blanked as well, the
      // edge goes in.
      if (std::all_of(faces.begin(), faces.end(),
                      [&](MODEL_tag_t f) { return blanked(f) || listed(list, f); }))
        add_analysis(list, edge, ANALYSIS_EDGE);
    }
}

} // namespace

void SEL_preprocess_blank_unblank(SEL_list_s *list) {
  if (list == nullptr)
    return;
  // Component members go first, so the later steps only see what remains.
  SEL_remove_component_members(list);
  // The facet hook runs only when kvui::earlier_release holds at compile time.
  if constexpr (kvui::earlier_release)
    kvui::earlier_selection::hooks.add_component_facets(list);
  SEL_preprocess_pmi(list);
  // Analysis geometry is completed last, against the list as the product-information step left it.
  complete_analysis_geometry(list);
}

void SEL_remove_component_members(SEL_list_s *list) {
  // Nothing is done unless ASSY_ask_member_select() returns 1.
  if (list == nullptr || list->objs == nullptr || ASSY_ask_member_select() != 1)
    return;
  // All live tags are collected first, so a part occurrence listed after its member still counts.
  std::unordered_set<tag_t> listed;
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      listed.insert(list->objs[i].eid);
  for (int i = 0; i < list->next_slot; ++i) {
    SEL_selected_object_s *r = &list->objs[i];
    // Only occurrences that are not part occurrences can be removed here; part occurrences and
    // non-occurrences stay.
    if (r->eid == NULL_TAG || !OCC_is_occurrence(r->eid) || OCC_is_part_occurrence(r->eid))
      continue;
    // Example: if a part occurrence P and an occurrence E with OCC_ask_part_occurrence(E) == P are
    // both listed, E is removed and P stays.
    if (listed.count(OCC_ask_part_occurrence(r->eid)) != 0)
      SEL_remove_object_from_list(list, r);
  }
}

void SEL_preprocess_for_group(SEL_list_s *list) {
  if (list == nullptr || list->objs == nullptr)
    return;
  // The set gathers every live tag and the members of each type-15 record before the list is
  // touched.
  const sel::scoped_tag_set kept;
  bool any_group = false;
  for (int i = 0; i < list->next_slot; ++i) {
    const tag_t tag = list->objs[i].eid;
    if (tag == NULL_TAG)
      continue;
    OM_insert_into_tag_set(kept.tag(), tag);
    if (SEL_ask_entity_type(tag) != 15)
      continue;
    any_group = true;
    std::vector<tag_t> members;
    // Members are collected into a vector and inserted after the group loop ends, not from inside
    // it.
    ES_loop_over_group(tag, collect, &members);
    for (tag_t member : members)
      OM_insert_into_tag_set(kept.tag(), member);
  }
  // With no type-15 record, the list is left exactly as it was.
  if (!any_group)
    return;
  // The list is emptied and rebuilt from the set's tags alone, so SEL_add_tag_to_list makes each
  // record anew from its tag.
  SEL_free_list(list, false);
  for (tag_t tag : OM_ask_tag_set_members(kept.tag()))
    SEL_add_tag_to_list(list, tag);
}
