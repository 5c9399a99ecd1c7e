// Facets of solid bodies from their planar loops. Each face is laid flat
// on the plane of its outer loop's normal, its holes joined to the outer
// loop by a cut to a vertex they can see, and the polygon cut into ears.
// A body's facets are kept with the body's version and dropped when it
// changes.
#include "modeldoc/geometry/body_facets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/geometry/occurrence_placement.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "modeldoc/model/entity_types.h"

namespace {

// Builds and keeps polygon facets of solid bodies from the loops in the model's solid-body store.
// FACET_facet_solid finds the body whose loops give the faces and places their points by the
// body's offset or the occurrence's transform. facet_face then flattens each face onto the two
// coordinates its normal leans on least, joins its holes to the outer ring by bridges and cuts the
// ring into ears. The result is kept under a fresh topology tag in both of_body and body_of, with
// the versions of body and prototype, and it is rebuilt when either changes or dropped when the
// body is deleted. An index of loops by body is rebuilt whenever the model's change count moves.
constexpr int SUBTYPE_BODY = 0;
constexpr double FLAT = 1e-12; // cross products this small are no turn

using point_t = std::array<double, 3>;

// One polygon of a face. Bit k of edge_edges marks the side from vertex k to vertex k + 1 as lying
// along a loop of the face rather than on a cut.
struct facet_s {
  int face_id = 0;
  std::vector<point_t> vertices;
  unsigned edge_edges = 0; // bit i: edge i lies on the face's boundary
};

struct topology_s {
  // Faces are numbered by first appearance in loop order, and that number is each facet's face_id;
  // normals and facets_of_face run parallel to faces.
  FACET_topology_t tag = 0;
  MODEL_tag_t body = 0;      // the body or body occurrence
  MODEL_tag_t prototype = 0; // whose loops give the faces (the body itself when no occurrence)
  std::uint64_t version = 0, prototype_version = 0;
  double tolerance = 0;
  std::vector<MODEL_tag_t> faces;
  std::vector<point_t> normals; // per face
  std::vector<facet_s> facets;
  std::vector<std::vector<int>> facets_of_face;
};

struct state_s {
  std::map<MODEL_tag_t, topology_s> of_body;
  std::unordered_map<FACET_topology_t, MODEL_tag_t> body_of;
  // Tags start at 1, so 0 means no faceting.
  FACET_topology_t next = 1;
  int facetings = 0;
  // The loops of each body, by index into the model's loops.
  unsigned indexed_change = ~0u;
  std::unordered_map<MODEL_tag_t, std::vector<std::size_t>> loops_of_body;
};
state_s &st() {
  static auto *s = new state_s;
  return *s;
}

// Drops a body's facets from both maps, so its tag no longer resolves.
void forget(MODEL_tag_t body) {
  state_s &s = st();
  const auto it = s.of_body.find(body);
  if (it == s.of_body.end())
    return;
  s.body_of.erase(it->second.tag);
  s.of_body.erase(it);
}

void body_deleted(MODEL_tag_t object) { forget(object); }

bool is_solid_body(MODEL_tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == RM_SOLID_TYPE && subtype == SUBTYPE_BODY;
}

// The body whose loops give an object's faces: its prototype for an
// occurrence; 0 for no solid body.
MODEL_tag_t prototype_of(MODEL_tag_t object) {
  if (!is_solid_body(object))
    return 0;
  // The prototype must be a solid body as well.
  const MODEL_tag_t prototype = OCC_is_occurrence(object) ? OCC_ask_prototype(object) : object;
  return is_solid_body(prototype) ? prototype : 0;
}

// Applies a row-major 4 by 4 transform to a point: the last column is the translation and the
// bottom row is not used.
void apply(const double m[16], const double p[3], point_t *out) {
  for (int r = 0; r < 3; ++r)
    (*out)[static_cast<std::size_t>(r)] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
}

const std::vector<std::size_t> &loops_of(MODEL_tag_t body) {
  state_s &s = st();
  // The index is rebuilt whenever the model's change count moves, and each loop goes under the
  // body of its face. Bodies without loops share one static empty list, and the returned reference
  // lasts until the next rebuild.
  if (s.indexed_change != MODEL_ask_change_count()) {
    s.indexed_change = MODEL_ask_change_count();
    s.loops_of_body.clear();
    const solids::store_s &store = MODEL_ask_solid_bodies();
    for (std::size_t i = 0; i < store.loops.size(); ++i)
      s.loops_of_body[store.face_body.at(store.loops[i].face)].push_back(i);
  }
  static const std::vector<std::size_t> none;
  const auto it = s.loops_of_body.find(body);
  return it != s.loops_of_body.end() ? it->second : none;
}

const topology_s *kept(FACET_topology_t topology) {
  const state_s &s = st();
  // Resolves the tag to its body through body_of, then to the body's entry in of_body; null for a
  // forgotten tag.
  const auto body = s.body_of.find(topology);
  if (body == s.body_of.end())
    return nullptr;
  return &s.of_body.at(body->second);
}

const facet_s *facet_of(FACET_topology_t topology, int facet) {
  const topology_s *t = kept(topology);
  if (t == nullptr || facet < 0 || facet >= static_cast<int>(t->facets.size()))
    return nullptr;
  return &t->facets[static_cast<std::size_t>(facet)];
}

// ---- one face cut into facets ----

// A vertex of the flattened face: where it lies in the plane and in space,
// and which loop and place in it it comes from.
struct flat_s {
  // u and v are the flattened coordinates. loop, at and size place the vertex in its source loop,
  // which along_loop uses to tell face edges from cuts.
  double u, v;
  point_t p;
  int loop, at, size;
};

// Twice the signed area of abc in the flattened plane, positive when c lies left of ab. For a
// (0,0), b (1,0) and c (0,1), it is 1.
double cross(const flat_s &a, const flat_s &b, const flat_s &c) {
  return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// Shoelace sum: the unit square listed anticlockwise gives 1, and listed clockwise gives −1.
double area(const std::vector<flat_s> &ring) {
  double sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const flat_s &a = ring[i], &b = ring[(i + 1) % ring.size()];
    sum += a.u * b.v - b.u * a.v;
  }
  return sum / 2;
}

bool same_place(const flat_s &a, const flat_s &b) { return a.u == b.u && a.v == b.v; }

// Whether the segments ab and cd meet anywhere but at a shared end.
bool segments_meet(const flat_s &a, const flat_s &b, const flat_s &c, const flat_s &d) {
  // Shared ends are compared by exact place, which lets a bridge end on ring vertices. A crossing
  // must lie beyond FLAT on both sides of each segment, and a near-zero turn counts only when the
  // end lies within the other segment's box.
  if (same_place(a, c) || same_place(a, d) || same_place(b, c) || same_place(b, d))
    return false;
  const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
  if (((d1 > FLAT && d2 < -FLAT) || (d1 < -FLAT && d2 > FLAT)) &&
      ((d3 > FLAT && d4 < -FLAT) || (d3 < -FLAT && d4 > FLAT)))
    return true;
  auto on = [](const flat_s &p, const flat_s &q, const flat_s &r, double turn) {
    return std::fabs(turn) <= FLAT && std::min(p.u, q.u) <= r.u && r.u <= std::max(p.u, q.u) &&
           std::min(p.v, q.v) <= r.v && r.v <= std::max(p.v, q.v);
  };
  return on(a, b, c, d1) || on(a, b, d, d2) || on(c, d, a, d3) || on(c, d, b, d4);
}

bool ring_blocks(const std::vector<flat_s> &ring, const flat_s &m, const flat_s &v) {
  // Whether segment mv meets any edge of the ring, the closing edge included.
  for (std::size_t i = 0; i < ring.size(); ++i)
    if (segments_meet(m, v, ring[i], ring[(i + 1) % ring.size()]))
      return true;
  return false;
}

// Joins a hole to the outer ring at the nearest vertex its rightmost
// vertex sees; false when none is seen.
bool join_hole(std::vector<flat_s> &outer, const std::vector<flat_s> &hole,
               const std::vector<std::vector<flat_s>> &holes) {
  // Candidates lie at or to the right of the hole's rightmost vertex. The nearest one whose bridge
  // crosses no edge of the outer ring, nor of the holes still to be joined (this one included),
  // wins. The splice is the outer ring up to best, then the hole from its rightmost vertex round
  // to it again, then the outer ring from best on, so both bridge ends appear twice. A 4-vertex
  // outer ring and a 3-vertex hole joined at best 1 give 2 + 4 + 3 = 9 vertices.
  std::size_t m = 0;
  for (std::size_t i = 1; i < hole.size(); ++i)
    if (hole[i].u > hole[m].u)
      m = i;
  const flat_s &from = hole[m];
  std::size_t best = outer.size();
  double best_distance = 0;
  for (std::size_t i = 0; i < outer.size(); ++i) {
    const flat_s &to = outer[i];
    if (to.u < from.u)
      continue;
    const double distance = std::hypot(to.u - from.u, to.v - from.v);
    if (best != outer.size() && distance >= best_distance)
      continue;
    bool blocked = ring_blocks(outer, from, to);
    for (const auto &other : holes)
      blocked = blocked || ring_blocks(other, from, to);
    if (!blocked) {
      best = i;
      best_distance = distance;
    }
  }
  if (best == outer.size())
    return false;
  std::vector<flat_s> joined(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  for (std::size_t k = 0; k <= hole.size(); ++k)
    joined.push_back(hole[(m + k) % hole.size()]);
  joined.insert(joined.end(), outer.begin() + static_cast<std::ptrdiff_t>(best), outer.end());
  outer = std::move(joined);
  return true;
}

// For an anticlockwise triangle: p lies left of, or on within FLAT, each side.
bool inside_or_on(const flat_s &a, const flat_s &b, const flat_s &c, const flat_s &p) {
  return cross(a, b, p) >= -FLAT && cross(b, c, p) >= -FLAT && cross(c, a, p) >= -FLAT;
}

// Cuts a ring turning anticlockwise into triangles; false when no ear is
// left before the end.
bool cut_ears(std::vector<flat_s> ring, std::vector<std::array<flat_s, 3>> *out) {
  // Each pass clips the first strictly convex vertex whose triangle holds no other vertex.
  // Vertices are compared by place, so the duplicated bridge ends do not block their own ears. The
  // scan restarts after every cut, and a whole pass without an ear fails.
  while (ring.size() > 3) {
    const std::size_t n = ring.size();
    bool cut = false;
    for (std::size_t i = 0; i < n && !cut; ++i) {
      const flat_s &a = ring[(i + n - 1) % n], &b = ring[i], &c = ring[(i + 1) % n];
      if (cross(a, b, c) <= FLAT)
        continue;
      bool ear = true;
      for (const flat_s &p : ring)
        if (!same_place(p, a) && !same_place(p, b) && !same_place(p, c) && inside_or_on(a, b, c, p)) {
          ear = false;
          break;
        }
      if (!ear)
        continue;
      out->push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut)
      return false;
  }
  if (ring.size() == 3)
    out->push_back({ring[0], ring[1], ring[2]});
  return true;
}

bool along_loop(const flat_s &a, const flat_s &b) {
  // Consecutive in one loop, either way round and wrapping at the end: for a loop of 4, places 3
  // and 0 are neighbours. Bridge sides join different loops and diagonals join non-neighbours, so
  // both stay unmarked.
  return a.loop == b.loop && ((a.at + 1) % a.size == b.at || (b.at + 1) % b.size == a.at);
}

// Newell's normal of the loop, scaled to unit length; a degenerate loop gives the zero vector.
point_t newell(const std::vector<point_t> &points) {
  point_t n{0, 0, 0};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const point_t &a = points[i], &b = points[(i + 1) % points.size()];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  const double length = std::hypot(n[0], n[1], n[2]);
  for (double &c : n)
    c = length > 0 ? c / length : 0;
  return n;
}

// A face's loops (outer first) as facets; false when it cannot be cut.
bool facet_face(const std::vector<std::vector<point_t>> &loops, int face_id, point_t *normal,
                std::vector<facet_s> *out) {
  *normal = newell(loops.front());
  // Drops the normal's largest component and keeps the next two coordinates in cyclic order as u
  // and v. u is mirrored when that component is negative, so the face keeps its turning sense in
  // the plane. A normal of (0, 0, −1) gives u = −x and v = y.
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (std::fabs((*normal)[k]) > std::fabs((*normal)[axis]))
      axis = k;
  const int iu = (axis + 1) % 3, iv = (axis + 2) % 3;
  const double flip = (*normal)[axis] < 0 ? -1 : 1;
  std::vector<std::vector<flat_s>> rings;
  for (std::size_t l = 0; l < loops.size(); ++l) {
    std::vector<flat_s> ring;
    const int size = static_cast<int>(loops[l].size());
    for (int i = 0; i < size; ++i) {
      const point_t &p = loops[l][static_cast<std::size_t>(i)];
      ring.push_back({flip * p[iu], p[iv], p, static_cast<int>(l), i, size});
    }
    // The outer ring turns anticlockwise, the holes clockwise.
    if ((area(ring) < 0) == (l == 0))
      std::reverse(ring.begin(), ring.end());
    rings.push_back(std::move(ring));
  }
  std::vector<flat_s> outer = rings.front();
  // The quick path is taken only for a face with no holes whose every turn is strictly left; such
  // a face stays one polygon with all its vertices.
  bool convex = rings.size() == 1;
  for (std::size_t i = 0; convex && i < outer.size(); ++i)
    convex = cross(outer[i], outer[(i + 1) % outer.size()], outer[(i + 2) % outer.size()]) > FLAT;
  if (convex) {
    facet_s f;
    f.face_id = face_id;
    for (const flat_s &v : outer)
      f.vertices.push_back(v.p);
    f.edge_edges = ~0u; // every side of the polygon is a side of the face
    out->push_back(std::move(f));
    return true;
  }
  std::vector<std::vector<flat_s>> holes(rings.begin() + 1, rings.end());
  // Holes are joined in descending order of their rightmost u.
  std::sort(holes.begin(), holes.end(), [](const auto &a, const auto &b) {
    auto right = [](const std::vector<flat_s> &r) {
      return std::max_element(r.begin(), r.end(), [](const flat_s &x, const flat_s &y) { return x.u < y.u; })->u;
    };
    return right(a) > right(b);
  });
  for (std::size_t h = 0; h < holes.size(); ++h) {
    // Holes already joined are part of outer; the rest, the current one included, can still block
    // a bridge.
    const std::vector<std::vector<flat_s>> rest(holes.begin() + static_cast<std::ptrdiff_t>(h), holes.end());
    if (!join_hole(outer, holes[h], rest))
      return false;
  }
  std::vector<std::array<flat_s, 3>> triangles;
  if (!cut_ears(outer, &triangles))
    return false;
  for (const auto &t : triangles) {
    facet_s f;
    f.face_id = face_id;
    for (int k = 0; k < 3; ++k) {
      f.vertices.push_back(t[static_cast<std::size_t>(k)].p);
      // Bit k is set when the triangle's side from vertex k to vertex k + 1 runs along a loop.
      if (along_loop(t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)]))
        f.edge_edges |= 1u << k;
    }
    out->push_back(std::move(f));
  }
  return true;
}

