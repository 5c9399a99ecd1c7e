// What the model file says of the structural-analysis, routing and
// kinematic objects, for the libraries that own them: finite-element
// nodes and polylines, the arrow groups of loads and boundary conditions,
// mesh recipes and meshes, composite faces and edges over a body's faces
// and edges, and the attachment points of route and kinematic objects.
//   fenode <tag> at=x,y,z
//   fepolyline <tag> nodes=<node>,<node>...
//   arrows <tag> anchor=x,y,z vectors=x,y,z... lengths=n... [flag]
//          [bearing=x,y,z,x,y,z...]            (one arrow group a line)
//   load <tag> kind=<n>
//   meshrecipe <tag> of=<tag> kind=<1-4> element=<k> dimension=<0-3>
//              [class=plain|conn|weld] [lock] [material] [section]
//   mesh <tag> recipe=<tag> [hidden] [bysolid]
//   compface <tag> body=<body> [bases=<face>...] [edges=<compedge>...]
//   compedge <tag> [bases=<edge>...]
//   attach <tag> at=x,y,z
#pragma once
#include <cstdint>
#include <vector>

#include "modeldoc/model/model.h"

bool ANALYSIS_ask_node(MODEL_tag_t node, double at[3]);
// A polyline's nodes in order; empty for none.
std::vector<MODEL_tag_t> ANALYSIS_ask_polyline_nodes(MODEL_tag_t polyline);

// One arrow group: its anchor, a direction per arrow, the integer each
// arrow's on-screen length is made from, the flag, and for a bearing load
// two pick points per arrow.
struct ANALYSIS_arrow_group_s {
  double anchor[3];
  std::vector<double> vectors;  // three a arrow
  std::vector<int> lengths;     // one a arrow
  std::vector<double> bearing;  // six a arrow, or none
  unsigned char flag;
};
const std::vector<ANALYSIS_arrow_group_s> *ANALYSIS_ask_arrow_groups(MODEL_tag_t object);
// A load's kind; -1 for none given.
int ANALYSIS_ask_load_kind(MODEL_tag_t load);

inline constexpr int ANALYSIS_RECIPE_PLAIN = 0;
inline constexpr int ANALYSIS_RECIPE_CONNECTION = 1;
inline constexpr int ANALYSIS_RECIPE_WELD = 2;
struct ANALYSIS_mesh_recipe_s {
  MODEL_tag_t of;
  int kind;
  int element;
  int dimension;
  int recipe_class;
  bool lock;
  bool material;
  bool section;
};
const ANALYSIS_mesh_recipe_s *ANALYSIS_ask_mesh_recipe(MODEL_tag_t recipe);
// The first recipe of a kind made for an object (in file order); 0 for none.
MODEL_tag_t ANALYSIS_find_mesh_recipe(MODEL_tag_t of, int kind);
struct ANALYSIS_mesh_s {
  MODEL_tag_t recipe;
  bool hidden;
  bool by_solid; // selected through its associated solid
};
const ANALYSIS_mesh_s *ANALYSIS_ask_mesh(MODEL_tag_t mesh);
// The meshes of a recipe in file order.
std::vector<MODEL_tag_t> ANALYSIS_ask_meshes_of_recipe(MODEL_tag_t recipe);

struct ANALYSIS_composite_s {
  MODEL_tag_t body;                // composite faces: the body they lie on
  std::vector<MODEL_tag_t> bases;  // base faces or base edges
  std::vector<MODEL_tag_t> edges;  // composite faces: their composite edges
};
const ANALYSIS_composite_s *ANALYSIS_ask_composite(MODEL_tag_t composite);
// The composite faces on a body, in file order.
std::vector<MODEL_tag_t> ANALYSIS_ask_composite_faces(MODEL_tag_t body);
// The composite edges one of whose bases is the edge, in file order.
std::vector<MODEL_tag_t> ANALYSIS_ask_composite_edges_of_base(MODEL_tag_t edge);

bool ANALYSIS_ask_attach_point(MODEL_tag_t object, double at[3]);
// Whether a line of these gives the object.
bool ANALYSIS_has_lines(MODEL_tag_t object);
