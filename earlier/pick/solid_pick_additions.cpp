// The solid pick's mesh-type test, pick box and clipping test, the
// clipping set-up of traversals and the chaining candidate.
#include "pick_additions.h"

#include "materials/materials.h"
#include "meshgen/meshgen.h"
#include "meshobj/fem_classes.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"
#include "seli/pick/solids/solids.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Recipe kind looked up from a mesh, and the six user bits from bit 4 that hold the filter's
// mesh-type code, so codes run 0 to 63; only 1 to 40 are matched against the table.
constexpr int RECIPE_OF_MESH = 4;
constexpr unsigned MESH_CODE_SHIFT = 4;
constexpr unsigned MESH_CODE_WIDTH = 6;
constexpr int FIRST_CODE = 1;
constexpr int LAST_CODE = 40;
constexpr int MATERIAL_KIND = 3;
// Wildcard for a rule's dimension; an empty kinds list plays the same part for element kinds.
constexpr int ANY = -1;

// The further condition rule_accepts applies after the dimension and kind checks.
enum class extra_e { none, plain_line, weld_line, material, section, lock, always };

// One row of the mesh-type table: the codes it serves, the dimension and
// element kinds it takes (ANY for any), and a further condition.
struct mesh_rule_s {
  std::initializer_list<int> codes;
  int dimension;
  std::initializer_list<int> kinds;
  extra_e extra;
};

// Each code from 1 to 40 appears in exactly one row, and the lookup takes the row listing the
// code. Example: code 15 (or 24) needs a recipe of dimension 2 and kind 9, so a recipe of kind 11
// fails.
const mesh_rule_s MESH_RULES[] = {
    {{1}, 0, {}, extra_e::none},
    {{2}, 1, {}, extra_e::plain_line},
    {{3, 20, 21, 22, 26, 29, 30, 38}, 2, {}, extra_e::none},
    {{4}, 3, {}, extra_e::none},
    {{5}, 1, {15}, extra_e::none},
    {{6}, 1, {2}, extra_e::none},
    {{7}, 1, {3}, extra_e::none},
    {{8}, 1, {4}, extra_e::none},
    {{9}, 1, {5}, extra_e::none},
    {{10}, 1, {6}, extra_e::none},
    {{11}, 2, {10, 12}, extra_e::none},
    {{12}, 2, {10}, extra_e::none},
    {{13}, 2, {12}, extra_e::none},
    {{14, 23}, 2, {9, 11}, extra_e::none},
    {{15, 24}, 2, {9}, extra_e::none},
    {{16, 25}, 2, {11}, extra_e::none},
    {{17}, 3, {13, 14}, extra_e::none},
    {{18}, 3, {13}, extra_e::none},
    {{19}, 3, {14}, extra_e::none},
    {{27}, ANY, {}, extra_e::material},
    {{28}, ANY, {}, extra_e::section},
    {{31}, 3, {16, 17}, extra_e::none},
    {{32}, 3, {16}, extra_e::none},
    {{33}, 3, {17}, extra_e::none},
    {{34, 35, 36}, ANY, {}, extra_e::always},
    {{37}, 1, {}, extra_e::weld_line},
    {{39}, ANY, {}, extra_e::lock},
    {{40}, 1, {20}, extra_e::none},
};

// The checks run in order: dimension unless ANY, kind when the row lists kinds, then the extra
// condition. plain_line excludes SPRING_KIND, OTHER_LINE_KIND and both connection recipe classes;
// weld_line requires the weld connection class.
bool rule_accepts(const mesh_rule_s &rule, tag_t recipe, int kind, int dimension) {
  if (rule.dimension != ANY && dimension != rule.dimension)
    return false;
  if (rule.kinds.size() > 0 && std::find(rule.kinds.begin(), rule.kinds.end(), kind) == rule.kinds.end())
    return false;
  const SFEM_class_t recipe_class = SFEM_ask_class(recipe);
  constexpr int SPRING_KIND = 15, OTHER_LINE_KIND = 20;
  switch (rule.extra) {
  case extra_e::plain_line:
    return kind != SPRING_KIND && kind != OTHER_LINE_KIND && recipe_class != SFEM_conn_mesh_recipe_c &&
           recipe_class != SFEM_conn_weld_mesh_recipe_c;
  case extra_e::weld_line:
    return kind != SPRING_KIND && recipe_class == SFEM_conn_weld_mesh_recipe_c;
  case extra_e::material:
    return SFMAT_can_object_have_matl(recipe, MATERIAL_KIND);
  case extra_e::section:
    return SFSEC_can_object_have_section(recipe);
  case extra_e::lock:
    return SFOM_ask_lock_mesh_property(recipe) == 1;
  case extra_e::none:
  case extra_e::always:
    return true;
  }
  return false;
}

