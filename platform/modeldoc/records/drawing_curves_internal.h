// Reading the drawing-curve lines of a model file (see
// modeldoc/drawing_curves.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dcurves {

enum class kind_e : unsigned char { plain, silhouette, section_edge, drop };

struct curve_s {
  std::uint32_t solid = 0;
  kind_e kind = kind_e::plain;
  std::uint32_t source = 0; // the face of a silhouette or section edge, the edge of a drop
  int line = 0;
};
struct store_s {
  std::unordered_map<std::uint32_t, curve_s> curves;
};

bool is_statement(std::string_view keyword);
// One line's words into the store; an empty answer is success.
std::string read(store_s &store, const std::vector<std::string_view> &words, int line);
// What the model knows of a tag: its type and subtype, its prototype for an
// occurrence, and the body a face or edge lies on (0 when not said); false
// for no object.
struct object_kind_s {
  int type;
  int subtype;
  std::uint32_t proto;
  std::uint32_t body;
};
using lookup_fn = std::function<bool(std::uint32_t tag, object_kind_s *kind)>;
// Once the whole file is read: every tag names what its word says.
std::string check(const store_s &store, const lookup_fn &lookup);
// The curves of the model in place.
const store_s &current();

} // namespace dcurves
