// Distances to arcs, conics and splines: the curve is sampled into chords
// in pick space, the nearest sample refined on its chords, and the 3-D
// point behind the nearest position depth-checked.
#include <algorithm>
#include <cmath>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "sampler/curves.h"
#include "seli/pick/kernels/kernels_internal.h"
#include "seli/pick/sel_pick_internal.h"

using namespace sel_kernels;

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double FULL_CIRCLE_TOLERANCE = 1e-10;
constexpr double ARC_SAMPLES_PER_TURN = 25;      // times sqrt(r s)
constexpr double CONIC_SAMPLES_PER_RADIAN = 3.978873577297384; // 25 / (2 pi)
constexpr double PARABOLA_SAMPLE_DIVISOR = 0.7;
constexpr int CURVE_SAMPLES_MIN = 5;
// A curve deep in a zoomed view would ask for millions of samples; past
// this many the samples are spread over the part of the curve near the
// pick instead (see clip_sweep).
constexpr int CURVE_SAMPLES_MAX = 4096;
// Tolerance for recognizing SEL_UNSET_POINT in a hit coordinate.
constexpr double SENTINEL_TOLERANCE = 1e-10;
// Samples per span between consecutive Greville abscissae.
constexpr int SPLINE_SAMPLES_PER_SPAN = 3;

// Where a point of the curve's frame lands in pick space.
void to_screen(const MTX4_s *screen, const double p[3], double out[3]) {
  // Without a matrix the point goes through b705; a matrix, such as the one
  // SEL__dist_sq_to_arc_in_frame builds, is applied instead.
  if (screen != nullptr)
    apply(screen, p, out);
  else
    b705(p, out);
}

int sample_count(double n) {
  // NaN fails this test and gets the minimum. Other values are truncated and capped: 3.2 → 5, 37.9
  // → 37, 1e7 → 4096.
  if (!(n >= CURVE_SAMPLES_MIN))
    return CURVE_SAMPLES_MIN;
  return n > CURVE_SAMPLES_MAX ? CURVE_SAMPLES_MAX : static_cast<int>(n);
}

// When an arc needs more samples than the cap allows, only the part of its
// sweep near the pick matters: the angles within `reach` / r of the pick's
// angle about the centre. Narrows start/sweep to that part and says whether
// it did (not when the part wraps past the sweep's start or misses the
// sweep, whose ends the capped samples then hold exactly).
bool clip_sweep(double cx, double cy, double r, const double pick_local[2], double reach,
                double *start, double *sweep) {
  const double dx = pick_local[0] - cx, dy = pick_local[1] - cy;
  const double half = reach / r;
  // The window must stay under half a radian on each side and r must be positive; NaN also fails
  // both tests.
  if (!(half < 0.5) || !(r > 0))
    return false;
  const double angle = std::atan2(dy, dx);
  // from is the window's start measured from *start, folded into [0, 2π). Example: start 0, sweep
  // π, pick at π/2, half 0.2. Then from = 1.3708, lo = 1.3708 and hi = 1.7708, so *start becomes
  // 1.3708 and *sweep 0.4.
  double from = angle - half - *start;
  from -= TWO_PI * std::floor(from / TWO_PI);
  double lo = from, hi = from + 2 * half;
  if (lo > *sweep && hi - TWO_PI < 0)
    return false; // the window lies outside the sweep: keep the ends
  // A window straddling the sweep's start folds its low end back by 2π and is cut at 0; one
  // running past the sweep's end is cut at *sweep. For a full circle the folded hi falls below lo,
  // and nothing is clipped.
  lo = std::max(0.0, lo > *sweep ? lo - TWO_PI : lo);
  hi = std::min(*sweep, hi > TWO_PI ? hi - TWO_PI : hi);
  if (!(hi > lo))
    return false;
  *start += lo;
  *sweep = hi - lo;
  return true;
}

} // namespace

