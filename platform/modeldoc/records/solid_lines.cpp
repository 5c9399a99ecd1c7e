// The body lines of a model file: bodies, the loops of their planar and
// cylindrical faces and the placements of body occurrences, checked as a
// modelling kernel would check a body before taking it.
#include "modeldoc/model/entity_types.h"
#include "solid_lines_internal.h"
#include "reader_words.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace solids {
namespace {

// Kinds that check compares against what lookup reports: feature records must have FEATURE_TYPE,
// "ncfeat" features MANUFACTURING_FEATURE_TYPE, and bodies, faces and edges the solid type with
// one of these subtypes.
constexpr int FEATURE_TYPE = 205;
constexpr int MANUFACTURING_FEATURE_TYPE = 111;
constexpr int BODY_SUBTYPE = 0;
constexpr int FACE_SUBTYPE = 2;
constexpr int EDGE_SUBTYPE = 3;
// Fewer than three vertices cannot bound an area, so read_loop refuses such loops before any shape
// check.
constexpr int MIN_LOOP_VERTICES = 3;
// The object types accepted in the lists of a "featcurves" line.
constexpr int POINT_TYPE = 2, LINE_TYPE = 3, ARC_TYPE = 5, CONIC_TYPE = 6, SPLINE_TYPE = 9;

bool is_curve_or_point_type(int type) {
  return type == POINT_TYPE || type == LINE_TYPE || type == ARC_TYPE || type == CONIC_TYPE || type == SPLINE_TYPE;
}
// Relative to the loop's size: shorter edges, thinner loops and points
// further off the loop's plane are refused.
constexpr double RELATIVE_TOLERANCE = 1e-9;
// An absolute bound on each dot product of a placement's rotation rows, since those rows should
// already have length 1.
constexpr double ROTATION_TOLERANCE = 1e-6;

// Every number read in this file passes through here, so what counts as a number is decided by
// model_words::exact_number.
template <typename T> bool number(std::string_view text, T *out) { return model_words::exact_number(text, out); }

// Reads exactly n comma-separated finite numbers into out. With n = 3, "1,2,3" gives 1, 2 and 3;
// "1,2" fails at the second number because a comma is still wanted there, and "1,2,3,4" fails at
// the third because a comma is left over.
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

using model_words::at_line;

double distance(const double a[3], const double b[3]) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Whether the loop is flat and has an area: Newell's normal, then every
// vertex's distance from the plane through the centroid.
std::string check_loop_shape(const loop_s &loop) {
  const auto &v = loop.vertices;
  const std::size_t n = v.size();
  // size is the furthest any vertex lies from the first vertex; a loop spanning 10 gets tolerance
  // 1e-8, and any loop smaller than 1 still gets 1e-9.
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
    // Newell's sums: for the unit square (0,0,0),(1,0,0),(1,1,0),(0,1,0) only the third edge adds
    // to normal[2], (1-0)*(1+1) = 2, which is twice its area.
    normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
    normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
    normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    for (int k = 0; k < 3; ++k)
      centre[k] += a[k] / static_cast<double>(n);
  }
  const double twice_area = std::hypot(normal[0], normal[1], normal[2]);
  // The area bound is tolerance times size, so it grows with the square of the loop's span and
  // stays relative for large loops.
  if (twice_area <= tolerance * size)
    return "the loop is degenerate (it bounds no area)";
  for (double &c : normal)
    c /= twice_area;
  for (const vertex_s &x : v) {
    const double off = (x.point[0] - centre[0]) * normal[0] + (x.point[1] - centre[1]) * normal[1] +
                       (x.point[2] - centre[2]) * normal[2];
    // Flatness allows a thousand times the edge tolerance: 1e-5 for a loop spanning 10.
    if (std::fabs(off) > tolerance * 1e3)
      return "the face is not planar";
  }
  return {};
}

// ---- curved faces ------------------------------------------------------------

