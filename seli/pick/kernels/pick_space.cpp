// Pick space of the pick view, the matrices of objects transformed in a
// view, and the depth checks of a hit point against the clip slab and the
// section bounds.
#include <cstdio>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/kernels/kernels_internal.h"
#include "seli/pick/sel_pick_internal.h"

namespace sel_kernels {

// Both tests must hold, and the flag is read only when the checking level is above 0.
bool distance_debug() { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag("SEL_distance", RDEBUG_FLAG_ON); }

void debug_marker(const double model[3]) {
  if (distance_debug())
    std::printf("SEL hit point (%f,%f,%f)\n", model[0], model[1], model[2]);
}

// Without the sections flag no bounds apply. With it, a non-transient check always applies them. A
// transient check skips them only for a candidate with a nonzero tag that
// DSS_ATTR_ask_exempt_from_sectioning reports as exempt, so a null candidate or tag 0 keeps the
// bounds.
bool section_bounds_apply(const SEL_z_check_s *zc) {
  if ((zc->flags & SEL_ZCHECK_SECTIONS) == 0)
    return false;
  if ((zc->flags & SEL_ZCHECK_TRANSIENT) == 0)
    return true;
  const SEL_selected_object_s *c = zc->candidate;
  return !(c != nullptr && c->eid != 0 && DSS_ATTR_ask_exempt_from_sectioning(c->eid));
}

} // namespace sel_kernels

using namespace sel_kernels;

// The point is rotated by entsel.R and moved by entsel.T. Under perspective, x and y are then
// scaled about the look-to point by 1/(1 - f z), and z is kept. Example: f 0.1 and z 2 give k =
// 1/0.8 = 1.25 (taking 0.8 as above SEL_W_MIN), so x 3 about look 1 becomes 1 + 2 * 1.25 = 3.5.
void SEL__model_to_pick_space(const double model[3], double pick[3]) {
  if (distance_debug()) {
    for (const auto &row : entsel.R)
      std::printf("SWMAT = (%f,%f,%f)\n", row[0], row[1], row[2]);
    std::printf("STRANS= (%f,%f,%f)\n", entsel.T[0], entsel.T[1], entsel.T[2]);
  }
  double q[3];
  for (int i = 0; i < 3; ++i)
    q[i] = entsel.R[i][0] * model[0] + entsel.R[i][1] * model[1] + entsel.R[i][2] * model[2] +
           entsel.T[i];
  if (entsel.perspective == 1) {
    double look[3];
    DSS_VIEW_ask_perspective_look_to_pt(entsel.vseq, 1, look);
    // 1 - f z is clamped as a weight is, so the eye plane gives no infinity.
    const double k = 1 / clamp_w(1 - entsel.f * q[2]);
    q[0] = look[0] + (q[0] - look[0]) * k;
    q[1] = look[1] + (q[1] - look[1]) * k;
  }
  pick[0] = q[0];
  pick[1] = q[1];
  pick[2] = q[2];
}

// The translation is taken off first, and under perspective x and y are rescaled by 1 - f z. The
// result is then multiplied by the transpose of the active view's row-major 3x3, because out[i]
// dots column i of v with d.
void SEL__pick_to_model_space(const double pick[3], double model[3]) {
  double v[9];
  DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_active_vseq(static_cast<int>(entsel.view)), v);
  double d[3];
  if (entsel.perspective == 1) {
    double look[3];
    DSS_VIEW_ask_perspective_look_to_pt(entsel.vseq, 1, look);
    const double m = 1 - entsel.f * pick[2];
    d[0] = (pick[0] + look[0]) * m - entsel.T[0];
    d[1] = (pick[1] + look[1]) * m - entsel.T[1];
    d[2] = pick[2] - entsel.T[2];
  } else {
    for (int i = 0; i < 3; ++i)
      d[i] = pick[i] - entsel.T[i];
  }
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = v[i] * d[0] + v[3 + i] * d[1] + v[6 + i] * d[2];
  model[0] = out[0];
  model[1] = out[1];
  model[2] = out[2];
}

// Each point is transformed in place. apply builds x, y and z in locals before writing, so in and
// out may be the same array. A null matrix or array, or n of 0 or less, changes nothing.
void SEL_transform_pos(const MTX4_s *matrix, int n, double (*positions)[3]) {
  if (matrix == nullptr || positions == nullptr)
    return;
  for (int i = 0; i < n; ++i)
    apply(matrix, positions[i], positions[i]);
}

