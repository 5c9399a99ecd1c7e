// Reading the analysis, routing and kinematic lines of a model file (see
// modeldoc/geometry/analysis_objects.h).
#pragma once
#include "modeldoc/geometry/analysis_objects.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace analysis {

struct store_s {
  std::unordered_map<MODEL_tag_t, std::array<double, 3>> nodes;
  std::unordered_map<MODEL_tag_t, std::vector<MODEL_tag_t>> polylines;
  std::unordered_map<MODEL_tag_t, std::vector<ANALYSIS_arrow_group_s>> arrows;
  std::unordered_map<MODEL_tag_t, int> load_kinds;
  std::map<MODEL_tag_t, ANALYSIS_mesh_recipe_s> recipes;
  std::vector<MODEL_tag_t> recipe_order;
  std::unordered_map<MODEL_tag_t, ANALYSIS_mesh_s> meshes;
  std::vector<MODEL_tag_t> mesh_order;
  std::unordered_map<MODEL_tag_t, ANALYSIS_composite_s> composites;
  std::vector<MODEL_tag_t> composite_order;
  std::unordered_map<MODEL_tag_t, std::array<double, 3>> attach_points;
  std::unordered_map<MODEL_tag_t, int> lines; // the line that gave each object's statement
};

bool is_statement(std::string_view keyword);
// One line's words into the store; an empty answer is success.
std::string read(store_s &store, const std::vector<std::string_view> &words, int line);
// Once the whole file is read: what each line names exists and is of the
// kind it must be. `type_of` gives an object's type and subtype (false for
// no object).
using type_fn = std::function<bool(MODEL_tag_t tag, int *type, int *subtype)>;
std::string check(const store_s &store, const type_fn &type_of);

const store_s &current();

} // namespace analysis
