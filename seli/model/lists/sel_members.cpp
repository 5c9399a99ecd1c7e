// Member expansions of a list (component groups, sketches, motion links)
// and the preprocessing that replaces owners by what they hold.
#include <unordered_set>
#include <vector>

#include "modeldoc/model.h"
#include "seli/model/sel_internal.h"

namespace {

// The tags of the live records of one entity type (and subtype, unless -1),
// taken before anything is added.
std::vector<tag_t> owners_in(const SEL_list_s *list, int type, int subtype) {
  std::vector<tag_t> out;
  if (list == nullptr || list->objs == nullptr)
    return out;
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
  static_cast<std::vector<tag_t> *>(data)->push_back(member);
  return false;
}

} // namespace

void SEL_add_v9comp_members_to_list(SEL_list_s *list, int mode) {
  for (tag_t component : owners_in(list, 63, 0))
    ES_loop_over_v9_component(component, mode, add_member, list);
}

void SEL_add_sketch_members_to_list(SEL_list_s *list, int mode) {
  for (tag_t sketch : owners_in(list, 134, -1))
    ES_loop_over_sketch(sketch, mode, add_member, list);
}

void SEL_add_motion_link_geom_to_list(SEL_list_s *list) {
  for (tag_t link : owners_in(list, 87, -1))
    KMC_loop_over_link_geometry(link, add_member, list);
}

void SEL_remove_component_members(SEL_list_s *list) {
  if (list == nullptr || list->objs == nullptr || ASSY_ask_member_select() != 1)
    return;
  std::unordered_set<tag_t> listed;
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      listed.insert(list->objs[i].eid);
  for (int i = 0; i < list->next_slot; ++i) {
    SEL_selected_object_s *r = &list->objs[i];
    if (r->eid == NULL_TAG || !OCC_is_occurrence(r->eid) || OCC_is_part_occurrence(r->eid))
      continue;
    if (listed.count(OCC_ask_part_occurrence(r->eid)) != 0)
      SEL_remove_object_from_list(list, r);
  }
}

void SEL_preprocess_for_group(SEL_list_s *list) {
  if (list == nullptr || list->objs == nullptr)
    return;
  std::vector<tag_t> order;
  std::unordered_set<tag_t> seen;
  auto keep = [&](tag_t tag) {
    if (seen.insert(tag).second)
      order.push_back(tag);
  };
  bool any_group = false;
  for (int i = 0; i < list->next_slot; ++i) {
    const tag_t tag = list->objs[i].eid;
    if (tag == NULL_TAG)
      continue;
    keep(tag);
    if (SEL_ask_entity_type(tag) != 15)
      continue;
    any_group = true;
    std::vector<tag_t> members;
    ES_loop_over_group(tag, collect, &members);
    for (tag_t member : members)
      keep(member);
  }
  if (!any_group)
    return;
  SEL_free_list(list, false);
  for (tag_t tag : order)
    SEL_add_tag_to_list(list, tag);
}
