// Reading the table lines of a model file (see modeldoc/model/grid_words.h).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "modeldoc/model/grid_words.h"

namespace gridwords {

bool is_statement(std::string_view keyword);
// One line's words into the store; an empty answer is success.
std::string read(store_s &store, const std::vector<std::string_view> &words, int line);
// Every reference names what it says and no merge overlaps another, once
// the whole file is read: `type_of` gives a model object's entity type
// (-1 for no object). An empty answer is success.
std::string check(store_s &store, const std::function<int(tag_t)> &type_of);

} // namespace gridwords
