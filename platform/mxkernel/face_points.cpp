// The point collection evaluates its points on faces through the kernel's
// surfaces.
#include "modeldoc/model/point_collection.h"
#include "mxkernel/kernel.h"

namespace {

bool point_on_face(MODEL_tag_t face, const double uv[2], double point[3]) {
  return PX_ask_face_srf_point(face, uv, point);
}

const bool g_face_evaluator_lent = [] {
  JA_POINT_set_face_evaluator(point_on_face);
  return true;
}();

} // namespace
