// Whether the point of an edge nearest the pick is visible in a view that
// draws solids by facets: an edge may be in the pick map although one of
// its own faces hides the place the user points at (the far side of a
// cylinder seen from the side).
#include <cmath>
#include <vector>

#include "featmodel/curve_point.h"
#include "kvui/base/reports.h"
#include "modeldoc/display/facet_views.h"
#include "modeldoc/geometry/geometry.h"
#include "mxkernel/kernel.h"
#include "numerics/mtx.h"
#include "numerics/points.h"
#include "sampler/curves.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel.h>
#include <kvui/sel_pick.h>
#include <kvui/uipos.h>

namespace {

// A plane whose normal is this near perpendicular to the view direction is
// seen edge-on and hides nothing.
constexpr double EDGE_ON = 1e-10;
// Squared distance within which a crossing is the curve point itself.
constexpr double SAME_POINT_SQUARED = 1e-20;
constexpr int ROW_TOWARDS_EYE = 6;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool perpendicular(const double a[3], const double b[3]) {
  return std::fabs(dot(a, b)) <= EDGE_ON * std::sqrt(dot(a, a) * dot(b, b));
}

} // namespace

bool SEL__closest_curve_point(tag_t curve, const double point[3], const double matrix[9], double result[3]) {
  EVC_evaluator_s *evaluator = EVC_initialize(curve);
  if (evaluator == nullptr)
    return false;
  const double parameter = EVC_ask_parm_of_closest_point(evaluator, point, matrix);
  const double fraction = EVC_normalize_parameter(evaluator, parameter);
  EVC_free(evaluator);
  return POINT_calc_curve_point(curve, fraction, result);
}

bool SEL__point_on_face(tag_t face, const double point[3]) {
  double nearest[3], uv[1][2];
  if (!PX_get_near_pt_on_face_srf(face, point, nearest, uv[0]))
    return false;
  bool holds = false;
  return MK_FACE_contains_vectors(PX_ask_mtag_of_kv_eid(face), 1, uv, &holds) == KI_OK && holds;
}

bool SEL__face_hides_point(tag_t face, const double point[3], const double direction[3]) {
  std::vector<double> crossings;
  if (!PX_intersect_face_and_unbounded_line(face, point, direction, &crossings))
    return false;
  for (std::size_t i = 0; i + 2 < crossings.size(); i += 3) {
    const double *at = &crossings[i];
    const double towards[3] = {at[0] - point[0], at[1] - point[1], at[2] - point[2]};
    if (dot(towards, towards) <= SAME_POINT_SQUARED)
      continue;
    if (!SEL__point_on_face(face, at))
      continue;
    // The first crossing on the face decides: it hides the point when it
    // lies between the point and the eye.
    double unit[3];
    if (!VEC3_unitize(towards, EQ_ask_length_tolerance(), unit))
      continue;
    return dot(unit, direction) >= 0;
  }
  return false;
}

bool SEL_is_point_on_facet_visible(tag_t edge, int view, KVUI_selection_s *context) {
  if (context == nullptr)
    return true;
  const auto vseq = static_cast<std::uint32_t>(view);
  if (kvui::checking() && !VIEW_ask_facet_view(vseq))
    kvui::report_checking(std::source_location::current(), "VIEW_ask_facet_view(view)");
  double picked[3] = {0, 0, 0};
  UIPOS_in_view(context->point, context->objView, picked);
  MAP_view_to_abs(static_cast<std::uint32_t>(context->objView), picked);
  double matrix[9];
  VIEW_ask_matrix(vseq, matrix);
  const double *towards_eye = matrix + ROW_TOWARDS_EYE;
  double q[3];
  if (!SEL__closest_curve_point(edge, picked, matrix, q))
    return true; // no curve to hide
  for (tag_t face : PX_edge_ask_faces_sm(edge)) {
    int kind = 0;
    double surface[KI_SURFACE_DATA_MAX];
    if (KI_outsur(MK_FACE_ask_surf(PX_ask_mtag_of_kv_eid(face)), &kind, surface) != KI_OK)
      continue;
    if (kind == KI_SURFACE_PLANE && perpendicular(surface + 3, towards_eye))
      continue; // seen edge-on
    if (SEL__face_hides_point(face, q, towards_eye))
      return false;
  }
  return true;
}