// Facets a body from its loops (an occurrence from its prototype's),
// placed where it now is; false when a face is not planar or cannot be cut.
bool make_topology(topology_s *t) {
  // Facets are built in t; on failure t is left partly filled and the caller drops it.
  const solids::store_s &store = MODEL_ask_solid_bodies();
  const std::vector<std::size_t> &loops = loops_of(t->prototype);
  if (loops.empty())
    return false;
  double place[16];
  if (t->prototype != t->body) {
    OCC_ask_transform_of_occurrence(t->body, place);
  } else {
    double offset[3];
    MODEL_ask_object_offset(t->body, offset);
    // i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal, so a plain body is only moved by its
    // offset.
    for (int i = 0; i < 16; ++i)
      place[i] = i % 5 == 0 ? 1 : 0;
    for (int r = 0; r < 3; ++r)
      place[4 * r + 3] = offset[r];
  }
  std::map<MODEL_tag_t, std::vector<std::vector<point_t>>> of_face;
  for (std::size_t i : loops) {
    const solids::loop_s &loop = store.loops[i];
    // A face listed in the store's surfaces is refused, and the whole body with it.
    if (store.surfaces.count(loop.face) != 0)
      return false;
    // Face numbers follow first appearance in loop order, the same order FACET_ask_faces_of_body
    // gives.
    if (of_face.count(loop.face) == 0)
      t->faces.push_back(loop.face);
    std::vector<point_t> points;
    for (const solids::vertex_s &v : loop.vertices) {
      point_t p{};
      apply(place, v.point, &p);
      points.push_back(p);
    }
    of_face[loop.face].push_back(std::move(points));
  }
  for (std::size_t id = 0; id < t->faces.size(); ++id) {
    point_t normal{};
    const std::size_t first = t->facets.size();
    // A face that cannot be cut fails the whole body.
    if (!facet_face(of_face[t->faces[id]], static_cast<int>(id), &normal, &t->facets))
      return false;
    t->normals.push_back(normal);
    std::vector<int> numbers;
    for (std::size_t k = first; k < t->facets.size(); ++k)
      numbers.push_back(static_cast<int>(k));
    t->facets_of_face.push_back(std::move(numbers));
  }
  return true;
}

