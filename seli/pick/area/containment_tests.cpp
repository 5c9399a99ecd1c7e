// Whether an area takes a line, or a solid body, face or edge: samples of
// the object's geometry classified against the area under the pick's
// method.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basesvc/errors/error.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "mxkernel/kernel.h"
#include "pickgeom/area_tests.h"
#include "seli/pick/area/area_internal.h"
#include "seli/pick/sel_pick_internal.h"

namespace kvui::area {

// Passes the model point through b705, then subtracts the matching entsel.T offset from x and y
// and converts each with entsel_view_to_device using its axis index; the third coordinate is
// copied through without any conversion, and the area tests below use it as depth.
void model_to_device(const double model[3], double out[3]) {
  double p[3];
  b705(model, p);
  out[0] = entsel_view_to_device(p[0] - entsel.T[0], 0);
  out[1] = entsel_view_to_device(p[1] - entsel.T[1], 1);
  out[2] = p[2];
}

} // namespace kvui::area

namespace {

using namespace kvui::area;

// Subtype codes as the callers below pass them; SEL__solid_vertex_test reports an internal error
// and returns 0 for any other value.
constexpr int SUBTYPE_BODY = 0, SUBTYPE_FACE = 2, SUBTYPE_EDGE = 3;
// Above this many vertices a rectangle pick samples every k-th one.
constexpr std::size_t MOST_VERTICES_SAMPLED = 100;
// A polygon's points feed the close-point test every n / this many.
constexpr int POLYGON_CLOSE_POINT_SAMPLES = 14;

// Both ends are converted to device space for the crossing test, but b217 classifies the original
// model point a.
bool SEL__line_cross_test(SEL__pick_s *pick, const double a[3], const double b[3]) {
  double da[3], db[3];
  model_to_device(a, da);
  model_to_device(b, db);
  const int kind = method_kind(pick->method);
  if (SEL__test_rect_cross(pick, da, db) != 1) {
    // Wholly inside or wholly outside: one end tells which.
    int c[3] = {0, 0, 0};
    b217(a, c);
    return SEL__decode_flag(c, pick->method);
  }
  // A crossing segment is taken only when pick->code is 1 and the method is neither pure inside
  // nor pure outside.
  return pick->code == 1 && kind != INSIDE && kind != OUTSIDE;
}

// A body is reached through es7010_occ, while a face or edge is reached through pxtag.
MK_tag_t kernel_entity(tag_t object, int subtype) {
  return subtype == SUBTYPE_BODY ? es7010_occ(object) : pxtag(object);
}

// The kernel vertices of a body, face or edge.
std::vector<MK_tag_t> vertices_of(MK_tag_t entity, int subtype) {
  // A face has no direct vertex query here, so its vertices are gathered through its edges; the
  // linear std::find keeps each shared vertex once, at a cost quadratic in the vertex count.
  if (subtype != SUBTYPE_FACE)
    return KI_idcoen_sm(entity, KI_ADJ_VERTICES);
  std::vector<MK_tag_t> out;
  for (MK_tag_t edge : KI_idcoen_sm(entity, KI_ADJ_EDGES))
    for (MK_tag_t v : KI_idcoen_sm(edge, KI_ADJ_VERTICES))
      if (std::find(out.begin(), out.end(), v) == out.end())
        out.push_back(v);
  return out;
}

// The factors are fetched lazily: a zero in either field means they were never asked for, and both
// are refreshed together; every caller of kernel_to_model runs this first.
void scale_factors(SEL__pick_s *pick) {
  if (pick->kernel_to_model == 0 || pick->model_to_kernel == 0)
    MK_ask_scale_factors(&pick->kernel_to_model, &pick->model_to_kernel);
}

// A kernel point (placed for an occurrence) as a model point.
void kernel_to_model(SEL__pick_s *pick, tag_t object, double point[3]) {
  // The occurrence transform is read as a row-major 4x4 matrix with the translation in column 3;
  // if KI_outran fails, the point is left unplaced but is still scaled below.
  if (MK_tag_t t = PX_transform_of_occurrence(object); t != 0) {
    double m[16];
    if (KI_outran(t, m) == KI_OK) {
      const double p[3] = {point[0], point[1], point[2]};
      for (int r = 0; r < 3; ++r)
        point[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
    }
  }
  for (int i = 0; i < 3; ++i)
    point[i] *= pick->kernel_to_model;
}

// A face or edge yields the box of its whole body, not its own, so every face of a body shares one
// box; returns false when no body is found.
bool box_of(tag_t object, int subtype, double box[6]) {
  MK_tag_t entity = kernel_entity(object, subtype);
  if (subtype == SUBTYPE_FACE)
    entity = MK_FACE_ask_body(entity);
  else if (subtype == SUBTYPE_EDGE)
    entity = MK_EDGE_ask_body(entity);
  return entity != 0 && PX_ask_box_of_solid(entity, box);
}

// The box's corners, in model space and in the view.
bool box_corners(SEL__pick_s *pick, tag_t object, int subtype, double corners[2][3], double view[2][3]) {
  double box[6];
  if (!box_of(object, subtype, box))
    return false;
  scale_factors(pick);
  for (int i = 0; i < 3; ++i) {
    corners[0][i] = box[i];
    corners[1][i] = box[3 + i];
  }
  // After an occurrence transform, corners[0] is no longer guaranteed to be the lower corner,
  // which is why the cell test below takes min and max.
  kernel_to_model(pick, object, corners[0]);
  kernel_to_model(pick, object, corners[1]);
  model_to_device(corners[0], view[0]);
  model_to_device(corners[1], view[1]);
  return true;
}

} // namespace

int SEL__line_test(tag_t line, SEL__pick_s *pick) {
  double a[3], b[3];
  if (pick == nullptr)
    return 0;
  // A line the model gives no end points for is judged by its drawn box.
  if (!ES_ask_coordinates_of_line(line, a, b))
    return SEL__box_test(line, 3, static_cast<std::uint32_t>(pick->vseq), pick->context, nullptr) ? 1 : 0;
  // A transformed line maps each end homogeneously, dividing by row 3; a weight smaller than 1e-19
  // in magnitude is replaced by plus or minus 1e-19 (plus when w is exactly 0), so the division
  // never hits zero; for example, w = 2 halves the coordinates.
  if (const double *m = DISP_OBJ_is_transformed_in_view(line, static_cast<std::uint32_t>(pick->vseq))) {
    for (double *p : {a, b}) {
      const double q[3] = {p[0], p[1], p[2]};
      const double w = m[12] * q[0] + m[13] * q[1] + m[14] * q[2] + m[15];
      const double weight = std::fabs(w) < 1e-19 ? (w < 0 ? -1e-19 : 1e-19) : w;
      for (int r = 0; r < 3; ++r)
        p[r] = (m[4 * r] * q[0] + m[4 * r + 1] * q[1] + m[4 * r + 2] * q[2] + m[4 * r + 3]) / weight;
    }
  }
  return SEL__line_cross_test(pick, a, b) ? 1 : 0;
}

// Returns 0 when the edge has no straight-line ends; otherwise the kernel ends are scaled and
// placed for the occurrence before the crossing test.
int SEL__edge_line_test(tag_t edge, SEL__pick_s *pick) {
  double a[3], b[3];
  if (pick == nullptr || !MK_EDGE_ask_line(pxtag(edge), a, b))
    return 0;
  scale_factors(pick);
  kernel_to_model(pick, edge, a);
  kernel_to_model(pick, edge, b);
  return SEL__line_cross_test(pick, a, b) ? 1 : 0;
}

// An object is dropped only when an active limit (status 1) has both box depths beyond it: greater
// than the front limit, or less than the back limit; a missing box keeps it.
bool SEL__solid_clip_test(SEL__pick_s *pick, tag_t object, int subtype) {
  if (pick->z_check.front_status != 1 && pick->z_check.back_status != 1)
    return true;
  double corners[2][3], view[2][3];
  if (!box_corners(pick, object, subtype, corners, view))
    return true;
  if (pick->z_check.front_status == 1 && view[0][2] > pick->z_check.front_limit &&
      view[1][2] > pick->z_check.front_limit)
    return false;
  if (pick->z_check.back_status == 1 && view[0][2] < pick->z_check.back_limit &&
      view[1][2] < pick->z_check.back_limit)
    return false;
  return true;
}

// Returns 0 when the object has no box, which SEL__polygon_test_object treats as rejection;
// otherwise it returns whatever the pick's cell_fn makes of the box's device rectangle.
int SEL__solid_box_cell_test(tag_t object, int subtype, SEL__pick_s *pick) {
  double corners[2][3], view[2][3];
  if (!box_corners(pick, object, subtype, corners, view))
    return 0;
  const double cell[4] = {std::min(view[0][0], view[1][0]), std::min(view[0][1], view[1][1]),
                          std::max(view[0][0], view[1][0]), std::max(view[0][1], view[1][1])};
  return pick->cell_fn(pick, pick->search_box, cell);
}

// Returns -1 when a vertex position cannot be read, 1 when the sampled classification decodes as
// taken, and otherwise 0; *tested becomes true only once sampling has begun.
int SEL__solid_vertex_test(SEL__pick_s *pick, tag_t object, int subtype, bool *tested) {
  *tested = false;
  if (subtype != SUBTYPE_BODY && subtype != SUBTYPE_FACE && subtype != SUBTYPE_EDGE) {
    ERROR_internal("Invalid solid subtype!");
    return 0;
  }
  scale_factors(pick);
  const std::vector<MK_tag_t> vertices = vertices_of(kernel_entity(object, subtype), subtype);
  const std::size_t n = vertices.size();
  bool midpoints = false;
  // A body or face with fewer than four vertices is judged here only if it has exactly three and
  // belongs to a sheet body; in that case the edge midpoints are sampled as well.
  if (subtype != SUBTYPE_EDGE && n < 4) {
    if (n != 3 || !ES_solid_is_a_sheet_body(subtype == SUBTYPE_BODY ? object : ES_solid_ask_body(object)))
      return 0;
    midpoints = true;
  }
  if (subtype == SUBTYPE_EDGE && n == 0)
    return 0;
  // For example, with 250 vertices a rectangle pick uses a step of 2 and samples 125 of them;
  // sampling stops early once the class counts mark a decision.
  const std::size_t step = is_rectangle(pick) && n > MOST_VERTICES_SAMPLED ? n / MOST_VERTICES_SAMPLED : 1;
  int c[3] = {0, 0, 0};
  double first[3] = {0, 0, 0}, previous[3] = {0, 0, 0};
  for (std::size_t i = 0; i < n && c[SEL_CLASS_DECIDED] == 0; i += step) {
    double p[3];
    if (!KI_idpofv(vertices[i], p)) {
      *tested = true;
      return -1;
    }
    kernel_to_model(pick, object, p);
    b217(p, c);
    if (midpoints) {
      if (i > 0) {
        const double mid[3] = {(p[0] + previous[0]) / 2, (p[1] + previous[1]) / 2, (p[2] + previous[2]) / 2};
        b217(mid, c);
      }
      // The last sampled vertex also closes the loop with the midpoint back to the first vertex;
      // for three vertices this gives three corners plus three midpoints.
      if (i + step >= n) {
        const double mid[3] = {(p[0] + first[0]) / 2, (p[1] + first[1]) / 2, (p[2] + first[2]) / 2};
        b217(mid, c);
      }
    }
    if (i == 0)
      std::copy(p, p + 3, first);
    std::copy(p, p + 3, previous);
  }
  *tested = true;
  return SEL__decode_flag(c, pick->method) ? 1 : 0;
}

bool SEL__box_corner_test(SEL__pick_s *pick, tag_t object, int subtype) {
  double corners[2][3], view[2][3];
  if (!box_corners(pick, object, subtype, corners, view))
    return false;
  const double *lo = corners[0], *hi = corners[1];
  // The two extreme corners come first, so a decision can stop the loop after as few as two
  // classifications.
  const double order[8][3] = {{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}, {lo[0], lo[1], hi[2]},
                              {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]}, {lo[0], hi[1], hi[2]},
                              {hi[0], lo[1], lo[2]}, {hi[0], lo[1], hi[2]}};
  int c[3] = {0, 0, 0};
  for (int i = 0; i < 8 && c[SEL_CLASS_DECIDED] == 0; ++i)
    b217(order[i], c);
  return SEL__decode_flag(c, pick->method);
}

