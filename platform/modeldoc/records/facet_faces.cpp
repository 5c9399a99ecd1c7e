// The faces of facet bodies as the model file gives them: one "facetface"
// line per face,
//   facetface <body> facet=i,j,k[,l...] [facet=...] [edgevertices=i,j,...]
// each facet a polygon of the body's vertices in order round the face.
#include "facet_faces_internal.h"

#include <algorithm>
#include <iterator>

#include "reader_words.h"

namespace facetfaces {
namespace {

// Sizes a body may have: enough for any model a file can hold, small
// enough that a hostile file cannot ask for more memory than its bytes.
constexpr int MOST_FACES = 1000000;
// Caps the indices one body may hold. The facet indices are checked against it in total, and the
// edge vertices are checked against it separately.
constexpr std::size_t MOST_INDICES = 16000000;
// A single "facet=" word may name at most this many vertices.
constexpr int MOST_FACET_VERTICES = 1024;
// index_list refuses any index above this, so every stored index is a non-negative int below
// INT_MAX.
constexpr int LARGEST_INDEX = (1 << 30) - 1;

// Parses comma-separated indices and appends them to out without clearing it, so several words can
// add to one vector. For example, "3,5,7" pushes 3, 5 and 7. It stops with false at the first part
// that is not an exact number in 0..LARGEST_INDEX, and parts already pushed stay in out.
bool index_list(std::string_view text, std::vector<int> *out) {
  while (true) {
    const auto comma = text.find(',');
    int v = 0;
    if (!model_words::exact_number(text.substr(0, comma), &v) || v < 0 || v > LARGEST_INDEX)
      return false;
    out->push_back(v);
    if (comma == std::string_view::npos)
      return true;
    // Drops the part just read and its comma, so the next pass starts at the following number.
    text.remove_prefix(comma + 1);
  }
}

// Fewer than three different vertices make no polygon; nor does a vertex
// that follows itself round the facet.
bool degenerate(const std::vector<int> &facet) {
  const std::size_t n = facet.size();
  // The modulo also compares the last vertex with the first. For example, 1,2,3,1 is degenerate
  // because the closing 1 follows itself round to the opening 1.
  for (std::size_t i = 0; i < n; ++i)
    if (facet[i] == facet[(i + 1) % n])
      return true;
  // Counts the distinct vertices on a sorted copy, so the caller's order is kept. For example,
  // 1,2,1,2 passes the neighbour test but has only two distinct vertices, so it is degenerate.
  std::vector<int> distinct(facet);
  std::sort(distinct.begin(), distinct.end());
  return std::unique(distinct.begin(), distinct.end()) - distinct.begin() < 3;
}

// Counts a body's vertices as a third of the numbers in each piece of its "facets" record under
// the "vertices" key. For example, pieces of 9 and 6 numbers give 5 vertices. The answer is 0 when
// there is no such statement, record or key.
std::size_t vertex_count(const pieces::store_s &pieces, MODEL_tag_t body) {
  const auto statement = pieces.records.find(pieces::FACETS);
  if (statement == pieces.records.end())
    return 0;
  const auto record = statement->second.find(body);
  if (record == statement->second.end() || record->second.by_key.empty())
    return 0;
  std::size_t count = 0;
  const auto key = static_cast<std::size_t>(pieces::key_of(pieces::FACETS, "vertices"));
  for (const pieces::piece_s &p : record->second.by_key[key])
    count += p.numbers.size() / 3;
  return count;
}

} // namespace

bool is_statement(std::string_view keyword) { return keyword == "facetface"; }

// Checks each facet on its own, then appends it to the body, and records the face only once every
// word has passed. Vertex indices are checked against the body's vertices later, in check, because
// they may not be read yet.
std::string read(store_s &store, const std::vector<std::string_view> &w, int line) {
  MODEL_tag_t body = 0;
  if (w.size() < 2 || !model_words::tag_word(w[1], &body))
    return "\"facetface\" needs the tag of its body";
  // operator[] creates the body on its first "facetface" line.
  body_s &b = store.bodies[body];
  if (static_cast<int>(b.face_lines.size()) >= MOST_FACES)
    return "too many faces for one body";
  std::vector<int> facet;
  std::size_t facets = 0;
  // The size of facet_starts before this line adds any facets.
  const std::size_t first_facet = b.facet_starts.size();
  for (std::size_t i = 2; i < w.size(); ++i) {
    const std::string_view word = w[i];
    const auto eq = word.find('=');
    const std::string_view key = word.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : word.substr(eq + 1);
    if (key == "facet") {
      facet.clear();
      if (!index_list(value, &facet) || static_cast<int>(facet.size()) > MOST_FACET_VERTICES)
        return "bad value in \"" + std::string(word) + "\"";
      if (degenerate(facet))
        return "a facet needs three different vertices in \"" + std::string(word) + "\"";
      if (b.indices.size() + facet.size() > MOST_INDICES)
        return "too many facets for one body";
      b.indices.insert(b.indices.end(), facet.begin(), facet.end());
      // facet_starts holds the end offset of each facet in indices after a leading 0, so facet k
      // spans [facet_starts[k], facet_starts[k+1]). For example, facets 0,1,2 and 2,3,0,4 give
      // indices of size 7 and facet_starts {0,3,7}.
      b.facet_starts.push_back(static_cast<int>(b.indices.size()));
      ++facets;
    } else if (key == "edgevertices") {
      // Edge vertices gather across words and lines; the size cap is tested after appending.
      if (!index_list(value, &b.edge_vertices) || b.edge_vertices.size() > MOST_INDICES)
        return "bad value in \"" + std::string(word) + "\"";
    } else {
      return "unknown key \"" + std::string(key) + "\"";
    }
  }
  if (facets == 0) {
    b.facet_starts.resize(first_facet);
    return "a face needs at least one \"facet=\"";
  }
  // Stores the index of this face's last facet end, so face f owns facets face_starts[f] up to
  // face_starts[f+1]. For example, a first face of two facets makes face_starts {0,2}.
  b.face_starts.push_back(static_cast<int>(b.facet_starts.size() - 1));
  b.face_lines.push_back(line);
  return {};
}

std::string check(store_s &store, const pieces::store_s &pieces) {
  for (auto &[tag, b] : store.bodies) {
    const std::size_t vertices = vertex_count(pieces, tag);
    // An index is out of range when it is at least the body's vertex count.
    const auto beyond = [&](int index) { return static_cast<std::size_t>(index) >= vertices; };
    for (std::size_t face = 0; face < b.face_lines.size(); ++face) {
      const std::string who = "facetface " + std::to_string(tag);
      if (vertices == 0)
        return model_words::at_line(b.face_lines[face], who + ": the body has no \"facets\" vertices");
      // from and to bound face's indices: face_starts picks the facet entries, and facet_starts
      // turns them into offsets in indices.
      const int from = b.facet_starts[static_cast<std::size_t>(b.face_starts[face])];
      const int to = b.facet_starts[static_cast<std::size_t>(b.face_starts[face + 1])];
      if (std::any_of(b.indices.begin() + from, b.indices.begin() + to, beyond))
        return model_words::at_line(b.face_lines[face], who + ": a facet names no vertex");
    }
    // Sorting and removing duplicates gives the sorted edge vertices the header promises, before
    // they are range-checked.
    std::sort(b.edge_vertices.begin(), b.edge_vertices.end());
    b.edge_vertices.erase(std::unique(b.edge_vertices.begin(), b.edge_vertices.end()), b.edge_vertices.end());
    if (std::any_of(b.edge_vertices.begin(), b.edge_vertices.end(), beyond))
      return model_words::at_line(b.face_lines.back(), "facetface " + std::to_string(tag) +
                                                         ": an edge vertex names no vertex");
  }
  return {};
}

} // namespace facetfaces

// Fills out with pointers into the current store's vectors, after first resetting it so that false
// leaves it empty. The pointers stay usable only while those vectors are not changed; the
// generation lets a caller tell whether the store is a new one.
bool FACET_FACES_ask_topology(MODEL_tag_t body, FACET_FACES_topology_s *out) {
  *out = FACET_FACES_topology_s{};
  const auto &bodies = facetfaces::current().bodies;
  const auto at = bodies.find(body);
  if (at == bodies.end() || at->second.face_lines.empty())
    return false;
  const facetfaces::body_s &b = at->second;
  out->face_starts = b.face_starts.data();
  out->facet_starts = b.facet_starts.data();
  out->indices = b.indices.data();
  out->edge_vertices = b.edge_vertices.data();
  out->face_count = static_cast<int>(b.face_lines.size());
  // Minus one for the leading 0 in facet_starts.
  out->facet_count = static_cast<int>(b.facet_starts.size() - 1);
  out->edge_vertex_count = static_cast<int>(b.edge_vertices.size());
  return true;
}

std::uint64_t FACET_FACES_ask_generation() { return facetfaces::current().generation; }
