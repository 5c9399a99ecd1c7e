// Motion reports of a 3-D input device: each report passes the dead zone,
// the view options, the single-axis filter, the sensitivity and the axis
// scales and limits, goes to the event handler as a device gesture, is
// recorded, and pans, zooms and turns the work view in one move.
#include "kvui/graphics/input3d/input3d_internal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_vocabulary.h>
#include <kvui/mzoom.h>

#include "basesvc/errors/error.h"
#include "kvui/graphics/dynamics/dynamics_internal.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_motion.h"
#include "rendersvc/dss_xcb.h"

namespace {

constexpr double DEAD_ZONE = 0.00001;
constexpr double PAN_LIMIT = 0.5;
constexpr double ZOOM_LIMIT = 0.2;
constexpr double ROTATION_LIMIT = 0.2;
constexpr double LEAST_ROTATION = 0.0001;
constexpr const char *SINGLE_XFORM_FORMAT = "SINGLE_XFORM %d %d %g %g %g %g %g %g";
constexpr const char *HANDLER_FAILED = "3-D input device: the event handler failed: %s";

bool is_zero(double v) { return std::fabs(v) < DEAD_ZONE; }

// Scales a group of values so that the largest magnitude is at most `limit`.
void limit_group(double *values, int count, double limit) {
  double largest = 0;
  for (int i = 0; i < count; ++i)
    largest = std::max(largest, std::fabs(values[i]));
  if (largest > limit)
    for (int i = 0; i < count; ++i)
      values[i] *= limit / largest;
}

// Keeps the value of greatest magnitude (the first of equals).
void single_axis(double v[INPUT3D_AXES]) {
  int kept = 0;
  for (int i = 1; i < INPUT3D_AXES; ++i)
    if (std::fabs(v[i]) > std::fabs(v[kept]))
      kept = i;
  for (int i = 0; i < INPUT3D_AXES; ++i)
    if (i != kept)
      v[i] = 0;
}

// The event handler hears of the motion; false when it refuses it. An
// error inside it is noted and the motion goes on.
bool tell_event_handler(const double v[INPUT3D_AXES]) {
  GIT_physical_gesture_s g;
  GIT_init_pg_structure(&g);
  g.window = DSS_DVC_ask_current_device();
  g.evt_type = DYN_DEVICE;
  for (int i = 0; i < 3; ++i) {
    g.pos1[i] = v[INPUT3D_X_ROTATION + i];
    g.pos2[i] = v[INPUT3D_X_TRANSLATION + i];
  }
  try {
    return GIT_event_handler(&g, nullptr);
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note(HANDLER_FAILED, error.what());
    return true;
  }
}

// A turn by `angle` about a unit axis, as rows.
void axis_turn(const double axis[3], double angle, double m[9]) {
  const double c = std::cos(angle), sn = std::sin(angle), t = 1 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  const double rows[9] = {t * x * x + c,     t * x * y - sn * z, t * x * z + sn * y,
                          t * x * y + sn * z, t * y * y + c,     t * y * z - sn * x,
                          t * x * z - sn * y, t * y * z + sn * x, t * z * z + c};
  std::copy(rows, rows + 9, m);
}

} // namespace

void INPUT3D__motion_report(int row, const double values[INPUT3D_AXES]) {
  double v[INPUT3D_AXES];
  bool any = false;
  for (int i = 0; i < INPUT3D_AXES; ++i) {
    v[i] = std::isfinite(values[i]) && !is_zero(values[i]) ? values[i] : 0;
    any = any || v[i] != 0;
  }
  if (!any || !input3d::find_view(row, false))
    return;
  input3d::data_s &d = input3d::data();
  const INPUT3D_device_s &device = *input3d::device_of_row(row);
  if (device.rotate_about_attention_point != 0)
    input3d::show_attention_marker(row);
  if ((device.view_option & INPUT3D_VIEW_ROTATE) == 0 || !mdyn::can_be_rotated(d.view))
    std::fill(v + INPUT3D_X_ROTATION, v + INPUT3D_AXES, 0.0);
  if ((device.view_option & INPUT3D_VIEW_PAN_ZOOM) == 0)
    std::fill(v, v + INPUT3D_X_ROTATION, 0.0);
  if (device.single_axis_filter != 0)
    single_axis(v);
  const double factor = input3d::sensitivity_factor(device.sensitivity);
  for (int i = 0; i < INPUT3D_AXES; ++i)
    v[i] *= factor * device.scale_factors[i];

  int kinds = 0;
  if (!is_zero(v[INPUT3D_X_TRANSLATION]) || !is_zero(v[INPUT3D_Y_TRANSLATION])) {
    limit_group(v, 2, PAN_LIMIT);
    kinds |= input3d::MOTION_PAN;
  }
  if (!is_zero(v[INPUT3D_Z_TRANSLATION])) {
    v[INPUT3D_Z_TRANSLATION] = std::clamp(v[INPUT3D_Z_TRANSLATION], -ZOOM_LIMIT, ZOOM_LIMIT);
    kinds |= input3d::MOTION_ZOOM;
  }
  if (!is_zero(v[INPUT3D_X_ROTATION]) || !is_zero(v[INPUT3D_Y_ROTATION]) || !is_zero(v[INPUT3D_Z_ROTATION])) {
    limit_group(v + INPUT3D_X_ROTATION, 3, ROTATION_LIMIT);
    kinds |= input3d::MOTION_ROTATE;
  }
  if (kinds == 0 || !tell_event_handler(v))
    return;

  if (d.record_each_transform)
    input3d::write_line(SINGLE_XFORM_FORMAT, row, kinds, v[0], v[1], v[2], v[3], v[4], v[5]);
  else
    d.sequence_pending = true;
  // With a line per report and no journal of the view, nothing is due at
  // the end of the sequence.
  const bool end_due = d.sequence_pending || input3d::journals_sequences();
  if (end_due && !d.journal_output_pending) {
    d.journal_output_pending = true;
    if (d.sequence_ended)
      d.sequence_ended = false;
    else
      input3d::add_end_callback();
  }
  input3d::apply_motion(row, kinds, v);
}

