// The body lines of a model file: bodies, the loops of their planar faces
// and the placements of body occurrences, checked as a modelling kernel
// would check a body before taking it.
#include "solid_lines_internal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace solids {
namespace {

// The type lookup must report for bodies, faces and edges; the subtypes below tell these apart.
constexpr int SOLID_TYPE = 70;
constexpr int BODY_SUBTYPE = 0;
constexpr int FACE_SUBTYPE = 2;
constexpr int EDGE_SUBTYPE = 3;
constexpr int MIN_LOOP_VERTICES = 3;
// Relative to the loop's size: shorter edges, thinner loops and points
// further off the loop's plane are refused.
constexpr double RELATIVE_TOLERANCE = 1e-9;
constexpr double ROTATION_TOLERANCE = 1e-6;

// Parses the whole text as one T with from_chars: empty text, a leading space or trailing
// characters fail, so "12x" is refused because ptr stops at the x.
template <typename T> bool number(std::string_view text, T *out) {
  if (text.empty())
    return false;
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end;
}

// Reads exactly n comma-separated finite numbers: with n = 3, "1,2" fails because a comma is
// wanted after the 2, and "1,2,3,4" fails because a comma is left over.
bool finite_numbers(std::string_view text, double *out, int n) {
  for (int i = 0; i < n; ++i) {
    const auto comma = text.find(',');
    if ((i < n - 1) != (comma != std::string_view::npos))
      return false;
    if (!number(text.substr(0, comma), &out[i]) || !std::isfinite(out[i]))
      return false;
    text.remove_prefix(i < n - 1 ? comma + 1 : text.size());
  }
  return true;
}

std::string at_line(int line, const std::string &why) {
  return "line " + std::to_string(line) + ": " + why;
}

double distance(const double a[3], const double b[3]) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Whether the loop is flat and has an area: Newell's normal, then every
// vertex's distance from the plane through the centroid.
std::string check_loop_shape(const loop_s &loop) {
  const auto &v = loop.vertices;
  const std::size_t n = v.size();
  // The tolerance scales with the loop's span from its first vertex and is never below 1e-9.
  double size = 0;
  for (std::size_t i = 0; i < n; ++i)
    size = std::max(size, distance(v[i].point, v[0].point));
  const double tolerance = std::max(size, 1.0) * RELATIVE_TOLERANCE;
  double normal[3] = {0, 0, 0};
  double centre[3] = {0, 0, 0};
  for (std::size_t i = 0; i < n; ++i) {
    const double *a = v[i].point;
    const double *b = v[(i + 1) % n].point;
    if (distance(a, b) <= tolerance)
      return "the loop has an edge of no length";
    // Newell's sums: the normal's length is twice the loop's area, 2 for a unit square.
    normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
    normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
    normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    for (int k = 0; k < 3; ++k)
      centre[k] += a[k] / static_cast<double>(n);
  }
  const double twice_area = std::hypot(normal[0], normal[1], normal[2]);
  // The area bound is tolerance times size, so it grows with the square of the loop's span.
  if (twice_area <= tolerance * size)
    return "the loop is degenerate (it bounds no area)";
  for (double &c : normal)
    c /= twice_area;
  for (const vertex_s &x : v) {
    const double off = (x.point[0] - centre[0]) * normal[0] + (x.point[1] - centre[1]) * normal[1] +
                       (x.point[2] - centre[2]) * normal[2];
    // Flatness allows a thousand times the edge tolerance, 1e-5 for a loop spanning 10.
    if (std::fabs(off) > tolerance * 1e3)
      return "the face is not planar";
  }
  return {};
}

std::string read_body(store_s &store, const std::vector<std::string_view> &w, int line) {
  std::uint32_t tag = 0;
  if (w.size() != 3 || !number(w[1], &tag) || tag == 0 || (w[2] != "solid" && w[2] != "sheet"))
    return "\"body\" needs a tag and \"solid\" or \"sheet\"";
  if (!store.bodies.emplace(tag, body_s{w[2] == "sheet", line}).second)
    return "body " + std::to_string(tag) + " is given twice";
  return {};
}

// Reads "loop <face> <body> x,y,z:edge ...", where each edge runs from its vertex to the next and
// the last edge closes the loop; every loop must be planar.
std::string read_loop(store_s &store, const std::vector<std::string_view> &w, int line) {
  loop_s loop;
  loop.line = line;
  std::uint32_t body = 0;
  if (w.size() < 3 || !number(w[1], &loop.face) || loop.face == 0 || !number(w[2], &body) || body == 0)
    return "\"loop\" needs a face, a body and its vertices";
  for (std::size_t i = 3; i < w.size(); ++i) {
    vertex_s v{};
    const auto colon = w[i].find(':');
    if (colon == std::string_view::npos || !finite_numbers(w[i].substr(0, colon), v.point, 3) ||
        !number(w[i].substr(colon + 1), &v.edge) || v.edge == 0)
      return "a vertex is x,y,z:<edge> of finite numbers, not \"" + std::string(w[i]) + "\"";
    loop.vertices.push_back(v);
  }
  if (static_cast<int>(loop.vertices.size()) < MIN_LOOP_VERTICES)
    return "a loop needs at least 3 vertices";
  if (std::string why = check_loop_shape(loop); !why.empty())
    return why;
  // Later loops of a face must name the body of its first loop.
  if (const auto [at, added] = store.face_body.emplace(loop.face, body); !added && at->second != body)
    return "face " + std::to_string(loop.face) + " is given in two bodies";
  store.loops.push_back(std::move(loop));
  return {};
}

// Rows of the rotation start at m[0], m[4] and m[8]; the fourth number of each row is not checked.
std::string read_placement(store_s &store, const std::vector<std::string_view> &w) {
  std::uint32_t tag = 0;
  std::array<double, 12> m{};
  if (w.size() != 3 || !number(w[1], &tag) || tag == 0 || !finite_numbers(w[2], m.data(), 12))
    return "\"placement\" needs an occurrence and 12 finite numbers";
  // The rows of the rotation must be orthonormal.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double dot = m[4 * i] * m[4 * j] + m[4 * i + 1] * m[4 * j + 1] + m[4 * i + 2] * m[4 * j + 2];
      if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > ROTATION_TOLERANCE)
        return "a placement's rotation must be orthonormal";
    }
  if (!store.placements.emplace(tag, m).second)
    return "placement of " + std::to_string(tag) + " is given twice";
  return {};
}

