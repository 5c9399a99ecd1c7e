// Cylindrical faces and the arcs round them: placement, parameters, which
// parameters a face holds, where a line meets a cylinder and the points of
// an arc nearest a point or a line; and the surface queries of faces.
#include "kernel_internal.h"

#include <algorithm>
#include <cmath>

#include "modeldoc/model/model.h"

namespace mxk {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double ON_BOUNDARY = 1e-9;  // kernel length within which a point is on a loop
// Compared with the squared sine of the angle between the line and the axis, as a fraction of
// dot(d, d) in line_meets_cylinder.
constexpr double ALONG_AXIS = 1e-12;  // a line this close to the axis direction never meets the side
// Turns of the angle tried against a face's loops: a loop spans less than
// two turns of its cylinder.
constexpr int TURNS_TRIED = 2;
// Samples of an arc before the nearest one is refined.
constexpr int ARC_SAMPLES = 64;
// Each golden-section step keeps about 0.618 of the interval, so 60 steps shrink the bracket to
// roughly 3e-13 of its first width.
constexpr int REFINE_STEPS = 60;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
double norm(const double a[3]) { return std::sqrt(dot(a, a)); }

// A direction as the transform turns it, and the length it gives a unit.
double place_direction(MK_tag_t transform, const double at[3], const double placed_at[3], const double d[3],
                       double out[3]) {
  // Transforms the tip at+d and subtracts the placed base, so translation cancels and any scale
  // shows up as the length: a uniform scale of 2 returns 2, which place_cylinder and place_arc
  // apply to the radius.
  const double tip[3] = {at[0] + d[0], at[1] + d[1], at[2] + d[2]};
  double placed_tip[3];
  apply_transform(transform, tip, placed_tip);
  for (int i = 0; i < 3; ++i)
    out[i] = placed_tip[i] - placed_at[i];
  const double length = norm(out);
  for (int i = 0; i < 3; ++i)
    out[i] /= length;
  return length;
}

double segment_distance_2d(const double p[2], const double a[2], const double b[2]) {
  const double ab[2] = {b[0] - a[0], b[1] - a[1]};
  const double len = ab[0] * ab[0] + ab[1] * ab[1];
  // Projects p onto the segment, clamps to its ends, and treats a zero-length segment as the point
  // a: a=(0,0), b=(2,0), p=(3,1) gives t 1.5, clamped to 1, so the distance is √2.
  const double t = len > 0 ? std::clamp(((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / len, 0.0, 1.0) : 0.0;
  return std::hypot(p[0] - a[0] - t * ab[0], p[1] - a[1] - t * ab[1]);
}

// Even-odd inside one polygon; on its boundary counts as in.
bool polygon_holds(const std::vector<std::array<double, 2>> &poly, const double p[2]) {
  bool inside = false;
  // j trails i and starts at the last vertex, so the closing edge from last to first is tested
  // too.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if (segment_distance_2d(p, poly[j].data(), poly[i].data()) <= ON_BOUNDARY)
      return true;
    const auto &a = poly[i];
    const auto &b = poly[j];
    // Counts the edges whose span in y holds p and whose crossing lies to the right of p; an odd
    // count means p is inside.
    if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
      inside = !inside;
  }
  return inside;
}

// The arc's sweep: the signed angle from its start to its end about its axis.
double arc_sweep(const arc_s &a, double from[3], double across[3]) {
  // from is the unit vector toward the start and across is axis × from, so atan2 gives the end's
  // angle in (-π, π].
  for (int i = 0; i < 3; ++i)
    from[i] = (a.start[i] - a.centre[i]) / a.radius;
  cross(a.axis, from, across);
  const double e[3] = {a.end[0] - a.centre[0], a.end[1] - a.centre[1], a.end[2] - a.centre[2]};
  return std::atan2(dot(e, across), dot(e, from));
}

void arc_at(const arc_s &a, const double from[3], const double across[3], double angle, double out[3]) {
  const double c = std::cos(angle) * a.radius, s = std::sin(angle) * a.radius;
  for (int i = 0; i < 3; ++i)
    out[i] = a.centre[i] + c * from[i] + s * across[i];
}

// Distance of a point from the line o + t d, and that t.
double line_distance(const double o[3], const double d[3], const double p[3], double *t) {
  // Divides by dot(d, d), so d need not be a unit vector; t is measured in lengths of d.
  const double w[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
  *t = dot(w, d) / dot(d, d);
  const double q[3] = {o[0] + *t * d[0] - p[0], o[1] + *t * d[1] - p[1], o[2] + *t * d[2] - p[2]};
  return norm(q);
}

} // namespace

void place_cylinder(const entity_s &face, MK_tag_t transform, cylinder_s *out) {
  apply_transform(transform, face.point, out->point);
  // The axis's placed length is the transform's scale; the radius takes it, and the reference is
  // placed the same way.
  const double scale = place_direction(transform, face.point, out->point, face.axis, out->axis);
  place_direction(transform, face.point, out->point, face.reference, out->reference);
  cross(out->axis, out->reference, out->across);
  out->radius = face.radius * scale;
}

void place_arc(const entity_s &edge, MK_tag_t transform, arc_s *out) {
  const kernel_s &k = kernel();
  apply_transform(transform, edge.centre, out->centre);
  const double scale = place_direction(transform, edge.centre, out->centre, edge.axis, out->axis);
  // The arc's ends are the points of the entities that ends[] indexes.
  apply_transform(transform, k.entities[edge.ends[0]].point, out->start);
  apply_transform(transform, k.entities[edge.ends[1]].point, out->end);
  out->radius = edge.radius * scale;
}

// uv[1] is the distance along the axis, and uv[0] is the angle in (-π, π] from reference toward
// across: the point point + r·across + 3·axis gives (π/2, 3).
void cylinder_parameters(const cylinder_s &c, const double p[3], double uv[2]) {
  const double d[3] = {p[0] - c.point[0], p[1] - c.point[1], p[2] - c.point[2]};
  uv[1] = dot(d, c.axis);
  uv[0] = std::atan2(dot(d, c.across), dot(d, c.reference));
}

void cylinder_point(const cylinder_s &c, const double uv[2], double p[3]) {
  const double cs = std::cos(uv[0]) * c.radius, sn = std::sin(uv[0]) * c.radius;
  for (int i = 0; i < 3; ++i)
    p[i] = c.point[i] + uv[1] * c.axis[i] + cs * c.reference[i] + sn * c.across[i];
}

bool cylinder_face_holds(const entity_s &face, MK_tag_t transform, const cylinder_s &c, const double uv[2]) {
  // Each loop in the face's parameters, its angles unwrapped along it:
  // its edges (along the axis or round it) are straight there. Lengths are
  // kept by taking the angle times the radius.
  bool inside = false;
  std::vector<const double *> points;
  std::vector<std::array<double, 2>> poly;
  for (std::size_t l : face.loops) {
    loop_points(kernel(), kernel().entities[l], &points);
    poly.clear();
    double previous = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      double placed[3], at[2];
      apply_transform(transform, points[i], placed);
      cylinder_parameters(c, placed, at);
      // std::remainder keeps each step within ±π, so a loop crossing the seam stays continuous:
      // previous 3.1 and next -3.1 give remainder(-6.2, 2π) ≈ 0.083, so the angle is about 3.183.
      const double angle = i == 0 ? at[0] : previous + std::remainder(at[0] - previous, 2 * PI);
      previous = angle;
      poly.push_back({angle * c.radius, at[1]});
    }
    bool in_loop = false;
    // The unwrapped loop may lie whole turns away from uv's angle, so the point is tried shifted
    // by -2 to +2 turns until one lands inside.
    for (int turn = -TURNS_TRIED; turn <= TURNS_TRIED && !in_loop; ++turn) {
      const double p[2] = {(uv[0] + 2 * PI * turn) * c.radius, uv[1]};
      in_loop = polygon_holds(poly, p);
    }
    // Toggles once for each loop holding the point, so a point inside the outer loop and inside
    // one hole ends up outside.
    inside = inside != in_loop;
  }
  return inside;
}

// Projects the line and its offset onto the plane across the axis, then solves |wp + t dp|² = r².
// With axis z, radius 1, o=(-2,0,0) and d=(1,0,0), a=1, b=-4 and cc=3, so disc=4 and t is 1 and 3,
// at x=-1 and x=1.
int line_meets_cylinder(const cylinder_s &c, const double o[3], const double d[3], double t[2]) {
  const double w[3] = {o[0] - c.point[0], o[1] - c.point[1], o[2] - c.point[2]};
  const double da = dot(d, c.axis), wa = dot(w, c.axis);
  double dp[3], wp[3];
  for (int i = 0; i < 3; ++i) {
    dp[i] = d[i] - da * c.axis[i];
    wp[i] = w[i] - wa * c.axis[i];
  }
  const double a = dot(dp, dp);
  // A line along the axis gets no crossing, even one that lies on the surface.
  if (a <= ALONG_AXIS * dot(d, d))
    return 0;
  const double b = 2 * dot(dp, wp);
  const double cc = dot(wp, wp) - c.radius * c.radius;
  const double disc = b * b - 4 * a * cc;
  if (disc < 0)
    return 0;
  if (disc == 0) {
    t[0] = -b / (2 * a);
    return 1;
  }
  const double root = std::sqrt(disc);
  // t[0] ≤ t[1], since a is positive.
  t[0] = (-b - root) / (2 * a);
  t[1] = (-b + root) / (2 * a);
  return 2;
}

void arc_nearest_point(const arc_s &a, const double p[3], double out[3]) {
  double from[3], across[3];
  const double sweep = arc_sweep(a, from, across);
  const double w[3] = {p[0] - a.centre[0], p[1] - a.centre[1], p[2] - a.centre[2]};
  const double angle = std::atan2(dot(w, across), dot(w, from));
  // The point is projected into the arc's plane, and its angle is kept only if it lies within the
  // sweep on the sweep's side of zero.
  const bool within = sweep >= 0 ? angle >= 0 && angle <= sweep : angle <= 0 && angle >= sweep;
  // A point on the axis has no direction in the plane, so it falls through to the ends as well.
  if (within && std::hypot(dot(w, across), dot(w, from)) > 0) {
    arc_at(a, from, across, angle, out);
    return;
  }
  const double ds = std::hypot(p[0] - a.start[0], p[1] - a.start[1], p[2] - a.start[2]);
  const double de = std::hypot(p[0] - a.end[0], p[1] - a.end[1], p[2] - a.end[2]);
  // Takes the nearer end, and the start on a tie.
  std::copy_n(de < ds ? a.end : a.start, 3, out);
}

double arc_nearest_line(const arc_s &a, const double o[3], const double d[3], double out[3], double *t) {
  double from[3], across[3];
  const double sweep = arc_sweep(a, from, across);
  auto gap = [&](double angle) {
    double q[3], along = 0;
    arc_at(a, from, across, angle, q);
    return line_distance(o, d, q, &along);
  };
  // The nearest of evenly spread samples, then a golden-section search
  // between its neighbours.
  int best = 0;
  double best_gap = HUGE_VAL;
  for (int i = 0; i <= ARC_SAMPLES; ++i) {
    // ARC_SAMPLES+1 samples, both ends included.
    const double g = gap(sweep * i / ARC_SAMPLES);
    if (g < best_gap) {
      best_gap = g;
      best = i;
    }
  }
  // Brackets the best sample by its neighbours, clamped to the arc: best 0 gives lo 0 and hi
  // sweep/64. The search assumes one minimum within the bracket.
  double lo = sweep * std::max(best - 1, 0) / ARC_SAMPLES;
  double hi = sweep * std::min(best + 1, ARC_SAMPLES) / ARC_SAMPLES;
  // About 0.618, the inverse of the golden ratio.
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int step = 0; step < REFINE_STEPS; ++step) {
    const double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    if (gap(x1) < gap(x2))
      hi = x2;
    else
      lo = x1;
  }
  const double angle = (lo + hi) / 2;
  arc_at(a, from, across, angle, out);
  // Returns the distance from the arc point to the line, with t as the line parameter of the foot
  // of that distance.
  return line_distance(o, d, out, t);
}

} // namespace mxk

