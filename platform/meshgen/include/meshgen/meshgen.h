// The meshing library: composite faces and edges over a body's faces and
// edges, loads and boundary conditions with their arrow groups, mesh
// recipes and meshes, and the nodes of finite-element polylines, as the
// model file gives them.
#pragma once
#include <cstdint>
#include <vector>

using SF_tag_t = std::uint32_t;

// ---- Composite objects ----
// The composite body of a body: the body itself when composite faces lie
// on it, else 0.
SF_tag_t SF_body_ask_composite_body(SF_tag_t body);
bool SF_edge_is_composite_edge(SF_tag_t edge);
std::vector<SF_tag_t> SFCOMP_body_ask_composite_faces(SF_tag_t composite_body);
std::vector<SF_tag_t> SFCOMP_face_ask_base_faces(SF_tag_t face);
std::vector<SF_tag_t> SFCOMP_face_ask_edges(SF_tag_t face);
std::vector<SF_tag_t> SFCOMP_edge_ask_base_edges(SF_tag_t edge);
// The composite edges an edge is a base of.
std::vector<SF_tag_t> SFCOMP_locate_top_comp_edges(SF_tag_t edge);

// ---- Loads and boundary conditions ----
// Display data: one block from SM_alloc, freed whole with SM_free.
struct SFOM_arrow_group_s {
  int arrow_count;
  double anchor[3];
  const double *vectors; // three an arrow
  unsigned char flag;    // bit 0: arrows point away from the anchor
  const int *lengths;    // one an arrow
  const double *bearing; // six an arrow (bearing loads), else null
};
struct SFOM_display_data_s {
  int group_count;
  SFOM_arrow_group_s *groups;
};
inline constexpr int SFOM_BEARING_LOAD = 12;
// A load's type and display data; false (nothing allocated) for no load.
bool SFOM_ask_load(SF_tag_t load, int *load_type, SFOM_display_data_s **data);
// A boundary condition's display data; false for none.
bool SFOM_ask_bc(SF_tag_t condition, SFOM_display_data_s **data);
// The on-screen length of an arrow from its integer and the flag bit.
double SFEM_ask_on_screen_len(int arrow_value, int flag);
// An arrow's line: towards the anchor (flag 0) or away from it (flag 1),
// of the given length along the arrow's direction.
void SFEM_calc_display_vector(const double anchor[3], const double vector[3], double length,
                              int flag, double start[3], double end[3]);
// The two pick points of a bearing load's arrow.
void SFBEAR_get_onscreen_pick_pnts(const SFOM_arrow_group_s *group, int arrow, double start[3],
                                   double end[3]);

// ---- Mesh recipes and meshes ----
SF_tag_t SFOM_locate_mesh_recipe(SF_tag_t object, int kind);
std::vector<SF_tag_t> SFOM_locate_mesh(SF_tag_t recipe);
// A recipe's element kind and dimension; false for no recipe.
bool SFOM_ask_mesh_recipe(SF_tag_t recipe, int *element_kind, int *dimension);
int SFOM_ask_lock_mesh_property(SF_tag_t recipe);
bool SFSEC_can_object_have_section(SF_tag_t object);
bool SFUTIL_is_object_visible(SF_tag_t object);
// Whether a mesh is selected through its associated solid.
bool SFOM_is_selected_by_solid(SF_tag_t mesh);

// ---- Finite-element polylines ----
// The point (node) list of a polyline: its count, and its tags when `tags`
// is not null (room for the count).
void es3602_(SF_tag_t object, int *count, SF_tag_t *tags);
// A node's coordinates; false for no node.
bool es3206_(SF_tag_t node, double at[3]);
