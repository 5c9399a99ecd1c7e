// The model's placements of occurrences and positioning objects, read with
// the model file and kept with it.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "modeldoc/geometry/occurrence_placement.h"

namespace modeldoc {

struct placement_table_s {
  std::map<MODEL_tag_t, std::array<double, 16>> matrices;
  std::map<MODEL_tag_t, MODEL_tag_t> positioning; // facet body -> its positioning object
};

// Whether a model-file statement is one of these ("occtransform",
// "positioning"); `why` is empty on success, else what is wrong.
bool read_placement_statement(placement_table_s &table, const std::vector<std::string_view> &words,
                              std::string *why);

// The table of the model in place.
const placement_table_s &model_placements();

} // namespace modeldoc
