// Points of faces by normalised surface parameters.
#include "featmodel/surface_point.h"

#include <cmath>

#include "mxkernel/kernel.h"

namespace {

constexpr double TWO_PI = 6.283185307179586476925;
// Parameters this far outside the span still belong to it.
constexpr double SLACK = 1e-9;

bool round_face(std::uint32_t face) {
  int kind = 0;
  double data[KI_SURFACE_DATA_MAX];
  return KI_outsur(MK_FACE_ask_surf(PX_ask_mtag_of_kv_eid(face)), &kind, data) == KI_OK &&
         kind == KI_SURFACE_CYLINDER;
}

double fraction(double value, double from, double to) {
  const double width = to - from;
  return width > 0 ? (value - from) / width : 0;
}

} // namespace

bool POINT_normalize_surf_parms(std::uint32_t face, const double uv[2], double normalized[2]) {
  double box[4];
  if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]) || !PX_ask_face_parm_box(face, box))
    return false;
  double u = uv[0];
  if (round_face(face)) {
    // The turn of the angle that starts at the span's beginning.
    u = box[0] - SLACK + std::fmod(std::fmod(u - box[0] + SLACK, TWO_PI) + TWO_PI, TWO_PI);
  }
  normalized[0] = fraction(u, box[0], box[1]);
  normalized[1] = fraction(uv[1], box[2], box[3]);
  return true;
}

bool POINT_calc_surface_point(std::uint32_t face, const double normalized[2], double point[3]) {
  double box[4];
  if (!std::isfinite(normalized[0]) || !std::isfinite(normalized[1]) || !PX_ask_face_parm_box(face, box))
    return false;
  const double uv[2] = {box[0] + normalized[0] * (box[1] - box[0]), box[2] + normalized[1] * (box[3] - box[2])};
  return PX_ask_face_srf_point(face, uv, point);
}
