// Points, lines, datum axes and planes, coordinate systems and display
// objects: the few points or segments each is drawn with, measured in the
// pick view, through the object's transform in the view when it has one.
#include <cmath>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/kernels/kernels_internal.h"
#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// These type numbers are the candidate types that the registrars at the end of this namespace pass
// to their measure functions; LINE_TYPE and DATUM_AXIS_TYPE share one function.
constexpr int POINT_TYPE = 2;
constexpr int BOUNDARY_TYPE = 14;
constexpr int MARKER_TYPE = 46;
constexpr int LINE_TYPE = 3;
constexpr int CSYS_TYPE = 45;
constexpr int DISPLAY_OBJECT_TYPE = 149;
constexpr int DATUM_AXIS_TYPE = 196;

// Every VEC3_unitize call here is given this tolerance, and each output vector is zeroed before
// the call.
constexpr double UNIT_TOLERANCE = 1e-10;
// A fixed datum axis that is not a coordinate system axis uses this as its offset factor. A
// coordinate system axis uses CSYS_AXIS_FACTOR times its own display scale factor instead.
constexpr double AXIS_FIXED_FACTOR = 1.4;
constexpr double CSYS_AXIS_FACTOR = 0.9;
// For a fixed datum plane, this times the plane's display scale factor gives the offset factor f.
constexpr double PLANE_FACTOR = 0.35;
// Used when the work part reports units 0. It enters the axis length twice, as u*(u/z*0.5). With z
// = 2 the length is 25.4*25.4/2*0.5 = 161.29, against 0.25 when u is 1.
constexpr double MM_PER_INCH = 25.4;
constexpr double CSYS_AXIS_SCREEN_LENGTH = 0.5;
constexpr double MARKER_SIZE = 0.3;     // view length of a size-independent marker
constexpr double ARROW_W_CLAMP = 1e-19; // any smaller |w| becomes +1e-19
// Each boundary arrow and each marker outline has three points. An arrow with two_points set is
// measured at its first two points only.
constexpr int ARROW_POINTS = 3;

// Applies the request's transform to n points in place, but only when SEL__request_ask_transform
// reports one. Otherwise the points stay as read.
void transformed(const SEL_dist_request_s *r, int n, double (*points)[3]) {
  MTX4_s m{};
  if (SEL__request_ask_transform(r, &m))
    SEL_transform_pos(&m, n, points);
}

bool SEL__dist_sq_to_point_object(SEL_dist_request_s *r) {
  // A one-row array, so that it matches the (*)[3] parameter of transformed.
  double p[1][3];
  if (!ES_ask_coordinates_of_point(r->object, p[0]))
    return false;
  transformed(r, 1, p);
  // SEL_dist_sq_to_point fills r->distance and r->nearest. Its result, including its depth
  // verdict, is the function's result.
  return SEL_dist_sq_to_point(p[0], r->pick_point, r->z_check, &r->distance, r->nearest);
}

// The end of a datum drawn at a fixed screen size.
void offset_point(const double base[3], const double direction[3], double factor, double out[3]) {
  // The end point is computed against the view context of the pick view's sequence, so it follows
  // how that view shows the model at pick time.
  DISP_OBJ_offset_s offset{{base[0], base[1], base[2]}, {direction[0], direction[1], direction[2]}, factor};
  const DISP_OBJ_view_context_s context = DISP_OBJ_ask_view_context(SEL__pick_view_data().vseq, 0);
  DISP_OBJ_compute_offset_point(&offset, &context, out);
}