constexpr double PI = 3.14159265358979323846;
// An arc turning this close to half a turn could go either way round.
constexpr double HALF_TURN_MARGIN = 1e-9;

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A point's place on a cylinder: its height along the axis and its radial
// offset from the axis.
void cylinder_place(const surface_s &c, const double p[3], double *height, double radial[3]) {
  // c.axis has length 1 because read_surface normalises it, so height is a true distance along the
  // axis and radial is perpendicular to it.
  const double d[3] = {p[0] - c.point[0], p[1] - c.point[1], p[2] - c.point[2]};
  *height = dot3(d, c.axis);
  for (int k = 0; k < 3; ++k)
    radial[k] = d[k] - *height * c.axis[k];
}

// Reads "surface <face> cylinder x,y,z dx,dy,dz radius"; a cylinder is the only surface accepted.
// The axis is normalised before it is stored, so 0,0,2 becomes 0,0,1.
std::string read_surface(store_s &store, const std::vector<std::string_view> &w, int line) {
  std::uint32_t face = 0;
  surface_s c;
  c.line = line;
  if (w.size() != 6 || !number(w[1], &face) || face == 0 || w[2] != "cylinder" ||
      !finite_numbers(w[3], c.point, 3) || !finite_numbers(w[4], c.axis, 3) || !number(w[5], &c.radius) ||
      !std::isfinite(c.radius))
    return "\"surface\" needs a face, \"cylinder\", a point and a direction of its axis, and its radius";
  const double length = std::sqrt(dot3(c.axis, c.axis));
  if (!(length > 0) || !std::isfinite(length))
    return "a cylinder's axis needs a direction";
  if (!(c.radius > 0))
    return "a cylinder's radius must be above 0";
  for (double &a : c.axis)
    a /= length;
  // read_loop picks the planar or the cylindrical check at the moment it reads a loop, so a
  // surface given after a loop of its face would leave that loop checked as planar; such a surface
  // is refused.
  if (store.face_body.count(face) != 0)
    return "the surface of face " + std::to_string(face) + " must come before its loops";
  if (!store.surfaces.emplace(face, c).second)
    return "the surface of face " + std::to_string(face) + " is given twice";
  return {};
}

