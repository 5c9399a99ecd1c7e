// Composite edges and meshes found through the edges the pick ray passes
// near: each hit edge that passes as a plain edge counts, and the first
// composite edge over it (or the first mesh of its recipes) becomes a
// candidate at the hit point.
#include "seli/model/sel_internal.h"
#include "solid_passes.h"

#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "meshgen/meshgen.h"
#include "modelcore/objects.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/entity_types.h"
#include "pick_additions.h"
#include "seli/pick/solids/client_guard.h"
#include "seli/pick/solids/solids.h"
#include <kvui/dss_lod.h>
#include <kvui/sel_developer.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int FACE = 2;
constexpr int EDGE = 3;
constexpr int COMPOSITE = 146;
constexpr int MESH = 232;
constexpr int RECIPE_KINDS[] = {2, 3};

// The candidate test of the selection model (kind, display, layer, list,
// scope and filter procedures), the kernel having found the entity.
bool passes(KVUI_selection_s *context, tag_t object, tag_t *result) {
  const kvui::restore_on_exit<std::uint32_t> options(context->sel_options,
                                                     context->sel_options | 1u << SEL_FLAG_NO_VISIB_CHECK);
  const solid_pick::client_guard guard(context);
  return SEL__smdm_test_candidate(context, object, 0, NULL_TAG, false, result) && *result != NULL_TAG;
}

// A composite edge or mesh standing for a hit edge: the pass's gate chose
// its kind, so the candidate test runs without the type filter's subtype
// test (a mesh is tested as type 232, subtype 0, whatever subtypes the
// filter names).
bool stand_in_passes(KVUI_selection_s *context, tag_t object, tag_t *result) {
  constexpr int NO_TYPE_TEST = 1;
  const kvui::restore_on_exit<std::uint32_t> options(context->sel_options,
                                                     context->sel_options | 1u << SEL_FLAG_NO_VISIB_CHECK);
  const solid_pick::client_guard guard(context);
  return SEL__smdm_test_candidate(context, object, NO_TYPE_TEST, NULL_TAG, false, result) && *result != NULL_TAG;
}

// A body drawn at reduced detail that its view's image holds offers no
// edges of its own.
bool reduced_in_image(const SEL__data_t *data, const SEL__edge_hit_s &hit) {
  const std::size_t t = static_cast<std::size_t>(hit.target);
  if (t >= data->bodies.size())
    return false;
  const tag_t item = data->bodies[t];
  return item != NULL_TAG && DSS_LOD_ask_object_vrepresentation(data->view, item, nullptr) > 0;
}

// Adds the stand-in of a hit edge at the hit point, its squared distance
// the hit distance in model lengths squared.
void add_at_hit(KVUI_selection_s *context, SEL__data_t *data, tag_t object, int type, int subtype,
                const SEL__edge_hit_s &hit) {
  tag_t result = object;
  if (!stand_in_passes(context, object, &result))
    return;
  const int triple[3] = {type, subtype, 0};
  const double model = hit.distance * data->kernel_to_model;
  if (SEL__add_solid_candidate(result, data, context, hit.point, 0, triple))
    data->objects.back().distanceSquared = model * model;
}

// The first composite edge over the edge; a composite edge without base
// edges is never offered.
tag_t composite_edge_of(tag_t edge) {
  const std::vector<SF_tag_t> composites = SFCOMP_locate_top_comp_edges(edge);
  if (composites.empty() || SFCOMP_edge_ask_base_edges(composites.front()).empty())
    return NULL_TAG;
  return composites.front();
}

// The first mesh of the edge's recipes of kinds 2 and 3 that is of the
// filter's mesh type, shown and selected through its solid.
tag_t mesh_of(KVUI_selection_s *context, tag_t edge) {
  for (int kind : RECIPE_KINDS) {
    const SF_tag_t recipe = SFOM_locate_mesh_recipe(edge, kind);
    if (recipe == 0)
      continue;
    const std::vector<SF_tag_t> meshes = SFOM_locate_mesh(recipe);
    if (meshes.empty())
      continue;
    int code = 0;
    const tag_t mesh = meshes.front();
    if (SEL_is_mesh_of_right_type(mesh, context, &code) && SFUTIL_is_object_visible(mesh) &&
        SFOM_is_selected_by_solid(mesh))
      return mesh;
  }
  return NULL_TAG;
}

