// Ray fire, entity pick near a ray and closest points on the kernel's
// faces and edges, with each target placed by its transform.
#include "kernel_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

using mxk::entity_s;
using mxk::kernel;

// Compared with the cosine between a face's unit normal and the ray direction, so it limits an
// angle, not a length.
constexpr double PARALLEL = 1e-12;  // |n.d| below this: the ray runs along the plane
// Squared before use, because inside_face compares it with a squared distance to a segment.
constexpr double ON_BOUNDARY = 1e-9; // kernel length within which a point is on an edge

struct vec_t {
  double x, y, z;
};
vec_t sub(const double a[3], const double b[3]) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const vec_t &a, const vec_t &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Rejects NaN and either infinity in any coordinate.
bool finite3(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// The two lists must have the same length. Each target must be a live body tag, and each transform
// must be 0 (no placement) or a known transform. Empty lists pass.
bool check_targets(const std::vector<MK_tag_t> &targets, const std::vector<MK_tag_t> &transforms) {
  if (targets.size() != transforms.size())
    return false;
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (mxk::find(targets[i], KI_CLASS_BODY) == nullptr ||
        (transforms[i] != 0 && !mxk::is_transform(transforms[i])))
      return false;
  return true;
}

// The loops of a face, placed.
std::vector<std::vector<std::array<double, 3>>> placed_loops(const entity_s &face, MK_tag_t transform) {
  // Each of face.loops becomes one vector of transformed points, in the order loop_points gives
  // them. The outer loop therefore stays first for callers that take front(). The result of
  // apply_transform is not checked.
  std::vector<std::vector<std::array<double, 3>>> loops;
  std::vector<const double *> points;
  for (std::size_t l : face.loops) {
    mxk::loop_points(kernel(), kernel().entities[l], &points);
    auto &placed = loops.emplace_back(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      mxk::apply_transform(transform, points[i], placed[i].data());
  }
  return loops;
}

// Newell's method: the summed vector is normal to the loop, follows the right-hand rule of its
// winding and is twice the loop's area long. For example, the square
// (0,0,0),(1,0,0),(1,1,0),(0,1,0) gives (0,0,2).
vec_t newell(const std::vector<std::array<double, 3>> &loop) {
  vec_t n{0, 0, 0};
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const auto &a = loop[i];
    const auto &b = loop[(i + 1) % loop.size()];
    n.x += (a[1] - b[1]) * (a[2] + b[2]);
    n.y += (a[2] - b[2]) * (a[0] + b[0]);
    n.z += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return n;
}

// Projects p onto the segment with the parameter clamped to [0, 1]; a zero-length segment gives a
// itself. For example, p (2,1,0) with a (0,0,0) and b (1,0,0): t clamps from 2 to 1, nearest is
// (1,0,0) and the result is 2.
double segment_distance_sq(const double p[3], const double a[3], const double b[3], double nearest[3]) {
  const vec_t ab = sub(b, a);
  const vec_t ap = sub(p, a);
  const double len = dot(ab, ab);
  const double t = len > 0 ? std::clamp(dot(ap, ab) / len, 0.0, 1.0) : 0.0;
  double d2 = 0;
  const double abv[3] = {ab.x, ab.y, ab.z};
  for (int i = 0; i < 3; ++i) {
    nearest[i] = a[i] + t * abv[i];
    d2 += (p[i] - nearest[i]) * (p[i] - nearest[i]);
  }
  return d2;
}

// Even-odd over every loop of the face, in the plane's dominant projection;
// a point on a loop's boundary is inside.
bool inside_face(const std::vector<std::vector<std::array<double, 3>>> &loops, const vec_t &n,
                 const double p[3]) {
  // Drops the axis where the normal is largest, with ties going to x and then y, and tests in the
  // other two axes so the projected loop does not collapse. For example, n (0,0,1) drops z and
  // keeps u = x, v = y.
  const double an[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
  const int drop = an[0] >= an[1] && an[0] >= an[2] ? 0 : (an[1] >= an[2] ? 1 : 2);
  const int u = (drop + 1) % 3, v = (drop + 2) % 3;
  // Parity runs across all loops together, so a point inside a hole crosses both the outer loop
  // and the hole's loop and ends outside.
  bool inside = false;
  for (const auto &loop : loops)
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
      double nearest[3];
      // The boundary check comes before the crossing test, so a point within ON_BOUNDARY of any
      // edge, on an outer or an inner loop, counts as inside at once.
      if (segment_distance_sq(p, loop[j].data(), loop[i].data(), nearest) <= ON_BOUNDARY * ON_BOUNDARY)
        return true;
      const auto &a = loop[i];
      const auto &b = loop[j];
      // The half-open straddle test counts a vertex lying on p's v line once. It also guarantees
      // a[v] != b[v], so the division is only taken for edges that cross.
      if ((a[v] > p[v]) != (b[v] > p[v]) && p[u] < (b[u] - a[u]) * (p[v] - a[v]) / (b[v] - a[v]) + a[u])
        inside = !inside;
    }
  return inside;
}

// t is in multiples of the ray vector as given, not in unit lengths. index is the 1-based position
// of the target among the caller's targets.
struct ray_hit_s {
  double t;
  double point[3];
  MK_tag_t face;
  int index;
};

vec_t unit_normal(const std::vector<std::vector<std::array<double, 3>>> &loops) {
  // Uses the outer loop only; holes do not change the plane.
  vec_t n = newell(loops.front());
  const double length = std::sqrt(dot(n, n));
  return {n.x / length, n.y / length, n.z / length};
}

// Where the ray meets a cylindrical face, at or ahead of its origin.
void fire_at_cylinder(const entity_s &face, MK_tag_t transform, const double origin[3], const vec_t &d,
                      int index, std::vector<ray_hit_s> *hits) {
  mxk::cylinder_s c{};
  mxk::place_cylinder(face, transform, &c);
  const double dv[3] = {d.x, d.y, d.z};
  double t[2];
  const int count = mxk::line_meets_cylinder(c, origin, dv, t);
  for (int i = 0; i < count; ++i) {
    // Hits behind the origin are dropped, but t == 0 is kept, so a ray that starts on the face
    // reports that face.
    if (t[i] < 0)
      continue;
    ray_hit_s h{t[i], {origin[0] + t[i] * d.x, origin[1] + t[i] * d.y, origin[2] + t[i] * d.z}, face.tag, index};
    double uv[2];
    mxk::cylinder_parameters(c, h.point, uv);
    // A line generally meets the infinite cylinder twice; only points whose angle and height lie
    // within the face are kept.
    if (mxk::cylinder_face_holds(face, transform, c, uv))
      hits->push_back(h);
  }
}

} // namespace

// The point is assumed to lie on the face's plane already; it is not projected onto it.
bool mxk::planar_face_holds(const entity_s &face, MK_tag_t transform, const double p[3]) {
  const auto loops = placed_loops(face, transform);
  return inside_face(loops, unit_normal(loops), p);
}

int KI_rayfir(const std::vector<MK_tag_t> &targets, const std::vector<MK_tag_t> &transforms,
              int intersections, const double origin[3], const double ray[3], KI_ray_hits_s *out) {
  *out = KI_ray_hits_s{};
  // The result was reset before any check, so every error returns an empty hit list. Values are
  // checked before tags. intersections 0 means all hits.
  if (!finite3(origin) || !finite3(ray) || intersections < 0)
    return KI_ERR_BAD_VALUE;
  if (!check_targets(targets, transforms))
    return KI_ERR_BAD_TAG;
  const vec_t d{ray[0], ray[1], ray[2]};
  if (dot(d, d) == 0)
    return KI_ERR_BAD_VALUE;
  std::vector<ray_hit_s> hits;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const entity_s *body = mxk::find(targets[i], KI_CLASS_BODY);
    for (std::size_t f : body->faces) {
      const entity_s &face = kernel().entities[f];
      // Cylindrical faces use the parametric test; every other surface is treated as planar, using
      // its placed loops.
      if (face.surface == KI_SURFACE_CYLINDER) {
        fire_at_cylinder(face, transforms[i], origin, d, static_cast<int>(i) + 1, &hits);
        continue;
      }
      const auto loops = placed_loops(face, transforms[i]);
      vec_t n = newell(loops.front());
      const double length = std::sqrt(dot(n, n));
      n = {n.x / length, n.y / length, n.z / length};
      // along is the cosine between the normal and the ray, so the cut-off does not depend on the
      // ray's length.
      const double along = dot(n, d) / std::sqrt(dot(d, d));
      if (std::fabs(along) < PARALLEL)
        continue; // a ray along the face's plane does not pierce it
      // The plane passes through the first placed point of the outer loop. Dividing by n.d, with d
      // not made unit, keeps t in ray-vector units, the same as the cylinder hits.
      const double t = dot(n, sub(loops.front()[0].data(), origin)) / dot(n, d);
      if (t < 0)
        continue;
      ray_hit_s h{t, {origin[0] + t * d.x, origin[1] + t * d.y, origin[2] + t * d.z}, face.tag,
                  static_cast<int>(i) + 1};
      // Because boundary counts as inside, a ray through an edge shared by two faces is inside
      // both and yields two hits at the same t.
      if (inside_face(loops, n, h.point))
        hits.push_back(h);
    }
  }
  // Stable, so hits at equal t stay in target order and then face order.
  std::stable_sort(hits.begin(), hits.end(), [](const ray_hit_s &a, const ray_hit_s &b) { return a.t < b.t; });
  // For example, intersections 2 with five hits keeps the two nearest.
  if (intersections > 0 && static_cast<int>(hits.size()) > intersections)
    hits.resize(static_cast<std::size_t>(intersections));
  // The three outputs stay parallel: hit k has points[3k..3k+2], faces[k] and indices[k].
  for (const ray_hit_s &h : hits) {
    out->points.insert(out->points.end(), h.point, h.point + 3);
    out->faces.push_back(h.face);
    out->indices.push_back(h.index);
  }
  return KI_OK;
}