bool SEL__dist_sq_to_line_object(SEL_dist_request_s *r) {
  double ends[2][3];
  // A datum axis starts from its stored end points. A fixed one keeps ends[0] and replaces ends[1]
  // with the offset point along the unit direction from ends[0] towards ends[1].
  if (r->candidate->type == DATUM_AXIS_TYPE) {
    if (!DAXIS_ask_end_points(r->object, ends[0], ends[1]))
      return false;
    if (DAXIS_ask_fixed_flag(r->object)) {
      const double d[3] = {ends[1][0] - ends[0][0], ends[1][1] - ends[0][1], ends[1][2] - ends[0][2]};
      double u[3] = {0, 0, 0};
      // u must be taken from the stored ends before offset_point overwrites ends[1].
      VEC3_unitize(d, UNIT_TOLERANCE, u);
      const double factor = DAXIS_is_datum_csys_axis(r->object)
                                ? CSYS_AXIS_FACTOR * DAXIS_ask_display_scale_factor(r->object)
                                : AXIS_FIXED_FACTOR;
      offset_point(ends[0], u, factor, ends[1]);
    }
  } else if (!ES_ask_coordinates_of_line(r->object, ends[0], ends[1])) {
    return false;
  }
  // Both kinds end as a single segment, transformed only after any fixed-size end has been
  // computed in model space.
  transformed(r, 2, ends);
  return SEL_dist_sq_to_line(ends[0], ends[1], r->pick_point, r->z_check, &r->distance, r->nearest);
}

// Segments from `from[i]` to `to[i]`, the strictly nearest winning; the
// absolute pick point of the winner is put back on the candidate.
bool nearest_segment(SEL_dist_request_s *r, int n, const double (*from)[3], const double (*to)[3]) {
  // Each call restarts from SEL_DIST_START, so the result covers only these n segments.
  r->distance = SEL_DIST_START;
  bool result = false;
  double kept[3] = {0, 0, 0};
  // The candidate may be null. In that case no absolute point is kept or restored.
  SEL_selected_object_s *c = r->z_check->candidate;
  for (int i = 0; i < n; ++i) {
    double a[3], b[3], d = 0, nearest[2];
    SEL__model_to_pick_space(from[i], a);
    SEL__model_to_pick_space(to[i], b);
    // Every segment's test may write the candidate's abspoint, so the last tested segment, not the
    // winner, would otherwise leave its point there. kept copies it only when a segment becomes
    // the nearest.
    const bool depth = SEL_dist_sq_to_line_in_view(a, b, r->pick_point, r->z_check, &d, nearest);
    // The comparison is strict, so on a tie the earlier segment stays. result is the depth verdict
    // of the winner alone.
    if (d < r->distance) {
      r->distance = d;
      r->nearest[0] = nearest[0];
      r->nearest[1] = nearest[1];
      result = depth;
      if (c != nullptr)
        std::copy(c->abspoint, c->abspoint + 3, kept);
    }
  }
  // The winner's point is put back only when the winner passed. Otherwise abspoint keeps what the
  // last test wrote.
  if (result && c != nullptr)
    std::copy(kept, kept + 3, c->abspoint);
  return result;
}

} // namespace

// The four corners are measured as a closed outline with edges corners[0]-1, 1-2, 2-3 and 3-0.
bool SEL__dist_sq_to_datum_plane(SEL_dist_request_s *r) {
  double corners[4][3], frame[9], point[3];
  if (!DPLANE_ask_end_points(r->object, corners))
    return false;
  DPLANE_ask_matrix(r->object, frame);
  // When the plane's point cannot be read, the origin is used as its centre.
  if (!DPLANE_ask_point(r->object, point))
    point[0] = point[1] = point[2] = 0;
  if (DPLANE_ask_fixed_flag(r->object)) {
    const double f = PLANE_FACTOR * DPLANE_ask_display_scale_factor(r->object);
    // A coordinate system plane becomes a quadrant: the point, its offsets along x and y, and a
    // diagonal corner. For x=(1,0,0) and y=(0,1,0), xy=(1,1,0), length≈1.414 and
    // u≈(0.707,0.707,0), so the diagonal factor is about 1.414f.
    if (DPLANE_is_datum_csys_plane(r->object)) {
      const double *x = &frame[0], *y = &frame[3];
      const double xy[3] = {x[0] + y[0], x[1] + y[1], x[2] + y[2]};
      const double length = std::sqrt(xy[0] * xy[0] + xy[1] * xy[1] + xy[2] * xy[2]);
      double u[3] = {0, 0, 0};
      VEC3_unitize(xy, UNIT_TOLERANCE, u);
      std::copy(point, point + 3, corners[0]);
      offset_point(point, x, f, corners[1]);
      offset_point(point, u, length * f, corners[2]);
      offset_point(point, y, f, corners[3]);
    } else {
      // Any other fixed plane moves each corner to the offset from the point along that corner's
      // own direction, with factor 1.
      for (auto &corner : corners) {
        const double d[3] = {corner[0] - point[0], corner[1] - point[1], corner[2] - point[2]};
        double u[3] = {0, 0, 0};
        VEC3_unitize(d, UNIT_TOLERANCE, u);
        offset_point(point, u, 1, corner);
      }
    }
  }
  transformed(r, 4, corners);
  // The corners shifted by one place, so that segment i runs from corners[i] to corners[(i+1)%4].
  const double to[4][3] = {{corners[1][0], corners[1][1], corners[1][2]},
                           {corners[2][0], corners[2][1], corners[2][2]},
                           {corners[3][0], corners[3][1], corners[3][2]},
                           {corners[0][0], corners[0][1], corners[0][2]}};
  return nearest_segment(r, 4, corners, to);
}

