// Facet topologies by face, made from the model file's facet lines or
// stored for generated bodies, kept until another model is loaded.
#include "modelcore/facets.h"

#include "modeldoc/geometry/facet_faces.h"
#include "modeldoc/geometry/object_pieces.h"
#include "modeldoc/geometry/occurrence_placement.h"
#include "modeldoc/model/model.h"
#include "numerics/mtx.h"

#include <algorithm>
#include <cfloat>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace {

// Compressed layout: face f owns facets face_starts[f] up to face_starts[f+1], and facet k owns
// entries facet_starts[k] up to facet_starts[k+1] of indices. Each index names a vertex of three
// coordinates, held in exactly one of the two vertex arrays. Both start vectors begin with a
// single 0, so each count is size minus 1. face_boxes holds six floats per face, min xyz then max
// xyz, and is built on demand.
struct topology_s {
  // The model generation this was built or stored in. find rebuilds an entry whose generation no
  // longer matches.
  std::uint64_t generation = 0;
  std::vector<int> face_starts{0};
  std::vector<int> facet_starts{0};
  std::vector<int> indices;
  std::vector<float> float_vertices;
  std::vector<double> double_vertices;
  std::vector<float> face_boxes;
  std::vector<int> edge_vertices; // sorted
};

// Keyed by the body, never by an occurrence. Pointers handed out into an entry stay valid only
// until it is rebuilt or replaced.
std::unordered_map<FACET_body_tag_t, topology_s> g_topologies;

std::uint64_t model_generation() { return FACET_FACES_ask_generation(); }

// The model file's faces of a body, or one face of its triangles.
bool from_model(FACET_body_tag_t body, topology_s *t) {
  const float *floats = nullptr;
  const double *doubles = nullptr;
  int count = 0;
  if (!FACET_ask_vertices(body, &floats, &doubles, &count) || count <= 0)
    return false;
  const std::size_t n = static_cast<std::size_t>(count) * 3;
  // Float vertices are used when the model gives them; doubles otherwise.
  if (floats != nullptr)
    t->float_vertices.assign(floats, floats + n);
  else
    t->double_vertices.assign(doubles, doubles + n);
  FACET_FACES_topology_s faces{};
  if (FACET_FACES_ask_topology(body, &faces)) {
    t->face_starts.assign(faces.face_starts, faces.face_starts + faces.face_count + 1);
    t->facet_starts.assign(faces.facet_starts, faces.facet_starts + faces.facet_count + 1);
    // The entry count is the last facet start.
    t->indices.assign(faces.indices, faces.indices + t->facet_starts.back());
    t->edge_vertices.assign(faces.edge_vertices, faces.edge_vertices + faces.edge_vertex_count);
    return true;
  }
  // Without face topology, each triangle becomes a facet of three entries, all in one face. For 4
  // triangles, facet_starts becomes 0,3,6,9,12 and face_starts becomes 0,4. edge_vertices stays
  // empty, so no vertex counts as on a model edge.
  const int *triangles = nullptr;
  int triangle_count = 0;
  if (!FACET_ask_triangles(body, &triangles, &triangle_count))
    return false;
  t->indices.assign(triangles, triangles + 3 * triangle_count);
  for (int k = 1; k <= triangle_count; ++k)
    t->facet_starts.push_back(3 * k);
  t->face_starts.push_back(triangle_count);
  return true;
}

// Returns the cached entry when it is current. Otherwise it drops the entry and rebuilds from the
// model. A failed rebuild leaves no entry, so a stored faceting from an earlier generation is lost
// then.
topology_s *find(FACET_body_tag_t body) {
  auto at = g_topologies.find(body);
  if (at != g_topologies.end() && at->second.generation == model_generation())
    return &at->second;
  if (at != g_topologies.end())
    g_topologies.erase(at);
  topology_s t;
  if (!from_model(body, &t))
    return nullptr;
  t.generation = model_generation();
  return &(g_topologies[body] = std::move(t));
}

// Where a body's facets stand: an occurrence places its prototype's, a
// positioning object places them within the body, and both compose.
bool placement(FACET_body_tag_t tag, FACET_body_tag_t body, double out[16]) {
  const bool occurrence = OCC_is_occurrence(tag);
  const FACET_body_tag_t positioning = FACET_ask_positioning(body);
  MTX4_s outer{}, inner{}, both{};
  // An occurrence with a positioning object combines both transforms in one matrix. With neither,
  // the function returns false and out is left untouched.
  if (occurrence && positioning != 0) {
    OCC_ask_mx_transform_of_occ(tag, &outer);
    OCC_ask_mx_transform_of_occ(positioning, &inner);
    MTX4_multiply(&inner, &outer, &both);
  } else if (occurrence || positioning != 0) {
    OCC_ask_mx_transform_of_occ(occurrence ? tag : positioning, &both);
  } else {
    return false;
  }
  std::copy_n(both.m, 16, out);
  return true;
}

FACET_body_tag_t body_of(FACET_body_tag_t tag) {
  return OCC_is_occurrence(tag) ? OCC_ask_prototype(tag) : tag;
}

} // namespace

