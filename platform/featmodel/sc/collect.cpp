// What each rule kind collects from the model: faces by region, tangency,
// feature, body and adjacency; edges by chain, tangency, body, sheet
// boundary, face and vertex; curves of features and their chains. Every
// step asks the kernel's indices for the few entities next to the last
// one, never the whole body.
#include "featmodel/sc/rules.h"
#include "sc_internal.h"

#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include "mxkernel/topology.h"

namespace scm {
namespace {

using tags_t = std::vector<SC_tag_t>;

// A negative, infinite or NaN angle tolerance is rejected, so 0 (only exact continuations) is the
// smallest accepted value.
bool bad_angle(double angle) { return !std::isfinite(angle) || angle < 0; }
bool bad_length(double length) { return !std::isfinite(length) || length < 0; }

// A list counts as given only when it has a positive count and a tag array; callers treat anything
// else as SC_ERR_EMPTY_INPUT, not as an empty result.
bool listed(const SC_entities_input_s &in) { return in.count > 0 && in.tags != nullptr; }

// The entity must have a nonzero tag and report FEATURE_TYPE; the subtype is read but not used.
bool is_feature(SC_tag_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  return tag != 0 && type == FEATURE_TYPE;
}

// Appends only tags not yet in `seen`, so the output keeps first-occurrence order. Several rules
// or sources can share one `seen` to merge without duplicates.
void add_unique(tags_t *out, std::unordered_set<SC_tag_t> *seen, const tags_t &more) {
  for (SC_tag_t t : more)
    if (seen->insert(t).second)
      out->push_back(t);
}

// The middle of a face's edge, model units.
std::array<double, 3> middle_of(SC_tag_t edge) {
  // A two-point polyline gives the midpoint of its segment; a longer one gives its middle vertex
  // (index 2 of 5); an empty one gives the origin.
  const auto points = polyline(edge);
  if (points.size() == 2)
    return {(points[0][0] + points[1][0]) / 2, (points[0][1] + points[1][1]) / 2, (points[0][2] + points[1][2]) / 2};
  return points.empty() ? std::array<double, 3>{0, 0, 0} : points[points.size() / 2];
}

// ---- Faces ----

int face_boundary(const SC_region_input_s &in, std::unordered_set<SC_tag_t> *boundary) {
  // Stop faces come from two sources: the explicit boundary list, and whatever each boundary rule
  // collects. This recursion through collect means a boundary rule can itself be any rule kind.
  for (int i = 0; i < in.boundary_count && in.boundary != nullptr; ++i)
    boundary->insert(in.boundary[i]);
  // The first boundary rule that fails aborts the whole region with that rule's error.
  for (int i = 0; i < in.rule_count && in.rule_kinds != nullptr && in.rule_inputs != nullptr; ++i) {
    tags_t faces;
    if (const int error = collect(in.rule_kinds[i], &in.rule_inputs[i], false, &faces); error != 0)
      return error;
    boundary->insert(faces.begin(), faces.end());
  }
  return 0;
}

// Region and tangent rules grow from the seed face across shared edges. A neighbour listed in the
// boundary set is never entered, so the boundary fences the region in.
int region_faces(int kind, const SC_region_input_s &in, tags_t *out) {
  if (in.seed == 0)
    return SC_ERR_EMPTY_INPUT;
  if (!is_face(in.seed))
    return SC_ERR_BAD_ENTITY;
  // Only the tangent kind checks the angle tolerance; a plain region ignores it.
  const bool tangent = kind == SC_FACE_TANGENT_FACES;
  if (tangent && bad_angle(in.angle_tolerance))
    return SC_ERR_BAD_VALUE;
  std::unordered_set<SC_tag_t> boundary;
  if (const int error = face_boundary(in, &boundary); error != 0)
    return error;
  *out = grow(in.seed, [&](SC_tag_t face, tags_t *next) {
    // Each neighbour is found through the current face's edges and the faces on those edges.
    for (SC_tag_t edge : edges_of_face(face))
      for (SC_tag_t other : faces_of_edge(edge)) {
        if (other == face || boundary.count(other) != 0)
          continue;
        if (tangent) {
          // The bend is measured at one sample, the edge's middle, so a tangent rule judges each
          // shared edge by that single point.
          const auto mid = middle_of(edge);
          double n1[3], n2[3];
          // Normals as lines: a sheet's faces need not agree on a side.
          const double bend = face_normal_at(face, mid.data(), n1) && face_normal_at(other, mid.data(), n2)
                                  ? angle_between(n1, n2)
                                  : 90.0;
          // Folding the angle makes opposite normals count as aligned. A 178° bend gives min(178,
          // 2) = 2°, which passes a 5° tolerance. If either normal is unavailable, the bend is
          // taken as 90° and the face stays out unless the tolerance is at least 90.
          if (std::min(bend, 180 - bend) > in.angle_tolerance + SLACK)
            continue;
        }
        next->push_back(other);
      }
  });
  return 0;
}

// Each face kind validates its input before collecting. Any tag of the wrong type fails the whole
// rule rather than being skipped.
int collect_faces(int kind, const QJ_SC_input_data_s *input, tags_t *out) {
  switch (kind) {
  case SC_FACE_DUMB_FACES:
    if (!listed(input->entities))
      return SC_ERR_EMPTY_INPUT;
    for (int i = 0; i < input->entities.count; ++i)
      if (!is_face(input->entities.tags[i]))
        return SC_ERR_BAD_ENTITY;
    // Listed faces are copied as given, duplicates and order included, unlike listed edges, which
    // are de-duplicated.
    out->assign(input->entities.tags, input->entities.tags + input->entities.count);
    return 0;
  case SC_FACE_REGION_FACES:
  case SC_FACE_TANGENT_FACES: return region_faces(kind, input->region, out);
  case SC_FACE_FEATURE_FACES: {
    if (!listed(input->entities))
      return SC_ERR_EMPTY_INPUT;
    // Faces of several features are merged in feature order without repeats.
    std::unordered_set<SC_tag_t> seen;
    for (int i = 0; i < input->entities.count; ++i) {
      if (!is_feature(input->entities.tags[i]))
        return SC_ERR_BAD_ENTITY;
      add_unique(out, &seen, faces_of_feature(input->entities.tags[i]));
    }
    return 0;
  }
  case SC_FACE_BODY_FACES:
    if (input->body.body == 0)
      return SC_ERR_EMPTY_INPUT;
    if (!is_body(input->body.body))
      return SC_ERR_BAD_ENTITY;
    *out = faces_of_body(input->body.body);
    return 0;
  // Collects the faces across each edge of the seed face, one ring deep. The seed goes into `seen`
  // first, so it never lists itself.
  case SC_FACE_ADJACENT_FACES: {
    const SC_tag_t seed = input->adjacent.face;
    if (seed == 0)
      return SC_ERR_EMPTY_INPUT;
    if (!is_face(seed))
      return SC_ERR_BAD_ENTITY;
    std::unordered_set<SC_tag_t> seen{seed};
    for (SC_tag_t edge : edges_of_face(seed))
      add_unique(out, &seen, faces_of_edge(edge));
    return 0;
  }
  default: return SC_ERR_BAD_KIND;
  }
}

// ---- Edges ----

// The direction of travel along an edge arriving at its end `end`
// (leaving = false) or leaving from it (leaving = true).
bool travel(SC_tag_t edge, int end, bool leaving, double out[3]) {
  // The kernel gives the tangents at both ends; failing that, no direction exists and callers skip
  // the edge.
  double start_tangent[3], end_tangent[3];
  if (MK_EDGE_ask_end_tangents(pxtag(edge), start_tangent, end_tangent) != KI_OK)
    return false;
  // End 0 picks the start tangent, end 1 the end tangent.
  const double *t = end == 0 ? start_tangent : end_tangent;
  // Arriving at the end vertex, or leaving from the start vertex, runs along the edge.
  const double sign = (end == 1) != leaving ? 1.0 : -1.0;
  // Arriving at end 1 or leaving from end 0 follows the tangent as given (sign +1). Arriving at
  // end 0 or leaving from end 1 runs against it (sign −1). For example, arriving at an edge's
  // start means moving backwards along it.
  for (int i = 0; i < 3; ++i)
    out[i] = sign * t[i];
  return true;
}

// The edges continuing `edge` through its end `end` tangentially.
void tangent_through(SC_tag_t edge, int end, double angle, tags_t *next) {
  // The incoming direction is taken at `end`. Each other edge at that end is compared by its
  // outgoing direction from the vertex it shares, so a straight continuation measures 0°.
  double in[3];
  if (!travel(edge, end, false, in))
    return;
  for (SC_tag_t other : edges_at_end(edge, end)) {
    int a = 0, b = 0;
    // shared_vertex reports which end of `other` touches the vertex. Edges that meet the end
    // without sharing a vertex are left out.
    if (other == edge || !shared_vertex(edge, other, &a, &b))
      continue;
    double out[3];
    // `other` leaves the shared vertex through its end b.
    if (travel(other, b, true, out) && angle_between(in, out) <= angle + SLACK)
      next->push_back(other);
  }
}

// The path from the start to the end over `next`, trying first the
// start's end `first_end`, then its other end; the whole chain when the
// end is not reached.
tags_t path_between(SC_tag_t start, SC_tag_t end, int first_end,
                    const std::function<void(SC_tag_t, int, tags_t *)> &through) {
  // After the first step, each edge is expanded through both of its ends.
  auto all_through = [&](SC_tag_t e, tags_t *next) {
    through(e, 0, next);
    through(e, 1, next);
  };
  // Each side is a separate breadth-first search. The first step leaves the start only through
  // that side, so the pick's direction is tried before the opposite one.
  for (int side : {first_end, 1 - first_end}) {
    // The start's parent is 0, which ends the walk back along the path. This relies on 0 never
    // being a real tag.
    std::unordered_map<SC_tag_t, SC_tag_t> parent{{start, 0}};
    tags_t frontier;
    through(start, side, &frontier);
    tags_t queue;
    for (SC_tag_t t : frontier)
      if (parent.emplace(t, start).second)
        queue.push_back(t);
    // The search stops as soon as `end` is discovered, so the result is a shortest path in steps.
    // Returning into `start` is refused, so no path loops back through it.
    for (std::size_t i = 0; i < queue.size() && parent.count(end) == 0; ++i) {
      tags_t next;
      all_through(queue[i], &next);
      for (SC_tag_t t : next)
        if (t != start && parent.emplace(t, queue[i]).second)
          queue.push_back(t);
    }
    // The walk runs from `end` back to `start` and is then reversed. With start A, first_end 1,
    // A→B through end 1 and B→C = end, the result is A, B, C.
    if (parent.count(end) != 0) {
      tags_t path;
      for (SC_tag_t at = end; at != 0; at = parent.at(at))
        path.push_back(at);
      return tags_t(path.rbegin(), path.rend());
    }
  }
  // If neither direction reaches `end`, the whole chain through both ends of the start is returned
  // instead.
  return grow(start, all_through);
}

// The face both edges bound, 0 for none.
SC_tag_t common_face(SC_tag_t a, SC_tag_t b) {
  // Returns the first face of `a`, in the kernel's order, that `b` also bounds.
  const tags_t fa = faces_of_edge(a), fb = faces_of_edge(b);
  for (SC_tag_t f : fa)
    for (SC_tag_t g : fb)
      if (f == g)
        return f;
  return 0;
}

// Only laminar edges (sheet boundaries) continue the chain.
void laminar_through(SC_tag_t edge, int end, tags_t *next) {
  for (SC_tag_t other : edges_at_end(edge, end))
    if (other != edge && is_laminar(other))
      next->push_back(other);
}

// The edges of a face continuing an edge of it through its end `end`.
void face_edges_through(const std::unordered_set<SC_tag_t> &of_face, SC_tag_t edge, int end, tags_t *next) {
  // Restricting continuations to one face's edges keeps the path on that face's boundary.
  for (SC_tag_t other : edges_at_end(edge, end))
    if (other != edge && of_face.count(other) != 0)
      next->push_back(other);
}

// For a tangent chain, an end of 0 or equal to the start means the whole chain. For a plain chain,
// the strategy is chosen by what the start and end share. Order matters: a common face wins over
// laminar chaining, and when nothing applies only the start edge is returned.
int chain_edges(int kind, const SC_chain_input_s &in, tags_t *out) {
  if (in.start == 0)
    return SC_ERR_EMPTY_INPUT;
  if (!is_edge(in.start) || (in.end != 0 && !is_edge(in.end)))
    return SC_ERR_BAD_ENTITY;
  // from_end selects the start edge's end 1 as the first direction tried.
  const int first_end = in.from_end ? 1 : 0;
  if (kind == SC_EDGE_TANGENT_EDGES) {
    if (bad_angle(in.angle_tolerance))
      return SC_ERR_BAD_VALUE;
    auto through = [&](SC_tag_t e, int end, tags_t *next) { tangent_through(e, end, in.angle_tolerance, next); };
    if (in.end == 0 || in.end == in.start)
      *out = grow(in.start, [&](SC_tag_t e, tags_t *next) { through(e, 0, next), through(e, 1, next); });
    else
      *out = path_between(in.start, in.end, first_end, through);
    return 0;
  }
  // A plain chain ending where it starts is just that edge, whereas a tangent chain in the same
  // case grows fully.
  if (in.end == in.start) {
    *out = {in.start};
    return 0;
  }
  if (in.end != 0) {
    // When both edges bound one face, the path runs around that face even if they are also
    // laminar.
    if (const SC_tag_t face = common_face(in.start, in.end); face != 0) {
      // Round the face the way the pick says (through the start edge's end
      // vertex when from_end).
      const tags_t in_face = edges_of_face(face);
      const std::unordered_set<SC_tag_t> of_face(in_face.begin(), in_face.end());
      *out = path_between(in.start, in.end, first_end,
                          [&](SC_tag_t e, int end, tags_t *next) { face_edges_through(of_face, e, end, next); });
      return 0;
    }
  }
  // Laminar chaining needs the end, if given, to be laminar and on the same body. Otherwise the
  // rule falls back to the start edge alone.
  if (is_laminar(in.start) && (in.end == 0 || (is_laminar(in.end) && body_of(in.end) == body_of(in.start)))) {
    if (in.end == 0)
      *out = grow(in.start, [](SC_tag_t e, tags_t *next) { laminar_through(e, 0, next), laminar_through(e, 1, next); });
    else
      *out = path_between(in.start, in.end, first_end, laminar_through);
    return 0;
  }
  *out = {in.start};
  return 0;
}

int collect_edges(int kind, const QJ_SC_input_data_s *input, tags_t *out) {
  // `seen` is shared by whichever case runs, so every edge kind returns its edges without repeats.
  std::unordered_set<SC_tag_t> seen;
  switch (kind) {
  case SC_EDGE_DUMB_EDGES:
    if (!listed(input->entities))
      return SC_ERR_EMPTY_INPUT;
    for (int i = 0; i < input->entities.count; ++i)
      if (!is_edge(input->entities.tags[i]))
        return SC_ERR_BAD_ENTITY;
    add_unique(out, &seen, tags_t(input->entities.tags, input->entities.tags + input->entities.count));
    return 0;
  case SC_EDGE_CHAIN_EDGES:
  case SC_EDGE_TANGENT_EDGES: return chain_edges(kind, input->chain, out);
  // Both kinds take the body's edges in the kernel's order. The sheet-boundary kind keeps only the
  // laminar ones.
  case SC_EDGE_BODY_EDGES:
  case SC_EDGE_SHBNDARY_EDGES:
    if (input->body.body == 0)
      return SC_ERR_EMPTY_INPUT;
    if (!is_body(input->body.body))
      return SC_ERR_BAD_ENTITY;
    for (SC_tag_t e : edges_of_body(input->body.body))
      if (kind == SC_EDGE_BODY_EDGES || is_laminar(e))
        out->push_back(e);
    return 0;
  // Boundary edges are the union of each listed face's edges. Edges shared by two listed faces
  // appear once.
  case SC_EDGE_BOUNDARY_EDGES:
    if (!listed(input->entities))
      return SC_ERR_EMPTY_INPUT;
    for (int i = 0; i < input->entities.count; ++i) {
      if (!is_face(input->entities.tags[i]))
        return SC_ERR_BAD_ENTITY;
      add_unique(out, &seen, edges_of_face(input->entities.tags[i]));
    }
    return 0;
  case SC_EDGE_VERTEX_EDGES:
  case SC_EDGE_VERTEX_TANGENT_EDGES: {
    const SC_vertex_input_s &in = input->vertex;
    if (in.edge == 0)
      return SC_ERR_EMPTY_INPUT;
    if (!is_edge(in.edge))
      return SC_ERR_BAD_ENTITY;
    // near_start picks which vertex of the edge is used: end 0 if set, otherwise end 1.
    const int end = in.near_start ? 0 : 1;
    // The plain vertex kind takes the edge and every edge at that vertex, with no angle test.
    if (kind == SC_EDGE_VERTEX_EDGES) {
      add_unique(out, &seen, {in.edge});
      add_unique(out, &seen, edges_at_end(in.edge, end));
      return 0;
    }
    if (bad_angle(in.angle_tolerance))
      return SC_ERR_BAD_VALUE;
    // The tangent vertex kind takes one step only: the edge and its direct tangent continuations
    // through that vertex, not the whole chain.
    tags_t next{in.edge};
    tangent_through(in.edge, end, in.angle_tolerance, &next);
    add_unique(out, &seen, next);
    return 0;
  }
  // Each start gets its own complete tangent chain (no end edge). The chains are merged in start
  // order, and the first failing start fails the rule.
  case SC_EDGE_MULTI_TANGENT_EDGES: {
    const SC_multi_tangent_input_s &in = input->multi_tangent;
    if (in.count <= 0 || in.starts == nullptr)
      return SC_ERR_EMPTY_INPUT;
    for (int i = 0; i < in.count; ++i) {
      SC_chain_input_s one{in.starts[i], 0, false, in.angle_tolerance, in.tangent};
      tags_t chain;
      if (const int error = chain_edges(SC_EDGE_TANGENT_EDGES, one, &chain); error != 0)
        return error;
      add_unique(out, &seen, chain);
    }
    return 0;
  }
  default: return SC_ERR_BAD_KIND;
  }
}

// ---- Curves ----

// The ends of a set of curves and edges filed in cells of the chaining
// tolerance, so that the curves meeting an end are found among few.
class end_index_c {
public:
  // The tolerance is raised to at least SLACK so that cell() never divides by zero when the
  // chaining tolerance is 0.
  end_index_c(const tags_t &candidates, double tolerance) : tolerance_(std::max(tolerance, SLACK)) {
    for (SC_tag_t t : candidates) {
      const auto points = polyline(t);
      // Entities whose polyline has fewer than two points get no ends. end_of then returns null
      // for them, and they neither chain nor are found.
      if (points.size() < 2)
        continue;
      ends_[t] = {points.front(), points.back()};
      for (int e = 0; e < 2; ++e)
        cells_[key(ends_[t][static_cast<std::size_t>(e)].data())].push_back({t, e});
    }
  }
  // Curves with an end within the tolerance of `p`.
  void near(const double p[3], std::vector<std::pair<SC_tag_t, int>> *out) const {
    // Cells are twice the tolerance wide, so any end within the tolerance lies in the point's cell
    // or one of its 26 neighbours. For tolerance 0.5 the cells are 1 wide, and x = 2.3 falls in
    // cell 2.
    const long long c[3] = {cell(p[0]), cell(p[1]), cell(p[2])};
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz) {
          const auto at = cells_.find(hash(c[0] + dx, c[1] + dy, c[2] + dz));
          if (at == cells_.end())
            continue;
          // Buckets are keyed by a hash, so different cells can share one. The exact distance test
          // is what decides a match.
          for (const auto &[t, e] : at->second)
            if (distance(ends_.at(t)[static_cast<std::size_t>(e)].data(), p) <= tolerance_ + SLACK)
              out->push_back({t, e});
        }
  }
  const std::array<double, 3> *end_of(SC_tag_t t, int e) const {
    const auto at = ends_.find(t);
    return at == ends_.end() ? nullptr : &at->second[static_cast<std::size_t>(e)];
  }

private:
  long long cell(double v) const { return static_cast<long long>(std::floor(v / (2 * tolerance_))); }
  // Mixes the three cell indices into one key by multiplying with large constants and XOR-ing.
  static std::uint64_t hash(long long x, long long y, long long z) {
    return static_cast<std::uint64_t>(x) * 73856093u ^ static_cast<std::uint64_t>(y) * 19349663u ^
           static_cast<std::uint64_t>(z) * 83492791u;
  }
  std::uint64_t key(const double p[3]) const { return hash(cell(p[0]), cell(p[1]), cell(p[2])); }
  double tolerance_;
  // Each entity's first and last polyline points, indexed by end 0 and 1.
  std::unordered_map<SC_tag_t, std::array<std::array<double, 3>, 2>> ends_;
  // Bucket key to the (entity, end) pairs whose end falls in that cell.
  std::unordered_map<std::uint64_t, std::vector<std::pair<SC_tag_t, int>>> cells_;
};

// The candidates meeting `curve` at its end `end` (tangentially when the
// angle is not negative).
void meeting(const end_index_c &index, SC_tag_t curve, int end, double angle, tags_t *next) {
  const auto *p = index.end_of(curve, end);
  if (p == nullptr)
    return;
  std::vector<std::pair<SC_tag_t, int>> near;
  index.near(p->data(), &near);
  double in[3];
  // A negative angle means ends only need to touch. With an angle, failing to get the incoming
  // direction turns every candidate away.
  const bool tangent = angle >= 0 && travel_direction(curve, end, false, in);
  for (const auto &[other, e] : near) {
    if (other == curve)
      continue;
    double out[3];
    // In tangent mode a candidate must leave its touching end within the angle of the arrival
    // direction.
    if (angle >= 0 && (!tangent || !travel_direction(other, e, true, out) || angle_between(in, out) > angle + SLACK))
      continue;
    next->push_back(other);
  }
}

tags_t chain_among(const tags_t &candidates, SC_tag_t seed, SC_tag_t end, bool from_end, double tolerance,
                   double angle) {
  tags_t all = candidates;
  // The seed joins the candidates if absent, so its own ends are indexed and the chain can start
  // from it.
  if (std::find(all.begin(), all.end(), seed) == all.end())
    all.push_back(seed);
  const end_index_c index(all, tolerance);
  auto through = [&](SC_tag_t c, int e, tags_t *next) { meeting(index, c, e, angle, next); };
  // With no separate end, the chain grows from the seed through both of its ends; otherwise a path
  // to the end is sought.
  if (end == 0 || end == seed)
    return grow(seed, [&](SC_tag_t c, tags_t *next) { through(c, 0, next), through(c, 1, next); });
  return path_between(seed, end, from_end ? 1 : 0, through);
}

int collect_curves(int kind, const QJ_SC_input_data_s *input, tags_t *out) {
  std::unordered_set<SC_tag_t> seen;
  switch (kind) {
  case SC_CURVE_DUMB_CURVES:
    if (!listed(input->entities))
      return SC_ERR_EMPTY_INPUT;
    // Listed curve rules accept curves, points and edges alike, de-duplicated in list order.
    for (int i = 0; i < input->entities.count; ++i)
      if (!is_curve(input->entities.tags[i]) && !is_point(input->entities.tags[i]) &&
          !is_edge(input->entities.tags[i]))
        return SC_ERR_BAD_ENTITY;
    add_unique(out, &seen, tags_t(input->entities.tags, input->entities.tags + input->entities.count));
    return 0;
  case SC_CURVE_FEATURE_CURVES:
    if (!listed(input->entities))
      return SC_ERR_EMPTY_INPUT;
    for (int i = 0; i < input->entities.count; ++i) {
      if (!is_feature(input->entities.tags[i]))
        return SC_ERR_BAD_ENTITY;
      tags_t curves;
      SC_CURVE_ask_feature_curves(input->entities.tags[i], &curves);
      add_unique(out, &seen, curves);
    }
    return 0;
  // Chains only among the curves of the given feature, starting at the seed. These kinds always
  // grow the whole chain, since no end is passed.
  case SC_CURVE_FEATURE_CHAIN:
  case SC_CURVE_FEATURE_TANGENT_CHAIN: {
    const SC_feature_chain_input_s &in = input->feature_chain;
    if (in.seed == 0)
      return SC_ERR_EMPTY_INPUT;
    if (!is_curve(in.seed) && !is_edge(in.seed))
      return SC_ERR_BAD_ENTITY;
    const bool tangent = kind == SC_CURVE_FEATURE_TANGENT_CHAIN;
    // The chaining tolerance is checked for both kinds, the angle only for the tangent kind, which
    // passes −1 otherwise to turn the tangency test off.
    if (bad_length(in.chaining_tolerance) || (tangent && bad_angle(in.angle_tolerance)))
      return SC_ERR_BAD_VALUE;
    tags_t curves;
    SC_CURVE_ask_feature_curves(in.feature, &curves);
    *out = chain_among(curves, in.seed, 0, false, in.chaining_tolerance, tangent ? in.angle_tolerance : -1);
    return 0;
  }
  case SC_CURVE_FILLET_CHAIN: {
    const SC_fillet_input_s &in = input->fillet;
    if (in.seed == 0)
      return SC_ERR_EMPTY_INPUT;
    if (bad_length(in.chaining_tolerance) || (in.tangent && bad_angle(in.angle_tolerance)))
      return SC_ERR_BAD_VALUE;
    tags_t candidates;
    // Candidates are pooled from three sources without repeats: the features' curves, the edges of
    // listed bodies (tags that are not bodies are skipped), then individual curves.
    for (int i = 0; i < in.feature_count && in.features != nullptr; ++i) {
      tags_t curves;
      SC_CURVE_ask_feature_curves(in.features[i], &curves);
      add_unique(&candidates, &seen, curves);
    }
    for (int i = 0; i < in.body_count && in.bodies != nullptr; ++i)
      if (is_body(in.bodies[i]))
        add_unique(&candidates, &seen, edges_of_body(in.bodies[i]));
    for (int i = 0; i < in.curve_count && in.curves != nullptr; ++i)
      add_unique(&candidates, &seen, {in.curves[i]});
    *out = chain_among(candidates, in.seed, in.end, in.direction, in.chaining_tolerance,
                       in.tangent ? in.angle_tolerance : -1);
    return 0;
  }
  default: return SC_ERR_BAD_KIND;
  }
}

} // namespace