// *distance is in/out and holds the smallest squared distance so far; it only shrinks here. The
// return value is the depth check of the chosen 3-D point, and *at_center says whether the centre
// won.
bool SEL_dist_sq_to_arc(tag_t object, const MTX4_s *depth_matrix, const MTX4_s *screen_matrix,
                        const double pick[2], const SEL_arc_data_s *arc, SEL_z_check_s *zc,
                        bool at_center_allowed, double *distance, double nearest[2],
                        bool *at_center) {
  const double r = arc->radius;
  double best = SEL_DIST_START;
  const double l = DSS_ask_length_in_view(entsel.view, SEL_POINT_TOLERANCE);
  const double s = entsel.s;
  if (at_center != nullptr)
    *at_center = false;
  // Non-finite geometry or a negative radius returns false with *distance untouched.
  if (!finite3(arc->center) || !std::isfinite(r) || !std::isfinite(arc->start_angle) ||
      !std::isfinite(arc->end_angle) || !(r >= 0))
    return false;
  double cs[3];
  to_screen(screen_matrix, arc->center, cs);
  const double dc = dist2_2d(cs, pick);
  if (!std::isfinite(dc))
    return false;
  const bool perspective = entsel.perspective == 1;
  // Early out in parallel views: a pick outside the circle is at least sqrt(dc) − r from it.
  // Example: r = 10 and dc = 196 give a gap of 4; with *distance 9, 16 > 9, so the arc is skipped.
  if (!perspective && dc > r * r) {
    const double gap = std::sqrt(dc) - r;
    if (gap * gap > *distance)
      return false;
  }
  // The centre's distance with the point tolerance taken off the square, clamped at 0. It competes
  // only when at_center_allowed is set, it beats the incoming *distance and the centre passes
  // depth.
  double dcen = dc - l * l;
  if (dcen < 0)
    dcen = 0;
  const bool centre_candidate = at_center_allowed && dcen < *distance &&
                                SEL__check_frame_point_depth(depth_matrix, arc->center, object, zc);

  double sweep = arc->end_angle - arc->start_angle;
  // full is judged before wrapping; a negative sweep is then made positive, so start 0 and end
  // −π/2 sweep 3π/2.
  const bool full = std::fabs(std::fabs(sweep) - TWO_PI) <= FULL_CIRCLE_TOLERANCE;
  if (sweep < 0)
    sweep += TWO_PI;
  double start = arc->start_angle;
  // The count grows with the sweep's share of a turn and with sqrt(r·s). A full circle with r = 4
  // and s = 1 wants 1·2·25 + 1 = 51.
  const double wanted = sweep / TWO_PI * std::sqrt(r * s) * ARC_SAMPLES_PER_TURN + 1;
  bool clipped = false;
  // Clipping needs no perspective and no screen matrix, because the window is worked out in the
  // arc's own plane from entsel's rotation and translation.
  if (wanted > CURVE_SAMPLES_MAX && !perspective && screen_matrix == nullptr) {
    // Measured in the arc's own frame (entsel holds it): the pick's place
    // in that frame is the pick less the translation, turned back.
    double local[3] = {pick[0] - entsel.T[0], pick[1] - entsel.T[1], 0};
    double in_frame[3];
    for (int i = 0; i < 3; ++i)
      in_frame[i] = entsel.R[0][i] * local[0] + entsel.R[1][i] * local[1];
    // The nearest point lies at the pick's angle, |sqrt(dc) - r| away; a
    // window a few times that wide (and a few view lengths) holds it and
    // its neighbours.
    constexpr double WINDOW_WIDTHS = 4;
    const double reach = WINDOW_WIDTHS * (std::fabs(std::sqrt(dc) - r) + l);
    clipped = clip_sweep(arc->center[0], arc->center[1], r, in_frame, reach, &start, &sweep);
  }
  // A clipped sweep keeps the density the whole sweep asked for.
  const int n = sample_count(clipped ? sweep / TWO_PI * std::sqrt(r * s) * ARC_SAMPLES_PER_TURN + 1 : wanted);
  const double a = sweep / n;
  const double ca = std::cos(a), sa = std::sin(a);
  double c = std::cos(start), sn = std::sin(start);
  int k = -1;
  double sk[3] = {0, 0, 0}, pk[3] = {0, 0, 0}, ck = 0, snk = 0, bestk = SEL_DIST_START;
  // n + 1 samples cover both ends. cos and sin advance by a rotation through a on each step, so no
  // trigonometric call is made per sample.
  for (int i = 0; i <= n; ++i) {
    const double p[3] = {arc->center[0] + r * c, arc->center[1] + r * sn, arc->center[2]};
    double sp[3];
    to_screen(screen_matrix, p, sp);
    const double d = dist2_2d(sp, pick);
    if (d < bestk) {
      bestk = d;
      k = i;
      std::copy(sp, sp + 3, sk);
      std::copy(p, p + 3, pk);
      ck = c;
      snk = sn;
    }
    const double nc = c * ca - sn * sa;
    sn = sn * ca + c * sa;
    c = nc;
  }
  // k stays −1 only when no sample distance beat SEL_DIST_START, for instance when all are NaN;
  // then only the centre can hit.
  if (k < 0) {
    if (!centre_candidate)
      return false;
    *distance = dcen;
    if (at_center != nullptr)
      *at_center = true;
    nearest[0] = cs[0];
    nearest[1] = cs[1];
    return true;
  }
  // Refinement on the half-chords either side of sample k.
  const double cm = ck * ca + snk * sa, sm = snk * ca - ck * sa; // angle - a
  const double cp = ck * ca - snk * sa, sp_ = snk * ca + ck * sa; // angle + a
  const double pm[3] = {arc->center[0] + r * cm, arc->center[1] + r * sm, arc->center[2]};
  const double pp[3] = {arc->center[0] + r * cp, arc->center[1] + r * sp_, arc->center[2]};
  double sm3[3], sp3[3];
  to_screen(screen_matrix, pm, sm3);
  to_screen(screen_matrix, pp, sp3);
  double m1[2], m2[2], q1[3], q2[3];
  for (int i = 0; i < 2; ++i) {
    // m1 and m2 are the chord midpoints on either side of sample k, and projecting the pick onto
    // m1→m2 refines between them. q1 and q2 are the same midpoints in the arc's frame,
    // interpolated alike for the 3-D hit.
    m1[i] = (sm3[i] + sk[i]) / 2;
    m2[i] = (sk[i] + sp3[i]) / 2;
  }
  for (int i = 0; i < 3; ++i) {
    q1[i] = (pm[i] + pk[i]) / 2;
    q2[i] = (pk[i] + pp[i]) / 2;
  }
  const double e = SEL_SHORT_CHORD / (s * s);
  const double len2 = dist2_2d(m1, m2);
  // t is 0 when the two midpoints coincide.
  const double t = len2 > 0 ? ((pick[0] - m1[0]) * (m2[0] - m1[0]) + (pick[1] - m1[1]) * (m2[1] - m1[1])) / len2 : 0;
  // The ends of the sweep, unless a clipped sweep cut them off.
  const bool open_end = !full && !clipped && ((t < 0.5 && k == 0) || (t > 0.5 && k == n));
  double hit[3];
  if (len2 <= e || open_end) {
    nearest[0] = sk[0];
    nearest[1] = sk[1];
    std::copy(pk, pk + 3, hit);
  } else if (t > 0) {
    const double u = t < 1 ? t : 1;
    nearest[0] = m1[0] + u * (m2[0] - m1[0]);
    nearest[1] = m1[1] + u * (m2[1] - m1[1]);
    SEL__interpolate_point(q1, q2, u, hit);
  } else {
    nearest[0] = m1[0];
    nearest[1] = m1[1];
    std::copy(q1, q1 + 3, hit);
  }
  const double dn = dist2_2d(nearest, pick);
  if (dn < best)
    best = dn;
  // The centre wins when it is nearer than the curve. Otherwise *distance is lowered only if the
  // curve beats the incoming value, but the depth check of hit runs in either case.
  if (centre_candidate && dcen < best) {
    *distance = dcen;
    if (at_center != nullptr)
      *at_center = true;
    nearest[0] = cs[0];
    nearest[1] = cs[1];
    std::copy(arc->center, arc->center + 3, hit);
  } else if (best < *distance) {
    *distance = best;
  }
  return SEL__check_frame_point_depth(depth_matrix, hit, object, zc);
}

