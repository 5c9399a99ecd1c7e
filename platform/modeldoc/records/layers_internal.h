// The model's layer table, read with the model file and kept with it.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "modeldoc/model/layers.h"

namespace modeldoc {

struct layer_table_s {
  int states[LAYER_LAST];
  std::vector<std::pair<std::string, std::vector<int>>> categories;
  layer_table_s();
};

// A "layer" or "category" statement into the table: empty on success,
// else what is wrong.
std::string read_layer_statement(layer_table_s &table, const std::vector<std::string_view> &words);

// The table of the model in place.
const layer_table_s &model_layers();

} // namespace modeldoc