// A loop of a cylindrical face: every vertex on the cylinder, every edge
// straight along the axis or an arc round it at one height, and the loop
// closing without going round the axis; each arc is marked on its vertex.
std::string check_curved_loop(const surface_s &c, loop_s &loop) {
  auto &v = loop.vertices;
  const std::size_t n = v.size();
  // The radius counts toward the size, so a small patch of a large cylinder gets a tolerance at
  // the cylinder's scale; the tolerance is a thousand times the planar one, 1e-6 for anything up
  // to size 1.
  double size = c.radius;
  for (std::size_t i = 0; i < n; ++i)
    size = std::max(size, distance(v[i].point, v[0].point));
  const double tolerance = std::max(size, 1.0) * RELATIVE_TOLERANCE * 1e3;
  std::vector<double> heights(n), angles(n);
  double reference[3] = {0, 0, 0}, across[3] = {0, 0, 0};
  for (std::size_t i = 0; i < n; ++i) {
    double radial[3];
    cylinder_place(c, v[i].point, &heights[i], radial);
    const double r = std::sqrt(dot3(radial, radial));
    if (std::fabs(r - c.radius) > tolerance)
      return "a vertex of the loop is not on the face's cylinder";
    // The first vertex fixes angle zero, and across = axis x reference completes the frame, so
    // angles grow anticlockwise seen from the axis's tip and angles[0] is always 0.
    if (i == 0) {
      for (int k = 0; k < 3; ++k)
        reference[k] = radial[k] / r;
      across[0] = c.axis[1] * reference[2] - c.axis[2] * reference[1];
      across[1] = c.axis[2] * reference[0] - c.axis[0] * reference[2];
      across[2] = c.axis[0] * reference[1] - c.axis[1] * reference[0];
    }
    angles[i] = std::atan2(dot3(radial, across), dot3(radial, reference));
  }
  // unwrapped follows the angle without wrapping it back into one turn, starting from angles[0],
  // which is 0.
  double turned = 0, twice_area = 0, unwrapped = angles[0];
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    // remainder brings the change into [-pi, pi], the shorter way round: a change of 3pi/2 becomes
    // -pi/2.
    double turn = std::remainder(angles[j] - angles[i], 2 * PI);
    const double rise = heights[j] - heights[i];
    // Both tests measure in length: along means the angle change, as arc length, is within
    // tolerance; round means the height change is.
    const bool along = std::fabs(turn) * c.radius <= tolerance;
    const bool round = std::fabs(rise) <= tolerance;
    if (along && round)
      return "the loop has an edge of no length";
    if (!along && !round)
      return "an edge of a cylindrical face must run along its axis or round it at one height";
    if (along)
      turn = 0;
    if (round) {
      // At half a turn both ways round are equally short, so the arc's sense could not be told
      // from its two end points.
      if (std::fabs(turn) >= PI - HALF_TURN_MARGIN)
        return "an arc of a cylindrical face must turn less than half a turn";
      // The arc turns the shorter way to the next vertex: about the
      // cylinder's axis, or against it when it turns clockwise about it.
      const double sense = turn < 0 ? -1.0 : 1.0;
      // The arc belongs to the edge from vertex i to the next vertex; its centre is the point of
      // the axis at that height, and check compares the flag and centre when the edge is used
      // again.
      v[i].arc = true;
      for (int k = 0; k < 3; ++k) {
        v[i].centre[k] = c.point[k] + heights[i] * c.axis[k];
        v[i].axis[k] = sense * c.axis[k];
      }
    }
    // Shoelace area in the unrolled plane of arc length and height. With radius 1: (0,0) round to
    // (0.5,0), along to (0.5,1), round back to (0,1), along to (0,0) adds 0, 0.5, 0.5 and 0, so
    // twice_area is 1 for the 0.5 by 1 patch and turned ends at 0.
    twice_area += unwrapped * c.radius * rise - heights[i] * c.radius * turn;
    unwrapped += turn;
    turned += turn;
  }
  // The shorter-way turns of a loop that closes on the unrolled plane sum to zero; any larger
  // total means the loop winds round the axis.
  if (std::fabs(turned) * c.radius > tolerance)
    return "a loop of a cylindrical face must not go round its axis (give the face a seam edge)";
  if (std::fabs(twice_area) <= tolerance * size)
    return "the loop is degenerate (it bounds no area)";
  return {};
}

// Reads "body <tag> solid|sheet"; check lets a sheet's edges bound a single face but needs two
// faces on every edge of a solid.
std::string read_body(store_s &store, const std::vector<std::string_view> &w, int line) {
  std::uint32_t tag = 0;
  if (w.size() != 3 || !number(w[1], &tag) || tag == 0 || (w[2] != "solid" && w[2] != "sheet"))
    return "\"body\" needs a tag and \"solid\" or \"sheet\"";
  if (!store.bodies.emplace(tag, body_s{w[2] == "sheet", line}).second)
    return "body " + std::to_string(tag) + " is given twice";
  return {};
}

// Reads "loop <face> <body> x,y,z:edge ...", where each vertex names the edge that runs from it to
// the next vertex, the last edge closing back to the first. One face may have several loops, all
// in the same body.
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
  // A face with a "surface" line gets the cylinder check, which also marks its arcs; every other
  // face must be planar.
  const auto curved = store.surfaces.find(loop.face);
  if (std::string why = curved == store.surfaces.end() ? check_loop_shape(loop)
                                                       : check_curved_loop(curved->second, loop);
      !why.empty())
    return why;
  // The first loop of a face binds the face to its body; later loops of that face must name the
  // same body.
  if (const auto [at, added] = store.face_body.emplace(loop.face, body); !added && at->second != body)
    return "face " + std::to_string(loop.face) + " is given in two bodies";
  // Only loops that passed every check are stored, so check can rely on their shape and on their
  // face's entry in face_body.
  store.loops.push_back(std::move(loop));
  return {};
}

