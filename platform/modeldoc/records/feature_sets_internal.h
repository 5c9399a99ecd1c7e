// Reading the feature relation lines of a model file (see
// modeldoc/feature_sets.h).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace featsets {

struct iset_s {
  std::uint32_t master = 0;
  std::vector<std::uint32_t> instances;
  int line = 0;
};
struct store_s {
  std::map<std::uint32_t, std::vector<std::uint32_t>> dependents;
  std::map<std::uint32_t, int> dependents_line;
  std::map<std::uint32_t, iset_s> isets;
  std::map<std::uint32_t, std::uint32_t> iset_of_instance;
};

bool is_statement(std::string_view keyword);
// One line's words into the store; an empty answer is success.
std::string read(store_s &store, const std::vector<std::string_view> &words, int line);
// Once the whole file is read: every tag named is a feature. `type_of`
// answers an object's type, -1 for no object.
std::string check(const store_s &store, const std::function<int(std::uint32_t)> &type_of);
// The relations of the model in place.
const store_s &current();

} // namespace featsets