// Unlike the arc, this sets *distance to its own best without comparing it with the value passed
// in.
bool SEL__dist_sq_to_conic(tag_t object, int subtype, const MTX4_s *depth_matrix,
                           SEL_z_check_s *zc, bool at_center_allowed, double *distance,
                           double nearest[2], bool *at_center, const double pick[2],
                           const MTX4_s *screen_matrix) {
  const double l = DSS_ask_length_in_view(entsel.view, SEL_POINT_TOLERANCE);
  const double s = entsel.s;
  double best = SEL_DIST_START;
  double hit[3] = {SEL_UNSET_POINT, SEL_UNSET_POINT, SEL_UNSET_POINT};
  // A conic that is a sketch member takes its anchor from CRV_ask_conic_anchor, mapped by the
  // entity matrix, and skips the early out.
  const bool sketch_conic = ES_find_sketch_of_member(object) != 0 && ES_is_object_conic(object);
  if (at_center != nullptr)
    *at_center = false;
  double data[ES_CONIC_DATA_COUNT];
  // Any non-finite value rejects the conic. As read here, data[0] and [1] bound the parameter, [2]
  // is the z, [3] and [4] the first point, [5] the direction, [7] the centre and [9] the axes.
  if (!es0619(object, data))
    return false;
  for (double v : data)
    if (!std::isfinite(v))
      return false;
  const double *axes = &data[9], *centre = &data[7], *direction = &data[5];
  const double major = std::fmax(axes[0], axes[1]);
  const double e = SEL_SHORT_CHORD / (s * s);
  // The anchor: the centre of a conic that has one, or a sketch conic's.
  bool anchored = false;
  double anchor[3] = {0, 0, 0}, anchor_screen[3] = {0, 0, 0}, da = 0;
  if (sketch_conic) {
    double model[3], f[9];
    if (CRV_ask_conic_anchor(object, model)) {
      ES_ask_matrix_values_of_entity(object, f);
      for (int i = 0; i < 3; ++i)
        anchor[i] = f[3 * i] * model[0] + f[3 * i + 1] * model[1] + f[3 * i + 2] * model[2];
      anchored = true;
    }
  } else if (subtype == 2) {
    anchor[0] = centre[0];
    anchor[1] = centre[1];
    anchor[2] = data[2];
    anchored = true;
  }
  if (anchored) {
    to_screen(screen_matrix, anchor, anchor_screen);
    da = dist2_2d(anchor_screen, pick);
    // The same early out as for arcs, with the larger semi-axis standing in for the radius.
    if (entsel.perspective != 1 && !sketch_conic && da > major * major) {
      const double gap = std::sqrt(da) - major;
      if (gap * gap > *distance)
        return false;
    }
    da = std::fmax(da - l * l, 0.0);
  }
  const double span = data[1] - data[0];
  // Example: major 4, s 1 and a span of 2π give 2·2π·3.979 ≈ 50, so 51 samples. Subtype 3 divides
  // that figure by 0.7·s·major.
  double wanted = std::sqrt(s * major) * span * CONIC_SAMPLES_PER_RADIAN;
  if (subtype == 3)
    wanted /= PARABOLA_SAMPLE_DIVISOR * s * major;
  const int n = sample_count(wanted + 1);
  const double p = span / n;
  auto point_at = [&](double param, double out[3]) {
    // Subtype 3 passes the parameter itself to h262, the others its cosine; all pass its sine.
    const double arg[2] = {subtype == 3 ? param : std::cos(param), std::sin(param)};
    double xy[2];
    h262(subtype, axes, arg, centre, direction, xy);
    out[0] = xy[0];
    out[1] = xy[1];
    out[2] = data[2];
  };
  int k = -1;
  double sk[3] = {0, 0, 0}, pk[3] = {0, 0, 0}, param_k = 0;
  for (int i = 0; i <= n; ++i) {
    const double param = data[0] + i * p;
    double pt[3];
    // Sample 0 takes the stored first point instead of an evaluated one.
    if (i == 0) {
      pt[0] = data[3];
      pt[1] = data[4];
      pt[2] = data[2];
    } else {
      point_at(param, pt);
    }
    double sp[3];
    to_screen(screen_matrix, pt, sp);
    const double d = dist2_2d(sp, pick);
    if (d < best) {
      best = d;
      k = i;
      std::copy(sp, sp + 3, sk);
      std::copy(pt, pt + 3, pk);
      param_k = param;
    }
  }
  if (k >= 0) {
    nearest[0] = sk[0];
    nearest[1] = sk[1];
    std::copy(pk, pk + 3, hit);
    // Refinement on the chords to the neighbours.
    // The first sample looks ahead; any other looks back, and an inner one
    // ahead as well.
    const int passes[2] = {k == 0 ? -1 : 1, -1};
    const int pass_count = k > 0 && k < n ? 2 : 1;
    for (int pass = 0; pass < pass_count; ++pass) {
      const double neighbour_param = param_k - passes[pass] * p;
      double np[3], ns[3];
      point_at(neighbour_param, np);
      to_screen(screen_matrix, np, ns);
      const double len2 = dist2_2d(ns, sk);
      // t projects the pick from sample k toward the neighbour, is 0 on chords shorter than e and
      // is clamped to [0, 1]. The 3-D hit interpolates the model points by the same t.
      double t = len2 < e ? 0 : ((pick[0] - sk[0]) * (ns[0] - sk[0]) + (pick[1] - sk[1]) * (ns[1] - sk[1])) / len2;
      if (t <= 0)
        t = 0;
      else if (t > 1)
        t = 1;
      const double cx = sk[0] + t * (ns[0] - sk[0]), cy = sk[1] + t * (ns[1] - sk[1]);
      const double cxy[2] = {cx, cy};
      const double dd = dist2_2d(cxy, pick);
      if (dd < best) {
        best = dd;
        nearest[0] = cx;
        nearest[1] = cy;
        SEL__interpolate_point(pk, np, t, hit);
      }
    }
  }
  // The anchor beats the curve only when at_center_allowed is set and it is nearer.
  if (anchored && at_center_allowed && da < best) {
    best = da;
    if (at_center != nullptr)
      *at_center = true;
    nearest[0] = anchor_screen[0];
    nearest[1] = anchor_screen[1];
    std::copy(anchor, anchor + 3, hit);
  }
  *distance = best;
  // A hit point that was never set reaches no depth check.
  for (double v : hit)
    if (std::fabs(v - SEL_UNSET_POINT) <= SENTINEL_TOLERANCE) {
      if (kvui::checking())
        kvui::report_checking(std::source_location::current(), "Uninitialized abs_pick_pt (%f,%f,%f)\n",
                              hit[0], hit[1], hit[2]);
      return false;
    }
  return SEL__check_frame_point_depth(depth_matrix, hit, object, zc);
}

