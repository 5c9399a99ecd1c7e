// A line's hits on a face with their surface parameters, the surface's
// point at parameters and the parameters a face spans.
#include <algorithm>
#include <cmath>

#include "datakeep/ki_lists.h"
#include "kernel_internal.h"

namespace {

// A full turn is 2 * PI; the parameter box unwraps cylinder angles by it.
constexpr double PI = 3.14159265358979323846;
// A line this near parallel to a plane (or to a cylinder's axis), and this
// near the surface, lies on it (kernel lengths).
constexpr double PARALLEL = 1e-12;
constexpr double ON_SURFACE = 1e-9;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
bool finite3(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Resolves a face object, or an occurrence through its prototype, to its kernel entity; nullptr
// when there is none or the entity is not a face.
const mxk::entity_s *face_of(MK_model_tag_t face) { return mxk::find(pxtag(face), KI_CLASS_FACE); }

// Whether the line lies on the face's surface (kernel units).
bool line_on_surface(const mxk::entity_s &face, const double o[3], const double d[3]) {
  const double length = std::sqrt(dot(d, d));
  if (face.surface == KI_SURFACE_CYLINDER) {
    mxk::cylinder_s c{};
    mxk::place_cylinder(face, 0, &c);
    // Cosine of the angle between the line and the axis; within PARALLEL of 1 either way the line
    // runs along the axis, e.g. d = (0, 0, 2) with axis (0, 0, 1) gives 1.
    const double along = dot(d, c.axis) / length;
    if (std::fabs(std::fabs(along) - 1) > PARALLEL)
      return false;
    // Every point of a line along the axis lies at the same distance from it, so the origin's
    // distance decides for the whole line. That distance is its offset from the axis point with
    // the axial part h removed.
    const double w[3] = {o[0] - c.point[0], o[1] - c.point[1], o[2] - c.point[2]};
    const double h = dot(w, c.axis);
    const double off[3] = {w[0] - h * c.axis[0], w[1] - h * c.axis[1], w[2] - h * c.axis[2]};
    return std::fabs(std::sqrt(dot(off, off)) - c.radius) <= ON_SURFACE;
  }
  const double w[3] = {o[0] - face.point[0], o[1] - face.point[1], o[2] - face.point[2]};
  // Planar case: the first test bounds the angle to the plane whatever the direction's length, the
  // second the origin's distance from the plane.
  return std::fabs(dot(face.normal, d)) <= PARALLEL * length && std::fabs(dot(face.normal, w)) <= ON_SURFACE;
}

} // namespace

int PX_int_face_srf_and_line(MK_model_tag_t face, const double point[3], const double direction[3],
                             std::vector<int> *hits) {
  hits->clear();
  const mxk::entity_s *e = face_of(face);
  if (e == nullptr)
    return KI_ERR_BAD_TAG;
  if (!finite3(point) || !finite3(direction) || !(dot(direction, direction) > 0))
    return KI_ERR_BAD_VALUE;
  double kernel_to_model = 0, model_to_kernel = 0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  // Only the point is scaled; the on-surface tests divide out the direction's length. With the
  // factor 1/1000, (1000, 0, 0) becomes (1, 0, 0).
  const double o[3] = {point[0] * model_to_kernel, point[1] * model_to_kernel, point[2] * model_to_kernel};
  // Tested first because the intersection reports no points for such a line, which would otherwise
  // read as a plain miss.
  if (line_on_surface(*e, o, direction))
    return KI_ERR_NO_SOLUTION;
  std::vector<double> crossings;
  if (!PX_intersect_face_and_unbounded_line(face, point, direction, &crossings))
    return KI_ERR_BAD_VALUE;
  // The crossings come in order along the line's parameter; the direction
  // given orders them.
  for (std::size_t i = 0; i + 2 < crossings.size(); i += 3) {
    // Crossings are flat x, y, z triples; uv is shaped as one pair so it goes straight to
    // MK_FACE_contains_vectors with n = 1.
    double nearest[3], uv[1][2];
    if (!PX_get_near_pt_on_face_srf(face, &crossings[i], nearest, uv[0]))
      continue;
    bool holds = false;
    // Crossings lie on the unbounded surface; only those inside the face's boundary, or on it,
    // become hits.
    if (MK_FACE_contains_vectors(e->tag, 1, uv, &holds) != KI_OK || !holds)
      continue;
    hits->push_back(KI_create_real_list({uv[0][0], uv[0][1], crossings[i], crossings[i + 1], crossings[i + 2]}));
  }
  return KI_OK;
}

bool PX_ask_face_srf_point(MK_model_tag_t face, const double uv[2], double point[3]) {
  const mxk::entity_s *e = face_of(face);
  if (e == nullptr || !std::isfinite(uv[0]) || !std::isfinite(uv[1]))
    return false;
  double kernel_to_model = 0, model_to_kernel = 0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  double q[3];
  // Cylinder placed with no transform, so in the body's own kernel space; u is the angle, v the
  // height.
  if (e->surface == KI_SURFACE_CYLINDER) {
    mxk::cylinder_s c{};
    mxk::place_cylinder(*e, 0, &c);
    mxk::cylinder_point(c, uv, q);
  } else {
    // Plane: the face's point plus u along its first edge and v across it. E.g. point at the
    // origin, reference (1, 0, 0), across (0, 1, 0), uv (2, 3) gives (2, 3, 0), reported as (2000,
    // 3000, 0).
    for (int i = 0; i < 3; ++i)
      q[i] = e->point[i] + uv[0] * e->reference[i] + uv[1] * e->across[i];
  }
  for (int i = 0; i < 3; ++i)
    point[i] = q[i] * kernel_to_model;
  return true;
}

bool PX_ask_face_parm_box(MK_model_tag_t face, double box[4]) {
  const mxk::entity_s *e = face_of(face);
  if (e == nullptr)
    return false;
  double kernel_to_model = 0, model_to_kernel = 0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  const bool round = e->surface == KI_SURFACE_CYLINDER;
  bool first = true;
  double previous = 0;
  std::vector<const double *> points;
  // Every loop's vertices count, outer and inner, each taken back to model units because
  // PX_get_near_pt_on_face_srf takes model points.
  for (std::size_t l : e->loops) {
    mxk::loop_points(mxk::kernel(), mxk::kernel().entities[l], &points);
    for (const double *p : points) {
      const double model[3] = {p[0] * kernel_to_model, p[1] * kernel_to_model, p[2] * kernel_to_model};
      double nearest[3], uv[2];
      PX_get_near_pt_on_face_srf(face, model, nearest, uv);
      if (round && !first)
        uv[0] = previous + std::remainder(uv[0] - previous, 2 * PI);
      previous = uv[0];
      if (first) {
        box[0] = box[1] = uv[0];
        box[2] = box[3] = uv[1];
        first = false;
        continue;
      }
      box[0] = std::min(box[0], uv[0]);
      box[1] = std::max(box[1], uv[0]);
      box[2] = std::min(box[2], uv[1]);
      box[3] = std::max(box[3], uv[1]);
    }
  }
  // False when no loop gave a vertex; box is then left untouched.
  return !first;
}
