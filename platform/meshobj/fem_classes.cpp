// Classes and integer attributes of loads, conditions and mesh recipes,
// answered from the model file.
#include "meshobj/fem_classes.h"

#include "modeldoc/geometry/analysis_objects.h"

namespace {

// These are the entity type numbers that meshgen's load and boundary condition queries also check.
constexpr int LOAD_TYPE = 237;
constexpr int CONDITION_TYPE = 238;

// Only these three classes have a parent. The 0 returned for any other class ends the walk in
// SFEM_is_subclass.
SFEM_class_t parent_of(SFEM_class_t c) {
  switch (c) {
  case SFEM_load_c:
    return SFEM_lbc_c;
  case SFEM_conn_mesh_recipe_c:
    return SFEM_mesh_recipe_c;
  case SFEM_conn_weld_mesh_recipe_c:
    return SFEM_conn_mesh_recipe_c;
  default:
    return 0;
  }
}

} // namespace

SFEM_class_t SFEM_ask_class(SFEM_object_t object) {
  // Recipes are checked first, so a recipe is never classed by its entity type.
  if (const ANALYSIS_mesh_recipe_s *r = ANALYSIS_ask_mesh_recipe(object)) {
    switch (r->recipe_class) {
    case ANALYSIS_RECIPE_CONNECTION:
      return SFEM_conn_mesh_recipe_c;
    case ANALYSIS_RECIPE_WELD:
      return SFEM_conn_weld_mesh_recipe_c;
    default:
      return SFEM_mesh_recipe_c;
    }
  }
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == LOAD_TYPE ? SFEM_load_c : type == CONDITION_TYPE ? SFEM_lbc_c : 0;
}

bool SFEM_is_subclass(SFEM_class_t c, SFEM_class_t of) {
  // Example: SFEM_is_subclass(5, 3) walks 5, 4, 3 and gives true. SFEM_is_subclass(1, 2) walks 1,
  // then 0, and gives false.
  for (; c != 0; c = parent_of(c))
    if (c == of)
      return true;
  return false;
}

bool SFEM_ask_int(SFEM_object_t object, int attribute, int *value) {
  // The only attribute answered is the arrow count, and only for loads. On false, value is left
  // untouched.
  if (attribute != ATT_arrow_count__SFEM3421 || SFEM_ask_class(object) != SFEM_load_c)
    return false;
  const auto *groups = ANALYSIS_ask_arrow_groups(object);
  *value = groups == nullptr ? 0 : static_cast<int>(groups->size());
  return true;
}