bool SEL__polygon_close_point_test(SEL__pick_s *pick, int subtype, tag_t object) {
  double corners[2][3], view[2][3];
  if (!box_corners(pick, object, subtype, corners, view))
    return false;
  // The polygon's device points are lifted back into the model at the box's mean depth; for
  // example, 30 points give a step of 2 and so 15 closest-point queries, and a count of 0 gives no
  // queries at all.
  const double depth = (view[0][2] + view[1][2]) / 2;
  const int n = std::clamp(idcom.count, 0, IDCOM_MAX_POINTS);
  const int step = std::max(1, n / POLYGON_CLOSE_POINT_SAMPLES);
  int c[3] = {0, 0, 0};
  for (int i = 0; i < n && c[SEL_CLASS_DECIDED] == 0; i += step) {
    double p[3] = {entsel_device_to_view(idcom.points[i][0], 0), entsel_device_to_view(idcom.points[i][1], 1),
                   depth - entsel.T[2]};
    MAP_view_to_abs(static_cast<std::uint32_t>(pick->vseq), p);
    for (double &x : p)
      x *= pick->model_to_kernel;
    SEL__ask_closest_point(pick, p, object, c);
  }
  return SEL__decode_flag(c, pick->method);
}

bool SEL__close_point_dispatch(tag_t object, SEL__pick_s *pick, int subtype) {
  return is_polygon(pick) ? SEL__polygon_close_point_test(pick, subtype, object)
                          : SEL__close_point_test(pick, subtype, object);
}

