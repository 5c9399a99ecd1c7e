// Snap tests of solid bodies' faces and edges and of faceted objects.
#include <vector>

#include "basesvc/errors/error.h"
#include "datakeep/ki_lists.h"
#include "featmodel/surface_point.h"
#include "kvui/graphics/snap/infer_pt_internal.h"
#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "kvui/graphics/snap/infer_pt_snap_rules.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/temp_display.h"
#include "mxkernel/kernel.h"
#include "rendersvc/dss.h"

namespace infer_pt {
namespace {

constexpr int KERNEL_NO_SOLUTION = 993;
constexpr int ABSOLUTE_SPACE = 4, WORK_SPACE = 3;
constexpr int FACETED_WHOLE = 0;

// The hit lists a face intersection hands back, deleted on every path.
struct hit_lists_s {
  std::vector<int> hits;
  ~hit_lists_s() {
    for (int hit : hits)
      KI_delete_list(hit);
  }
};

// The face's point under the cursor along the view, its normalised
// surface parameters in the snap data.
bool snap_face(const snap_inputs_s &in) {
  snap_test_s test(in, false);
  if (!test.has(INFER_PT_METHOD_SURF))
    return false;
  const tag_t body = ES_solid_ask_body(in.object);
  if (in.transform != nullptr ||
      DISP_OBJ_is_transformed_in_view(body, static_cast<std::uint32_t>(in.vseq)) != nullptr)
    return false;
  double point[3], orientation[9];
  MAP_view_to_abs(static_cast<unsigned>(in.vseq), in.cursor_view, point);
  CONTEXT_adjust_point(ABSOLUTE_SPACE, WORK_SPACE, point, point);
  DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(in.vseq), orientation);
  const double direction[3] = {-orientation[6], -orientation[7], -orientation[8]};
  hit_lists_s lists;
  const int code = PX_int_face_srf_and_line(in.object, point, direction, &lists.hits);
  if (code == KERNEL_NO_SOLUTION)
    return false;
  if (code != KI_OK)
    ERROR_raise(code);
  if (lists.hits.empty())
    return false;
  double uv[2], normalized[2], p[3];
  if (KI_gtrlli(lists.hits.front(), 1, 2, uv) != 0)
    return false;
  if (tracing())
    trace("Infer_pt, parms from PX = %f, %f\n", uv[0], uv[1]);
  if (!POINT_normalize_surf_parms(in.object, uv, normalized))
    return false;
  if (tracing())
    trace("          normalized parms = %f, %f\n", normalized[0], normalized[1]);
  if (!POINT_calc_surface_point(in.object, normalized, p))
    return false;
  test.overwrite(p, INFER_PT_snap_surf, true, 0, normalized);
  return true;
}

// An edge whose curve is neither a line nor an arc nor an ellipse.
bool snap_other_edge(const snap_inputs_s &in) {
  snap_test_s test(in, (in.record->methods_mask & INFER_PT_METHOD_CURV) != 0);
  test.try_ends(true);
  if (!test.stop())
    test.try_intersection();
  arc_like_steps(test, false);
  return test.found();
}

} // namespace

bool snap_solid(const snap_inputs_s &in) {
  if (in.subtype == SUBTYPE_FACE)
    return snap_face(in);
  if (in.subtype == SUBTYPE_EDGE)
    return snap_other_edge(in);
  return false;
}

bool snap_faceted(const snap_inputs_s &in) {
  snap_test_s test(in, false);
  if (!test.has(INFER_PT_METHOD_SURF) || in.subtype != FACETED_WHOLE || in.transform != nullptr)
    return false;
  test.overwrite(in.record->object1.abspoint, INFER_PT_snap_surf, true);
  return true;
}

} // namespace infer_pt
