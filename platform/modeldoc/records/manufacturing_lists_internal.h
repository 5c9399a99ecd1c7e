// Reading the manufacturing lines of a model file (see
// modeldoc/model/manufacturing.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mfglists {

struct entry_s {
  int list_kind = 0;
  int second_kind = 0;
  int third_kind = 0;
  int value = 0;
  std::string name;
};
struct store_s {
  std::vector<entry_s> entries;
};

bool is_statement(std::string_view keyword);
// One line's words into the store; an empty answer is success.
std::string read(store_s &store, const std::vector<std::string_view> &words);
// The lists of the model in place.
const store_s &current();

} // namespace mfglists
