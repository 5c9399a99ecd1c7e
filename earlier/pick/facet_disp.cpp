// Picking a facet body face by face. Whole faces are culled by their
// projected boxes, facets by their screen boxes, before any exact test;
// the face boxes of a body with many faces are first narrowed by a tree
// kept while the body's facets stay the same. Each vertex is projected
// once a pick into a cache that keeps its memory from pick to pick.
#include "facet_disp.h"

#include "face_box_tree.h"

#include "modeldoc/display/facet_drawing.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/pick_records.h"
#include "numerics/mtx.h"
#include "seli/pick/sel_pick_internal.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A projective weight this small is held at this size, its sign kept (0
// counting as positive).
constexpr double SMALLEST_WEIGHT = 1e-19;
// A squared length below this many squared view units (over the selection
// scale squared) counts as none.
constexpr double SMALL_LENGTH_SQ = 0.0001;
// Facets of at most this many vertices use the fixed polygon buffer.
constexpr int SMALL_FACET = 3;
constexpr std::size_t FIRST_FACET_HITS = 50;
constexpr std::size_t FIRST_EDGE_HITS = 100;
// Below this many faces testing every face box costs no more than
// walking a tree. The trees of this many bodies are kept, the longest
// unused giving way: a tree takes less memory than its body's face boxes,
// and building one costs about what testing every face box once does.
constexpr int SMALLEST_TREE_FACES = 64;
constexpr std::size_t KEPT_FACE_TREES = 64;

// What a body's facet data looked like: any of it differing, or the face
// boxes made again, means other facets.
struct facets_seen_s {
  const float *boxes = nullptr;
  const int *face_starts = nullptr;
  const int *indices = nullptr;
  const void *vertices = nullptr;
  int face_count = 0;
  int facet_count = 0;
  int vertex_count = 0;
  bool operator==(const facets_seen_s &) const = default;
};

// A body's face tree with the facet data it was built for.
struct face_tree_entry_s {
  FACET_body_tag_t body = 0;
  facets_seen_s seen;
  std::uint64_t last_used = 0;
  FACET_DISP_face_tree_s tree;
};

struct facet_disp_state_s {
  std::vector<double> projected;      // x, y, z in pick space per vertex
  // The pick each vertex was last projected in: a pick need not clear a
  // mark per vertex of the body, only take a number of its own.
  std::vector<std::uint32_t> projected_in;
  std::uint32_t pick_number = 0;
  int largest = 0;                    // vertices of the largest facet met
  double radius = 0;
  SEL_z_check_s z_check{};
  bool z_check_given = false;
  double transform[16] = {};          // model to pick space
  std::vector<face_tree_entry_s> face_trees;
  std::uint64_t face_tree_uses = 0;
  std::vector<int> near_faces;        // the faces the tree hands a pick
};

facet_disp_state_s g_state;

// The small length squared: a selection scale of 0 or one not finite
// counts as 1, never a division by zero.
double small_sq() {
  const double s = std::isfinite(entsel.s) && entsel.s != 0 ? entsel.s : 1;
  return SMALL_LENGTH_SQ / (s * s);
}

double clamp_weight(double w) {
  if (std::fabs(w) < SMALLEST_WEIGHT)
    return w < 0 ? -SMALLEST_WEIGHT : SMALLEST_WEIGHT;
  return w;
}

void apply(const double m[16], const double p[3], double out[3]) {
  const double w = clamp_weight(m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15]);
  for (int i = 0; i < 3; ++i)
    out[i] = (m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3]) / w;
}

double coordinate(const FACET_topology_data_s *t, int vertex, int axis) {
  const std::size_t at = static_cast<std::size_t>(vertex) * 3 + static_cast<std::size_t>(axis);
  return t->float_vertices != nullptr ? static_cast<double>(t->float_vertices[at])
                                      : t->double_vertices[at];
}

const double *projected(int vertex) { return &g_state.projected[static_cast<std::size_t>(vertex) * 3]; }

bool box_meets_pick(double min_x, double min_y, double max_x, double max_y) {
  const double r = g_state.radius;
  return min_x < r && min_y < r && max_x > -r && max_y > -r;
}

bool depth_passes(double depth) {
  return SEL__facet_depth_within_z(depth, g_state.z_check_given ? &g_state.z_check : nullptr);
}