// Pointers into the first loop that used the edge; check only reads the store, so they stay valid
// throughout.
struct edge_use_s {
  const double *a;
  const double *b;
  std::uint32_t body;
  int faces = 0;
  std::uint32_t last_face = 0;
  int line = 0;
};

// The tolerance grows with the largest coordinate: 1e-3 at (1000,0,0), 1e-6 near the origin.
bool same_point(const double a[3], const double b[3]) {
  const double size = std::max({1.0, std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
  return distance(a, b) <= size * RELATIVE_TOLERANCE * 1e3;
}

} // namespace

// read treats any other keyword as a placement, so only these should reach it.
bool is_statement(std::string_view keyword) {
  return keyword == "body" || keyword == "loop" || keyword == "placement";
}

std::string read(store_s &store, const std::vector<std::string_view> &w, int line) {
  if (w[0] == "body")
    return read_body(store, w, line);
  if (w[0] == "loop")
    return read_loop(store, w, line);
  return read_placement(store, w);
}

// Runs once every line is read and returns the first failure: body tags, then edges, edge face
// counts, bodies without faces, then placements.
std::string check(const store_s &store, const lookup_fn &lookup) {
  auto is = [&](std::uint32_t tag, int subtype) {
    object_kind_s k{};
    // proto must be 0, so occurrences never pass as bodies, faces or edges.
    return lookup(tag, &k) && k.type == SOLID_TYPE && k.subtype == subtype && k.proto == 0;
  };
  for (const auto &[tag, body] : store.bodies)
    if (!is(tag, BODY_SUBTYPE))
      return at_line(body.line, "object " + std::to_string(tag) + " is no solid body");
  std::map<std::uint32_t, edge_use_s> edges;
  for (const loop_s &loop : store.loops) {
    // at cannot throw here: every stored loop's face was added to face_body.
    const std::uint32_t body = store.face_body.at(loop.face);
    if (store.bodies.count(body) == 0)
      return at_line(loop.line, "no body " + std::to_string(body));
    if (!is(loop.face, FACE_SUBTYPE))
      return at_line(loop.line, "object " + std::to_string(loop.face) + " is no solid face");
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const vertex_s &v = loop.vertices[i];
      const double *next = loop.vertices[(i + 1) % n].point;
      if (!is(v.edge, EDGE_SUBTYPE))
        return at_line(loop.line, "object " + std::to_string(v.edge) + " is no solid edge");
      // Later uses of an edge must lie in the same body and join the same two points, in either
      // direction.
      auto [at, added] = edges.emplace(v.edge, edge_use_s{v.point, next, body, 0, 0, loop.line});
      edge_use_s &use = at->second;
      if (!added) {
        if (use.body != body)
          return at_line(loop.line, "edge " + std::to_string(v.edge) + " lies in two bodies");
        const bool same = same_point(use.a, v.point) && same_point(use.b, next);
        const bool reversed = same_point(use.a, next) && same_point(use.b, v.point);
        if (!same && !reversed)
          return at_line(loop.line, "edge " + std::to_string(v.edge) + " is given with other ends");
      }
      if (use.last_face != loop.face) // a face's loops count once per edge
        ++use.faces;
      use.last_face = loop.face;
    }
  }
  for (const auto &[tag, use] : edges) {
    const body_s &body = store.bodies.at(use.body);
    if (use.faces > 2)
      return at_line(use.line, "edge " + std::to_string(tag) + " bounds more than two faces");
    // A solid body needs every edge on exactly two faces; a sheet may have edges on one face.
    if (!body.sheet && use.faces != 2)
      return at_line(body.line, "the shell of body " + std::to_string(use.body) +
                                    " is open: edge " + std::to_string(tag) + " bounds one face");
  }
  std::set<std::uint32_t> with_faces;
  for (const auto &[face, body] : store.face_body)
    with_faces.insert(body);
  for (const auto &[tag, body] : store.bodies) {
    if (with_faces.count(tag) == 0)
      return at_line(body.line, "body " + std::to_string(tag) + " has no face");
  }
  // The tag must be an occurrence whose prototype is a body given in this file.
  for (const auto &[tag, m] : store.placements) {
    object_kind_s k{};
    if (!lookup(tag, &k) || k.proto == 0 || store.bodies.count(k.proto) == 0)
      return "placement of " + std::to_string(tag) + ": no occurrence of a body";
  }
  return {};
}

} // namespace solids
