// Materials of mesh recipes, as the model file's recipe lines give them.
#include "materials/materials.h"

#include "modeldoc/geometry/analysis_objects.h"

namespace {
constexpr int RECIPE_KIND = 3;
}

bool SFMAT_can_object_have_matl(std::uint32_t object, int kind) {
  const ANALYSIS_mesh_recipe_s *r = ANALYSIS_ask_mesh_recipe(object);
  return kind == RECIPE_KIND && r != nullptr && r->material;
}