using stand_in_fn = tag_t (*)(KVUI_selection_s *, tag_t);

int edge_pass(KVUI_selection_s *context, SEL__data_t *data, const double origin[3], const double ray[3],
              double radius, stand_in_fn stand_in, int type, int subtype) {
  std::vector<SEL__edge_hit_s> hits;
  SEL__picken_in_bounds(data, origin, ray, radius, true, &hits);
  int count = 0;
  for (const SEL__edge_hit_s &hit : hits) {
    if (reduced_in_image(data, hit))
      continue;
    if (hit.object == NULL_TAG) {
      kvui::report_checking(std::source_location::current(), "Mantix tag %u does not have a KV entity", 0u);
      break;
    }
    tag_t plain = hit.object;
    if (passes(context, hit.object, &plain))
      ++count;
    const tag_t over = stand_in(context, hit.object);
    if (over != NULL_TAG)
      add_at_hit(context, data, over, type, subtype, hit);
  }
  return count;
}

// The display-item rule of the face pass: an item the view's image holds
// is passed over, unless both item tables name it and the view shows it
// at full detail.
bool face_item_in_image(const SEL__data_t *data, const SEL__face_hit_s &hit) {
  const std::size_t t = static_cast<std::size_t>(hit.target);
  if (t >= data->bodies.size())
    return false;
  const tag_t item = data->bodies[t];
  if (!DSS_IIF_is_member(data->view, item))
    return false;
  return !(t < data->true_eids.size() && item == data->true_eids[t] && DSS_LOD_is_at_full_detail(data->view, item));
}

} // namespace

void SEL__filter_solid_faces(int count, SEL__data_t *data, KVUI_selection_s *context, const SEL__face_hit_s *hits) {
  for (int i = 0; i < count; ++i) {
    const SEL__face_hit_s &hit = hits[i];
    if (face_item_in_image(data, hit) || SEL__face_clipped_in_view(data, &hit) == 0)
      continue;
    const std::size_t t = static_cast<std::size_t>(hit.target);
    tag_t face = NULL_TAG;
    if (t >= data->bodies.size() || !SEL__kernel_entity_object(data->bodies[t], hit.face, &face) ||
        face == NULL_TAG) {
      kvui::report_checking(std::source_location::current(), "Mantix tag %d does not have a KV entity",
                            static_cast<int>(hit.face));
      continue;
    }
    int form = 0;
    if (!SEL_check_face_type(face, &context->filter, true, &form))
      continue;
    tag_t object = face;
    if (!passes(context, face, &object))
      continue;
    int triple[3] = {RM_SOLID_TYPE, FACE, form};
    if (object != face) {
      SEL_ask_entity_type_and_subtype(object, &triple[0], &triple[1]);
      if (triple[0] != RM_SOLID_TYPE || triple[1] != FACE)
        triple[2] = 0;
    }
    SEL__add_solid_candidate(object, data, context, hit.point, hit.distance, triple);
  }
}

int SEL__filter_solid_edges(KVUI_selection_s *context, SEL__data_t *data, const double origin[3],
                            const double ray[3], double radius) {
  kvui::note_checking("Looking for a composite edge");
  const int count = edge_pass(context, data, origin, ray, radius,
                              [](KVUI_selection_s *, tag_t edge) { return composite_edge_of(edge); }, COMPOSITE, EDGE);
  kvui::note_checking("composite edge_count: %d", count);
  return count;
}

int SEL__filter_solid_edges_and_meshes(KVUI_selection_s *context, SEL__data_t *data, const double origin[3],
                                       const double ray[3], double radius) {
  const int count = edge_pass(context, data, origin, ray, radius, mesh_of, MESH, 0);
  kvui::note_checking("mesh edge count: %d", count);
  return count;
}

int SEL__run_earlier_solid_passes(KVUI_selection_s *context, SEL__data_t *data, const double origin[3],
                                  const double ray[3], double radius) {
  int result = -1;
  if (SEL__filter_subtype_bit(&context->filter, SEL_COMPOSITE_EDGE_CODE))
    result = std::max(result, SEL__filter_solid_edges(context, data, origin, ray, radius));
  if (SEL__filter_type_bit(&context->filter, MESH))
    result = std::max(result, SEL__filter_solid_edges_and_meshes(context, data, origin, ray, radius));
  return result;
}
