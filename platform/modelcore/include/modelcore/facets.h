// The faceting services of the earlier release's display library: a facet
// body's facets grouped by face, its vertices, the boxes of its faces and
// which facet vertices lie on the body's model edges. A body's facets come
// from the model file (its "facetface" lines; a body given only triangles
// is one face of them) or from a faceting stored for it; either is kept
// until another model is loaded.
#pragma once
#include <cstdint>
#include <vector>

using FACET_body_tag_t = std::uint32_t;

// Face f holds facets face_starts[f] to face_starts[f + 1] - 1; facet k
// has the vertex indices indices[facet_starts[k]] to
// indices[facet_starts[k + 1] - 1]. Coordinates are three per vertex,
// single precision when `float_vertices` is set, else double. Face boxes
// (six floats a face: minimum x, y, z, maximum x, y, z) are null until
// FACET_construct_face_bboxes builds them. The pointers stay valid until
// another model is loaded or the body's faceting is replaced.
struct FACET_topology_data_s {
  FACET_body_tag_t body = 0;
  int face_count = 0;
  int facet_count = 0;
  int vertex_count = 0;
  const int *face_starts = nullptr;
  const int *facet_starts = nullptr;
  const int *indices = nullptr;
  const float *float_vertices = nullptr;
  const double *double_vertices = nullptr;
  const float *face_boxes = nullptr;
  bool positioned = false;    // the positioning transform applies
  double positioning[16] = {}; // row-major, acting on column points
};

// The body's facets (a body occurrence answers its prototype's, positioned
// by the occurrence); false when the body has none.
bool FACET_setup_topology_data(FACET_body_tag_t body, FACET_topology_data_s *out);
// Builds the face boxes of the topology's body when it has none and points
// the record at them; false for a body without facets.
bool FACET_construct_face_bboxes(FACET_topology_data_s *data);
// Whether the vertex at `position` round `facet` lies on a model edge.
bool FACET_is_vertex_on_model_edge(FACET_body_tag_t body, int facet, int position);

// A faceting made for a body outside the model file (a generated body):
// stored as its facets until another model is loaded. Faces as facet
// counts, facets as vertex counts, then the indices and the coordinates
// (three a vertex); false, nothing stored, when the counts do not add up
// to the indices or a count is below 1. An index outside the vertices is
// kept: the pick passes over a facet that names one.
struct FACET_faceting_s {
  std::vector<int> facets_per_face;
  std::vector<int> vertices_per_facet;
  std::vector<int> indices;
  std::vector<double> coordinates;
  std::vector<int> edge_vertices; // vertices on model edges
};
bool FACET_store_faceting(FACET_body_tag_t body, FACET_faceting_s faceting);