// Reads "placement <occurrence> m0,...,m11" as three rows of four numbers; the first three numbers
// of each row form the rotation, so the rows start at m[0], m[4] and m[8], and the fourth number
// of each row is not checked. The identity is 1,0,0,x,0,1,0,y,0,0,1,z.
std::string read_placement(store_s &store, const std::vector<std::string_view> &w) {
  std::uint32_t tag = 0;
  std::array<double, 12> m{};
  if (w.size() != 3 || !number(w[1], &tag) || tag == 0 || !finite_numbers(w[2], m.data(), 12))
    return "\"placement\" needs an occurrence and 12 finite numbers";
  // The rows of the rotation must be orthonormal.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // All nine pairs are tried, so each row is tested for unit length and each pair of rows, in
      // both orders, for being perpendicular.
      const double dot = m[4 * i] * m[4 * j] + m[4 * i + 1] * m[4 * j + 1] + m[4 * i + 2] * m[4 * j + 2];
      if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > ROTATION_TOLERANCE)
        return "a placement's rotation must be orthonormal";
    }
  if (!store.placements.emplace(tag, m).second)
    return "placement of " + std::to_string(tag) + " is given twice";
  return {};
}

// What check remembers of an edge from its first use: that vertex and the edge's two end points,
// its body and how many faces used it. The pointers point into store.loops, which check only
// reads, so they stay valid for the whole check.
struct edge_use_s {
  const vertex_s *from; // the vertex that first named the edge
  const double *a;
  const double *b;
  std::uint32_t body;
  int faces = 0;
  // The face of the latest use, so consecutive loops of one face add to faces only once.
  std::uint32_t last_face = 0;
  // Line of the first loop that used the edge, for messages about it.
  int line = 0;
};