bool FACET_setup_topology_data(FACET_body_tag_t tag, FACET_topology_data_s *out) {
  *out = FACET_topology_data_s{};
  const FACET_body_tag_t body = body_of(tag);
  const topology_s *t = find(body);
  if (t == nullptr)
    return false;
  out->body = body;
  out->face_count = static_cast<int>(t->face_starts.size()) - 1;
  out->facet_count = static_cast<int>(t->facet_starts.size()) - 1;
  const std::size_t coordinates =
      t->float_vertices.empty() ? t->double_vertices.size() : t->float_vertices.size();
  // Vertices come from whichever array is filled: 12 coordinates give 4 vertices.
  out->vertex_count = static_cast<int>(coordinates / 3);
  out->face_starts = t->face_starts.data();
  out->facet_starts = t->facet_starts.data();
  out->indices = t->indices.data();
  out->float_vertices = t->float_vertices.empty() ? nullptr : t->float_vertices.data();
  out->double_vertices = t->float_vertices.empty() ? t->double_vertices.data() : nullptr;
  // Stays null until FACET_construct_face_bboxes has run for this entry.
  out->face_boxes = t->face_boxes.empty() ? nullptr : t->face_boxes.data();
  out->positioned = placement(tag, body, out->positioning);
  return true;
}

// Uses data->body, so FACET_setup_topology_data must come first. Boxes are built once per cached
// entry, as floats even for double vertices.
bool FACET_construct_face_bboxes(FACET_topology_data_s *data) {
  topology_s *t = find(data->body);
  if (t == nullptr)
    return false;
  if (t->face_boxes.empty()) {
    const int faces = static_cast<int>(t->face_starts.size()) - 1;
    const int vertices = static_cast<int>(
        (t->float_vertices.empty() ? t->double_vertices.size() : t->float_vertices.size()) / 3);
    std::vector<float> boxes(static_cast<std::size_t>(faces) * 6);
    for (int f = 0; f < faces; ++f) {
      float *box = &boxes[static_cast<std::size_t>(f) * 6];
      // Each box starts inverted, so the first vertex sets both its min and its max. A face with
      // no valid vertex keeps the inverted box.
      std::fill(box, box + 3, FLT_MAX);
      std::fill(box + 3, box + 6, -FLT_MAX);
      for (int k = t->face_starts[f]; k < t->face_starts[f + 1]; ++k)
        for (int e = t->facet_starts[k]; e < t->facet_starts[k + 1]; ++e) {
          const int v = t->indices[e];
          if (v < 0 || v >= vertices)
            continue; // a facet that names no vertex is never picked
          for (int c = 0; c < 3; ++c) {
            const std::size_t at = static_cast<std::size_t>(v) * 3 + c;
            const float x = t->float_vertices.empty() ? static_cast<float>(t->double_vertices[at])
                                                      : t->float_vertices[at];
            box[c] = std::min(box[c], x);
            box[c + 3] = std::max(box[c + 3], x);
          }
        }
    }
    t->face_boxes = std::move(boxes);
  }
  data->face_boxes = t->face_boxes.data();
  return true;
}

bool FACET_is_vertex_on_model_edge(FACET_body_tag_t tag, int facet, int position) {
  const topology_s *t = find(body_of(tag));
  if (t == nullptr || facet < 0 || facet + 1 >= static_cast<int>(t->facet_starts.size()))
    return false;
  // A position counts within its facet. If facet 2 spans entries 6 to 8, positions 0 to 2 map to
  // them and position 3 (entry 9) is rejected.
  const int entry = t->facet_starts[facet] + position;
  if (position < 0 || entry >= t->facet_starts[facet + 1])
    return false;
  // A binary search, which needs edge_vertices in ascending order.
  return std::binary_search(t->edge_vertices.begin(), t->edge_vertices.end(), t->indices[entry]);
}

bool FACET_store_faceting(FACET_body_tag_t body, FACET_faceting_s f) {
  const auto positive = [](int n) { return n >= 1; };
  const long long facets = std::accumulate(f.facets_per_face.begin(), f.facets_per_face.end(), 0LL);
  const long long entries =
      std::accumulate(f.vertices_per_facet.begin(), f.vertices_per_facet.end(), 0LL);
  // The facet counts must not be negative, and every facet must have at least one vertex. The
  // facet total must equal the number of per-facet counts, and the entry total must equal the
  // number of indices and fit in an int. Counts {2,1}, {3,3,4} with 10 indices pass. Index values
  // are not range-checked here.
  if (std::any_of(f.facets_per_face.begin(), f.facets_per_face.end(), [](int n) { return n < 0; }) ||
      !std::all_of(f.vertices_per_facet.begin(), f.vertices_per_facet.end(), positive) ||
      facets != static_cast<long long>(f.vertices_per_facet.size()) ||
      entries != static_cast<long long>(f.indices.size()) || f.coordinates.size() % 3 != 0 ||
      entries > std::numeric_limits<int>::max())
    return false;
  topology_s t;
  // Stamped with the current generation, so a later generation makes find replace it with the
  // model's own facets.
  t.generation = model_generation();
  for (int n : f.facets_per_face)
    t.face_starts.push_back(t.face_starts.back() + n);
  for (int n : f.vertices_per_facet)
    t.facet_starts.push_back(t.facet_starts.back() + n);
  t.indices = std::move(f.indices);
  t.double_vertices = std::move(f.coordinates);
  t.edge_vertices = std::move(f.edge_vertices);
  std::sort(t.edge_vertices.begin(), t.edge_vertices.end());
  // Replaces any cached entry, so earlier pointers to it no longer hold.
  g_topologies[body] = std::move(t);
  return true;
}