// ---- Surfaces ---------------------------------------------------------------------------

MK_tag_t MK_FACE_ask_surf(MK_tag_t face) {
  // The surface's tag is the tag of the entity that surface_entity indexes; an unknown face gives
  // 0.
  const auto *e = mxk::find(face, KI_CLASS_FACE);
  return e == nullptr ? 0 : mxk::kernel().entities[e->surface_entity].tag;
}

int KI_outsur(MK_tag_t surface, int *kind, double data[KI_SURFACE_DATA_MAX]) {
  const auto *s = mxk::find(surface, KI_CLASS_SURFACE);
  if (s == nullptr)
    return KI_ERR_BAD_TAG;
  // The surface record's surface_entity indexes the face entity that holds the geometry.
  const mxk::entity_s &face = mxk::kernel().entities[s->surface_entity];
  *kind = face.surface;
  // data[0..2] holds the point; a cylinder adds its axis in 3..5 and radius in 6, while any other
  // surface adds its normal in 3..5.
  std::copy_n(face.point, 3, data);
  if (face.surface == KI_SURFACE_CYLINDER) {
    std::copy_n(face.axis, 3, data + 3);
    data[6] = face.radius;
  } else {
    std::copy_n(face.normal, 3, data + 3);
  }
  return KI_OK;
}

