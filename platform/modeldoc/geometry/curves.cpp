// The curve library's ends, tangents, plane test and centres of the
// model's curves, and the display's model-to-view mapping.
#include "modeldoc/geometry/curves.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include "geometry/geometry_internal.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "modeldoc/model/entity_types.h"

namespace {

// Tolerance used by em19, both for the normal's x and y parts and for z coordinates, when it
// decides whether a curve lies in the model's z = 0 plane.
constexpr double PLANE_TOLERANCE = 1e-6;
// Entity subtype that curve_of needs before it reads conic geometry as an ellipse. Conics of any
// other subtype fall through to the solid-edge and chord cases.
constexpr int CONIC_ELLIPSE = 2;
// Subtype that, together with RM_SOLID_TYPE, marks a solid body edge in curve_of and
// PX_edge_ask_type.
constexpr int SOLID_EDGE = 3;

// Filled by curve_of. Tangents are not normalised: a line's tangent is its whole end-minus-start
// vector, and an arc's tangent has the radius as its length.
struct curve_s {
  double start[3], end[3];
  double start_tangent[3], end_tangent[3];
  double parameters[2];
};

// The frame's three rows are its X, Y and Z axes in model coordinates, so a frame point maps to
// p0·row0 + p1·row1 + p2·row2. Callers use this for tangent directions as well as points, which
// works because no translation is added.
void frame_to_model(const double frame[9], const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = p[0] * frame[i] + p[1] * frame[3 + i] + p[2] * frame[6 + i];
}

// A point and tangent of an arc (centre, radius in the frame) at angle a.
void arc_at(const MODEL_object_geometry_s &g, double a, double point[3], double tangent[3]) {
  const double r = g.arc[5];
  // arc[2..4] hold the centre's x, y and depth in the frame. For example, with centre (1, 0, 0), r
  // = 2 and a = 0, the frame point is (3, 0, 0) before mapping.
  const double p[3] = {g.arc[2] + r * std::cos(a), g.arc[3] + r * std::sin(a), g.arc[4]};
  // The derivative of the point with respect to a. It has no z part because the arc lies flat in
  // its frame.
  const double t[3] = {-r * std::sin(a), r * std::cos(a), 0};
  frame_to_model(g.frame, p, point);
  frame_to_model(g.frame, t, tangent);
}

// The same for an ellipse: centre x, y, axis angle and axes a, b.
void ellipse_at(const MODEL_object_geometry_s &g, double t, double point[3], double tangent[3]) {
  const double *c = g.conic; // start, end, z, centre x, y, axis angle, a, b
  // The local point (a cos t, b sin t) is turned by the axis angle and then moved to the centre.
  // With angle 0 it is simply centre + (a cos t, b sin t).
  const double ca = std::cos(c[5]), sa = std::sin(c[5]);
  const double lx = c[6] * std::cos(t), ly = c[7] * std::sin(t);
  // The derivative of the local point with respect to t, turned by the same axis angle as the
  // point.
  const double dx = -c[6] * std::sin(t), dy = c[7] * std::cos(t);
  const double p[3] = {c[3] + ca * lx - sa * ly, c[4] + sa * lx + ca * ly, c[2]};
  const double d[3] = {ca * dx - sa * dy, sa * dx + ca * dy, 0};
  frame_to_model(g.frame, p, point);
  frame_to_model(g.frame, d, tangent);
}

// The straight edges of the model's bodies: each runs from the loop vertex
// that names it to the next vertex of that loop (an arc round a cylindrical
// face is no straight run). Indexed once per model.
struct body_edges_s {
  // Stays false until the first fill, so the first call always builds the index, even when the
  // change count is still 0.
  bool built = false;
  // The MODEL_ask_change_count value at the last fill. Any edit that moves the count makes the
  // next lookup rebuild the index.
  unsigned change = 0;
  // Maps an edge tag to its start x, y, z followed by its end x, y, z.
  std::unordered_map<MODEL_tag_t, std::array<double, 6>> ends;
};

// Builds the index lazily in a function-local static and rebuilds it whenever the model's change
// count has moved. The returned pointer points into that static map, and the next rebuild's clear
// drops it. The result is null when the edge has no straight run.
const std::array<double, 6> *body_edge_ends(MODEL_tag_t edge) {
  static body_edges_s index;
  const unsigned now = MODEL_ask_change_count();
  if (!index.built || index.change != now) {
    index.ends.clear();
    for (const solids::loop_s &loop : MODEL_ask_solid_bodies().loops) {
      const std::size_t n = loop.vertices.size();
      for (std::size_t i = 0; i < n; ++i) {
        // The modulo closes the loop, so the last vertex pairs with the first. A one-vertex loop
        // pairs that vertex with itself, giving a zero-length run.
        const solids::vertex_s &a = loop.vertices[i], &b = loop.vertices[(i + 1) % n];
        if (a.arc)
          continue;
        // try_emplace keeps the first run recorded for an edge tag. An edge met again in another
        // loop does not overwrite it.
        index.ends.try_emplace(a.edge, std::array<double, 6>{a.point[0], a.point[1], a.point[2], b.point[0],
                                                             b.point[1], b.point[2]});
      }
    }
    index.built = true;
    index.change = now;
  }
  // The index holds the edge tags read from the solid bodies, so an occurrence is looked up
  // through its prototype.
  const MODEL_tag_t prototype = OCC_is_occurrence(edge) ? OCC_ask_prototype(edge) : edge;
  const auto at = index.ends.find(prototype);
  return at == index.ends.end() ? nullptr : &at->second;
}

// Tries the sources in a fixed order: line geometry, arc, ellipse conic, straight solid edge, and
// finally MODEL_ask_curve_ends. The first source that applies fills out. The result is false only
// when the last source also fails.
bool curve_of(MODEL_tag_t tag, curve_s *out) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  const MODEL_object_geometry_s *g = MODEL__geometry_of(tag);
  if (g != nullptr && (g->given & MODEL_GEOM_LINE)) {
    for (int i = 0; i < 3; ++i) {
      out->start[i] = g->line[0][i];
      out->end[i] = g->line[1][i];
      out->start_tangent[i] = out->end_tangent[i] = g->line[1][i] - g->line[0][i];
    }
    out->parameters[0] = 0;
    out->parameters[1] = 1;
    return true;
  }
  if (g != nullptr && (g->given & MODEL_GEOM_ARC)) {
    // An end angle at or below the start wraps by a full turn. For example, start 1.5π and end
    // 0.5π give sweep π and an end parameter of 2.5π. Equal angles give a full circle.
    double sweep = g->arc[1] - g->arc[0];
    if (sweep <= 0)
      sweep += 2 * M_PI;
    arc_at(*g, g->arc[0], out->start, out->start_tangent);
    arc_at(*g, g->arc[0] + sweep, out->end, out->end_tangent);
    out->parameters[0] = g->arc[0];
    out->parameters[1] = g->arc[0] + sweep;
    return true;
  }
  // The parameters are the conic's own start and end values of t, not angles along the curve.
  if (g != nullptr && (g->given & MODEL_GEOM_CONIC) && subtype == CONIC_ELLIPSE) {
    ellipse_at(*g, g->conic[0], out->start, out->start_tangent);
    ellipse_at(*g, g->conic[1], out->end, out->end_tangent);
    out->parameters[0] = g->conic[0];
    out->parameters[1] = g->conic[1];
    return true;
  }
  // A solid edge with no straight run falls through to the chord case, either because its loop
  // vertex is an arc or because it is not indexed.
  if (type == RM_SOLID_TYPE && subtype == SOLID_EDGE)
    if (const std::array<double, 6> *run = body_edge_ends(tag)) {
      for (int i = 0; i < 3; ++i) {
        out->start[i] = (*run)[i];
        out->end[i] = (*run)[3 + i];
        out->start_tangent[i] = out->end_tangent[i] = (*run)[3 + i] - (*run)[i];
      }
      out->parameters[0] = 0;
      out->parameters[1] = 1;
      return true;
    }
  // ends holds x0, y0, x1, y1. The curve is taken as the flat chord between them at z = 0, with
  // parameters 0 to 1.
  double ends[4];
  if (!MODEL_ask_curve_ends(tag, ends))
    return false;
  const double chord[3] = {ends[2] - ends[0], ends[3] - ends[1], 0};
  for (int i = 0; i < 3; ++i)
    out->start_tangent[i] = out->end_tangent[i] = chord[i];
  out->start[0] = ends[0], out->start[1] = ends[1], out->start[2] = 0;
  out->end[0] = ends[2], out->end[1] = ends[3], out->end[2] = 0;
  out->parameters[0] = 0;
  out->parameters[1] = 1;
  return true;
}

