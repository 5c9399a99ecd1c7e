// The meshing library's answers from the model file's analysis lines.
#include "meshgen/meshgen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basesvc/memory/sm.h"
#include "modeldoc/geometry/analysis_objects.h"

namespace {

// Converts the tags one by one from MODEL_tag_t to SF_tag_t.
std::vector<SF_tag_t> copy(const std::vector<MODEL_tag_t> &tags) { return {tags.begin(), tags.end()}; }

// Lays the arrow groups out in one block: the record, the groups, then
// each group's arrays.
SFOM_display_data_s *display_data(const std::vector<ANALYSIS_arrow_group_s> &groups) {
  // Every array starts at a multiple of a double's alignment.
  const auto aligned = [](std::size_t size) { return (size + alignof(double) - 1) / alignof(double) * alignof(double); };
  // aligned rounds each part up to a multiple of alignof(double). With 8, three int lengths (12
  // bytes) take 16. The sizing loop and the placing loop must add the same parts.
  std::size_t bytes = aligned(sizeof(SFOM_display_data_s)) + aligned(groups.size() * sizeof(SFOM_arrow_group_s));
  for (const ANALYSIS_arrow_group_s &g : groups)
    bytes += aligned(g.vectors.size() * sizeof(double)) + aligned(g.bearing.size() * sizeof(double)) +
             aligned(g.lengths.size() * sizeof(int));
  // Callers free the whole block with SM_free. A null result makes SFOM_ask_load and SFOM_ask_bc
  // return false.
  auto *block = static_cast<unsigned char *>(SM_alloc(bytes));
  if (block == nullptr)
    return nullptr;
  // The record sits at the start of the block, so freeing data frees the groups and the arrays
  // with it.
  auto *data = reinterpret_cast<SFOM_display_data_s *>(block);
  data->group_count = static_cast<int>(groups.size());
  data->groups = reinterpret_cast<SFOM_arrow_group_s *>(block + aligned(sizeof(SFOM_display_data_s)));
  unsigned char *next = block + aligned(sizeof(SFOM_display_data_s)) + aligned(groups.size() * sizeof(SFOM_arrow_group_s));
  // place copies size bytes at next and moves next on by the aligned size. A zero size skips the
  // copy but still returns the current position.
  auto place = [&next, &aligned](const void *from, std::size_t size) {
    void *at = next;
    if (size > 0)
      std::memcpy(at, from, size);
    next += aligned(size);
    return at;
  };
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const ANALYSIS_arrow_group_s &g = groups[i];
    SFOM_arrow_group_s &out = data->groups[i];
    // The arrow count comes from the number of lengths, not from the vectors.
    out.arrow_count = static_cast<int>(g.lengths.size());
    std::memcpy(out.anchor, g.anchor, sizeof out.anchor);
    out.flag = g.flag;
    out.vectors = static_cast<const double *>(place(g.vectors.data(), g.vectors.size() * sizeof(double)));
    // An empty bearing list gets null and takes no room, just as it added nothing in the sizing
    // loop. SFBEAR_get_onscreen_pick_pnts then falls back to the anchor.
    out.bearing = g.bearing.empty()
                      ? nullptr
                      : static_cast<const double *>(place(g.bearing.data(), g.bearing.size() * sizeof(double)));
    out.lengths = static_cast<const int *>(place(g.lengths.data(), g.lengths.size() * sizeof(int)));
  }
  return data;
}

} // namespace

SF_tag_t SF_body_ask_composite_body(SF_tag_t body) {
  return ANALYSIS_ask_composite_faces(body).empty() ? 0 : body;
}

// A composite record with body 0 is treated as an edge. Faces are the records with a nonzero body,
// as the two face queries below require.
bool SF_edge_is_composite_edge(SF_tag_t edge) {
  const ANALYSIS_composite_s *c = ANALYSIS_ask_composite(edge);
  return c != nullptr && c->body == 0;
}

std::vector<SF_tag_t> SFCOMP_body_ask_composite_faces(SF_tag_t composite_body) {
  return copy(ANALYSIS_ask_composite_faces(composite_body));
}

std::vector<SF_tag_t> SFCOMP_face_ask_base_faces(SF_tag_t face) {
  const ANALYSIS_composite_s *c = ANALYSIS_ask_composite(face);
  return c == nullptr || c->body == 0 ? std::vector<SF_tag_t>{} : copy(c->bases);
}

std::vector<SF_tag_t> SFCOMP_face_ask_edges(SF_tag_t face) {
  const ANALYSIS_composite_s *c = ANALYSIS_ask_composite(face);
  return c == nullptr || c->body == 0 ? std::vector<SF_tag_t>{} : copy(c->edges);
}

std::vector<SF_tag_t> SFCOMP_edge_ask_base_edges(SF_tag_t edge) {
  // The edge check comes first, and it only passes when ANALYSIS_ask_composite gives a record, so
  // the record read here is not null.
  return SF_edge_is_composite_edge(edge) ? copy(ANALYSIS_ask_composite(edge)->bases) : std::vector<SF_tag_t>{};
}

std::vector<SF_tag_t> SFCOMP_locate_top_comp_edges(SF_tag_t edge) {
  return copy(ANALYSIS_ask_composite_edges_of_base(edge));
}