// The view coordinate z of a model point (the depth the clip limits use).
double view_depth(int vseq, const double point[3]) {
  double m[9];
  DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(vseq), m);
  // The third row of the view matrix dotted with the point; SEL__setup_view_clipping stores the
  // same row as its view direction.
  return m[6] * point[0] + m[7] * point[1] + m[8] * point[2];
}

} // namespace

bool SEL_is_mesh_of_right_type(tag_t mesh, const KVUI_selection_s *context, int *code) {
  // A mesh without a kind-4 recipe, or whose recipe can't be read, fails before *code is written.
  const tag_t recipe = SFOM_locate_mesh_recipe(mesh, RECIPE_OF_MESH);
  if (recipe == 0)
    return false;
  int kind = 0, dimension = 0;
  if (!SFOM_ask_mesh_recipe(recipe, &kind, &dimension))
    return false;
  const int u = static_cast<int>(SEL_ask_user_bit_value(context, MESH_CODE_SHIFT, MESH_CODE_WIDTH));
  *code = u;
  // A code outside 1 to 40 (0, or 41 to 63) asks for no particular type, so any mesh with a
  // readable recipe passes.
  if (u < FIRST_CODE || u > LAST_CODE)
    return true;
  for (const mesh_rule_s &rule : MESH_RULES)
    if (std::find(rule.codes.begin(), rule.codes.end(), u) != rule.codes.end())
      return rule_accepts(rule, recipe, kind, dimension);
  return false;
}

void SEL__init_solid_pick_box(const double position[3], int view, double radius, SEL__data_t *data) {
  data->view = view;
  std::copy_n(position, 3, data->point);
  // The radius becomes a length in the view, and the box holds minimum x, minimum y, maximum x and
  // maximum y; z is kept only in point. Example: position (10, 5) with r 2 gives a box of 8, 3,
  // 12, 7.
  const double r = DSS_ask_length_in_view(static_cast<std::uint32_t>(view), radius);
  data->box[0] = position[0] - r;
  data->box[1] = position[1] - r;
  data->box[2] = position[0] + r;
  data->box[3] = position[1] + r;
}

int SEL__face_clipped_in_view(const SEL__data_t *data, const SEL__face_hit_s *hit) {
  // The active view sequence of the view supplies the limits; a limit applies only when its status
  // is 1.
  const auto vseq = DISPLAY_ask_tag_of_active_vseq(data->view);
  const double depth = view_depth(static_cast<int>(vseq), hit->point);
  if (DSS_VIEW_ask_front_clip_stat(vseq) == 1 && depth > DSS_VIEW_ask_front_clip(vseq))
    return 0;
  if (DSS_VIEW_ask_back_clip_stat(vseq) == 1 && depth < DSS_VIEW_ask_back_clip(vseq))
    return 0;
  return 1;
}

void SEL__setup_view_clipping(SEL__traversal_clip_s *t) {
  // prepared is set and second cleared even when no clipping is on; in that case limits and
  // view_direction are not written.
  t->front_status = DSS_VIEW_ask_front_clip_stat(t->view);
  t->back_status = DSS_VIEW_ask_back_clip_stat(t->view);
  t->second = false;
  t->prepared = true;
  if (t->front_status != 1 && t->back_status != 1)
    return;
  // The depths of the view's space bounds are its clip planes.
  t->limits[0] = DSS_VIEW_ask_front_clip(t->view);
  t->limits[1] = DSS_VIEW_ask_back_clip(t->view);
  double m[9];
  DSS_VIEW_ask_3x3(t->view, m);
  std::copy_n(m + 6, 3, t->view_direction);
}

void SEL__init_chain_candidate(SEL__chain_candidate_s *candidate, const double ends[2][3],
                               const int hit[4], const SEL_selected_object_s *object, int end) {
  // The object is copied whole; ends and hit are copied by the sizes of the candidate's own
  // fields.
  candidate->object = *object;
  std::memcpy(candidate->ends, ends, sizeof candidate->ends);
  std::memcpy(candidate->hit, hit, sizeof candidate->hit);
  candidate->end = end;
}