void copy3(const double in[3], double out[3]) {
  out[0] = in[0], out[1] = in[1], out[2] = in[2];
}

} // namespace

// Start point, end point and parameter range as curve_of finds them. The outputs are left
// untouched when it fails.
bool e7009(MODEL_tag_t curve, double start[3], double end[3], double parameters[2]) {
  curve_s c;
  if (!curve_of(curve, &c))
    return false;
  copy3(c.start, start);
  copy3(c.end, end);
  parameters[0] = c.parameters[0];
  parameters[1] = c.parameters[1];
  return true;
}

// The tangents are copied unnormalised from curve_of, so their lengths depend on the curve kind.
bool em23(MODEL_tag_t curve, double start_tangent[3], double end_tangent[3]) {
  curve_s c;
  if (!curve_of(curve, &c))
    return false;
  copy3(c.start_tangent, start_tangent);
  copy3(c.end_tangent, end_tangent);
  return true;
}

// True when the curve lies in the model's z = 0 plane within PLANE_TOLERANCE. An arc or conic is
// judged by its frame plane; any other curve is judged by its two end points only.
bool em19(MODEL_tag_t curve) {
  curve_s c;
  if (!curve_of(curve, &c))
    return false;
  const MODEL_object_geometry_s *g = MODEL__geometry_of(curve);
  const bool round = g != nullptr && (g->given & (MODEL_GEOM_ARC | MODEL_GEOM_CONIC));
  if (round) {
    // The curve's plane is its frame's XY plane at its depth there.
    const double *normal = g->frame + 6;
    // The arc is tested first, so an object that gives both an arc and a conic is judged by the
    // arc's depth.
    const double depth = (g->given & MODEL_GEOM_ARC) ? g->arc[4] : g->conic[2];
    double origin[3];
    const double local[3] = {0, 0, depth};
    frame_to_model(g->frame, local, origin);
    // The frame's Z row must point along model z, and the plane's origin at that depth must sit at
    // model z = 0.
    return std::fabs(normal[0]) <= PLANE_TOLERANCE && std::fabs(normal[1]) <= PLANE_TOLERANCE &&
           std::fabs(origin[2]) <= PLANE_TOLERANCE;
  }
  return std::fabs(c.start[2]) <= PLANE_TOLERANCE && std::fabs(c.end[2]) <= PLANE_TOLERANCE;
}

