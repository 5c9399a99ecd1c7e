// Distances from the pick position to points, segments and four-corner
// outlines, and the inside test of an outline.
#include <cmath>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/kernels/kernels_internal.h"
#include "seli/pick/sel_pick_internal.h"

using namespace sel_kernels;

namespace {

constexpr double HALF_PI = 1.5707963267948966;
constexpr double PI = 3.141592653589793;
// The angle an edge turns about the pick, from |cross| / dot.
constexpr double ANGLE_SLOPE = 0.7853981633974483;
constexpr double ANGLE_OFFSET = 0.03549822207446094;
// The squared length at or below which a 2-D segment is treated as the single point a.
constexpr double SEGMENT_2D_EMPTY = 1e-20;

// Writes the model-space place of a pick-space point into the candidate's abspoint.
// long_segment_depth later checks that stored point, so record_hit must run first. Without a
// candidate nothing is recorded.
void record_hit(SEL_z_check_s *zc, const double pick_point[3]) {
  if (zc->candidate == nullptr)
    return;
  double model[3];
  SEL__pick_to_model_space(pick_point, model);
  for (int i = 0; i < 3; ++i)
    zc->candidate->abspoint[i] = model[i];
  debug_marker(model);
}

// Check 5e': both ends of a segment too short to have a nearest point.
bool short_segment_depth(SEL_z_check_s *zc, const double a[3], const double b[3]) {
  // Under section bounds the segment passes if either end's model point passes; otherwise both end
  // depths go to SEL__segment_within_clip.
  if (section_bounds_apply(zc)) {
    double model[3];
    SEL__pick_to_model_space(a, model);
    if (SEL__check_abs_point_depth(zc, model))
      return true;
    SEL__pick_to_model_space(b, model);
    return SEL__check_abs_point_depth(zc, model);
  }
  return SEL__segment_within_clip(zc, a[2], b[2]);
}

// Check 5e: the nearest point of a long segment.
bool long_segment_depth(SEL_z_check_s *zc, const double c[3]) {
  if (section_bounds_apply(zc)) {
    // Without a candidate there is no recorded point, and the check passes.
    if (zc->candidate == nullptr)
      return true;
    return SEL__check_abs_point_depth(zc, zc->candidate->abspoint);
  }
  return SEL__depth_within_clip(zc, c[2]);
}

} // namespace

bool SEL_dist_sq_to_point(const double model[3], const double pick[2], SEL_z_check_s *zc,
                          double *distance, double nearest[2]) {
  const double l = DSS_ask_length_in_view(entsel.view, SEL_POINT_TOLERANCE);
  double q[3];
  b705(model, q);
  nearest[0] = q[0];
  nearest[1] = q[1];
  // The tolerance comes off the squared distance, not the distance. With l = 2, a pick 3 away
  // gives 9 − 4 = 5, and one 1 away gives −3, clamped to 0.
  double d = dist2_2d(pick, q) - l * l;
  *distance = d < 0 ? 0 : d;
  // Depth is tested on the model point before the NaN test; a NaN distance still ends in
  // SEL_DIST_START and false.
  const bool depth = SEL__check_abs_point_depth(zc, model);
  // A point that maps to no number is never near.
  if (std::isnan(*distance)) {
    *distance = SEL_DIST_START;
    return false;
  }
  return depth;
}

bool SEL_dist_sq_to_line_in_view(const double a[3], const double b[3], const double pick[2],
                                 SEL_z_check_s *zc, double *distance, double nearest[2]) {
  const double l = DSS_ask_length_in_view(entsel.view, SEL_LINE_TOLERANCE);
  // e scales the short-chord limit by entsel.s squared; a segment whose len2 is at or below e is
  // treated as its start point a.
  const double e = SEL_SHORT_CHORD / (entsel.s * entsel.s);
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double len2 = dx * dx + dy * dy;
  double c[3] = {a[0], a[1], a[2]};
  if (len2 > e) {
    // t projects the pick onto a→b. t < 0 leaves c at a, t ≥ 1 moves it to b, and values between
    // interpolate in 3-D, so c keeps a depth.
    const double t = ((pick[0] - a[0]) * dx + (pick[1] - a[1]) * dy) / len2;
    if (t >= 1) {
      c[0] = b[0], c[1] = b[1], c[2] = b[2];
    } else if (t >= 0) {
      SEL__interpolate_point(a, b, t, c);
    }
  }
  record_hit(zc, c);
  // A segment longer than the view tolerance is depth-checked at its nearest point, a shorter one
  // at its ends.
  const bool depth = l * l < len2 ? long_segment_depth(zc, c) : short_segment_depth(zc, a, b);
  *distance = dist2_2d(pick, c);
  nearest[0] = c[0];
  nearest[1] = c[1];
  if (std::isnan(*distance)) {
    *distance = SEL_DIST_START;
    return false;
  }
  return depth;
}