// Samples between Greville abscissae, projects the pick onto each chord, may test the control
// polygon as well, and depth-checks the best 3-D point through the abs-point check.
bool SEL_dist_sq_to_spline(tag_t object, const double pick[2], SEL_z_check_s *zc,
                           double *distance, double nearest[2]) {
  EVC_curve_s *curve = evcrvu(object);
  if (curve == nullptr)
    return false;
  const SEL_view_data_s view{entsel.view, DISPLAY_ask_tag_of_active_vseq(static_cast<int>(entsel.view))};
  MTX4_s transform{};
  // When the object has a transform, every evaluated point and pole is moved by it before
  // projection.
  const bool transformed = SEL_ask_obj_transform(object, &view, &transform);
  const double e = SEL_SHORT_CHORD / (entsel.s * entsel.s);
  // best −1 means no chord yet; the first finite distance replaces it.
  double best = -1;
  double hit[3] = {0, 0, 0};
  const int n = curve->n, k = curve->k;
  auto sample = [&](double t, double model[3], double screen[3]) {
    evcrve(curve, t, model);
    if (transformed)
      apply(&transform, model, model);
    b705(model, screen);
  };
  double prev_model[3] = {}, prev_screen[3] = {};
  bool have_prev = false;
  // The spans run over j from 0 to n − 2, each cut into three steps between abscissae j and j + 1.
  double g0 = BCEV_calc_ith_Greville_abscissa(n, k, curve->knots.data(), 0);
  for (int j = 0; j <= n - 2; ++j) {
    const double g1 = BCEV_calc_ith_Greville_abscissa(n, k, curve->knots.data(), j + 1);
    const double step = (g1 - g0) / SPLINE_SAMPLES_PER_SPAN;
    // Each span leaves out its end sample, which the next span starts with; only an open curve's
    // last span adds g1. A closed curve's last span also stops before g1.
    const int last = (j == n - 2 && curve->closed == 0) ? SPLINE_SAMPLES_PER_SPAN : SPLINE_SAMPLES_PER_SPAN - 1;
    for (int i = 0; i <= last; ++i) {
      double model[3], screen[3];
      sample(i == SPLINE_SAMPLES_PER_SPAN ? g1 : g0 + i * step, model, screen);
      if (have_prev) {
        const double dx = prev_screen[0] - screen[0], dy = prev_screen[1] - screen[1];
        const double len2 = dx * dx + dy * dy;
        // t runs from the current sample toward the previous one. A pick behind the current sample
        // or a chord shorter than e keeps t at 0; dot 3 with len2 12 gives t = 0.25.
        const double dot = (pick[0] - screen[0]) * dx + (pick[1] - screen[1]) * dy;
        double t = 0;
        if (!(dot < 0 || len2 < e))
          t = dot > len2 ? 1 : dot / len2;
        const double c[2] = {screen[0] + t * dx, screen[1] + t * dy};
        const double d = dist2_2d(c, pick);
        if (std::isfinite(d) && (d < best || best < 0)) {
          best = d;
          nearest[0] = c[0];
          nearest[1] = c[1];
          SEL__interpolate_point(model, prev_model, t, hit);
        }
      }
      std::copy(model, model + 3, prev_model);
      std::copy(screen, screen + 3, prev_screen);
      have_prev = true;
    }
    g0 = g1;
  }
  double first = 0;
  // The control polygon is tested too when the object has SAP records and its CA record reads
  // first = 1.
  if (BC_count_SAPRecord(object) > 0 && CRVANL_read_CARecord(object, &first) != 0 && first == 1) {
    // Closed curves test n − k + 1 chords and open ones n − 1, and i + 1 < n keeps both ends among
    // the n poles.
    const int chords = curve->closed == 1 ? n - k + 1 : n - 1;
    for (int i = 0; i < chords && i + 1 < n; ++i) {
      double a[3], b[3];
      for (int c = 0; c < 3; ++c) {
        // Each pole holds four doubles with the weight last; dividing by the weight gives the 3-D
        // point.
        a[c] = curve->poles[4 * i + c] / curve->poles[4 * i + 3];
        b[c] = curve->poles[4 * (i + 1) + c] / curve->poles[4 * (i + 1) + 3];
      }
      if (transformed) {
        apply(&transform, a, a);
        apply(&transform, b, b);
      }
      double pa[3], pb[3], d = 0, nn[2];
      SEL__model_to_pick_space(a, pa);
      SEL__model_to_pick_space(b, pb);
      // A polygon chord counts only if it passes its own depth check and beats best. Its 3-D point
      // is the candidate's abspoint that record_hit has just written.
      if (SEL_dist_sq_to_line_in_view(pa, pb, pick, zc, &d, nn) && (d < best || best < 0) &&
          zc->candidate != nullptr) {
        best = d;
        nearest[0] = nn[0];
        nearest[1] = nn[1];
        std::copy(zc->candidate->abspoint, zc->candidate->abspoint + 3, hit);
      }
    }
  }
  // The curve is released only after the pole pass, the last place it is read.
  evcrvf(curve);
  // A spline that gave no chord is not a hit.
  if (best < 0) {
    *distance = SEL_DIST_START;
    return false;
  }
  *distance = best;
  return SEL__check_abs_point_depth(zc, hit);
}

