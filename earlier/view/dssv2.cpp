// The view-manipulation interface of the earlier release: setups and
// applies that nest, and the changes made between them.
#include <algorithm>
#include <cmath>

#include <kvui/dss_frame_rate.h>
#include <kvui/dss_view_earlier.h>

#include "basesvc/errors/error.h"
#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "earlier/view/view_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modelcore/views.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "numerics/mtx.h"
#include <kvui/uipos.h>

namespace {

// Scales are clamped into this range by DSSV2_scale_view and checked against it after
// DSSV2_zoom_to_box.
constexpr double SCALE_MOST = 1e6;
constexpr double SCALE_LEAST = 1e-9;
// In DSSV2_translate_view, a z component no larger than this in magnitude counts as zero.
constexpr double Z_ZERO = 1e-10;
// Amount by which the scale or a translation component may move from the saved state before the
// view counts as changed.
constexpr double SAVED_DIFFERENCE = 0.0001;
constexpr double LENGTH_TOLERANCE = 1e-10;
// Checking level from which nonzero z translations are noted and the permission flag can be set.
constexpr int CHECKING_Z = 2;

struct state_s {
  // Number of setups not yet matched by an apply; only the outermost pair starts dynamics and
  // renders.
  int nesting = 0;
  // Set by any change; the outermost apply renders and clears it.
  int frame_pending = 0;
  // Lets nonzero z translations pass without a note; it can be changed only at CHECKING_Z or
  // higher.
  bool z_translation_ok = false;
};
state_s s;
const kvui::session_registration reg{"earlier view changes", [] { s = state_s{}; }};

std::uint32_t view_of(int vsn) { return DISPLAY_ask_tag_of_active_vseq(vsn); }

// A full scale of zero or one that is not finite cannot turn an absolute factor into a scale.
bool finite_full_scale(double full) { return full != 0 && std::isfinite(full); }

void times(const double r[9], const double v[3], double out[3]) {
  // r is row-major: out[i] is row i of r dotted with v.
  for (int i = 0; i < 3; ++i)
    out[i] = r[3 * i] * v[0] + r[3 * i + 1] * v[1] + r[3 * i + 2] * v[2];
}

void multiply(const double a[9], const double b[9], double out[9]) {
  // The raw arrays are copied through MTX3_s so that MTX3_multiply can be used.
  MTX3_s x{}, y{}, z{};
  std::copy(a, a + 9, x.m);
  std::copy(b, b + 9, y.m);
  MTX3_multiply(&x, &y, &z);
  std::copy(z.m, z.m + 9, out);
}

// The steps after a rotation's new orientation and translation.
void rotated(int vsn, const double before[9], const double after[9], const double translation[3]) {
  // If the new frame is refused, nothing follows: no flags are set, no frame is marked pending and
  // the module root is not told.
  if (!MC_VIEW_set_orientation_translation(vsn, after, translation))
    return;
  const std::uint32_t view = view_of(vsn);
  dsp471_(vsn);
  DISPLAY_set_view_rotation_flag(view, 1);
  DSSV2__set_rotated_flag(vsn, 1);
  DSSV2_set_frame_pending();
  const DISPLAY_module_root_s *root = DISPLAY_ask_module_root();
  if (kvui::checking())
    ERROR_check(root != nullptr, "root != NULL");
  if (root != nullptr && root->operation != nullptr)
    root->operation(DISPLAY_ROOT_VIEW_ROTATED, view, before, after);
}

} // namespace

namespace dssv2 {

bool valid(int vsn) {
  // A valid vsn is at least 1 and has a tag; for example 0 is rejected without a lookup, and each
  // rejection logs a note.
  if (vsn >= 1 && DISPLAY_ask_tag_of_vseq(vsn) != 0)
    return true;
  kvui::note("Bad view sequence number argument %d", vsn);
  return false;
}

void device_check() {
  if (kvui::checking())
    ERROR_check(DSS_DVC_is_cgpv2(), "DSS_DVC_is_cgpv2()");
}

void call_reason(int reason, int view) {
  int data = view;
  CALLBACK_call_list(KV_REASON_ask_reason_number(reason), &data);
}

} // namespace dssv2

