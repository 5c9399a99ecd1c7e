// Reading the body lines of a model file (see modeldoc/solid_bodies.h).
#pragma once
#include "modeldoc/geometry/solid_bodies.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace solids {

bool is_statement(std::string_view keyword);
// One line's words into the store; an empty answer is success.
std::string read(store_s &store, const std::vector<std::string_view> &words, int line);
// What the model knows of a tag: type, subtype and, for an occurrence, its
// prototype; false for no object.
struct object_kind_s {
  int type;
  int subtype;
  std::uint32_t proto;
};
using lookup_fn = std::function<bool(std::uint32_t tag, object_kind_s *kind)>;
// Once the whole file is read: references, edges and shells.
std::string check(const store_s &store, const lookup_fn &lookup);

} // namespace solids
