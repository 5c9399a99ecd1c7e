// Composite faces and edges, and sketches, in a rectangle or polygon.
#include "area_composites.h"

#include "kvui/base/guards.h"
#include "meshgen/meshgen.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "modelcore/objects.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/area/area_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "solid_passes.h"
#include <kvui/sel_area.h>
#include <kvui/sel_pickmap.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// COMPOSITE and its subtypes go on the selected record; the SOLID kinds are what each base face or
// edge is tested as.
constexpr int COMPOSITE = 146;
constexpr int COMPOSITE_FACE = 2;
constexpr int COMPOSITE_EDGE = 3;
constexpr int SOLID_FACE = 2;
constexpr int SOLID_EDGE = 3;
// Methods under which every base must lie in the area: the rectangle's and
// the polygon's inside and outside.
constexpr int EVERY_BASE_METHODS[] = {5, 6, 10, 11};

bool base_passes(SEL__pick_s *pick, tag_t base, int kind) {
  // Mode 1 tests the base as an object; any other mode uses the simple test.
  return pick->mode == 1 ? SEL__polygon_test_object(pick, base, kind) : SEL__polygon_test_simple(pick, base, kind);
}

bool area_takes(SEL__pick_s *pick, const std::vector<SF_tag_t> &bases, int kind) {
  // A composite with no bases is never taken. Take a face with bases A and B where only A passes:
  // methods 5, 6, 10 and 11 reject it, and any other method takes it.
  if (bases.empty())
    return false;
  const bool every = std::find(std::begin(EVERY_BASE_METHODS), std::end(EVERY_BASE_METHODS), pick->method) !=
                     std::end(EVERY_BASE_METHODS);
  const auto passes = [&](SF_tag_t base) { return base_passes(pick, base, kind); };
  return every ? std::all_of(bases.begin(), bases.end(), passes) : std::any_of(bases.begin(), bases.end(), passes);
}

// The selection model's test of the composite (its own display is its
// bases'), then scope, the polygon flag and the selected list.
bool add_composite(SEL__pick_s *pick, tag_t composite, int subtype) {
  KVUI_selection_s *context = pick->context;
  tag_t result = composite;
  {
    // The no-visibility-check bit is set only for this block. restore_on_exit puts the old options
    // back on leaving it, the early return included.
    const kvui::restore_on_exit<std::uint32_t> options(context->sel_options,
                                                       context->sel_options | 1u << SEL_FLAG_NO_VISIB_CHECK);
    // Only an answer of 1 with a non-null result counts. The result may be another object than the
    // composite, and that object is the one scoped and recorded.
    if (SEL__test_candidate(composite, context, SEL__OPT_TRAVERSE_BYPASS, &result, nullptr) != 1 ||
        result == NULL_TAG)
      return false;
  }
  tag_t scoped = result;
  SEL_adjust_for_scope(result, &scoped);
  SEL_selected_object_s *already = nullptr;
  // A scoped object already selected is left alone and counts as not added.
  if (SEL_find_in_list(&context->selected_list, scoped, &already))
    return false;
  SEL_selected_object_s record{};
  SEL_initialize_selected_object(&record, scoped, COMPOSITE, subtype);
  record.int_flag |= SEL_OBJ_POLYGON;
  record.view = static_cast<std::int16_t>(pick->vseq);
  SEL_add_to_list(&context->selected_list, &record);
  return true;
}

} // namespace

bool SEL__polygon_select_composite_faces(SEL__pick_s *pick, tag_t body) {
  const SF_tag_t composite_body = SF_body_ask_composite_body(body);
  if (composite_body == 0)
    return false;
  bool added = false;
  for (SF_tag_t face : SFCOMP_body_ask_composite_faces(composite_body))
    if (area_takes(pick, SFCOMP_face_ask_base_faces(face), SOLID_FACE))
      added = add_composite(pick, face, COMPOSITE_FACE) || added;
  return added;
}

bool SEL__polygon_select_composite_edges(SEL__pick_s *pick, tag_t body) {
  const SF_tag_t composite_body = SF_body_ask_composite_body(body);
  if (composite_body == 0)
    return false;
  bool added = false;
  std::unordered_set<SF_tag_t> judged; // an edge shared by two composite faces is judged once
  for (SF_tag_t face : SFCOMP_body_ask_composite_faces(composite_body))
    for (SF_tag_t edge : SFCOMP_face_ask_edges(face))
      if (SF_edge_is_composite_edge(edge) && judged.insert(edge).second &&
          area_takes(pick, SFCOMP_edge_ask_base_edges(edge), SOLID_EDGE))
        added = add_composite(pick, edge, COMPOSITE_EDGE) || added;
  return added;
}

bool SEL__polygon_select_composites(SEL__pick_s *pick, tag_t body) {
  if (pick == nullptr || pick->context == nullptr)
    return false;
  const SEL_filter_s *filter = &pick->context->filter;
  bool added = false;
  if (SEL__filter_subtype_bit(filter, SEL_COMPOSITE_FACE_CODE))
    added = SEL__polygon_select_composite_faces(pick, body);
  if (SEL__filter_subtype_bit(filter, SEL_COMPOSITE_EDGE_CODE))
    added = SEL__polygon_select_composite_edges(pick, body) || added;
  return added;
}

bool SEL__sketch_member_in_layer_mask(int vseq, tag_t member) {
  MODEL_display_attributes_s attrs{};
  if (!ES_ask_display_attributes(member, &attrs))
    return false;
  constexpr int BITS = 32;
  const int layer = attrs.layer;
  // Layers count from 1: layer 33 reads bit 0 of mask word 1. Layers outside 1 to 32 times the
  // word count are never in the mask.
  if (layer < 1 || layer > DSS_LAYER_MASK_WORDS * BITS)
    return false;
  std::uint32_t mask[DSS_LAYER_MASK_WORDS];
  DSS_VIEW_ask_layer_mask(DISPLAY_ask_tag_of_active_vseq(vseq), mask);
  return (mask[(layer - 1) / BITS] >> ((layer - 1) % BITS) & 1u) != 0;
}

bool SEL__polygon_select_object(tag_t sketch, SEL__pick_s *pick, SEL_selected_object_s *record) {
  // Only a sketch wholly inside the area is taken. The caller fills the rest of the record; this
  // sets the scoped object, the polygon flag and the view before adding it.
  if (pick == nullptr || pick->context == nullptr || record == nullptr ||
      SEL__area_sketch_test(pick, sketch) != SEL_BOUNDS_INSIDE)
    return false;
  tag_t scoped = sketch;
  SEL_adjust_for_scope(sketch, &scoped);
  record->eid = scoped;
  record->int_flag |= SEL_OBJ_POLYGON;
  record->view = static_cast<std::int16_t>(pick->vseq);
  SEL_add_to_list(&pick->context->selected_list, record);
  return true;
}