void DSSV2_set_frame_pending() { s.frame_pending = 1; }

void DSSV2_setup_view(int vsn) {
  if (!dssv2::valid(vsn))
    return;
  // Only the outermost setup starts dynamics and clears frame_pending. In setup, setup, apply,
  // apply, the inner apply only decrements and the outer one renders.
  if (s.nesting == 0) {
    if (DSS_VIEW_can_apply_dynamics(view_of(vsn), vsn))
      dsp091_();
    s.frame_pending = 0;
  }
  ++s.nesting;
}

void DSSV2_apply_view(int vsn) {
  // An apply with no open setup is ignored, so nesting never goes below 0.
  if (!dssv2::valid(vsn) || s.nesting < 1)
    return;
  const std::uint32_t view = view_of(vsn);
  // The frame is rendered only if a change marked it pending; dsp092_ runs under the same
  // condition that ran dsp091_ in the outermost setup.
  if (s.nesting == 1 && DSS_VIEW_can_apply_dynamics(view, vsn)) {
    if (s.frame_pending != 0) {
      DSS_VIEW_update_vdc_gsc_mappings(view);
      DSS_VIEW_pre_render_frame(view);
      gt660_(&vsn);
      dssv2::call_reason(dssv2::REASON_FRAME_RENDERED, static_cast<int>(view));
      DSS_VIEW_post_render_frame();
      s.frame_pending = 0;
      // A perspective view gets its rotation flag set after every render.
      if (DSS_VIEW_ask_perspective(view))
        DISPLAY_set_view_rotation_flag(view, 1);
    }
    dsp092_();
  }
  --s.nesting;
}

void DSSV2_reset_view(int vsn) {
  if (dssv2::valid(vsn))
    DSSV2__remember_state(vsn);
}

bool DSSV2_view_differs_from_saved(int vsn) {
  DSSV2_saved_state_s saved{};
  MC_VIEW_frame_s now{};
  // Returns false for an invalid vsn or when no state was saved, so neither restore does anything
  // then; a saved rotated flag always counts as a difference.
  if (!dssv2::valid(vsn) || !DSSV2__get_saved_state(vsn, &saved) || !MC_VIEW_ask_frame(vsn, &now))
    return false;
  if (saved.rotated == 1 || std::fabs(now.scale - saved.scale) > SAVED_DIFFERENCE)
    return true;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(now.translation[i] - saved.translation[i]) > SAVED_DIFFERENCE)
      return true;
  return false;
}

int DSSV2_restore_view(int vsn) {
  if (!DSSV2_view_differs_from_saved(vsn))
    return 0;
  DSSV2_saved_state_s saved{};
  MC_VIEW_frame_s now{};
  DSSV2__get_saved_state(vsn, &saved);
  MC_VIEW_ask_frame(vsn, &now);
  const std::uint32_t view = view_of(vsn);
  // Nesting is forced to 0 so that this setup is outermost and the apply below renders, even if
  // other setups were open.
  s.nesting = 0;
  DSSV2_setup_view(vsn);
  if (saved.rotated == 1 || saved.perspective_flag == 1 ||
      !MTX3_is_equal(now.orientation, saved.orientation, EQ_ask_number_tolerance()))
    DISPLAY_set_view_rotation_flag(view, 1);
  MC_VIEW_set_orientation_translation(vsn, saved.orientation, saved.translation);
  dsp408_(vsn, saved.scale);
  if (saved.perspective_flag == 1)
    MC_VIEW_set_perspective_vector(vsn, saved.perspective);
  DSSV2__update_zoom_scale(vsn);
  DSSV2__set_rotated_flag(vsn, 0);
  // Marking the frame pending makes the apply below render the restored frame.
  DSSV2_set_frame_pending();
  DSSV2_apply_view(vsn);
  if (VIEW_is_modeling_type(view))
    DSS_VPORT_update_name(view);
  dssv2::call_reason(dssv2::REASON_VIEW_RESTORED, static_cast<int>(view));
  return 1;
}