namespace {

bool SEL__dist_sq_to_csys(SEL_dist_request_s *r) {
  // Neither the clip slab nor the section bounds reject a coordinate system.
  SEL__zcheck_flags_guard no_depth(r->z_check, 0);
  double origin[1][3];
  if (!ES_ask_csys_origin(r->object, origin[0]))
    return false;
  KVUI_selection_s *context = r->pick->context;
  // With no selection context, or with axis selection off, only the origin is measured, as a
  // point.
  if (context == nullptr || !SEL_ask_csys_axes_selection(context)) {
    transformed(r, 1, origin);
    return SEL_dist_sq_to_point(origin[0], r->pick_point, r->z_check, &r->distance, r->nearest);
  }
  const double z = DSS_VIEW_ask_scale_with_zoom(SEL__pick_view_data().vseq);
  const double u = PART_ask_units(PART_ask_work_part()) == 0 ? MM_PER_INCH : 1;
  // A screen-relative length: it shrinks as the view's scale with zoom z grows.
  const double length = u * (u / z * CSYS_AXIS_SCREEN_LENGTH);
  double frame[9];
  // Row i of the entity matrix is the direction of axis i, so ends[i] = origin + length * row i.
  ES_ask_matrix_values_of_entity(r->object, frame);
  double from[3][3], ends[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      from[i][k] = origin[0][k];
      ends[i][k] = origin[0][k] + length * frame[3 * i + k];
    }
  transformed(r, 3, from);
  transformed(r, 3, ends);
  // The three axes are measured as segments from the origin, and the nearest wins.
  return nearest_segment(r, 3, from, ends);
}

// A model point through the view matrix to the screen; a weight nearer zero
// than the clamp, of either sign, becomes the positive clamp.
void to_screen(const double m[16], const double p[3], double out[2]) {
  // The matrix is read row-major, with the weight from its fourth row. A weight of -1e-20 becomes
  // +1e-19, so a point with a weight near zero maps far out on the screen rather than dividing by
  // zero.
  double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
  if (std::fabs(w) < ARROW_W_CLAMP)
    w = ARROW_W_CLAMP;
  for (int i = 0; i < 2; ++i)
    out[i] = (m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3]) / w;
}

// The drawn points of every arrow of a boundary; the nearest wins and its
// model point goes to the depth check.
bool SEL__dist_sq_to_boundary_arrows(SEL_dist_request_s *r) {
  ES_boundary_data_s boundary{};
  // A boundary whose data es1402 cannot give is not measured.
  if (!es1402(r->object, &boundary))
    return false;
  const std::uint32_t vseq = SEL__pick_view_data().vseq;
  double view[16];
  DSS_VIEW_ask_4x4(vseq, view);
  r->distance = SEL_DIST_START;
  double best[3] = {0, 0, 0};
  bool found = false;
  const int count = es1420(&boundary);
  // Arrows are numbered from 1. Any arrow for which es1412 or DSS_BNDRY_ask_arrow_data fails is
  // skipped.
  for (int i = 1; i <= count; ++i) {
    ES_arrow_data_s arrow{};
    double points[ARROW_POINTS][3];
    if (!es1412(&boundary, i, &arrow) || !DSS_BNDRY_ask_arrow_data(vseq, false, &boundary, &arrow, points))
      continue;
    transformed(r, ARROW_POINTS, points);
    const int drawn = arrow.two_points ? ARROW_POINTS - 1 : ARROW_POINTS;
    for (int k = 0; k < drawn; ++k) {
      double s[2];
      to_screen(view, points[k], s);
      // These are plain squared screen distances. The depth check is applied once, to the winner's
      // model point.
      const double dx = s[0] - r->pick_point[0], dy = s[1] - r->pick_point[1];
      const double d = dx * dx + dy * dy;
      if (d < r->distance) { // NaN never wins
        r->distance = d;
        r->nearest[0] = s[0];
        r->nearest[1] = s[1];
        std::copy(points[k], points[k] + 3, best);
        found = true;
      }
    }
  }
  // false both when no arrow point was measured and when the winner fails the depth check. In the
  // second case r->distance and r->nearest still hold the winner.
  return found && SEL__check_abs_point_depth(r->z_check, best);
}