// The nearest point of segment a-b to the origin in x and y (z carried
// along for the caller to interpolate).
void nearest_on_segment(const double a[3], const double b[3], double out[2]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  const double length = dx * dx + dy * dy;
  const double h = a[0] * dx + a[1] * dy;
  if (length <= small_sq() || h <= 0) {
    out[0] = a[0];
    out[1] = a[1];
  } else if (h >= length) {
    out[0] = b[0];
    out[1] = b[1];
  } else {
    out[0] = a[0] - dx * (h / length);
    out[1] = a[1] - dy * (h / length);
  }
}

// Whether every vertex a facet names is one of the body's.
bool facet_sound(const FACET_topology_data_s *t, int facet) {
  for (int e = t->facet_starts[facet]; e < t->facet_starts[facet + 1]; ++e)
    if (t->indices[e] < 0 || t->indices[e] >= t->vertex_count)
      return false;
  return t->facet_starts[facet + 1] > t->facet_starts[facet];
}

void project_vertex(const FACET_topology_data_s *t, int v) {
  const std::size_t at = static_cast<std::size_t>(v);
  if (g_state.projected_in[at] == g_state.pick_number)
    return;
  const double p[3] = {coordinate(t, v, 0), coordinate(t, v, 1), coordinate(t, v, 2)};
  apply(g_state.transform, p, &g_state.projected[at * 3]);
  g_state.projected_in[at] = g_state.pick_number;
}

// Which corners of a box make each of the three face pairs; corner
// numbers are x + 2y + 4z, each digit 0 for the minimum, 1 for the maximum.
constexpr int C000 = 0, C100 = 1, C010 = 2, C110 = 3, C001 = 4, C101 = 5, C011 = 6, C111 = 7;
struct face_pair_s {
  int minimum[4];
  int maximum[4];
  int minimum_diagonal[2]; // corners whose depths judge the minimum face
  int maximum_diagonal[2];
};
constexpr face_pair_s FACE_PAIRS[] = {
    {{C000, C010, C110, C100}, {C101, C111, C011, C001}, {C000, C110}, {C101, C011}},
    {{C000, C100, C101, C001}, {C110, C010, C011, C111}, {C000, C101}, {C110, C011}},
    {{C000, C010, C011, C001}, {C110, C100, C101, C111}, {C000, C011}, {C110, C101}},
};

bool face_box_meets_pick(const float box[6]) {
  double corner[8][3];
  double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
  for (int c = 0; c < 8; ++c) {
    const double p[3] = {box[(c & 1) != 0 ? 3 : 0], box[(c & 2) != 0 ? 4 : 1],
                         box[(c & 4) != 0 ? 5 : 2]};
    apply(g_state.transform, p, corner[c]);
    min_x = std::min(min_x, corner[c][0]);
    min_y = std::min(min_y, corner[c][1]);
    max_x = std::max(max_x, corner[c][0]);
    max_y = std::max(max_y, corner[c][1]);
  }
  if (!box_meets_pick(min_x, min_y, max_x, max_y))
    return false;
  for (const face_pair_s &pair : FACE_PAIRS) {
    const double low = corner[pair.minimum_diagonal[0]][2] + corner[pair.minimum_diagonal[1]][2];
    const double high = corner[pair.maximum_diagonal[0]][2] + corner[pair.maximum_diagonal[1]][2];
    const int *q = low < high ? pair.minimum : pair.maximum;
    if (FACET_DISP__quad_touches_pick(corner[q[0]], corner[q[1]], corner[q[2]], corner[q[3]]))
      return true;
  }
  return false;
}

// The view part of the transform (object in view, view, pick shift).
MTX4_s view_part(tag_t view, tag_t body, const double pick[2]) {
  const tag_t vseq = DISPLAY_ask_tag_of_active_vseq(static_cast<int>(view));
  MTX4_s m{};
  DSS_VIEW_ask_4x4(vseq, m.m);
  const SEL_view_data_s view_data{view, vseq};
  MTX4_s object{};
  if (SEL_ask_obj_transform(body, &view_data, &object))
    MTX4_multiply(&object, &m, &m);
  const MTX4_s shift{{1, 0, 0, -pick[0], 0, 1, 0, -pick[1], 0, 0, 1, 0, 0, 0, 0, 1}};
  MTX4_multiply(&m, &shift, &m);
  return m;
}

// A pick-space point back to part space with the stored inverse.
void to_part_space(const FACET_DISP_pick_data_s *data, const double p[3], double out[3]) {
  apply(data->inverse, p, out);
}