bool MK_EDGE_ask_arc(MK_tag_t edge, double centre[3], double axis[3], double *radius) {
  const auto *e = mxk::find(edge, KI_CLASS_EDGE);
  // Non-arc edges give false and leave the outputs untouched.
  if (e == nullptr || !e->arc)
    return false;
  std::copy_n(e->centre, 3, centre);
  std::copy_n(e->axis, 3, axis);
  *radius = e->radius;
  return true;
}

namespace {

// A plane's point at parameters.
void plane_point(const mxk::entity_s &face, const double uv[2], double p[3]) {
  // Plane parameters are lengths along reference and across from the face's point.
  for (int i = 0; i < 3; ++i)
    p[i] = face.point[i] + uv[0] * face.reference[i] + uv[1] * face.across[i];
}

bool face_holds(const mxk::entity_s &face, const double uv[2]) {
  if (face.surface == KI_SURFACE_CYLINDER) {
    mxk::cylinder_s c{};
    // Faces are placed with transform 0, as in every caller below.
    mxk::place_cylinder(face, 0, &c);
    return mxk::cylinder_face_holds(face, 0, c, uv);
  }
  double p[3];
  plane_point(face, uv, p);
  return mxk::planar_face_holds(face, 0, p);
}

} // namespace

int MK_FACE_contains_vectors(MK_tag_t face, int n, const double (*uv)[2], bool *answers) {
  const auto *e = mxk::find(face, KI_CLASS_FACE);
  if (e == nullptr)
    return KI_ERR_BAD_TAG;
  // Every pair is checked before any answer is written, so a non-finite value leaves answers
  // untouched; n of 0 or less writes nothing and gives KI_OK.
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(uv[i][0]) || !std::isfinite(uv[i][1]))
      return KI_ERR_BAD_VALUE;
  for (int i = 0; i < n; ++i)
    answers[i] = face_holds(*e, uv[i]);
  return KI_OK;
}