// Transposes frame in place, so the caller's matrix is left transposed. depth is that transpose
// with no translation, and screen is the view rotation times it plus entsel.T. Because a screen
// matrix is passed, SEL_dist_sq_to_arc never clips its sweep here.
bool SEL__dist_sq_to_arc_in_frame(tag_t object, MTX3_s *frame, const double pick[2],
                                  const SEL_arc_data_s *arc, SEL_z_check_s *zc,
                                  bool at_center_allowed, double *distance, double nearest[2],
                                  bool *at_center) {
  // Swapping each entry above the diagonal with its mirror transposes the 3×3 matrix.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      std::swap(frame->m[3 * i + j], frame->m[3 * j + i]);
  MTX4_s depth{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      depth.m[4 * i + j] = frame->m[3 * i + j];
  depth.m[15] = 1;
  MTX3_s rotation{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      rotation.m[3 * i + j] = entsel.R[i][j];
  MTX3_s product{};
  // Frame first, then the view's rotation: R applied to (F^T p).
  MTX3_multiply(&rotation, frame, &product);
  MTX4_s screen{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      screen.m[4 * i + j] = product.m[3 * i + j];
    screen.m[4 * i + 3] = entsel.T[i];
  }
  screen.m[15] = 1;
  return SEL_dist_sq_to_arc(object, &depth, &screen, pick, arc, zc, at_center_allowed, distance,
                            nearest, at_center);
}