bool current(const topology_s &t) {
  // Current only while the body exists and both its version and its prototype's version are
  // unchanged.
  return MODEL_object_exists(t.body) && t.version == MODEL_ask_object_version(t.body) &&
         t.prototype_version == MODEL_ask_object_version(t.prototype);
}

} // namespace

FACET_topology_t FACET_facet_solid(MODEL_tag_t object) {
  // A kept topology is reused while it is current. An occurrence first needs its prototype
  // faceted, and its own facets are then cut anew from the prototype's loops with its transform
  // applied.
  const MODEL_tag_t prototype = prototype_of(object);
  if (prototype == 0)
    return 0;
  FACET_topology_t topology = 0;
  if (FACET_solid_has_facet(object, &topology) && !FACET_is_topology_out_of_date(topology))
    return topology;
  // An occurrence's facets are made with its prototype's.
  if (prototype != object && FACET_facet_solid(prototype) == 0)
    return 0;
  // The old entry goes before the rebuild, so a failed rebuild leaves the body without facets. The
  // delete callback is registered on every build.
  forget(object);
  UPDATE_add_delete_cb(body_deleted);
  state_s &s = st();
  topology_s t;
  t.body = object;
  t.prototype = prototype;
  t.version = MODEL_ask_object_version(object);
  t.prototype_version = MODEL_ask_object_version(prototype);
  FACET_faceting_parms_s parms{};
  FACET_ask_faceting_parms(&parms);
  t.tolerance = parms.tolerance;
  if (!make_topology(&t))
    return 0;
  // Tag numbers and the faceting count advance only on success.
  t.tag = s.next++;
  ++s.facetings;
  s.body_of[t.tag] = object;
  const FACET_topology_t tag = t.tag;
  s.of_body[object] = std::move(t);
  return tag;
}