// Returns 1 when the end is nearer the pick in the view's 2D mapping, 0 when the start is nearer
// or the two are tied, and -1 for a null pick, a view with no geometry or an object with no curve.
int EM_find_closest_end_given_mtx(MODEL_tag_t curve, int view, const double pick[2]) {
  curve_s c;
  if (pick == nullptr || MODEL__view_geometry_of(view) == nullptr || !curve_of(curve, &c))
    return -1;
  double s[3], e[3];
  map501(view, c.start, s);
  map501(view, c.end, e);
  const double ds = std::hypot(s[0] - pick[0], s[1] - pick[1]);
  const double de = std::hypot(e[0] - pick[0], e[1] - pick[1]);
  return de < ds ? 1 : 0;
}

// Reads the centre straight from arc or conic geometry without calling curve_of, so a solid edge
// with no such geometry gives false. An arc wins over a conic.
bool em0210(MODEL_tag_t curve, double centre[3]) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(curve);
  if (g == nullptr)
    return false;
  if (g->given & MODEL_GEOM_ARC) {
    // arc + 2 points at the centre's x, y and depth in the frame, which are passed as one frame
    // point.
    frame_to_model(g->frame, g->arc + 2, centre);
    return true;
  }
  if (g->given & MODEL_GEOM_CONIC) {
    const double local[3] = {g->conic[3], g->conic[4], g->conic[2]};
    frame_to_model(g->frame, local, centre);
    return true;
  }
  return false;
}

// Applies the view's full 4×4 matrix, perspective included, and then scales x and y about the
// view's translation. z is the mapped depth, unscaled. A view with no geometry returns the model
// point unchanged.
void map501(int view, const double model[3], double out[3]) {
  const MODEL_view_geometry_s *v = MODEL__view_geometry_of(view);
  if (v == nullptr) {
    copy3(model, out);
    return;
  }
  double m[16];
  DSS_VIEW_ask_4x4(static_cast<std::uint32_t>(view), m);
  double q[3];
  DSS_MAP_xform_f(m, model, q);
  out[0] = (q[0] - v->translation[0]) * v->scale;
  out[1] = (q[1] - v->translation[1]) * v->scale;
  out[2] = q[2];
}

// Identity mapping: the output is the model point unchanged.
void map11(const double model[3], double out[3]) { copy3(model, out); }

// Returns the solid-body form of a solid edge and 0 for any other entity.
int PX_edge_ask_type(MODEL_tag_t edge) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(edge, &type, &subtype);
  return type == RM_SOLID_TYPE && subtype == SOLID_EDGE ? ES_solid_read_entity_form(edge) : 0;
}

bool PX_curve_ask_centre(MODEL_tag_t edge, double centre[3]) {
  const int form = PX_edge_ask_type(edge);
  // The && short-circuits, so em0210 runs only for circular or elliptical edges. Other edge forms
  // return false with centre untouched.
  return (form == PX_EDGE_CIRCULAR || form == PX_EDGE_ELLIPTICAL) && em0210(edge, centre);
}