template <std::size_t N> struct polygon_buffer_s {
  double small[N + 1][3];
  std::vector<double> large;
  double (*for_facet(int count))[3] {
    if (count <= static_cast<int>(N))
      return small;
    large.resize(static_cast<std::size_t>(count + 1) * 3);
    return reinterpret_cast<double (*)[3]>(large.data());
  }
};

void append_hit(std::vector<FACET_DISP_hit_s> *hits, std::size_t first_room,
                const FACET_DISP_hit_s &hit) {
  if (hits->capacity() < first_room)
    hits->reserve(first_room);
  hits->push_back(hit);
}

facets_seen_s seen_of(const FACET_topology_data_s &t) {
  const void *vertices = t.float_vertices != nullptr ? static_cast<const void *>(t.float_vertices)
                                                     : static_cast<const void *>(t.double_vertices);
  return {t.face_boxes, t.face_starts, t.indices, vertices, t.face_count, t.facet_count, t.vertex_count};
}

// The body's face tree, built again when the body's facets are not those
// it was built for (its face boxes made again this pick among them).
const FACET_DISP_face_tree_s &face_tree(const FACET_topology_data_s &t, bool boxes_made) {
  std::vector<face_tree_entry_s> &trees = g_state.face_trees;
  auto at = std::find_if(trees.begin(), trees.end(),
                         [&](const face_tree_entry_s &e) { return e.body == t.body; });
  bool build = boxes_made;
  if (at == trees.end()) {
    build = true;
    if (trees.size() < KEPT_FACE_TREES) {
      trees.reserve(KEPT_FACE_TREES);
      at = trees.emplace(trees.end());
    } else {
      at = std::min_element(trees.begin(), trees.end(),
                            [](const face_tree_entry_s &a, const face_tree_entry_s &b) {
                              return a.last_used < b.last_used;
                            });
    }
  }
  const facets_seen_s seen = seen_of(t);
  if (build || at->seen != seen) {
    FACET_DISP__build_face_tree(t.face_boxes, t.face_count, &at->tree);
    at->body = t.body;
    at->seen = seen;
  }
  at->last_used = ++g_state.face_tree_uses;
  return at->tree;
}

// The face becomes a candidate when its box meets the pick and one of its
// facets' screen boxes does, with those facets.
void consider_face(const FACET_topology_data_s &t, int face, FACET_DISP_pick_data_s *data) {
  if (!face_box_meets_pick(&t.face_boxes[static_cast<std::size_t>(face) * 6]))
    return;
  FACET_DISP_candidate_s candidate{face, {}};
  for (int facet = t.face_starts[face]; facet < t.face_starts[face + 1]; ++facet) {
    // A facet that names a vertex the body does not have is passed over.
    if (!facet_sound(&t, facet))
      continue;
    const int first = t.facet_starts[facet], count = t.facet_starts[facet + 1] - first;
    g_state.largest = std::max(g_state.largest, count);
    double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
      project_vertex(&t, t.indices[first + i]);
      const double *p = projected(t.indices[first + i]);
      min_x = std::min(min_x, p[0]);
      min_y = std::min(min_y, p[1]);
      max_x = std::max(max_x, p[0]);
      max_y = std::max(max_y, p[1]);
    }
    if (box_meets_pick(min_x, min_y, max_x, max_y))
      candidate.facets.push_back(facet);
  }
  if (!candidate.facets.empty())
    data->candidates.push_back(std::move(candidate));
}

} // namespace

void FACET_DISP__set_pick(double radius, const SEL_z_check_s *z_check) {
  g_state.radius = radius;
  g_state.z_check_given = z_check != nullptr;
  if (z_check != nullptr)
    g_state.z_check = *z_check;
}

int FACET_DISP__ask_largest_facet() { return g_state.largest; }

bool FACET_DISP__segment_near_pick(const double a[3], const double b[3]) {
  double p[2];
  nearest_on_segment(a, b, p);
  return p[0] * p[0] + p[1] * p[1] < g_state.radius * g_state.radius;
}

bool FACET_DISP__origin_inside(const double (*polygon)[3], int count) {
  int crossings = 0;
  for (int i = 0; i < count; ++i) {
    const double x1 = polygon[i][0], y1 = polygon[i][1];
    const double x2 = polygon[i + 1][0], y2 = polygon[i + 1][1];
    if ((x1 > 0 || x2 > 0) && y1 * y2 <= 0 &&
        ((x1 >= 0 && x2 >= 0) || y2 * (x1 * y2 - x2 * y1) > 0))
      ++crossings;
  }
  return crossings % 2 == 1;
}