bool FACET_solid_has_facet(MODEL_tag_t object, FACET_topology_t *topology) {
  // True for any kept entry, whether current or not.
  if (topology != nullptr)
    *topology = 0;
  const auto it = st().of_body.find(object);
  if (it == st().of_body.end())
    return false;
  if (topology != nullptr)
    *topology = it->second.tag;
  return true;
}

bool FACET_is_topology_out_of_date(FACET_topology_t topology) {
  const topology_s *t = kept(topology);
  // A forgotten or unknown tag counts as out of date.
  return t == nullptr || !current(*t);
}

void FACET_delete_facets_of_solid(MODEL_tag_t body) { forget(body); }

bool FACET_ask_parms_of_topology(FACET_topology_t topology, double *tolerance) {
  const topology_s *t = kept(topology);
  if (t == nullptr)
    return false;
  if (tolerance != nullptr)
    *tolerance = t->tolerance;
  return true;
}

MODEL_tag_t FACET_ask_body_of_topology(FACET_topology_t topology) {
  const topology_s *t = kept(topology);
  return t != nullptr ? t->body : 0;
}

void FACET_for_each_facet(FACET_topology_t topology, FACET_facet_fn_t fn, void *data) {
  // Visits facets in number order until fn returns true.
  const int count = FACET_ask_num_facets(topology);
  for (int i = 0; i < count; ++i)
    if (fn(topology, i, data))
      return;
}