// The tolerance grows with the point's largest coordinate: at (1000,0,0) points within 1e-3 match,
// near the origin within 1e-6.
bool same_point(const double a[3], const double b[3]) {
  const double size = std::max({1.0, std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
  return distance(a, b) <= size * RELATIVE_TOLERANCE * 1e3;
}

// "frec <feature> type=<n> [hidden] [meta] [suppressed] [udf] [control=<feature>] [class=<feature>]"
std::string read_frec(store_s &store, const std::vector<std::string_view> &w, int line) {
  std::uint32_t tag = 0;
  frec_s frec;
  frec.line = line;
  // type must be a number of at least 0; the words after it may come in any order, and any word
  // not recognised refuses the line.
  if (w.size() < 3 || !number(w[1], &tag) || tag == 0 || w[2].rfind("type=", 0) != 0 ||
      !number(w[2].substr(5), &frec.type) || frec.type < 0)
    return "\"frec\" needs a feature and type=<feature type>";
  for (std::size_t i = 3; i < w.size(); ++i) {
    const std::string_view word = w[i];
    // control= and class= must name a nonzero feature other than this record; check later requires
    // that feature to have its own "frec" line.
    auto feature_after = [&](std::string_view key, std::uint32_t *out) {
      return word.rfind(key, 0) == 0 && number(word.substr(key.size()), out) && *out != 0 && *out != tag;
    };
    if (word == "hidden")
      frec.hidden = true;
    else if (word == "meta")
      frec.meta = true;
    else if (word == "suppressed")
      frec.suppressed = true;
    else if (word == "udf")
      frec.udf_component = true;
    else if (word == "curve")
      frec.curve = true;
    else if (word == "group")
      frec.group = true;
    else if (!feature_after("control=", &frec.control) && !feature_after("class=", &frec.class_stands_for))
      return "unknown word \"" + std::string(word) + "\"";
  }
  if (!store.frecs.emplace(tag, frec).second)
    return "feature record " + std::to_string(tag) + " is given twice";
  return {};
}

// "<keyword> <face or body> <feature>..."
std::string read_frec_list(frec_lists_s &lists, const std::vector<std::string_view> &w, int line) {
  // Serves several keywords, each with its own lists, so one object may appear once under each
  // keyword.
  const std::string keyword(w[0]);
  std::uint32_t key = 0;
  if (w.size() < 3 || !number(w[1], &key) || key == 0)
    return "\"" + keyword + "\" needs an object and its feature records";
  // operator[] creates the entry if absent; every accepted line adds at least one record, so a
  // non-empty list means the object was given before.
  std::vector<std::uint32_t> &frecs = lists.lists[key];
  if (!frecs.empty())
    return "\"" + keyword + "\" of " + std::to_string(key) + " is given twice";
  // This line is what check reports for any problem with this object's list.
  lists.lines[key] = line;
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::uint32_t frec = 0;
    if (!number(w[i], &frec) || frec == 0)
      return "bad feature record \"" + std::string(w[i]) + "\"";
    frecs.push_back(frec);
  }
  return {};
}

// "partial <part> ..."
std::string read_partial(store_s &store, const std::vector<std::string_view> &w, int line) {
  // Each part may be named only once over all "partial" lines, and the line naming it is kept with
  // it.
  if (w.size() < 2)
    return "\"partial\" needs its parts";
  for (std::size_t i = 1; i < w.size(); ++i) {
    std::uint32_t part = 0;
    if (!number(w[i], &part) || part == 0)
      return "bad part \"" + std::string(w[i]) + "\"";
    if (!store.partial.emplace(part, line).second)
      return "part " + std::to_string(part) + " is given twice";
  }
  return {};
}

// "tolerances <distance> <angle>"
std::string read_tolerances(store_s &store, const std::vector<std::string_view> &w) {
  double distance = 0, angle = 0;
  if (w.size() != 3 || !number(w[1], &distance) || !number(w[2], &angle))
    return "\"tolerances\" needs a distance and an angle";
  if (!std::isfinite(distance) || !std::isfinite(angle) || !(distance > 0) || !(angle > 0))
    return "tolerances must be finite and above 0";
  // given marks that an earlier line already set the tolerances.
  if (store.tolerances.given)
    return "\"tolerances\" is given twice";
  store.tolerances = {true, distance, angle};
  return {};
}

// Reads "ncfeat <feature> <face>..."; the duplicate test scans every earlier ncfeat line.
std::string read_ncfeat(store_s &store, const std::vector<std::string_view> &w, int line) {
  store_s::ncfeat_s feat;
  feat.line = line;
  if (w.size() < 3 || !number(w[1], &feat.feature) || feat.feature == 0)
    return "\"ncfeat\" needs a manufacturing feature and its faces";
  for (const store_s::ncfeat_s &known : store.ncfeats)
    if (known.feature == feat.feature)
      return "manufacturing feature " + std::to_string(feat.feature) + " is given twice";
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::uint32_t face = 0;
    if (!number(w[i], &face) || face == 0)
      return "bad face \"" + std::string(w[i]) + "\"";
    feat.faces.push_back(face);
  }
  store.ncfeats.push_back(std::move(feat));
  return {};
}

} // namespace

// read treats any keyword it does not know as a placement, so only words accepted here should
// reach it.
bool is_statement(std::string_view keyword) {
  return keyword == "body" || keyword == "loop" || keyword == "placement" || keyword == "frec" ||
         keyword == "facefrecs" || keyword == "facethreads" || keyword == "faceregions" ||
         keyword == "bref" || keyword == "surface" || keyword == "ncfeat" || keyword == "featcurves" ||
         keyword == "partial" || keyword == "tolerances";
}