namespace {

// Closest points of the line o + t d and the segment a-b: the segment's
// point, its distance from the line and t.
double line_segment(const double o[3], const vec_t &d, const double a[3], const double b[3],
                    double point[3], double *t_out) {
  // Minimises |w + s ab - t d| with t free and s in [0, 1]. Setting both derivatives to zero gives
  // s = (de dw - dd ew) / denom and t = (dw + s de) / dd.
  const vec_t ab = sub(b, a);
  const vec_t w = sub(a, o);
  const double dd = dot(d, d), ee = dot(ab, ab), de = dot(d, ab);
  const double dw = dot(d, w), ew = dot(ab, w);
  const double denom = dd * ee - de * de;
  // When the line and segment are near parallel (denom tiny relative to dd ee), s starts at 0, the
  // start of the segment.
  double s = denom > 1e-18 * dd * ee ? std::clamp((de * dw - dd * ew) / denom, 0.0, 1.0) : 0.0;
  // With s fixed, the best t; then refine s for that t (clamped).
  double t = (dw + s * de) / dd;
  // After clamping, s is refitted to the t it produced and t is recomputed, so a clamped end pairs
  // with its own nearest point on the line. For example, a line along x through the origin and the
  // segment (0,1,0)-(0,1,2) give s = 0, t = 0 and distance 1.
  s = ee > 0 ? std::clamp((t * de - ew) / ee, 0.0, 1.0) : 0.0;
  t = (dw + s * de) / dd;
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const double abv[3] = {ab.x, ab.y, ab.z};
    const double dv[3] = {d.x, d.y, d.z};
    point[i] = a[i] + s * abv[i];
    const double q = o[i] + t * dv[i];
    d2 += (point[i] - q) * (point[i] - q);
  }
  *t_out = t;
  // t is measured along the whole line, so it can be negative.
  return std::sqrt(d2);
}

} // namespace