// Faces and edges are checked against their box cell first: a result of 0 rejects, while 2 leaves
// only the depth clip; straight edges under a rectangle use the exact line test; for the rest, the
// vertex sample decides unless it is undecided or the method is outside, which falls through to
// the closest-point test.
bool SEL__polygon_test_object(SEL__pick_s *pick, tag_t object, int subtype) {
  if (pick == nullptr || !SEL__check_work_plane_emphasis(object, pick->view, subtype == SUBTYPE_BODY))
    return false;
  if (pick->code == 2)
    return SEL__solid_clip_test(pick, object, subtype);
  if (subtype != SUBTYPE_BODY) {
    const int cell = SEL__solid_box_cell_test(object, subtype, pick);
    if (cell == 0)
      return false;
    if (cell == 2)
      return SEL__solid_clip_test(pick, object, subtype);
  }
  if (!SEL__solid_clip_test(pick, object, subtype))
    return false;
  if (subtype == SUBTYPE_EDGE && is_rectangle(pick) && PX_curve_ask_type(pxtag(object)) == PX_CURVE_LINE)
    return SEL__edge_line_test(object, pick) == 1;
  bool tested = false;
  const int r = SEL__solid_vertex_test(pick, object, subtype, &tested);
  const int kind = method_kind(pick->method);
  if (r == -1)
    return false;
  if ((kind == INSIDE || kind == OUTSIDE) && r != 1)
    return false;
  if (r == 1 && kind != OUTSIDE)
    return true;
  return SEL__close_point_dispatch(object, pick, subtype);
}

// Only when the vertex test returned before sampling (too few vertices or an unknown subtype) do
// the box corners decide; a sample that ran but stayed undecided rejects.
bool SEL__polygon_test_simple(SEL__pick_s *pick, tag_t object, int subtype) {
  if (pick == nullptr || !SEL__check_work_plane_emphasis(object, pick->view, subtype == SUBTYPE_BODY) ||
      !SEL__solid_clip_test(pick, object, subtype))
    return false;
  if (pick->code == 2)
    return true;
  bool tested = false;
  const int r = SEL__solid_vertex_test(pick, object, subtype, &tested);
  if (r == -1)
    return false;
  if (r == 1)
    return true;
  return tested ? false : SEL__box_corner_test(pick, object, subtype);
}