bool FACET_DISP__quad_touches_pick(const double p1[3], const double p2[3], const double p3[3],
                                   const double p4[3]) {
  const double *q[5] = {p1, p2, p3, p4, p1};
  for (int i = 0; i < 4; ++i)
    if (FACET_DISP__segment_near_pick(q[i], q[i + 1]))
      return true;
  double closed[5][3];
  for (int i = 0; i < 5; ++i)
    std::copy_n(q[i], 3, closed[i]);
  return FACET_DISP__origin_inside(closed, 4);
}

double FACET_DISP__depth_at_pick(const double (*p)[3], int n) {
  if (n < 3)
    return p[0][2];
  const double eps = small_sq();
  const double x0 = p[0][0], y0 = p[0][1], z0 = p[0][2];
  for (int i = 1; i + 1 < n; ++i) {
    const double e = (p[i][0] - x0) * (p[i + 1][1] - y0) - (p[i + 1][0] - x0) * (p[i][1] - y0);
    if (std::fabs(e) <= eps)
      continue;
    const double s = (y0 * (p[i + 1][0] - x0) - x0 * (p[i + 1][1] - y0)) / e;
    const double t = (x0 * (p[i][1] - y0) - (p[i][0] - x0) * y0) / e;
    return z0 + s * (p[i][2] - z0) + t * (p[i + 1][2] - z0);
  }
  return z0;
}

int FACET_DISP__facet_polygon(double (*buffer)[3], const FACET_topology_data_s *t, int facet) {
  const int first = t->facet_starts[facet];
  const int count = t->facet_starts[facet + 1] - first;
  for (int i = 0; i < count; ++i)
    std::copy_n(projected(t->indices[first + i]), 3, buffer[i]);
  std::copy_n(buffer[0], 3, buffer[count]);
  return count;
}

bool FACET_DISP__edge_vertex_near_pick(int facet, const FACET_topology_data_s *t,
                                       const FACET_DISP_pick_data_s *data, double out[3]) {
  double best = g_state.radius * g_state.radius;
  bool found = false;
  const int first = t->facet_starts[facet];
  for (int position = 0; position < t->facet_starts[facet + 1] - first; ++position) {
    const double *p = projected(t->indices[first + position]);
    const double d = p[0] * p[0] + p[1] * p[1];
    if (d < best && FACET_is_vertex_on_model_edge(data->body, facet, position)) {
      best = d;
      std::copy_n(p, 3, out);
      found = true;
    }
  }
  return found;
}

int FACET_DISP__prepare_pick_data(tag_t view, tag_t body, const double pick[2],
                                  FACET_DISP_pick_data_s *data) {
  data->body = body;
  data->hits.clear();
  data->candidates.clear();
  g_state.largest = 0;
  FACET_topology_data_s &t = data->topology;
  if (!FACET_setup_topology_data(body, &t) || t.face_count <= 0)
    return 0;
  const bool boxes_made = t.face_boxes == nullptr;
  if (boxes_made && !FACET_construct_face_bboxes(&t))
    return 0;
  data->body = t.body;
  // Part space to pick space, and the model vertices through it.
  MTX4_s to_pick = view_part(view, body, pick);
  MTX4_s inverse{};
  if (!MTX4_invert(&to_pick, &inverse))
    return 0;
  std::copy_n(inverse.m, 16, data->inverse);
  double factors[2] = {1, 1};
  PART_ask_mx_scale_factors(body, factors);
  MTX4_s chain{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, factors[1]}};
  if (t.positioned) {
    MTX4_s positioning{};
    std::copy_n(t.positioning, 16, positioning.m);
    MTX4_multiply(&positioning, &chain, &chain);
  }
  MTX4_multiply(&chain, &to_pick, &chain);
  std::copy_n(chain.m, 16, g_state.transform);
  const std::size_t vertices = static_cast<std::size_t>(t.vertex_count);
  if (g_state.projected.size() < vertices * 3)
    g_state.projected.resize(vertices * 3);
  if (g_state.projected_in.size() < vertices)
    g_state.projected_in.resize(vertices, 0);
  // Numbers start again, every mark cleared, once they run out.
  if (++g_state.pick_number == 0) {
    std::fill(g_state.projected_in.begin(), g_state.projected_in.end(), 0);
    g_state.pick_number = 1;
  }
  if (t.face_count < SMALLEST_TREE_FACES) {
    for (int face = 0; face < t.face_count; ++face)
      consider_face(t, face, data);
  } else {
    FACET_DISP__faces_near_pick(face_tree(t, boxes_made), g_state.transform, g_state.radius,
                                &g_state.near_faces);
    for (int face : g_state.near_faces)
      consider_face(t, face, data);
  }
  return static_cast<int>(data->candidates.size());
}