// Each rule kind is routed by its class. The output is cleared on entry and again on any error, so
// a caller never sees a partial list.
int collect(int kind, const QJ_SC_input_data_s *input, bool flag, std::vector<SC_tag_t> *out) {
  out->clear();
  if (input == nullptr)
    return SC_ERR_EMPTY_INPUT;
  (void)flag;
  int error = SC_ERR_BAD_KIND;
  switch (SC_class_of_kind(kind)) {
  case SC_FACE_c: error = collect_faces(kind, input, out); break;
  case SC_EDGE_c: error = collect_edges(kind, input, out); break;
  case SC_CURVE_c: error = collect_curves(kind, input, out); break;
  case SC_NO_CLASS:
    // The only classless kind accepted is plain objects, copied without type checks. Any other
    // classless kind ends as SC_ERR_BAD_KIND.
    if (kind == SC_DUMB_OBJECTS) {
      if (!listed(input->entities))
        return SC_ERR_EMPTY_INPUT;
      out->assign(input->entities.tags, input->entities.tags + input->entities.count);
      return 0;
    }
    break;
  }
  if (error != 0)
    out->clear();
  return error;
}

} // namespace scm

// The per-class entry points refuse kinds of another class with SC_ERR_BAD_KIND and an emptied
// output before collecting anything.
int SC_FACE_find_collected_faces_from_kveids(int kind, const QJ_SC_input_data_s *input, std::vector<SC_tag_t> *out) {
  if (SC_class_of_kind(kind) != SC_FACE_c) {
    out->clear();
    return SC_ERR_BAD_KIND;
  }
  return scm::collect(kind, input, false, out);
}

int SC_EDGE_find_collected_edges_from_kveids(int kind, const QJ_SC_input_data_s *input, bool flag,
                                             std::vector<SC_tag_t> *out) {
  if (SC_class_of_kind(kind) != SC_EDGE_c) {
    out->clear();
    return SC_ERR_BAD_KIND;
  }
  return scm::collect(kind, input, flag, out);
}

int SC_CURVE_find_collected_curves_from_kveids(int kind, const QJ_SC_input_data_s *input, bool flag,
                                               std::vector<SC_tag_t> *out) {
  if (SC_class_of_kind(kind) != SC_CURVE_c) {
    out->clear();
    return SC_ERR_BAD_KIND;
  }
  return scm::collect(kind, input, flag, out);
}