// w must hold at least one word; each reader returns an empty string on success or the reason for
// refusing the line.
std::string read(store_s &store, const std::vector<std::string_view> &w, int line) {
  if (w[0] == "body")
    return read_body(store, w, line);
  if (w[0] == "loop")
    return read_loop(store, w, line);
  if (w[0] == "frec")
    return read_frec(store, w, line);
  if (w[0] == "facefrecs")
    return read_frec_list(store.face_frecs, w, line);
  if (w[0] == "facethreads")
    return read_frec_list(store.face_threads, w, line);
  if (w[0] == "faceregions")
    return read_frec_list(store.face_regions, w, line);
  if (w[0] == "bref")
    return read_frec_list(store.body_refs, w, line);
  if (w[0] == "surface")
    return read_surface(store, w, line);
  if (w[0] == "ncfeat")
    return read_ncfeat(store, w, line);
  if (w[0] == "featcurves")
    return read_frec_list(store.feature_curves, w, line);
  if (w[0] == "partial")
    return read_partial(store, w, line);
  if (w[0] == "tolerances")
    return read_tolerances(store, w);
  return read_placement(store, w);
}

// Runs after every line is read, since lines may refer to objects given later. Checks run in a
// fixed order and the first failure is returned: body tags, loops and their edges, edge face
// counts, bodies without faces, surfaces, feature records and their references, lists,
// manufacturing features, placements and feature curves.
std::string check(const store_s &store, const lookup_fn &lookup) {
  // An object counts only if lookup knows it, reports the solid type with this subtype, and it is
  // not an occurrence (proto 0).
  auto is = [&](std::uint32_t tag, int subtype) {
    object_kind_s k{};
    return lookup(tag, &k) && k.type == RM_SOLID_TYPE && k.subtype == subtype && k.proto == 0;
  };
  for (const auto &[tag, body] : store.bodies)
    if (!is(tag, BODY_SUBTYPE))
      return at_line(body.line, "object " + std::to_string(tag) + " is no solid body");
  std::map<std::uint32_t, edge_use_s> edges;
  for (const loop_s &loop : store.loops) {
    // at cannot throw here: read_loop stores a loop only after adding its face to face_body.
    const std::uint32_t body = store.face_body.at(loop.face);
    if (store.bodies.count(body) == 0)
      return at_line(loop.line, "no body " + std::to_string(body));
    if (!is(loop.face, FACE_SUBTYPE))
      return at_line(loop.line, "object " + std::to_string(loop.face) + " is no solid face");
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const vertex_s &v = loop.vertices[i];
      // Vertex i's edge runs to the next vertex, and the last vertex's edge back to the first.
      const double *next = loop.vertices[(i + 1) % n].point;
      if (!is(v.edge, EDGE_SUBTYPE))
        return at_line(loop.line, "object " + std::to_string(v.edge) + " is no solid edge");
      // The first use of an edge records its ends; every later use must lie in the same body, join
      // the same two points in either direction, and carry the same arc flag and centre.
      auto [at, added] = edges.emplace(v.edge, edge_use_s{&v, v.point, next, body, 0, 0, loop.line});
      edge_use_s &use = at->second;
      if (!added) {
        if (use.body != body)
          return at_line(loop.line, "edge " + std::to_string(v.edge) + " lies in two bodies");
        const bool same = same_point(use.a, v.point) && same_point(use.b, next);
        const bool reversed = same_point(use.a, next) && same_point(use.b, v.point);
        if (!same && !reversed)
          return at_line(loop.line, "edge " + std::to_string(v.edge) + " is given with other ends");
        // Straight edges match on their ends alone; for arcs the centre must match too, since two
        // arcs with the same ends can turn round different axes.
        if (use.from->arc != v.arc || (v.arc && !same_point(use.from->centre, v.centre)))
          return at_line(loop.line, "edge " + std::to_string(v.edge) + " is given with another curve");
      }
      if (use.last_face != loop.face) // a face's loops count once per edge
        ++use.faces;
      use.last_face = loop.face;
    }
  }
  for (const auto &[tag, use] : edges) {
    const body_s &body = store.bodies.at(use.body);
    // A sheet body's edges may bound one or two faces; every edge of a solid body must bound
    // exactly two, which closes its shell.
    if (use.faces > 2)
      return at_line(use.line, "edge " + std::to_string(tag) + " bounds more than two faces");
    if (!body.sheet && use.faces != 2)
      return at_line(body.line, "the shell of body " + std::to_string(use.body) +
                                    " is open: edge " + std::to_string(tag) + " bounds one face");
  }
  // A body counts as having faces once any loop has named it.
  std::set<std::uint32_t> with_faces;
  for (const auto &[face, body] : store.face_body)
    with_faces.insert(body);
  for (const auto &[tag, body] : store.bodies) {
    if (with_faces.count(tag) == 0)
      return at_line(body.line, "body " + std::to_string(tag) + " has no face");
  }
  // Each surface must belong to a solid face that has at least one loop.
  for (const auto &[face, surface] : store.surfaces) {
    if (!is(face, FACE_SUBTYPE))
      return at_line(surface.line, "object " + std::to_string(face) + " is no solid face");
    if (store.face_body.count(face) == 0)
      return at_line(surface.line, "face " + std::to_string(face) + " has a surface but no loop");
  }
  for (const auto &[tag, frec] : store.frecs) {
    object_kind_s k{};
    if (!lookup(tag, &k) || k.type != FEATURE_TYPE)
      return at_line(frec.line, "object " + std::to_string(tag) + " is no feature");
  }
  // Runs after every record's type is confirmed, so each reference resolves to a record of a real
  // feature.
  for (const auto &[tag, frec] : store.frecs)
    for (const std::uint32_t other : {frec.control, frec.class_stands_for})
      if (other != 0 && store.frecs.count(other) == 0)
        return at_line(frec.line, "no \"frec\" " + std::to_string(other));
  // Each list's object must be of the given subtype, and each of its records must have a "frec"
  // line.
  auto check_lists = [&](const frec_lists_s &lists, int subtype, const char *kind) -> std::string {
    for (const auto &[key, frecs] : lists.lists) {
      const int line = lists.lines.at(key);
      if (!is(key, subtype))
        return at_line(line, "object " + std::to_string(key) + " is no solid " + kind);
      for (std::uint32_t frec : frecs)
        if (store.frecs.count(frec) == 0)
          return at_line(line, "no \"frec\" " + std::to_string(frec));
    }
    return {};
  };
  // facefrecs, facethreads and faceregions take faces; bref takes bodies.
  for (const auto &[lists, subtype, kind] : {std::tuple{&store.face_frecs, FACE_SUBTYPE, "face"},
                                             std::tuple{&store.face_threads, FACE_SUBTYPE, "face"},
                                             std::tuple{&store.face_regions, FACE_SUBTYPE, "face"},
                                             std::tuple{&store.body_refs, BODY_SUBTYPE, "body"}})
    if (std::string why = check_lists(*lists, subtype, kind); !why.empty())
      return why;
  for (const store_s::ncfeat_s &feat : store.ncfeats) {
    object_kind_s k{};
    if (!lookup(feat.feature, &k) || k.type != MANUFACTURING_FEATURE_TYPE)
      return at_line(feat.line, "object " + std::to_string(feat.feature) + " is no manufacturing feature");
    for (std::uint32_t face : feat.faces)
      if (!is(face, FACE_SUBTYPE))
        return at_line(feat.line, "object " + std::to_string(face) + " is no solid face");
  }
  // A placement's tag must be an occurrence whose prototype is a body given in this file.
  for (const auto &[tag, m] : store.placements) {
    object_kind_s k{};
    if (!lookup(tag, &k) || k.proto == 0 || store.bodies.count(k.proto) == 0)
      return "placement of " + std::to_string(tag) + ": no occurrence of a body";
  }
  // featcurves keys are feature records, not solid objects, so they are checked here rather than
  // by check_lists.
  for (const auto &[feature, curves] : store.feature_curves.lists) {
    const int line = store.feature_curves.lines.at(feature);
    if (store.frecs.count(feature) == 0)
      return at_line(line, "no \"frec\" " + std::to_string(feature));
    for (std::uint32_t curve : curves) {
      object_kind_s k{};
      if (!lookup(curve, &k) || !is_curve_or_point_type(k.type))
        return at_line(line, "object " + std::to_string(curve) + " is no curve or point");
    }
  }
  return {};
}

} // namespace solids