int KI_picken(const std::vector<MK_tag_t> &targets, const std::vector<MK_tag_t> &transforms,
              const double origin[3], const double ray[3], double radius, int, int,
              std::vector<KI_pick_hit_s> *out) {
  // Cleared first, so every error returns no hits. The two unnamed ints are ignored.
  out->clear();
  if (!finite3(origin) || !finite3(ray) || !std::isfinite(radius) || radius < 0)
    return KI_ERR_BAD_VALUE;
  if (!check_targets(targets, transforms))
    return KI_ERR_BAD_TAG;
  const vec_t d{ray[0], ray[1], ray[2]};
  if (dot(d, d) == 0)
    return KI_ERR_BAD_VALUE;
  std::vector<double> along;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const entity_s *body = mxk::find(targets[i], KI_CLASS_BODY);
    // Only edges are tested; vertices and faces are never picked.
    for (std::size_t e : body->edges) {
      const entity_s &edge = kernel().entities[e];
      double a[3], b[3];
      // Both ends are placed even for an arc edge, although the arc branch uses place_arc instead.
      mxk::apply_transform(transforms[i], kernel().entities[edge.ends[0]].point, a);
      mxk::apply_transform(transforms[i], kernel().entities[edge.ends[1]].point, b);
      // Starts with the edge's tag and its 1-based target index; the distance and point are filled
      // in below.
      KI_pick_hit_s h{edge.tag, static_cast<int>(i) + 1, 0, {0, 0, 0}};
      double t = 0;
      if (edge.arc) {
        mxk::arc_s arc{};
        mxk::place_arc(edge, transforms[i], &arc);
        const double dv[3] = {d.x, d.y, d.z};
        h.distance = mxk::arc_nearest_line(arc, origin, dv, h.point, &t);
      } else {
        h.distance = line_segment(origin, d, a, b, h.point, &t);
      }
      // The radius is inclusive. along keeps the t of each kept hit at the same position it has in
      // out.
      if (h.distance <= radius) {
        out->push_back(h);
        along.push_back(t);
      }
    }
  }
  // Sorted through an index permutation so along is available for the tie-break: nearest to the
  // ray first, then earliest along it, with remaining ties kept in target and edge order.
  std::vector<std::size_t> order(out->size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const auto &a = (*out)[x];
    const auto &b = (*out)[y];
    return a.distance != b.distance ? a.distance < b.distance : along[x] < along[y];
  });
  std::vector<KI_pick_hit_s> sorted;
  sorted.reserve(order.size());
  for (std::size_t i : order)
    sorted.push_back((*out)[i]);
  *out = std::move(sorted);
  return KI_OK;
}

