// The kernel's topology as selection intent walks it: a vertex's edges
// from the index the build keeps, an edge's faces, fins, kind and end
// tangents, the faces a ray meets on one body, and the topology nearest a
// point, found through a per-body list of vertices and edges ordered along
// x so that no query passes over the whole body.
#include "mxkernel/topology.h"
#include "kernel_internal.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

using mxk::entity_s;
using mxk::kernel;

// unit() refuses lengths at or below this, and NaN lengths as well.
constexpr double TINY_LENGTH = 1e-12;

bool finite3(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Normalises v in place. On failure, v is left as it was and false is returned.
bool unit(double v[3]) {
  const double n = std::hypot(v[0], v[1], v[2]);
  if (!(n > TINY_LENGTH))
    return false;
  for (int i = 0; i < 3; ++i)
    v[i] /= n;
  return true;
}

void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double distance_sq(const double a[3], const double b[3]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// A body's vertices and edges ordered by the low x of their boxes, with
// the widest box in x, built on first asking per kernel generation.
struct sweep_s {
  struct item_s {
    // The low x of the item's box in unplaced kernel coordinates; index is the item's position in
    // kernel().entities.
    double x0;
    std::size_t index;
  };
  std::vector<item_s> vertices;
  std::vector<item_s> edges;
  // The largest edge box width in x, used to widen the left end of an edge search.
  double widest_edge = 0;
};

struct sweep_cache_s {
  // The kernel generation the cached sweeps were built for. bodies is keyed by the body's entity
  // index.
  unsigned generation = 0;
  std::unordered_map<std::size_t, sweep_s> bodies;
};
sweep_cache_s g_sweeps;

double edge_low_x(const mxk::kernel_s &k, const entity_s &edge, double *width) {
  const double a = k.entities[edge.ends[0]].point[0];
  const double b = k.entities[edge.ends[1]].point[0];
  double lo = std::min(a, b), hi = std::max(a, b);
  // An arc's box is widened to centre ± radius, which holds the whole circle. For example, ends at
  // x 1 and 3 with centre x 2 and radius 1.5 give low 0.5 and width 3.
  if (edge.arc) {
    lo = std::min(lo, edge.centre[0] - edge.radius);
    hi = std::max(hi, edge.centre[0] + edge.radius);
  }
  *width = hi - lo;
  return lo;
}

const sweep_s &sweep_of(std::size_t body) {
  mxk::kernel_s &k = kernel();
  // A new kernel generation drops every body's sweep, so no sweep outlives the build whose indices
  // it holds.
  if (g_sweeps.generation != k.generation) {
    g_sweeps.bodies.clear();
    g_sweeps.generation = k.generation;
  }
  // try_emplace makes an empty sweep the first time a body is asked for, and that sweep is filled
  // once. References into an unordered_map stay valid as other bodies are added.
  auto [at, made] = g_sweeps.bodies.try_emplace(body);
  sweep_s &s = at->second;
  if (!made)
    return s;
  const entity_s &b = k.entities[body];
  for (std::size_t v : b.vertices)
    s.vertices.push_back({k.entities[v].point[0], v});
  for (std::size_t e : b.edges) {
    double width = 0;
    const double x0 = edge_low_x(k, k.entities[e], &width);
    s.edges.push_back({x0, e});
    s.widest_edge = std::max(s.widest_edge, width);
  }
  auto by_x = [](const sweep_s::item_s &a, const sweep_s::item_s &b) { return a.x0 < b.x0; };
  std::sort(s.vertices.begin(), s.vertices.end(), by_x);
  std::sort(s.edges.begin(), s.edges.end(), by_x);
  return s;
}

// Items whose low x lies within [from, to].
template <typename Fn> void for_range(const std::vector<sweep_s::item_s> &items, double from, double to, Fn fn) {
  // lower_bound finds the first x0 >= from, and the walk stops after to, so both ends of the range
  // are inclusive.
  auto first = std::lower_bound(items.begin(), items.end(), from,
                                [](const sweep_s::item_s &i, double x) { return i.x0 < x; });
  for (; first != items.end() && first->x0 <= to; ++first)
    fn(first->index);
}

} // namespace

std::vector<MK_tag_t> MK_VERTEX_ask_edges(MK_tag_t vertex) { return KI_idcoen(vertex, KI_ADJ_EDGES); }

int MK_EDGE_ask_faces(MK_tag_t edge, std::vector<MK_tag_t> *faces) {
  // Cleared first, so an unknown edge returns an empty list. Faces come in stored order.
  faces->clear();
  const entity_s *e = mxk::find(edge, KI_CLASS_EDGE);
  if (e == nullptr)
    return KI_ERR_BAD_TAG;
  for (std::size_t f : e->faces)
    faces->push_back(kernel().entities[f].tag);
  return KI_OK;
}

int MK_EDGE_ask_fins(MK_tag_t edge, std::vector<MK_tag_t> *fins) {
  fins->clear();
  const entity_s *e = mxk::find(edge, KI_CLASS_EDGE);
  if (e == nullptr)
    return KI_ERR_BAD_TAG;
  // Each loop the edge lies in counts as one fin and is reported by the loop's tag.
  for (std::size_t l : e->loops)
    fins->push_back(kernel().entities[l].tag);
  return KI_OK;
}

int MK_EDGE_ask_type(MK_tag_t edge, int *type) {
  const entity_s *e = mxk::find(edge, KI_CLASS_EDGE);
  if (e == nullptr)
    return KI_ERR_BAD_TAG;
  *type = e->loops.size() == 1 ? MK_EDGE_TYPE_LAMINAR : MK_EDGE_TYPE_NORMAL;
  return KI_OK;
}

int MK_EDGE_ask_end_tangents(MK_tag_t edge, double start_tangent[3], double end_tangent[3]) {
  const entity_s *e = mxk::find(edge, KI_CLASS_EDGE);
  if (e == nullptr)
    return KI_ERR_BAD_TAG;
  const double *a = kernel().entities[e->ends[0]].point;
  const double *b = kernel().entities[e->ends[1]].point;
  // A straight edge has one tangent at both ends, from start to end. A zero-length edge leaves
  // zero vectors, because unit() fails and its result is unchecked.
  if (!e->arc) {
    for (int i = 0; i < 3; ++i)
      start_tangent[i] = end_tangent[i] = b[i] - a[i];
    unit(start_tangent);
    unit(end_tangent);
    return KI_OK;
  }
  // An arc turns about its axis from start to end: the tangent is the
  // axis crossed with the radius at each end.
  const double ra[3] = {a[0] - e->centre[0], a[1] - e->centre[1], a[2] - e->centre[2]};
  const double rb[3] = {b[0] - e->centre[0], b[1] - e->centre[1], b[2] - e->centre[2]};
  // For example, axis (0,0,1) and start radius (1,0,0) give the start tangent (0,1,0). Coordinates
  // here are unplaced.
  cross(e->axis, ra, start_tangent);
  cross(e->axis, rb, end_tangent);
  unit(start_tangent);
  unit(end_tangent);
  return KI_OK;
}

MK_tag_t MK_EDGE_ask_other_face(MK_tag_t edge, MK_tag_t face) {
  const entity_s *e = mxk::find(edge, KI_CLASS_EDGE);
  // Requires exactly two faces, and also returns 0 when face is neither of them.
  if (e == nullptr || e->faces.size() != 2)
    return 0;
  const auto &k = kernel();
  if (k.entities[e->faces[0]].tag == face)
    return k.entities[e->faces[1]].tag;
  if (k.entities[e->faces[1]].tag == face)
    return k.entities[e->faces[0]].tag;
  return 0;
}

bool MK_FACE_ask_normal_at(MK_tag_t face, const double point[3], double normal[3]) {
  const entity_s *f = mxk::find(face, KI_CLASS_FACE);
  if (f == nullptr || !finite3(point))
    return false;
  // A planar face returns its stored normal wherever the point is.
  if (f->surface != KI_SURFACE_CYLINDER) {
    std::copy_n(f->normal, 3, normal);
    return true;
  }
  // Removes the axial part of the offset from the axis point, leaving the radial direction. For
  // example, axis (0,0,1) through the origin and point (3,0,5) give (3,0,0), which becomes
  // (1,0,0). A point on the axis returns false.
  const double d[3] = {point[0] - f->point[0], point[1] - f->point[1], point[2] - f->point[2]};
  const double h = d[0] * f->axis[0] + d[1] * f->axis[1] + d[2] * f->axis[2];
  for (int i = 0; i < 3; ++i)
    normal[i] = d[i] - h * f->axis[i];
  return unit(normal);
}

int MK_BODY_pick_topols(MK_tag_t body, const double origin[3], const double direction[3],
                        MK_BODY_pick_topols_r_s *results) {
  // Cleared before the tag check, so errors leave the results empty.
  MK_BODY_pick_topols_r_f(results);
  if (mxk::find(body, KI_CLASS_BODY) == nullptr)
    return KI_ERR_BAD_TAG;
  KI_ray_hits_s hits;
  // One target, no transform and all intersections, so hits arrive nearest first. KI_rayfir
  // rejects a zero or non-finite direction before d is normalised below.
  const int error = KI_rayfir({body}, {0}, 0, origin, direction, &hits);
  if (error != KI_OK)
    return error;
  double d[3] = {direction[0], direction[1], direction[2]};
  unit(d);
  for (int i = 0; i < hits.count(); ++i) {
    const double *p = &hits.points[3 * static_cast<std::size_t>(i)];
    results->topols.push_back(hits.faces[static_cast<std::size_t>(i)]);
    results->points.insert(results->points.end(), p, p + 3);
    // Projecting onto the unit direction gives the true distance along the ray, unlike the hit's
    // t, which counts ray vectors.
    results->distances.push_back((p[0] - origin[0]) * d[0] + (p[1] - origin[1]) * d[1] + (p[2] - origin[2]) * d[2]);
  }
  return KI_OK;
}

void MK_BODY_pick_topols_r_f(MK_BODY_pick_topols_r_s *results) {
  results->topols.clear();
  results->points.clear();
  results->distances.clear();
}

int MK_TOPOL_range_vector(const double point[3], MK_tag_t body, double tolerance, int, int,
                          MK_TOPOL_range_result_s *result) {
  *result = MK_TOPOL_range_result_s{MK_RANGE_STATUS_NOT_FOUND, 0, {0, 0}, {0, 0, 0}, 0};
  // The body tag is checked before the values, and the two unnamed ints are ignored. Finding
  // nothing still returns KI_OK with status not found.
  const entity_s *b = mxk::find(body, KI_CLASS_BODY);
  if (b == nullptr)
    return KI_ERR_BAD_TAG;
  if (!finite3(point) || !std::isfinite(tolerance) || tolerance < 0)
    return KI_ERR_BAD_VALUE;
  const mxk::kernel_s &k = kernel();
  // The body's entity index is recovered from its position in the entities vector.
  const sweep_s &s = sweep_of(static_cast<std::size_t>(b - k.entities.data()));
  const double tol_sq = tolerance * tolerance;
  // A vertex within the tolerance wins over the edges through it.
  double best = HUGE_VAL;
  // Vertices are searched first. Any vertex within tolerance ends the query, so the edges through
  // it are never compared.
  for_range(s.vertices, point[0] - tolerance, point[0] + tolerance, [&](std::size_t v) {
    const double d2 = distance_sq(point, k.entities[v].point);
    if (d2 <= tol_sq && d2 < best) {
      best = d2;
      result->entities[0] = k.entities[v].tag;
      std::copy_n(k.entities[v].point, 3, result->point);
    }
  });
  if (result->entities[0] != 0) {
    result->status = MK_RANGE_STATUS_FOUND;
    result->result_class = MK_RANGE_CLASS_VERTEX;
    result->distance = std::sqrt(best);
    return KI_OK;
  }
  // An edge's low x can lie up to its width left of its nearest point, so the window starts
  // widest_edge further left. For example, point x 5, tolerance 0.1 and widest 2 search x0 in
  // [2.9, 5.1].
  for_range(s.edges, point[0] - tolerance - s.widest_edge, point[0] + tolerance, [&](std::size_t e) {
    double nearest[3], distance = 0;
    // Transform 0, so edges are measured unplaced, matching the sweep.
    if (KI_clpten(k.entities[e].tag, 0, point, nearest, &distance) != KI_OK)
      return;
    const double d2 = distance_sq(point, nearest);
    if (d2 <= tol_sq && d2 < best) {
      best = d2;
      result->entities[0] = k.entities[e].tag;
      std::copy_n(nearest, 3, result->point);
    }
  });
  // Only vertices and edges are reported; faces never are.
  if (result->entities[0] != 0) {
    result->status = MK_RANGE_STATUS_FOUND;
    result->result_class = MK_RANGE_CLASS_EDGE;
    result->distance = std::sqrt(best);
  }
  return KI_OK;
}
