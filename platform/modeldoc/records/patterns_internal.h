// The model's pattern parts and pattern instances, read with the model file
// and kept with it.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "modeldoc/model/patterns.h"

namespace modeldoc {

struct pattern_instance_s {
  std::string part;
  double origin[3] = {0, 0, 0};
  double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double scale = 1;
  bool has_name_location = false;
  double name_location[3] = {0, 0, 0};
  int name_view = 0; // 0: no view shows the name
  bool has_text = false;
  double text[3] = {0, 0, 0};
  int flags = 0;
};

// Where names are displayed: not at all, in the views named per object, or
// in the work view.
enum class names_shown_e { off, views, work };

struct pattern_table_s {
  std::map<std::string, std::vector<std::array<double, 3>>, std::less<>> parts;
  std::map<MODEL_tag_t, pattern_instance_s> instances;
  names_shown_e names = names_shown_e::off;
};

// Whether a model-file statement is one of these ("patternpart", "pattern",
// "names"); `why` is empty on success, else what is wrong.
bool read_pattern_statement(pattern_table_s &table, const std::vector<std::string_view> &words,
                            std::string *why);

// The table of the model in place.
const pattern_table_s &model_patterns();

} // namespace modeldoc