// ---- Faces and edges of model objects ---------------------------------------------------

MK_tag_t PX_ask_mtag_of_kv_eid(MK_model_tag_t object) { return pxtag(object); }

std::vector<MK_model_tag_t> PX_edge_ask_faces_sm(MK_model_tag_t edge) {
  std::vector<MK_model_tag_t> faces;
  const MK_tag_t entity = pxtag(edge);
  // Gives an empty list when the tag is not an edge; each adjacent face is mapped back to a model
  // tag by pxlook.
  if (mxk::find(entity, KI_CLASS_EDGE) == nullptr)
    return faces;
  for (MK_tag_t face : KI_idcoen_sm(entity, KI_ADJ_FACES))
    faces.push_back(pxlook(face));
  return faces;
}

namespace {

const mxk::entity_s *face_of_object(MK_model_tag_t face) { return mxk::find(pxtag(face), KI_CLASS_FACE); }

bool finite3(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

} // namespace

bool PX_intersect_face_and_unbounded_line(MK_model_tag_t face, const double point[3],
                                          const double direction[3], std::vector<double> *points) {
  // Cleared first, so the list is empty on every false return.
  points->clear();
  const mxk::entity_s *e = face_of_object(face);
  if (e == nullptr || !finite3(point) || !finite3(direction))
    return false;
  double kernel_to_model = 0, model_to_kernel = 0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  // Only the point is scaled into kernel units. The direction only scales t, and the results are
  // scaled back to model units.
  const double o[3] = {point[0] * model_to_kernel, point[1] * model_to_kernel, point[2] * model_to_kernel};
  const double dd = direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
  // A zero direction has no line.
  if (!(dd > 0))
    return false;
  double t[2];
  int count = 0;
  if (e->surface == KI_SURFACE_CYLINDER) {
    mxk::cylinder_s c{};
    mxk::place_cylinder(*e, 0, &c);
    // Intersects the whole cylinder, not trimmed by the face's loops; the plane below is likewise
    // unbounded.
    count = mxk::line_meets_cylinder(c, o, direction, t);
  } else {
    const double along = e->normal[0] * direction[0] + e->normal[1] * direction[1] + e->normal[2] * direction[2];
    constexpr double PARALLEL = 1e-12;
    // Parallel when |n·d| < 1e-12·|d|; otherwise t = n·(P − o)/(n·d). A parallel line gives count
    // 0, and the call still returns true with no points.
    if (std::fabs(along) >= PARALLEL * std::sqrt(dd)) {
      const double w[3] = {e->point[0] - o[0], e->point[1] - o[1], e->point[2] - o[2]};
      t[0] = (e->normal[0] * w[0] + e->normal[1] * w[1] + e->normal[2] * w[2]) / along;
      count = 1;
    }
  }
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k)
      points->push_back((o[k] + t[i] * direction[k]) * kernel_to_model);
  return true;
}

