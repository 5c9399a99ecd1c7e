// Points, lines, datum axes and planes, coordinate systems and display
// objects: the few points or segments each is drawn with, measured in the
// pick view, through the object's transform in the view when it has one.
#include <cmath>

#include "modeldoc/geometry.h"
#include "modeldoc/model.h"
#include "modeldoc/pick_records.h"
#include "seli/pick/kernels/kernels_internal.h"
#include "seli/pick/objects/dist_dispatch.h"

namespace {

constexpr int POINT_TYPE = 2;
constexpr int LINE_TYPE = 3;
constexpr int CSYS_TYPE = 45;
constexpr int DISPLAY_OBJECT_TYPE = 149;
constexpr int DATUM_AXIS_TYPE = 196;
constexpr int DATUM_PLANE_TYPE = 197;

constexpr double UNIT_TOLERANCE = 1e-10;
constexpr double AXIS_FIXED_FACTOR = 1.4;
constexpr double CSYS_AXIS_FACTOR = 0.9;
constexpr double PLANE_FACTOR = 0.35;
constexpr double MM_PER_INCH = 25.4;
constexpr double CSYS_AXIS_SCREEN_LENGTH = 0.5;

void transformed(const SEL_dist_request_s *r, int n, double (*points)[3]) {
  MTX4_s m{};
  if (SEL__request_ask_transform(r, &m))
    SEL_transform_pos(&m, n, points);
}

bool measure_point(SEL_dist_request_s *r) {
  double p[1][3];
  if (!ES_ask_coordinates_of_point(r->object, p[0]))
    return false;
  transformed(r, 1, p);
  return SEL_dist_sq_to_point(p[0], r->pick_point, r->z_check, &r->distance, r->nearest);
}

// The end of a datum drawn at a fixed screen size.
void offset_point(const double base[3], const double direction[3], double factor, double out[3]) {
  DISP_OBJ_offset_s offset{{base[0], base[1], base[2]}, {direction[0], direction[1], direction[2]}, factor};
  const DISP_OBJ_view_context_s context = DISP_OBJ_ask_view_context(SEL__pick_view_data().vseq, 0);
  DISP_OBJ_compute_offset_point(&offset, &context, out);
}

bool measure_line(SEL_dist_request_s *r) {
  double ends[2][3];
  if (r->candidate->type == DATUM_AXIS_TYPE) {
    if (!DAXIS_ask_end_points(r->object, ends[0], ends[1]))
      return false;
    if (DAXIS_ask_fixed_flag(r->object)) {
      const double d[3] = {ends[1][0] - ends[0][0], ends[1][1] - ends[0][1], ends[1][2] - ends[0][2]};
      double u[3] = {0, 0, 0};
      VEC3_unitize(d, UNIT_TOLERANCE, u);
      const double factor = DAXIS_is_datum_csys_axis(r->object)
                                ? CSYS_AXIS_FACTOR * DAXIS_ask_display_scale_factor(r->object)
                                : AXIS_FIXED_FACTOR;
      offset_point(ends[0], u, factor, ends[1]);
    }
  } else if (!ES_ask_coordinates_of_line(r->object, ends[0], ends[1])) {
    return false;
  }
  transformed(r, 2, ends);
  return SEL_dist_sq_to_line(ends[0], ends[1], r->pick_point, r->z_check, &r->distance, r->nearest);
}

// Segments from `from[i]` to `to[i]`, the strictly nearest winning; the
// absolute pick point of the winner is put back on the candidate.
bool nearest_segment(SEL_dist_request_s *r, int n, const double (*from)[3], const double (*to)[3]) {
  r->distance = SEL_DIST_START;
  bool result = false;
  double kept[3] = {0, 0, 0};
  SEL_selected_object_s *c = r->z_check->candidate;
  for (int i = 0; i < n; ++i) {
    double a[3], b[3], d = 0, nearest[2];
    SEL__model_to_pick_space(from[i], a);
    SEL__model_to_pick_space(to[i], b);
    const bool depth = SEL_dist_sq_to_line_in_view(a, b, r->pick_point, r->z_check, &d, nearest);
    if (d < r->distance) {
      r->distance = d;
      r->nearest[0] = nearest[0];
      r->nearest[1] = nearest[1];
      result = depth;
      if (c != nullptr)
        std::copy(c->abspoint, c->abspoint + 3, kept);
    }
  }
  if (result && c != nullptr)
    std::copy(kept, kept + 3, c->abspoint);
  return result;
}

bool measure_datum_plane(SEL_dist_request_s *r) {
  double corners[4][3], frame[9], point[3];
  if (!DPLANE_ask_end_points(r->object, corners))
    return false;
  DPLANE_ask_matrix(r->object, frame);
  if (!DPLANE_ask_point(r->object, point))
    point[0] = point[1] = point[2] = 0;
  if (DPLANE_ask_fixed_flag(r->object)) {
    const double f = PLANE_FACTOR * DPLANE_ask_display_scale_factor(r->object);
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
      for (auto &corner : corners) {
        const double d[3] = {corner[0] - point[0], corner[1] - point[1], corner[2] - point[2]};
        double u[3] = {0, 0, 0};
        VEC3_unitize(d, UNIT_TOLERANCE, u);
        offset_point(point, u, 1, corner);
      }
    }
  }
  transformed(r, 4, corners);
  const double to[4][3] = {{corners[1][0], corners[1][1], corners[1][2]},
                           {corners[2][0], corners[2][1], corners[2][2]},
                           {corners[3][0], corners[3][1], corners[3][2]},
                           {corners[0][0], corners[0][1], corners[0][2]}};
  return nearest_segment(r, 4, corners, to);
}

bool measure_csys(SEL_dist_request_s *r) {
  // Neither the clip slab nor the section bounds reject a coordinate system.
  SEL__zcheck_flags_guard no_depth(r->z_check, 0);
  double origin[1][3];
  if (!ES_ask_csys_origin(r->object, origin[0]))
    return false;
  KVUI_selection_s *context = r->pick->context;
  if (context == nullptr || !SEL_ask_csys_axes_selection(context)) {
    transformed(r, 1, origin);
    return SEL_dist_sq_to_point(origin[0], r->pick_point, r->z_check, &r->distance, r->nearest);
  }
  const double z = DSS_VIEW_ask_scale_with_zoom(SEL__pick_view_data().vseq);
  const double u = PART_ask_units(PART_ask_work_part()) == 0 ? MM_PER_INCH : 1;
  const double length = u * (u / z * CSYS_AXIS_SCREEN_LENGTH);
  double frame[9];
  ES_ask_matrix_values_of_entity(r->object, frame);
  double from[3][3], ends[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      from[i][k] = origin[0][k];
      ends[i][k] = origin[0][k] + length * frame[3 * i + k];
    }
  transformed(r, 3, from);
  transformed(r, 3, ends);
  return nearest_segment(r, 3, from, ends);
}

bool measure_display_object(SEL_dist_request_s *r) {
  return DISP_OBJ_ask_distance_squared(r->object, r->pick->view, r->pick_point, &r->distance,
                                       r->nearest);
}

const SEL__dist_case_registrar points{{POINT_TYPE}, measure_point};
const SEL__dist_case_registrar lines{{LINE_TYPE, DATUM_AXIS_TYPE}, measure_line};
const SEL__dist_case_registrar planes{{DATUM_PLANE_TYPE}, measure_datum_plane};
const SEL__dist_case_registrar csys{{CSYS_TYPE}, measure_csys};
const SEL__dist_case_registrar display_objects{{DISPLAY_OBJECT_TYPE}, measure_display_object};

} // namespace