bool SEL_dist_sq_to_line(const double a[3], const double b[3], const double pick[2],
                         SEL_z_check_s *zc, double *distance, double nearest[2]) {
  double pa[3], pb[3];
  SEL__model_to_pick_space(a, pa);
  SEL__model_to_pick_space(b, pb);
  return SEL_dist_sq_to_line_in_view(pa, pb, pick, zc, distance, nearest);
}

bool SEL_dist_sq_to_3d_box(const double corners[4][3], const double pick[2], SEL_z_check_s *zc,
                           double *distance, double nearest[2]) {
  // Four corners in pick space, then corner 0 repeated as a closing fifth point.
  double outline[5][3];
  for (int i = 0; i < 4; ++i)
    SEL__model_to_pick_space(corners[i], outline[i]);
  for (int k = 0; k < 3; ++k)
    outline[4][k] = outline[0][k];
  const bool inside = SEL_is_inside_rectangle(pick, outline);
  bool result = false;
  // *distance is in/out: an edge replaces it only when nearer than the value passed in. For a pick
  // inside the outline the edges are tried only when zc->flags is positive.
  if (!inside || zc->flags > 0) {
    bool replaced_failed = false;
    for (int i = 0; i < 4; ++i) {
      double d = 0, n[2];
      const bool depth = SEL_dist_sq_to_line(corners[i], corners[(i + 1) % 4], pick, zc, &d, n);
      if (d < *distance) {
        *distance = d;
        nearest[0] = n[0];
        nearest[1] = n[1];
        result = depth;
        // Tracks only the last edge that lowered *distance. If that edge failed depth, the box
        // fails even when the pick lies inside.
        replaced_failed = !depth;
      }
    }
    if (replaced_failed)
      return false;
  }
  // Being inside wins over any edge: the distance is zero and the nearest point is the pick.
  if (inside) {
    *distance = 0;
    nearest[0] = pick[0];
    nearest[1] = pick[1];
    return true;
  }
  return result;
}

// Sums the signed angle each of the four edges turns about the pick. An outline around the pick
// turns a full circle, one that misses it about zero, and a sum of at least PI in size counts as
// inside. A nonzero flag from h319 returns true at once.
bool SEL_is_inside_rectangle(const double pick[2], const double outline[5][3]) {
  const double p3[3] = {pick[0], pick[1], 0};
  double d0[2] = {outline[0][0] - pick[0], outline[0][1] - pick[1]};
  double sum = 0;
  for (int i = 1; i <= 4; ++i) {
    int on = 0;
    h319(p3, outline[i - 1], outline[i], &on);
    if (on != 0)
      return true;
    const double d1[2] = {outline[i][0] - pick[0], outline[i][1] - pick[1]};
    const double c = d0[0] * d1[1] - d0[1] * d1[0];
    const double k = d0[0] * d1[0] + d0[1] * d1[1];
    int zero = 0;
    // When h805 flags k, the edge counts as a quarter turn signed by c. Otherwise the angle is
    // approximated from |c| / k with ANGLE_SLOPE and ANGLE_OFFSET, clamped to a quarter turn, and
    // the signs of c and k choose its quadrant.
    h805(k, 0.0, 0, &zero);
    double a = 0;
    if (zero != 0) {
      a = c < 0 ? -HALF_PI : HALF_PI;
    } else {
      double g = std::fabs(c) / k * ANGLE_SLOPE + ANGLE_OFFSET;
      g = std::fmin(std::fmax(g, -HALF_PI), HALF_PI);
      if (c < 0 && k > 0)
        a = -g;
      else if (c < 0 && k < 0)
        a = -g - PI;
      else if (c > 0 && k < 0)
        a = g + PI;
      else
        a = g;
    }
    sum += a;
    d0[0] = d1[0];
    d0[1] = d1[1];
  }
  return std::fabs(sum) >= PI;
}

double SEL__dist_sq_to_segment_2d(const double p[2], const double a[2], const double b[2],
                                  double nearest[2]) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double len2 = dx * dx + dy * dy;
  // A segment this short returns the distance to a and leaves nearest unwritten.
  if (len2 <= SEGMENT_2D_EMPTY)
    return dist2_2d(p, a);
  // Example: a = (0,0), b = (4,0), p = (1,3) gives t = 0.25, nearest (1,0) and a return of 9.
  const double t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2;
  if (t < 0) {
    nearest[0] = a[0], nearest[1] = a[1];
  } else if (t > 1) {
    nearest[0] = b[0], nearest[1] = b[1];
  } else {
    nearest[0] = a[0] + t * dx, nearest[1] = a[1] + t * dy;
  }
  return dist2_2d(p, nearest);
}

void SEL__interpolate_point(const double a[3], const double b[3], double t, double out[3]) {
  // t is not clamped: 0 gives a, 1 gives b, and values outside extrapolate.
  for (int i = 0; i < 3; ++i)
    out[i] = a[i] + t * (b[i] - a[i]);
}

bool SEL_is_selected_at_center(const SEL_selected_object_s *object) {
  // A null object gives false; otherwise the result is whether the at-centre bit is set in
  // int_flag.
  return object != nullptr && (object->int_flag & SEL__WAS_SELECTED_AT_CENTER) != 0;
}