int KI_clpten(MK_tag_t entity, MK_tag_t transform, const double point[3], double nearest[3],
              double *distance) {
  // Checks the point, then the transform, then that the entity is an edge or a face. On error,
  // nearest and distance are left untouched.
  if (!finite3(point))
    return KI_ERR_BAD_VALUE;
  if (transform != 0 && !mxk::is_transform(transform))
    return KI_ERR_BAD_TAG;
  const entity_s *e = mxk::find(entity, KI_CLASS_NONE);
  if (e == nullptr || (e->kind != KI_CLASS_EDGE && e->kind != KI_CLASS_FACE))
    return KI_ERR_BAD_TAG;
  // best holds a squared distance; nearest is written only when a candidate beats it.
  double best = HUGE_VAL;
  auto try_segment = [&](const double a[3], const double b[3]) {
    double q[3];
    const double d2 = segment_distance_sq(point, a, b, q);
    if (d2 < best) {
      best = d2;
      std::copy_n(q, 3, nearest);
    }
  };
  auto try_edge = [&](const entity_s &edge) {
    if (edge.arc) {
      mxk::arc_s arc{};
      mxk::place_arc(edge, transform, &arc);
      double q[3];
      mxk::arc_nearest_point(arc, point, q);
      const double d2 = (point[0] - q[0]) * (point[0] - q[0]) + (point[1] - q[1]) * (point[1] - q[1]) +
                        (point[2] - q[2]) * (point[2] - q[2]);
      if (d2 < best) {
        best = d2;
        std::copy_n(q, 3, nearest);
      }
      return;
    }
    double a[3], b[3];
    mxk::apply_transform(transform, kernel().entities[edge.ends[0]].point, a);
    mxk::apply_transform(transform, kernel().entities[edge.ends[1]].point, b);
    try_segment(a, b);
  };
  if (e->kind == KI_CLASS_EDGE) {
    try_edge(*e);
  } else if (e->surface == KI_SURFACE_CYLINDER) {
    // Inside the face the nearest point lies straight out from the axis;
    // otherwise on its boundary.
    mxk::cylinder_s c{};
    mxk::place_cylinder(*e, transform, &c);
    double uv[2], q[3];
    mxk::cylinder_parameters(c, point, uv);
    // Inside the face, the radial foot is the answer; otherwise every edge of every loop is tried,
    // arcs included.
    if (mxk::cylinder_face_holds(*e, transform, c, uv)) {
      mxk::cylinder_point(c, uv, q);
      best = (point[0] - q[0]) * (point[0] - q[0]) + (point[1] - q[1]) * (point[1] - q[1]) +
             (point[2] - q[2]) * (point[2] - q[2]);
      std::copy_n(q, 3, nearest);
    } else {
      for (std::size_t l : e->loops)
        for (std::size_t x : kernel().entities[l].edges)
          try_edge(kernel().entities[x]);
    }
  } else {
    const auto loops = placed_loops(*e, transform);
    vec_t n = newell(loops.front());
    const double length = std::sqrt(dot(n, n));
    n = {n.x / length, n.y / length, n.z / length};
    // off is the signed height above the plane through the outer loop's first point, so off * off
    // is the squared distance when the foot lies in the face.
    const double off = dot(n, sub(point, loops.front()[0].data()));
    const double foot[3] = {point[0] - off * n.x, point[1] - off * n.y, point[2] - off * n.z};
    if (inside_face(loops, n, foot)) {
      best = off * off;
      std::copy_n(foot, 3, nearest);
    } else {
      // Outside the face, the nearest point lies on some placed loop segment, holes included.
      for (const auto &loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i)
          try_segment(loop[i].data(), loop[(i + 1) % loop.size()].data());
    }
  }
  // distance may be null; nearest is still filled.
  if (distance != nullptr)
    *distance = std::sqrt(best);
  return KI_OK;
}

void KI_error_vset_hit_list(int, int) {}