// Only an entity of type 237 counts as a load. A load with no arrow groups still gets a block with
// zero groups.
bool SFOM_ask_load(SF_tag_t load, int *load_type, SFOM_display_data_s **data) {
  const auto *groups = ANALYSIS_ask_arrow_groups(load);
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(load, &type, &subtype);
  constexpr int LOAD_TYPE = 237;
  if (type != LOAD_TYPE)
    return false;
  *load_type = std::max(ANALYSIS_ask_load_kind(load), 0);
  *data = display_data(groups == nullptr ? std::vector<ANALYSIS_arrow_group_s>{} : *groups);
  // Once the type matches, false means only that the allocation failed, and *data is then null.
  return *data != nullptr;
}

bool SFOM_ask_bc(SF_tag_t condition, SFOM_display_data_s **data) {
  const auto *groups = ANALYSIS_ask_arrow_groups(condition);
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(condition, &type, &subtype);
  constexpr int CONDITION_TYPE = 238;
  if (type != CONDITION_TYPE)
    return false;
  *data = display_data(groups == nullptr ? std::vector<ANALYSIS_arrow_group_s>{} : *groups);
  return *data != nullptr;
}

// The flag is ignored: an arrow value of 5 gives a length of 5.0.
double SFEM_ask_on_screen_len(int arrow_value, int) { return static_cast<double>(arrow_value); }

void SFEM_calc_display_vector(const double anchor[3], const double vector[3], double length, int flag,
                              double start[3], double end[3]) {
  // A zero vector gives n = 0, so start and end both become the anchor.
  const double n = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
  double tip[3];
  for (int k = 0; k < 3; ++k)
    tip[k] = anchor[k] + (n > 0 ? vector[k] / n * length : 0) * (flag != 0 ? 1 : -1);
  for (int k = 0; k < 3; ++k) {
    // Example: anchor (0,0,0), vector (0,0,2), length 5. Flag 0 gives start (0,0,-5) and end at
    // the anchor. Flag 1 gives start at the anchor and end (0,0,5).
    start[k] = flag != 0 ? anchor[k] : tip[k];
    end[k] = flag != 0 ? tip[k] : anchor[k];
  }
}

void SFBEAR_get_onscreen_pick_pnts(const SFOM_arrow_group_s *group, int arrow, double start[3], double end[3]) {
  if (group->bearing == nullptr || arrow < 0 || arrow >= group->arrow_count) {
    std::memcpy(start, group->anchor, sizeof(double) * 3);
    std::memcpy(end, group->anchor, sizeof(double) * 3);
    return;
  }
  // Each arrow has six doubles, its start and then its end. Arrow 2 reads bearing[12..14] and
  // bearing[15..17].
  std::memcpy(start, group->bearing + 6 * arrow, sizeof(double) * 3);
  std::memcpy(end, group->bearing + 6 * arrow + 3, sizeof(double) * 3);
}

SF_tag_t SFOM_locate_mesh_recipe(SF_tag_t object, int kind) { return ANALYSIS_find_mesh_recipe(object, kind); }

std::vector<SF_tag_t> SFOM_locate_mesh(SF_tag_t recipe) { return copy(ANALYSIS_ask_meshes_of_recipe(recipe)); }

// On false, element_kind and dimension are left untouched.
bool SFOM_ask_mesh_recipe(SF_tag_t recipe, int *element_kind, int *dimension) {
  const ANALYSIS_mesh_recipe_s *r = ANALYSIS_ask_mesh_recipe(recipe);
  if (r == nullptr)
    return false;
  *element_kind = r->element;
  *dimension = r->dimension;
  return true;
}

int SFOM_ask_lock_mesh_property(SF_tag_t recipe) {
  const ANALYSIS_mesh_recipe_s *r = ANALYSIS_ask_mesh_recipe(recipe);
  return r != nullptr && r->lock ? 1 : 0;
}

bool SFSEC_can_object_have_section(SF_tag_t object) {
  const ANALYSIS_mesh_recipe_s *r = ANALYSIS_ask_mesh_recipe(object);
  return r != nullptr && r->section;
}

bool SFUTIL_is_object_visible(SF_tag_t object) {
  const ANALYSIS_mesh_s *m = ANALYSIS_ask_mesh(object);
  return m != nullptr && !m->hidden;
}

bool SFOM_is_selected_by_solid(SF_tag_t mesh) {
  const ANALYSIS_mesh_s *m = ANALYSIS_ask_mesh(mesh);
  return m != nullptr && m->by_solid;
}

// tags needs room for the count. A caller can pass null first to learn the count, then call again
// with an array of that size.
void es3602_(SF_tag_t object, int *count, SF_tag_t *tags) {
  const std::vector<MODEL_tag_t> nodes = ANALYSIS_ask_polyline_nodes(object);
  *count = static_cast<int>(nodes.size());
  if (tags != nullptr)
    for (std::size_t i = 0; i < nodes.size(); ++i)
      tags[i] = nodes[i];
}

bool es3206_(SF_tag_t node, double at[3]) { return ANALYSIS_ask_node(node, at); }