// The triangle of a marker drawn at a fixed size on the screen: tip, then
// the two corners of its base.
bool SEL__dist_sq_to_sind_marker(SEL_dist_request_s *r) {
  double direction[3], q[3];
  if (!v6071(r->object, direction, q))
    return false;
  // The size comes from the pick view's saved scale applied to MARKER_SIZE.
  const double size = DSS_SIND_ask_size_saved_scale(SEL__pick_view_data().view, MARKER_SIZE);
  double outline[ARROW_POINTS][3];
  dd0461(q, direction, size, outline);
  transformed(r, ARROW_POINTS, outline);
  // The outline shifted by one place, making the closed triangle 0-1, 1-2, 2-0.
  const double to[ARROW_POINTS][3] = {{outline[1][0], outline[1][1], outline[1][2]},
                                      {outline[2][0], outline[2][1], outline[2][2]},
                                      {outline[0][0], outline[0][1], outline[0][2]}};
  return nearest_segment(r, ARROW_POINTS, outline, to);
}

bool measure_display_object(SEL_dist_request_s *r) {
  // The distance is left entirely to the display object in the request's pick view. No transform
  // or z check is applied here.
  return DISP_OBJ_ask_distance_squared(r->object, r->pick->view, r->pick_point, &r->distance,
                                       r->nearest);
}

const SEL__dist_case_registrar points{{POINT_TYPE}, SEL__dist_sq_to_point_object};
const SEL__dist_case_registrar lines{{LINE_TYPE, DATUM_AXIS_TYPE}, SEL__dist_sq_to_line_object};
const SEL__dist_case_registrar csys{{CSYS_TYPE}, SEL__dist_sq_to_csys};
const SEL__dist_case_registrar display_objects{{DISPLAY_OBJECT_TYPE}, measure_display_object};
const SEL__dist_case_registrar boundaries{{BOUNDARY_TYPE}, SEL__dist_sq_to_boundary_arrows};
const SEL__dist_case_registrar markers{{MARKER_TYPE}, SEL__dist_sq_to_sind_marker};

} // namespace

namespace {

constexpr int RECORD_POLYLINE_TYPE = 140;
constexpr int RECORD_SEGMENTS_TYPE = 141;
constexpr int RECORD_SEGMENT_GROUPS = 2;
// Each segments record has two groups of three points. The segment of a group runs from its first
// point to its second.
constexpr int RECORD_GROUP_POINTS = 3;

// The nearest point of one screen segment; a segment of no length on the
// screen is its start.
double screen_segment(const double a[3], const double b[3], const double pick[2], double c[3]) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double len2 = dx * dx + dy * dy;
  int zero = 0;
  // When h805 leaves zero at 0, t is the projection clamped to [0,1]; otherwise t stays 0. For
  // a=(0,0), b=(10,0) and pick=(15,3), t=1.5 is clamped to 1, c=(10,0) and d=25+9=34.
  h805(len2, 0.0, 0, &zero);
  double t = 0;
  if (zero == 0) {
    t = ((pick[0] - a[0]) * dx + (pick[1] - a[1]) * dy) / len2;
    t = t <= 0 ? 0 : (t >= 1 ? 1 : t);
  }
  // The interpolation also carries z, so c[2] holds the depth that record_depth tests.
  SEL__interpolate_point(a, b, t, c);
  return (pick[0] - c[0]) * (pick[0] - c[0]) + (pick[1] - c[1]) * (pick[1] - c[1]);
}