int DSSV2_restore_view_animated(int vsn) {
  if (!DSSV2_view_differs_from_saved(vsn))
    return 0;
  DSSV2_saved_state_s saved{};
  DSSV2__get_saved_state(vsn, &saved);
  MC_VIEW_fit_s fit{};
  std::copy(saved.translation, saved.translation + 3, fit.translation);
  fit.scale = saved.scale;
  // The animation goal is the saved orientation, translation, scale and xy clipping.
  const MC_VIEW_goal_s goal{saved.orientation, &fit, saved.xy_clipping};
  base_Display_AnimateView(view_of(vsn), 0, &goal, 0);
  // At its goal the view stands as remembered.
  DSSV2__update_zoom_scale(vsn);
  DSSV2__set_rotated_flag(vsn, 0);
  return 1;
}

void DSSV2_scale_view(int vsn, int mode, double value) {
  if (!dssv2::valid(vsn))
    return;
  MC_VIEW_frame_s now{};
  if (!MC_VIEW_ask_frame(vsn, &now))
    return;
  const double tolerance = EQ_ask_number_tolerance();
  double wanted = 0;
  if (mode == DSSV2_SCALE_RELATIVE) {
    // A relative factor within tolerance of zero is ignored; a factor of 2 takes a scale of 0.5 to
    // 1.0.
    if (!(std::fabs(value) > tolerance))
      return;
    wanted = now.scale * value;
  } else {
    const double full = DSSV2_ask_saved_full_scale(vsn);
    // Without a full scale to measure by, an absolute factor means nothing.
    if (!finite_full_scale(full)) {
      kvui::note("DSSV2_scale_view: view %d has no usable full scale; the scale is kept", vsn);
      return;
    }
    // The absolute value is a zoom factor over the full scale and is skipped when it equals the
    // saved zoom scale within tolerance; a full scale of 0.2 with a value of 3 gives 0.6.
    if (!(std::fabs(value - DSSV2_ask_saved_zoom_scale(vsn)) > tolerance))
      return;
    wanted = full * value;
  }
  // std::clamp would return a NaN unchanged, so a NaN is caught here before it reaches dsp408_.
  if (std::isnan(wanted))
    return;
  // Out-of-range scales are pulled to the nearest bound: 5e6 becomes 1e6.
  dsp408_(vsn, std::clamp(wanted, SCALE_LEAST, SCALE_MOST));
  DSSV2_set_frame_pending();
}

void DSSV2_rotate_view(int vsn, int about_point, const double point[3], int mode, const double matrix[9]) {
  MC_VIEW_frame_s now{};
  if (!dssv2::valid(vsn) || matrix == nullptr || !MC_VIEW_ask_frame(vsn, &now))
    return;
  double after[9];
  // Multiply mode puts the matrix on the right of the current orientation; any other mode replaces
  // the orientation with it.
  if (mode == DSSV2_ROTATE_MULTIPLY)
    multiply(now.orientation, matrix, after);
  else
    std::copy(matrix, matrix + 9, after);
  // If h751_ rejects the new orientation, the view is left unchanged.
  if (!h751_(after))
    return;
  double t[3];
  if (about_point == 1 && point != nullptr) {
    double rp[3], rp2[3];
    times(now.orientation, point, rp);
    times(after, point, rp2);
    // t' = t + R p - R' p keeps the point at the same view position, because R p + t equals R' p +
    // t'.
    for (int i = 0; i < 3; ++i)
      t[i] = now.translation[i] + rp[i] - rp2[i];
  } else {
    // R' Rt t: the model point at the view's origin stays there.
    double model[3];
    // Element j of model is column j of the row-major orientation dotted with the translation.
    for (int j = 0; j < 3; ++j)
      model[j] = now.orientation[j] * now.translation[0] + now.orientation[3 + j] * now.translation[1] +
                 now.orientation[6 + j] * now.translation[2];
    times(after, model, t);
  }
  rotated(vsn, now.orientation, after, t);
}

