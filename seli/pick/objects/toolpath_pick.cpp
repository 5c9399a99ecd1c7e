// Tool paths, measured motion by motion (straight moves, circular arcs and
// helices) with the nearest motion event reported, and routing objects:
// control points and anchors, ports and segments.
#include "pick_objects_internal.h"

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git_context.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sel_objects {
namespace {

// Screen-box coordinates are clamped to plus or minus this before the pick size is added, so a
// huge or infinite end still gives a finite box.
constexpr double SCREEN_BOX_LIMIT = 1e19;
constexpr double SCREEN_BOX_TOLERANCE = 1e-10;
// Motion codes measured as arcs by measure_circle; the walk sends every code not in this list or
// HELICAL_MOTIONS to measure_move as a straight move.
constexpr int CIRCULAR_MOTIONS[] = {1, 2};
// Motion codes measured as chords by measure_helix; these are tested before the circular ones.
constexpr int HELICAL_MOTIONS[] = {5, 6};
// A helix is measured as chords, this many per turn and no more than
// MOST_HELIX_CHORDS in all.
constexpr int HELIX_CHORDS_PER_TURN = 72;
constexpr int MOST_HELIX_CHORDS = 4096;
constexpr int ROUTING_ERROR = 1525003;

// The routing kinds SEL__dist_sq_to_routing dispatches on; CONTROL_POINT and ANCHOR both go to the
// point measure.
enum routing_type_e : int { CONTROL_POINT = 220, PORT = 221, SEGMENT = 222, ANCHOR = 225 };
// Guide-curve entity types that SEL__dist_sq_to_route_segment can measure; any other type is noted
// and gives no hit.
constexpr int LINE_TYPE = 3;
constexpr int ARC_TYPE = 5;
constexpr int SPLINE_TYPE = 9;

bool is_one_of(int motion, const int (&kinds)[2]) {
  return motion == kinds[0] || motion == kinds[1];
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
// Scales v to unit length in place; false, leaving v unchanged, when its length is zero, NaN or
// infinite.
bool unitize(double v[3]) {
  const double n = std::sqrt(dot(v, v));
  if (!(n > 0) || !std::isfinite(n))
    return false;
  for (int k = 0; k < 3; ++k)
    v[k] /= n;
  return true;
}

// The state one tool-path walk carries from motion to motion; keep is the only place the best
// result changes.
struct path_walk_s {
  tag_t path;
  const double *pick;
  SEL_z_check_s *zc;
  const MTX4_s *transform; // the object's view transform, or null
  double grow;             // the pick size the screen box of a move grows by
  bool tool_tip;
  // Starts at FAR_AWAY_GROUP, so a motion is kept only when it measures below that.
  double best;
  double nearest[2];
  // The result of the measure that gave best, not whether any motion was measured.
  bool hit;
  // Stays -1 until some motion is kept.
  int event;               // the nearest event
};

// Tool-tip position unless the path is measured at contact, when the walk clears tool_tip and the
// contact point is used.
void end_point(const path_walk_s &w, const PATH_event_s &e, double out[3]) {
  std::copy_n(w.tool_tip ? e.tip : e.contact, 3, out);
}

// Strictly smaller only, so on a tie the earlier event stays the nearest.
void keep(path_walk_s &w, double d, const double near[2], bool result, int event) {
  if (d < w.best) {
    w.best = d;
    w.nearest[0] = near[0];
    w.nearest[1] = near[1];
    w.hit = result;
    w.event = event;
  }
}

// A straight move, skipped when its screen box grown by the pick size
// does not hold the pick.
void measure_move(path_walk_s &w, const double from[3], const double to[3],
                  const PATH_event_s &e, int event) {
  // Both ends are shifted by the event's delta before the object transform; the arc and helix
  // measures apply the same delta.
  double ends[2][3] = {{from[0], from[1], from[2]}, {to[0], to[1], to[2]}};
  for (auto &p : ends)
    for (int k = 0; k < 3; ++k)
      p[k] += e.delta[k];
  if (w.transform != nullptr)
    SEL_transform_pos(w.transform, 2, ends);
  double a[3], b[3];
  b705(ends[0], a);
  b705(ends[1], b);
  auto bound = [](double v) { return std::clamp(v, -SCREEN_BOX_LIMIT, SCREEN_BOX_LIMIT); };
  // E.g. screen x of 10 and 20 with a pick size of 5 give a box from 5 to 25, so a pick at x = 26
  // skips this move.
  const double x0 = bound(std::min(a[0], b[0])) - w.grow, x1 = bound(std::max(a[0], b[0])) + w.grow;
  const double y0 = bound(std::min(a[1], b[1])) - w.grow, y1 = bound(std::max(a[1], b[1])) + w.grow;
  if (w.pick[0] < x0 - SCREEN_BOX_TOLERANCE || w.pick[0] > x1 + SCREEN_BOX_TOLERANCE ||
      w.pick[1] < y0 - SCREEN_BOX_TOLERANCE || w.pick[1] > y1 + SCREEN_BOX_TOLERANCE)
    return;
  // d starts at FAR_AWAY, so keep sees FAR_AWAY when the line measure leaves d unchanged.
  double d = FAR_AWAY, near[2] = {0, 0};
  const bool r = SEL_dist_sq_to_line(ends[0], ends[1], w.pick, w.zc, &d, near);
  keep(w, d, near, r, event);
}

// The frame of a circular or helical motion: X towards the start, Z along
// the axis; false for a motion without a plane (start on the axis).
bool motion_frame(const PATH_event_s &e, const double from[3], double frame[9], double *radius) {
  double z[3] = {e.axis[0], e.axis[1], e.axis[2]};
  if (!unitize(z))
    return false;
  // The start's offset from the centre, with its part along the axis removed, so the radius is
  // measured in the motion's plane.
  double x[3] = {from[0] - e.centre[0], from[1] - e.centre[1], from[2] - e.centre[2]};
  const double along = dot(x, z);
  for (int k = 0; k < 3; ++k)
    x[k] -= along * z[k];
  *radius = std::sqrt(dot(x, x));
  if (!unitize(x))
    return false;
  double y[3];
  // Z cross X, so the frame is right-handed and positive angles turn about the axis direction.
  cross(z, x, y);
  std::copy_n(x, 3, frame);
  std::copy_n(y, 3, frame + 3);
  std::copy_n(z, 3, frame + 6);
  return std::isfinite(*radius);
}

// The angle of a point about the motion's axis, in the motion's frame.
double angle_of(const double frame[9], const PATH_event_s &e, const double p[3]) {
  const double v[3] = {p[0] - e.centre[0], p[1] - e.centre[1], p[2] - e.centre[2]};
  // atan2 gives an angle in (-pi, pi]; the start itself is at angle 0 because X points to it.
  return std::atan2(dot(v, frame + 3), dot(v, frame));
}

void measure_circle(path_walk_s &w, const double from[3], const PATH_event_s &e, int event) {
  double frame[9], radius = 0, to[3];
  end_point(w, e, to);
  if (!motion_frame(e, from, frame, &radius))
    return;
  // An end at -90 degrees gives -pi/2, raised to 3pi/2, so the motion always turns positively
  // about the axis; an end at the start gives a full turn of 2pi.
  double sweep = angle_of(frame, e, to);
  if (sweep <= 0)
    sweep += 2 * std::numbers::pi;
  // The centre's components along the frame's axes, since the arc data is given in the motion's
  // frame.
  const double centre[3] = {dot(e.centre, frame), dot(e.centre, frame + 3), dot(e.centre, frame + 6)};
  SEL_arc_data_s arc{0.0, sweep, {centre[0], centre[1], centre[2]}, radius};
  // d starts at the best distance so far, not at FAR_AWAY as for straight moves.
  double d = w.best, near[2] = {0, 0};
  bool at_centre = false, r = false;
  if (w.transform != nullptr) {
    MTX3_s f{};
    std::copy_n(frame, 9, f.m);
    MTX4_s view_matrix{}, to_model{}, screen{};
    // The frame, the object's transform and the active view's 4x4 are composed into a model matrix
    // and a screen matrix for the arc measure.
    DSS_VIEW_ask_4x4(DISPLAY_ask_tag_of_active_vseq(static_cast<int>(entsel.view)),
                     view_matrix.m);
    SEL_compose_xform_mtx(&f, w.transform, &view_matrix, &to_model, &screen);
    r = SEL_dist_sq_to_arc(0, &to_model, &screen, w.pick, &arc, w.zc, false, &d, near, &at_centre);
  } else {
    // Measured in the arc's own frame: the pick view's rotation turned by
    // it, the depth checked at the frame point taken back to model space.
    const MTX4_s depth{{frame[0], frame[3], frame[6], 0, frame[1], frame[4], frame[7], 0,
                        frame[2], frame[5], frame[8], 0, 0, 0, 0, 1}};
    // Constructed before restore is called, so rotation() and factor() read the pick frame as it
    // was before it is changed.
    const pick_frame_guard_s keep_frame;
    double turned[9];
    // turned is the pick rotation times the transpose of frame, whose rows are the X, Y and Z
    // axes.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        turned[3 * i + j] = keep_frame.rotation()[3 * i + 0] * frame[3 * j + 0] +
                            keep_frame.rotation()[3 * i + 1] * frame[3 * j + 1] +
                            keep_frame.rotation()[3 * i + 2] * frame[3 * j + 2];
    pick_frame_guard_s::restore(turned, keep_frame.factor());
    r = SEL_dist_sq_to_arc(0, &depth, nullptr, w.pick, &arc, w.zc, false, &d, near, &at_centre);
  }
  keep(w, d, near, r, event);
}

// A helix is measured from its data, as short chords along it; nothing is
// made in the model for it.
void measure_helix(path_walk_s &w, const double from[3], const PATH_event_s &e, int event) {
  double frame[9], radius = 0, to[3];
  end_point(w, e, to);
  if (!motion_frame(e, from, frame, &radius))
    return;
  // Start and end heights along the axis; each chord point's height is interpolated linearly
  // between them.
  const double start_height = dot(from, frame + 6), end_height = dot(to, frame + 6);
  double sweep = angle_of(frame, e, to);
  if (sweep <= 0)
    sweep += 2 * std::numbers::pi;
  // E.g. half a turn gives 0.5 * 72 = 36, plus 1 = 37 chords; a full turn gives 73.
  const int chords = std::clamp(
      static_cast<int>(sweep / (2 * std::numbers::pi) * HELIX_CHORDS_PER_TURN) + 1, 1,
      MOST_HELIX_CHORDS);
  auto point = [&](int i, double out[3]) {
    const double t = static_cast<double>(i) / chords;
    const double a = t * sweep;
    // Offset along the axis from the centre's own height, so adding h along Z to the centre puts
    // the point at the interpolated height.
    const double h = start_height + t * (end_height - start_height) - dot(e.centre, frame + 6);
    for (int k = 0; k < 3; ++k)
      out[k] = e.centre[k] + radius * (std::cos(a) * frame[k] + std::sin(a) * frame[3 + k]) +
               h * frame[6 + k];
  };
  double a[3];
  point(0, a);
  for (int i = 1; i <= chords; ++i) {
    double b[3];
    point(i, b);
    double ends[2][3] = {{a[0] + e.delta[0], a[1] + e.delta[1], a[2] + e.delta[2]},
                         {b[0] + e.delta[0], b[1] + e.delta[1], b[2] + e.delta[2]}};
    if (w.transform != nullptr)
      SEL_transform_pos(w.transform, 2, ends);
    double d = FAR_AWAY, near[2] = {0, 0};
    const bool r = SEL_dist_sq_to_line(ends[0], ends[1], w.pick, w.zc, &d, near);
    keep(w, d, near, r, event);
    // Each chord starts where the last ended, so chord i joins points i-1 and i and the last point
    // is at parameter 1.
    std::copy_n(b, 3, a);
  }
}

bool route_line(const double from[3], const double to[3], const MTX4_s *transform,
                const double pick[2], SEL_z_check_s *zc, double *d, double near[2]) {
  double ends[2][3] = {{from[0], from[1], from[2]}, {to[0], to[1], to[2]}};
  if (transform != nullptr)
    SEL_transform_pos(transform, 2, ends);
  *d = FAR_AWAY;
  return SEL_dist_sq_to_line(ends[0], ends[1], pick, zc, d, near);
}

bool SEL__dist_sq_to_route_point(tag_t tag, int type, const MTX4_s *transform, const double pick[2],
                 SEL_z_check_s *zc, double *dist, double nearest[2]) {
  double p[1][3];
  // Anchors and control points are asked for their positions by separate calls; no position means
  // no hit.
  const bool given = type == ANCHOR ? ES_ROUTE_ask_anchor_position(tag, p[0])
                                    : ES_ROUTE_ask_rcp_position(tag, p[0]);
  if (!given)
    return false;
  if (transform != nullptr)
    SEL_transform_pos(transform, 1, p);
  double screen[3];
  b705(p[0], screen);
  // The squared screen distance to the point, the fallback when the degenerate line measure below
  // gives no nearer distance.
  const double dx = screen[0] - pick[0], dy = screen[1] - pick[1];
  *dist = dx * dx + dy * dy;
  nearest[0] = screen[0];
  nearest[1] = screen[1];
  double d = FAR_AWAY, near[2] = {0, 0};
  const bool r = SEL_dist_sq_to_line(p[0], p[0], pick, zc, &d, near);
  if (d < *dist) {
    *dist = d;
    nearest[0] = near[0];
    nearest[1] = near[1];
  }
  // The line measure's result is returned even when the screen distance is the one kept.
  return r;
}

bool SEL__dist_sq_to_route_port(tag_t tag, const MTX4_s *transform, const double pick[2], SEL_z_check_s *zc,
                double *dist, double nearest[2]) {
  ROUTE_port_s port{};
  if (!ROUTE_ask_port(tag, &port))
    return false;
  double align_end[3], rotate_end[3];
  for (int k = 0; k < 3; ++k) {
    align_end[k] = port.position[k] + port.align_length * port.align[k];
    rotate_end[k] = port.position[k] + port.rotate_length * port.rotate[k];
  }
  double d1 = FAR_AWAY, d2 = FAR_AWAY, n1[2] = {0, 0}, n2[2] = {0, 0};
  const bool r1 = route_line(port.position, align_end, transform, pick, zc, &d1, n1);
  // The rotate line is measured only when rotate_flag is 1; otherwise r2 is false and d2 stays
  // FAR_AWAY.
  const bool r2 =
      port.rotate_flag == 1 && route_line(port.position, rotate_end, transform, pick, zc, &d2, n2);
  if (!r1 && !r2)
    return false;
  auto report = [&](double d, const double n[2], bool result) {
    *dist = d;
    nearest[0] = n[0];
    nearest[1] = n[1];
    return result;
  };
  if (r1 && !r2)
    return report(d1, n1, true);
  if (!r1)
    return d2 < d1 ? report(d2, n2, true) : report(d1, n1, false);
  // Both hit: the nearer line wins, with the align line winning a tie.
  return d2 < d1 ? report(d2, n2, true) : report(d1, n1, true);
}

// An arc guide curve, measured in its own frame (composed with the
// segment's view transform when it has one).
bool route_arc(tag_t curve, const MTX4_s *transform, const double pick[2], SEL_z_check_s *zc,
               double *dist, double nearest[2]) {
  SEL_arc_data_s arc{};
  if (!arc_data(curve, &arc))
    return false;
  *dist = FAR_AWAY;
  bool at_centre = false;
  if (transform != nullptr) {
    MTX3_s frame{};
    MTX4_s view_matrix{}, to_model{}, to_view{};
    ES_ask_matrix_values_of_entity(curve, frame.m);
    DSS_VIEW_ask_4x4(DISPLAY_ask_tag_of_active_vseq(static_cast<int>(entsel.view)),
                     view_matrix.m);
    SEL_compose_xform_mtx(&frame, transform, &view_matrix, &to_model, &to_view);
    // With depth flags set, the curve tag and model matrix are passed so depth is checked;
    // otherwise only the view matrix is passed.
    const bool depth_flags = zc != nullptr && zc->flags > 0;
    return SEL_dist_sq_to_arc(depth_flags ? 0 : curve, depth_flags ? &to_model : nullptr,
                              &to_view, pick, &arc, zc, false, dist, nearest, &at_centre);
  }
  const pick_frame_guard_s keep_frame;
  b703(curve);
  return SEL_dist_sq_to_arc(curve, nullptr, nullptr, pick, &arc, zc, false, dist, nearest,
                            &at_centre);
}

bool SEL__dist_sq_to_route_segment(tag_t tag, const MTX4_s *transform, const double pick[2],
                                   SEL_z_check_s *zc,
                   double *dist, double nearest[2]) {
  tag_t curve = 0;
  // A non-zero status means no guide curve, and so no hit.
  if (ES_ROUTE_ask_segment_guide_crv(tag, &curve) != 0)
    return false;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(curve, &type, &subtype);
  switch (type) {
  case LINE_TYPE: {
    double a[3], b[3];
    if (!ES_ask_coordinates_of_line(curve, a, b))
      return false;
    return route_line(a, b, transform, pick, zc, dist, nearest);
  }
  case ARC_TYPE:
    return route_arc(curve, transform, pick, zc, dist, nearest);
  case SPLINE_TYPE:
    return SEL_dist_sq_to_spline(curve, pick, zc, dist, nearest);
  default:
    // A guide curve of a kind this library does not know is no hit; the
    // rest of the pick goes on.
    ERROR_note("Guide curve %u is not a known type %d\n", curve, type);
    return false;
  }
}

} // namespace
} // namespace sel_objects

using namespace sel_objects;

bool SEL__dist_sq_to_tool_path(tag_t tag, const double pick[2], SEL_z_check_s *zc,
                               double *dist, double nearest[2], void **cell) {
  *cell = nullptr;
  MTX4_s transform{};
  const tag_t view = entsel.view;
  const SEL_view_data_s view_data{view, DISPLAY_ask_tag_of_active_vseq(static_cast<int>(view))};
  const bool transformed = SEL_ask_obj_transform(tag, &view_data, &transform);
  // Tool-tip positions by default; the pick size sets how far each move's screen box grows.
  path_walk_s w{tag, pick, zc, transformed ? &transform : nullptr,
                static_cast<double>(GIT_ask_pick_size()), true, FAR_AWAY_GROUP, {0, 0}, false, -1};
  *dist = FAR_AWAY_GROUP;
  const int first_event = PTHDSP_ask_first_event(tag);
  // A step of 0 from the first event is tried first, then a step forward when that finds none; the
  // event found must be in the index.
  int event = PTHDSP_step(tag, first_event, 0);
  if (event < 0)
    event = PTHDSP_step(tag, first_event, 1);
  if (event < 0 || !PTHDSP_ask_event(tag, event)->in_index)
    return false;
  int previous = PTHDSP_step(tag, event, -1);
  double initial[3] = {0, 0, 0};
  bool initial_step = false;
  // With no event before the first, the initial tool position becomes the start of a straight
  // move; without it, the first event only supplies the start and measuring begins at the next.
  if (previous < 0) {
    if (PTHDSP__initial_tool_position(tag, initial)) {
      initial_step = true;
    } else {
      previous = event;
      event = PTHDSP_step(tag, event, 1);
      if (event < 0 || !PTHDSP_ask_event(tag, event)->in_index)
        return false;
    }
  }
  if (PTHDSP_is_measured_at_contact(tag))
    w.tool_tip = false;

  // Every event is measured from the previous event's end, and the walk stops at the first event
  // that is missing or not in the index.
  while (event >= 0) {
    const PATH_event_s *e = PTHDSP_ask_event(tag, event);
    if (e == nullptr || !e->in_index)
      break;
    double from[3];
    if (initial_step)
      std::copy_n(initial, 3, from);
    else
      end_point(w, *PTHDSP_ask_event(tag, previous), from);
    double to[3];
    end_point(w, *e, to);
    // The move from the initial tool position is always measured as straight, whatever its motion
    // code.
    if (initial_step || (!is_one_of(e->motion, CIRCULAR_MOTIONS) &&
                         !is_one_of(e->motion, HELICAL_MOTIONS)))
      measure_move(w, from, to, *e, event);
    else if (is_one_of(e->motion, HELICAL_MOTIONS))
      measure_helix(w, from, *e, event);
    else
      measure_circle(w, from, *e, event);
    previous = event;
    event = PTHDSP_step(tag, event, 1);
    initial_step = false;
  }
  *dist = w.best;
  nearest[0] = w.nearest[0];
  nearest[1] = w.nearest[1];
  if (!w.hit)
    return false;
  // The nearest event, kept in the pick's memory with the candidate.
  auto *found = static_cast<int *>(SM_alloc_in_area(SM_ask_selection_area(), sizeof(int)));
  if (found != nullptr) {
    *found = w.event;
    *cell = found;
  }
  return true;
}

bool SEL__dist_sq_to_routing(tag_t tag, int type, const double pick[2], SEL_z_check_s *zc,
                             double *dist, double nearest[2]) {
  MTX4_s transform{};
  const tag_t view = entsel.view;
  const SEL_view_data_s view_data{view, DISPLAY_ask_tag_of_active_vseq(static_cast<int>(view))};
  // The object's transform is used only when SEL_ask_obj_transform gives one; otherwise each
  // measure works in model space.
  const MTX4_s *t = SEL_ask_obj_transform(tag, &view_data, &transform) ? &transform : nullptr;
  switch (type) {
  case CONTROL_POINT:
  case ANCHOR:
    return SEL__dist_sq_to_route_point(tag, type, t, pick, zc, dist, nearest);
  case PORT:
    return SEL__dist_sq_to_route_port(tag, t, pick, zc, dist, nearest);
  case SEGMENT:
    return SEL__dist_sq_to_route_segment(tag, t, pick, zc, dist, nearest);
  default:
    ERROR_note("Tag %u is not a routing object\n", tag);
    ERROR_raise(ROUTING_ERROR);
  }
}