int FACET_ask_num_facets(FACET_topology_t topology) {
  const topology_s *t = kept(topology);
  return t != nullptr ? static_cast<int>(t->facets.size()) : 0;
}

int FACET_ask_face_id_of_facet(FACET_topology_t topology, int facet) {
  const facet_s *f = facet_of(topology, facet);
  // -1 for a facet that is not there.
  return f != nullptr ? f->face_id : -1;
}

MODEL_tag_t FACET_ask_tag_of_face_id(FACET_topology_t topology, int face_id) {
  const topology_s *t = kept(topology);
  if (t == nullptr || face_id < 0 || face_id >= static_cast<int>(t->faces.size()))
    return 0;
  return t->faces[static_cast<std::size_t>(face_id)];
}

std::vector<int> FACET_ask_facets_of_face(FACET_topology_t topology, MODEL_tag_t face) {
  const topology_s *t = kept(topology);
  if (t == nullptr)
    return {};
  const auto at = std::find(t->faces.begin(), t->faces.end(), face);
  if (at == t->faces.end())
    return {};
  // The index into faces is the face id, so facets_of_face lines up with it.
  return t->facets_of_face[static_cast<std::size_t>(at - t->faces.begin())];
}

int FACET_ask_num_verts_in_facet(FACET_topology_t topology, int facet) {
  const facet_s *f = facet_of(topology, facet);
  return f != nullptr ? static_cast<int>(f->vertices.size()) : 0;
}

