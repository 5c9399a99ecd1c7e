// Reading the "facetface" lines of a model file (see
// modeldoc/geometry/facet_faces.h).
#pragma once
#include "modeldoc/geometry/facet_faces.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "object_pieces_internal.h"

namespace facetfaces {

struct body_s {
  std::vector<int> face_starts{0};
  std::vector<int> facet_starts{0};
  std::vector<int> indices;
  std::vector<int> edge_vertices; // sorted, once the file is read
  std::vector<int> face_lines;    // the line that gave each face
};

struct store_s {
  std::uint64_t generation = pieces::next_generation();
  std::unordered_map<MODEL_tag_t, body_s> bodies;
};

bool is_statement(std::string_view keyword);
// One line's words into the store; an empty answer is success.
std::string read(store_s &store, const std::vector<std::string_view> &words, int line);
// Once the whole file is read: each body is an object with vertices that
// every facet and edge vertex names. Sorts the edge vertices.
std::string check(store_s &store, const pieces::store_s &pieces);

// The store of the model in place (model.cpp keeps it with the model).
const store_s &current();

} // namespace facetfaces