void input3d::apply_motion(int row, int kinds, const double v[INPUT3D_AXES]) {
  const data_s &d = data();
  const INPUT3D_device_s *device = device_of_row(row);
  if (device == nullptr || d.vseq == 0)
    return;
  double translation[3] = {0, 0, 0};
  double scale = 1;
  double turn[9];
  double about[3];
  bool turns = false;
  if ((kinds & MOTION_PAN) != 0) {
    double clip[4], centre[3];
    if (DSS_VIEW_ask_xy_clipping(d.view, clip) &&
        dssSpace_Bounds_Center(d.vseq, DSS_SPACE_VIEW_COORDS, centre)) {
      // The point (view coordinates) that becomes the view's centre.
      double to[3] = {(clip[1] - clip[0]) * v[INPUT3D_X_TRANSLATION] + centre[0],
                      (clip[3] - clip[2]) * v[INPUT3D_Y_TRANSLATION] + centre[1], 0};
      for (double &x : to)
        if (is_zero(x))
          x = 0;
      const double shift[3] = {to[0] - centre[0], to[1] - centre[1], 0};
      double origin[3] = {0, 0, 0}, zero[3], moved[3];
      // View vectors are model vectors turned: take both ends across.
      dssSpace_point_to_point(d.vseq, DSS_SPACE_VIEW_COORDS, origin, DSS_SPACE_MODEL_POINT, zero);
      dssSpace_point_to_point(d.vseq, DSS_SPACE_VIEW_COORDS, shift, DSS_SPACE_MODEL_POINT, moved);
      for (int i = 0; i < 3; ++i)
        translation[i] = moved[i] - zero[i];
    }
  }
  if ((kinds & MOTION_ZOOM) != 0)
    scale = std::pow(DSS_DVC_ask_max_zoom_scale(), v[INPUT3D_Z_TRANSLATION]);
  if ((kinds & MOTION_ROTATE) != 0) {
    const double r[3] = {v[INPUT3D_X_ROTATION], v[INPUT3D_Y_ROTATION], v[INPUT3D_Z_ROTATION]};
    const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    if (length > LEAST_ROTATION) {
      const double unit[3] = {r[0] / length, r[1] / length, r[2] / length};
      double origin[3] = {0, 0, 0}, zero[3], tip[3], axis[3];
      dssSpace_point_to_point(d.vseq, DSS_SPACE_VIEW_COORDS, origin, DSS_SPACE_MODEL_POINT, zero);
      dssSpace_point_to_point(d.vseq, DSS_SPACE_VIEW_COORDS, unit, DSS_SPACE_MODEL_POINT, tip);
      for (int i = 0; i < 3; ++i)
        axis[i] = tip[i] - zero[i];
      // A unit axis keeps the turn orthonormal, so rounding in the view's
      // orientation never feeds back into the next turn.
      const double axis_length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
      if (!(axis_length > 0) || !std::isfinite(axis_length))
        return;
      for (double &x : axis)
        x /= axis_length;
      axis_turn(axis, length * 2 * std::numbers::pi, turn);
      if (device->rotate_about_attention_point != 0) {
        std::copy(d.attention_point, d.attention_point + 3, about);
      } else if (GIT_MDYN_ask_cor_of_view(d.view, about)) {
        GIT_MDYN_show_cor_with_timer(d.view);
      } else {
        dssSpace_Bounds_Center(d.vseq, DSS_SPACE_MODEL_POINT, about);
      }
      turns = true;
    } else {
      kinds &= ~MOTION_ROTATE;
    }
  }
  const bool pans = (kinds & MOTION_PAN) != 0, zooms = (kinds & MOTION_ZOOM) != 0;
  if (!pans && !zooms && !turns)
    return;
  move_view(d.view, pans ? translation : nullptr, zooms ? &scale : nullptr, turns ? turn : nullptr,
            turns ? about : nullptr);
  if (zooms)
    bui_Display_ZoomReset();
}