// frame_to_model becomes A times object_transform, where A holds the transposed frame with no
// translation and w 1. frame_to_view then multiplies that result by view_matrix, so the second
// call must follow the first.
void SEL_compose_xform_mtx(const MTX3_s *frame, const MTX4_s *object_transform,
                           const MTX4_s *view_matrix, MTX4_s *frame_to_model,
                           MTX4_s *frame_to_view) {
  // A p = px X + py Y + pz Z: the frame's rows become columns.
  MTX4_s a{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      a.m[4 * i + j] = frame->m[3 * j + i];
  a.m[15] = 1;
  MTX4_multiply(&a, object_transform, frame_to_model);
  MTX4_multiply(frame_to_model, view_matrix, frame_to_view);
}

// The 16 values are copied as given. The function returns false and leaves out untouched for a
// null view or out, or when the object has no transform in the view's vseq.
bool SEL_ask_obj_transform(tag_t object, const SEL_view_data_s *view, MTX4_s *out) {
  if (view == nullptr || out == nullptr)
    return false;
  const double *m = DISP_OBJ_is_transformed_in_view(object, view->vseq);
  if (m == nullptr)
    return false;
  for (int i = 0; i < 16; ++i)
    out->m[i] = m[i];
  return true;
}

// Depth is measured from entsel.T[2]. A set front limit rejects depths above it, and a set back
// limit rejects depths below it, so the limits themselves lie inside. Example: T[2] 5, front 3,
// back -3. z 7 gives depth 2, inside; z 9 gives 4, outside.
bool SEL__depth_within_clip(const SEL_z_check_s *zc, double z) {
  if ((zc->flags & SEL_ZCHECK_CLIP) == 0)
    return true;
  const double depth = z - entsel.T[2];
  // A depth that is no number is within no slab.
  if (std::isnan(depth))
    return false;
  if (zc->front_status == 1 && depth > zc->front_limit)
    return false;
  return !(zc->back_status == 1 && depth < zc->back_limit);
}

// When both ends lie outside, the segment passes only if both limits are set and the ends straddle
// the slab. Example: end depths -5 and 5 against back -1 and front 1 give -1 > -5 and 1 < 5, so it
// passes. With one limit set it fails.
bool SEL__segment_within_clip(const SEL_z_check_s *zc, double z1, double z2) {
  if ((zc->flags & SEL_ZCHECK_CLIP) == 0 || SEL__depth_within_clip(zc, z1) ||
      SEL__depth_within_clip(zc, z2))
    return true;
  if (zc->front_status == 1 && zc->back_status == 1)
    return zc->back_limit > std::fmin(z1, z2) - entsel.T[2] &&
           zc->front_limit < std::fmax(z1, z2) - entsel.T[2];
  return false;
}

// The point is recorded on the candidate and marked before any test, so a rejected point is still
// stored. Active section bounds decide alone: every flagged bound must report the point inside,
// and the clip slab is not consulted. Otherwise depth_within_clip removes the T[2] added here, so
// the slab is compared with the view_direction dot product itself.
bool SEL__check_abs_point_depth(SEL_z_check_s *zc, const double model[3]) {
  if (zc->candidate != nullptr)
    for (int i = 0; i < 3; ++i)
      zc->candidate->abspoint[i] = model[i];
  debug_marker(model);
  if (!finite3(model))
    return false;
  if (section_bounds_apply(zc)) {
    for (int i = 0; i < 3; ++i) {
      if ((zc->flags & (SEL_ZCHECK_SECTION_1 << i)) == 0)
        continue;
      int inside = 0;
      double value = 0;
      h318(model, zc->section_bounds[i][0], zc->section_bounds[i][1], &inside, &value);
      if (inside == 0)
        return false;
    }
    return true;
  }
  if (zc->flags & SEL_ZCHECK_CLIP) {
    const double depth = zc->view_direction[0] * model[0] + zc->view_direction[1] * model[1] +
                         zc->view_direction[2] * model[2] + entsel.T[2];
    return SEL__depth_within_clip(zc, depth);
  }
  return true;
}

// The entity's 3x3 maps the local point as its transpose (column i of f dotted with local), with
// no translation added.
bool SEL__check_local_point_depth(tag_t object, const double local[3], SEL_z_check_s *zc) {
  double f[9];
  ES_ask_matrix_values_of_entity(object, f);
  double p[3];
  for (int i = 0; i < 3; ++i)
    p[i] = local[0] * f[i] + local[1] * f[3 + i] + local[2] * f[6 + i];
  return SEL__check_abs_point_depth(zc, p);
}

// A nonzero object tag takes the local path and the matrix is ignored. With tag 0, the matrix is
// applied projectively when given; otherwise the point is checked as it stands.
bool SEL__check_frame_point_depth(const MTX4_s *matrix, const double point[3], tag_t object,
                                  SEL_z_check_s *zc) {
  if (object != 0)
    return SEL__check_local_point_depth(object, point, zc);
  double p[3] = {point[0], point[1], point[2]};
  if (matrix != nullptr)
    apply(matrix, point, p);
  return SEL__check_abs_point_depth(zc, p);
}