void FACET_ask_vertices_of_facet(FACET_topology_t topology, int facet, double (*vertices)[3]) {
  const facet_s *f = facet_of(topology, facet);
  if (f == nullptr || vertices == nullptr)
    return;
  for (std::size_t i = 0; i < f->vertices.size(); ++i)
    for (int k = 0; k < 3; ++k)
      vertices[i][k] = f->vertices[i][static_cast<std::size_t>(k)];
}

void FACET_ask_normals_of_facet(FACET_topology_t topology, int facet, double (*normals)[3]) {
  // Repeats the face's one normal for each vertex, so normals needs as many entries as the facet
  // has vertices.
  const facet_s *f = facet_of(topology, facet);
  if (f == nullptr || normals == nullptr)
    return;
  const point_t &n = kept(topology)->normals[static_cast<std::size_t>(f->face_id)];
  for (std::size_t i = 0; i < f->vertices.size(); ++i)
    for (int k = 0; k < 3; ++k)
      normals[i][k] = n[static_cast<std::size_t>(k)];
}

bool FACET_is_facet_edge_edge(FACET_topology_t topology, int facet, int edge) {
  const facet_s *f = facet_of(topology, facet);
  // Only sides 0 to 2 can answer true, even for a polygon facet with more sides.
  return f != nullptr && edge >= 0 && edge < 3 && (f->edge_edges & (1u << edge)) != 0;
}

std::vector<MODEL_tag_t> FACET_ask_faces_of_body(MODEL_tag_t object) {
  // Works without faceting. For an occurrence it reads its prototype's loops, in the same order
  // that gives face ids.
  const MODEL_tag_t body = prototype_of(object);
  std::vector<MODEL_tag_t> faces;
  if (body == 0)
    return faces;
  const solids::store_s &store = MODEL_ask_solid_bodies();
  for (std::size_t i : loops_of(body)) {
    const MODEL_tag_t face = store.loops[i].face;
    if (std::find(faces.begin(), faces.end(), face) == faces.end())
      faces.push_back(face);
  }
  return faces;
}

bool OCC_ask_transform_of_occurrence(MODEL_tag_t occurrence, double transform[16]) {
  MTX4_s m{};
  // The occurrence's offset is added to the translation column. The result is true when a
  // transform was placed or the offset is nonzero.
  const bool placed = OCC_ask_mx_transform_of_occ(occurrence, &m);
  double offset[3];
  MODEL_ask_object_offset(occurrence, offset);
  for (int i = 0; i < 16; ++i)
    transform[i] = m.m[i];
  for (int r = 0; r < 3; ++r)
    transform[4 * r + 3] += offset[r];
  return placed || offset[0] != 0 || offset[1] != 0 || offset[2] != 0;
}

// Counts the successful builds.
int FACET__ask_facetings() { return st().facetings; }

// Drops every kept faceting and the loop index, and starts tags again at 1.
void FACET__reset_for_tests() { st() = state_s{}; }