// The result of a record test: the clip slab at the nearest screen point.
bool record_depth(const SEL_dist_request_s *r, const double nearest[3]) {
  // Only the clip slab is consulted, and only when SEL_ZCHECK_CLIP is set; section bounds play no
  // part.
  return (r->z_check->flags & SEL_ZCHECK_CLIP) == 0 || SEL__depth_within_clip(r->z_check, nearest[2]);
}

bool SEL__dist_sq_to_record_polyline(SEL_dist_request_s *r) {
  double offset[2], depth = 0;
  // offset shifts every point, and depth is the one z they all share.
  if (!rm403(r->object, offset, &depth))
    return false;
  const int n = rm503(r->object);
  MTX4_s to_screen{}, transform{};
  MTX3_s frame{};
  ES_ask_matrix_values_of_entity(r->object, frame.m);
  // With a request transform, the entity frame, that transform and the view are composed into
  // to_screen. Otherwise map50 gives it from the view sequence and frame alone.
  if (SEL__request_ask_transform(r, &transform)) {
    MTX4_s view{}, to_model{};
    DSS_VIEW_ask_4x4(SEL__pick_view_data().vseq, view.m);
    SEL_compose_xform_mtx(&frame, &transform, &view, &to_model, &to_screen);
  } else {
    map50(SEL__pick_view_data().vseq, frame.m, to_screen.m);
  }
  r->distance = SEL_DIST_START;
  double best[3] = {0, 0, 0}, previous[3] = {0, 0, 0};
  bool run_open = false;
  // There are n+1 passes: the last revisits point 1. When n is 0 the single pass draws no segment,
  // so best stays at zero.
  for (int i = 1; i <= n + 1; ++i) {
    const int at = i <= n ? i : 1; // the outline closes on its first point
    double xy[3];
    rm423(r->object, at, xy);
    const double p[3] = {xy[0] + offset[0], xy[1] + offset[1], depth};
    double s[3];
    DSS_MAP_xform_f(to_screen.m, p, s);
    // A segment is measured from the previous point only while the run is open.
    if (run_open) {
      double c[3];
      const double d = screen_segment(previous, s, r->pick_point, c);
      if (d < r->distance) {
        r->distance = d;
        std::copy(c, c + 3, best);
      }
    }
    // A set pen flag ends the run: the next point starts a new one.
    run_open = !rm422(r->object, at);
    std::copy(s, s + 3, previous);
  }
  // If no segment was measured, nearest is (0,0) and distance stays at SEL_DIST_START.
  r->nearest[0] = best[0];
  r->nearest[1] = best[1];
  return record_depth(r, best);
}

bool SEL__dist_sq_to_record_segments(SEL_dist_request_s *r) {
  double points[RECORD_SEGMENT_GROUPS * RECORD_GROUP_POINTS][3];
  // All six points must be readable, or the record is not measured.
  for (int i = 0; i < RECORD_SEGMENT_GROUPS * RECORD_GROUP_POINTS; ++i)
    if (!rm423(r->object, i + 1, points[i]))
      return false;
  transformed(r, RECORD_SEGMENT_GROUPS * RECORD_GROUP_POINTS, points);
  double view[16];
  DSS_VIEW_ask_4x4(SEL__pick_view_data().vseq, view);
  r->distance = SEL_DIST_START;
  double best[3] = {0, 0, 0};
  for (int g = 0; g < RECORD_SEGMENT_GROUPS; ++g) {
    double a[3], b[3], c[3];
    DSS_MAP_xform_f(view, points[g * RECORD_GROUP_POINTS], a);
    DSS_MAP_xform_f(view, points[g * RECORD_GROUP_POINTS + 1], b);
    const double d = screen_segment(a, b, r->pick_point, c);
    if (d < r->distance) {
      r->distance = d;
      std::copy(c, c + 3, best);
    }
  }
  r->nearest[0] = best[0];
  r->nearest[1] = best[1];
  return record_depth(r, best);
}

const SEL__dist_case_registrar record_polylines{{RECORD_POLYLINE_TYPE}, SEL__dist_sq_to_record_polyline};
// Each registrar pairs its type list with its measure function.
const SEL__dist_case_registrar record_segments{{RECORD_SEGMENTS_TYPE}, SEL__dist_sq_to_record_segments};

} // namespace
