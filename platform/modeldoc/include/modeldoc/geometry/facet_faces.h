// The faces of a facet body as the model file groups its facets: each
// "facetface" line is one face, its facets polygons of the body's vertices
// (those of its "facets" line), with the vertices that lie on the body's
// model edges.
#pragma once
#include <cstdint>

#include "modeldoc/model/model.h"

// Face f's facets are face_starts[f] to face_starts[f + 1] - 1; facet k's
// vertex indices are indices[facet_starts[k]] to
// indices[facet_starts[k + 1] - 1]. The edge vertices are sorted.
struct FACET_FACES_topology_s {
  const int *face_starts = nullptr;
  const int *facet_starts = nullptr;
  const int *indices = nullptr;
  const int *edge_vertices = nullptr;
  int face_count = 0;
  int facet_count = 0;
  int edge_vertex_count = 0;
};

// The faces the model file gives the body; false when it gives none.
bool FACET_FACES_ask_topology(MODEL_tag_t body, FACET_FACES_topology_s *out);
// Told apart for each model loaded, so that what is worked out from one
// model's faces is not taken for the next's.
std::uint64_t FACET_FACES_ask_generation();