bool PX_get_near_pt_on_face_srf(MK_model_tag_t face, const double point[3], double nearest[3], double uv[2]) {
  const mxk::entity_s *e = face_of_object(face);
  if (e == nullptr || !finite3(point))
    return false;
  double kernel_to_model = 0, model_to_kernel = 0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  const double p[3] = {point[0] * model_to_kernel, point[1] * model_to_kernel, point[2] * model_to_kernel};
  double q[3];
  if (e->surface == KI_SURFACE_CYLINDER) {
    mxk::cylinder_s c{};
    mxk::place_cylinder(*e, 0, &c);
    // On a cylinder the nearest point keeps the angle and axial distance and moves radially onto
    // the surface.
    mxk::cylinder_parameters(c, p, uv);
    mxk::cylinder_point(c, uv, q);
  } else {
    const double w[3] = {p[0] - e->point[0], p[1] - e->point[1], p[2] - e->point[2]};
    // On a plane, uv are the point's coordinates along reference and across, so plane_point gives
    // its orthogonal projection.
    uv[0] = w[0] * e->reference[0] + w[1] * e->reference[1] + w[2] * e->reference[2];
    uv[1] = w[0] * e->across[0] + w[1] * e->across[1] + w[2] * e->across[2];
    plane_point(*e, uv, q);
  }
  // nearest is returned in model units, while uv stays in kernel terms.
  for (int k = 0; k < 3; ++k)
    nearest[k] = q[k] * kernel_to_model;
  return true;
}