int FACET_DISP__pick_facets_within_tolerance(const FACET_topology_data_s *t,
                                             FACET_DISP_pick_data_s *data) {
  data->hits.clear();
  polygon_buffer_s<SMALL_FACET> buffer;
  for (const FACET_DISP_candidate_s &candidate : data->candidates) {
    double best = std::numeric_limits<double>::lowest();
    int winner = -1;
    for (int facet : candidate.facets) {
      const int count = t->facet_starts[facet + 1] - t->facet_starts[facet];
      double (*polygon)[3] = buffer.for_facet(count);
      FACET_DISP__facet_polygon(polygon, t, facet);
      if (!FACET_DISP__origin_inside(polygon, count))
        continue;
      const double depth = FACET_DISP__depth_at_pick(polygon, count);
      if (depth > best && depth_passes(depth)) {
        best = depth;
        winner = facet;
      }
    }
    if (winner < 0)
      continue;
    double at[3] = {0, 0, best};
    FACET_DISP__edge_vertex_near_pick(winner, t, data, at);
    FACET_DISP_hit_s hit{candidate.face, -1.0, best, {}};
    to_part_space(data, at, hit.point);
    append_hit(&data->hits, FIRST_FACET_HITS, hit);
  }
  return static_cast<int>(data->hits.size());
}

int FACET_DISP__pick_facet_edges(const FACET_topology_data_s *t, FACET_DISP_pick_data_s *data) {
  data->hits.clear();
  const double eps = small_sq();
  polygon_buffer_s<SMALL_FACET> buffer;
  for (const FACET_DISP_candidate_s &candidate : data->candidates) {
    double best = g_state.radius * g_state.radius, best_depth = 0, best_point[2] = {0, 0};
    int winner = -1;
    for (int facet : candidate.facets) {
      const int count = t->facet_starts[facet + 1] - t->facet_starts[facet];
      double (*polygon)[3] = buffer.for_facet(count);
      FACET_DISP__facet_polygon(polygon, t, facet);
      for (int i = 0; i < count; ++i) {
        const double *a = polygon[i], *b = polygon[i + 1];
        double p[2];
        nearest_on_segment(a, b, p);
        const double d = p[0] * p[0] + p[1] * p[1];
        if (!(d < best)) // a vertex not finite is never near
          continue;
        double depth = a[2];
        if ((a[0] - b[0]) * (a[0] - b[0]) > eps)
          depth = a[2] + (p[0] - a[0]) / (b[0] - a[0]) * (b[2] - a[2]);
        else if ((a[1] - b[1]) * (a[1] - b[1]) > eps)
          depth = a[2] + (p[1] - a[1]) / (b[1] - a[1]) * (b[2] - a[2]);
        if (!depth_passes(depth))
          continue;
        best = d;
        best_depth = depth;
        best_point[0] = p[0];
        best_point[1] = p[1];
        winner = facet;
      }
    }
    if (winner < 0)
      continue;
    double at[3] = {best_point[0], best_point[1], best_depth};
    FACET_DISP__edge_vertex_near_pick(winner, t, data, at);
    FACET_DISP_hit_s hit{candidate.face, best, best_depth, {}};
    to_part_space(data, at, hit.point);
    append_hit(&data->hits, FIRST_EDGE_HITS, hit);
  }
  return static_cast<int>(data->hits.size());
}

bool FACET_DISP__pick_body(tag_t view, tag_t body, const double pick[2], double radius,
                           const SEL_z_check_s *z_check, FACET_DISP_hit_s *winner) {
  FACET_DISP__set_pick(radius, z_check);
  FACET_DISP_pick_data_s data;
  if (FACET_DISP__prepare_pick_data(view, body, pick, &data) == 0)
    return false;
  const FACET_DISP_hit_s *best = nullptr;
  if (FACET_DISP__pick_facets_within_tolerance(&data.topology, &data) > 0) {
    for (const FACET_DISP_hit_s &h : data.hits)
      if (best == nullptr || h.depth > best->depth)
        best = &h;
  } else if (FACET_DISP__pick_facet_edges(&data.topology, &data) > 0) {
    for (const FACET_DISP_hit_s &h : data.hits)
      if (best == nullptr || h.distance_sq < best->distance_sq)
        best = &h;
  }
  if (best == nullptr)
    return false;
  *winner = *best;
  return true;
}
