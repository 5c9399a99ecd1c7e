// Stands for the kernel pick of solid bodies until it is built: a body is
// hit where the pick falls on its box in the view (the ray pierces it at
// the box's top), or within the pick radius of that box.
#include <algorithm>
#include <cmath>

#include "modeldoc/geometry.h"
#include "modeldoc/model.h"
#include "seli/pick/solids/solids.h"

namespace {
// Packs body, true object and view into one 64-bit key by shifting the first two and combining all
// three with XOR; the seen set is keyed on this value.
std::uint64_t key_of(tag_t body, tag_t true_object, int view) {
  return (static_cast<std::uint64_t>(body) << 40) ^ (static_cast<std::uint64_t>(true_object) << 12) ^
         static_cast<std::uint64_t>(view);
}
} // namespace

bool SEL__add_solid_to_list(SEL__solid_list_s *list, const SEL__pick_s *pick, tag_t body, tag_t true_object) {
  // A null list or pick adds nothing, nor does a key already in the seen set, so the same body and
  // true object are listed once per view; true only for a new candidate.
  if (list == nullptr || pick == nullptr || !list->seen.insert(key_of(body, true_object, pick->vseq)).second)
    return false;
  SEL__solid_candidate_s c{};
  std::copy(pick->point, pick->point + 3, c.point);
  c.radius = pick->aperture;
  std::copy(pick->search_box, pick->search_box + 4, c.box);
  c.body = body;
  c.true_object = true_object;
  c.view = pick->vseq;
  list->candidates.push_back(c);
  return true;
}

bool SEL__select_solids(KVUI_selection_s *context, const SEL__solid_list_s *list, SEL__shape_chain_t *chain,
                        int *error) {
  if (error != nullptr)
    *error = 0;
  if (context == nullptr || list == nullptr || chain == nullptr)
    return false;
  bool any = false;
  // Candidates are tested in the order they were added, and each hit is appended to the chain
  // without clearing what it already holds.
  for (const SEL__solid_candidate_s &c : list->candidates) {
    double box[4], box3[6];
    if (!DSS_IIF_lookup_box(c.view, c.body, box))
      continue;
    const double centre[2] = {(c.box[0] + c.box[2]) / 2, (c.box[1] + c.box[3]) / 2};
    // Gap along x from the centre of the pick's search box to the body's box, zero when the centre
    // lies within its x range: box 10 to 20 and centre 25 give 5, centre 15 gives 0.
    const double dx = std::max({box[0] - centre[0], 0.0, centre[0] - box[2]});
    const double dy = std::max({box[1] - centre[1], 0.0, centre[1] - box[3]});
    // The pick radius is half the search box width; the body is kept when the gap vector is no
    // longer than it.
    const double reach = (c.box[2] - c.box[0]) / 2;
    if (dx * dx + dy * dy > reach * reach)
      continue;
    SEL__shape_node_s node{};
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(c.true_object, &type, &subtype);
    SEL_initialize_selected_object(&node.object, c.true_object, type, subtype);
    node.object.view = static_cast<std::int16_t>(c.view);
    std::copy(context->point, context->point + 3, node.object.point);
    node.kind = type == 63 ? SEL_SHAPE_COMPONENT : SEL_SHAPE_BODY;
    // Both gaps zero means the centre lies inside the body's box: the node gets the pierced value
    // and a distance of 0 instead of the squared gap.
    const bool pierced = dx == 0 && dy == 0;
    node.value = pierced ? SEL_SHAPE_PIERCED : dx * dx + dy * dy;
    node.depth = DSS_ask_object_box3(c.body, box3) ? std::max(box3[2], box3[5]) : 0;
    node.object.distanceSquared = pierced ? 0 : node.value;
    node.object.abspoint[0] = centre[0];
    node.object.abspoint[1] = centre[1];
    node.object.abspoint[2] = node.depth;
    chain->push_back(node);
    any = true;
  }
  return any;
}