void DSSV2_rotate_view_about_axis(int vsn, const double centre[3], const double axis[3], double angle,
                                  int *failed) {
  int ignored = 0;
  int &fail = failed != nullptr ? *failed : ignored;
  MC_VIEW_frame_s now{};
  double unit[3];
  if (!dssv2::valid(vsn) || centre == nullptr || axis == nullptr || !MC_VIEW_ask_frame(vsn, &now) ||
      !VEC3_unitize(axis, LENGTH_TOLERANCE, unit)) {
    // Fails on an invalid vsn, a null input, a frame that cannot be read, or an axis that
    // VEC3_unitize cannot unitize.
    fail = 1;
    return;
  }
  double turn[9], after[9];
  MTX3_rot_about_axis(angle, unit, turn);
  // The turn goes on the left of the orientation, unlike DSSV2_rotate_view's multiply mode, which
  // puts its matrix on the right.
  multiply(turn, now.orientation, after);
  if (!h751_(after)) {
    fail = 1;
    return;
  }
  double rc[3], rc2[3], t[3];
  times(now.orientation, centre, rc);
  times(after, centre, rc2);
  // Uses the same rule as rotation about a point, so the centre stays at its view position.
  for (int i = 0; i < 3; ++i)
    t[i] = now.translation[i] + rc[i] - rc2[i];
  rotated(vsn, now.orientation, after, t);
  fail = 0;
}

void DSSV2_set_translate_in_Z_ok(bool ok) {
  // Below CHECKING_Z the call does nothing and the flag keeps its value.
  if (ERROR_ask_checking_level() >= CHECKING_Z)
    s.z_translation_ok = ok;
}

void DSSV2_translate_view(int vsn, const double vector[3]) {
  MC_VIEW_frame_s now{};
  double c[3];
  if (!dssv2::valid(vsn) || vector == nullptr || !MC_VIEW_ask_frame(vsn, &now) ||
      !dssSpace_Bounds_Center(vsn, dssv2::SPACE_VIEW, c))
    return;
  double v[3] = {vector[0], vector[1], vector[2]};
  if (ERROR_ask_checking_level() >= CHECKING_Z && !s.z_translation_ok && std::fabs(v[2]) > Z_ZERO)
    kvui::note("Non-zero Z translation: %f\n", v[2]);
  // The vector is taken relative to the centre of the view-space bounds: with centre (10,5), a
  // vector of (12,5,0) moves the view by (2,0,0), which is subtracted from the translation.
  v[0] -= c[0];
  v[1] -= c[1];
  // A z within Z_ZERO becomes 0; a larger z is kept even after the note.
  if (std::fabs(v[2]) <= Z_ZERO)
    v[2] = 0;
  double t[3];
  for (int i = 0; i < 3; ++i)
    t[i] = now.translation[i] - v[i];
  if (!MC_VIEW_set_orientation_translation(vsn, now.orientation, t))
    return;
  const std::uint32_t view = view_of(vsn);
  // A perspective view gets its rotation flag set after a translation as well.
  if (DSS_VIEW_ask_perspective(view))
    DISPLAY_set_view_rotation_flag(view, 1);
  DSSV2_set_frame_pending();
}

void DSSV2_zoom_to_box(int vsn, const double position1[2], const double position2[2]) {
  double a[3], b[3];
  if (!dssv2::valid(vsn) || position1 == nullptr || position2 == nullptr || !UIPOS_in_view(position1, vsn, a) ||
      !UIPOS_in_view(position2, vsn, b))
    return;
  const double box[6] = {std::min(a[0], b[0]), std::max(a[0], b[0]), std::min(a[1], b[1]),
                         std::max(a[1], b[1]), 0, 0};
  // The box is passed with a z range of 0 to 0.
  dsp496_(vsn, box);
  MC_VIEW_frame_s now{};
  MC_VIEW_ask_frame(vsn, &now);
  // limit is the bound that the new scale crossed, or 0 when the scale is in range.
  const double limit = now.scale > SCALE_MOST ? SCALE_MOST : now.scale < SCALE_LEAST ? SCALE_LEAST : 0;
  if (limit != 0) {
    const double full = DSSV2_ask_saved_full_scale(vsn);
    if (finite_full_scale(full))
      DSSV2_scale_view(vsn, 0, limit / full);
    else
      kvui::note("DSSV2_zoom_to_box: view %d has no usable full scale; the scale is not brought back", vsn);
  } else {
    DSSV2__update_zoom_scale(vsn);
  }
  DSSV2_set_frame_pending();
}
