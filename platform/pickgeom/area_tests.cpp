// The pick-test library's area tests (see pickgeom/area_tests.h).
#include "pickgeom/area_tests.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <kvui/sel_pick.h>
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "mxkernel/kernel.h"

namespace {

// Any idcom.kind other than 2 is treated as a rectangle.
constexpr int AREA_POLYGON = 2; // else a rectangle (1)
// Methods 5 to 14 run through (method - 5) % 5, so 5 and 10 both mean INSIDE. A method below 5
// gives a negative remainder and falls to default, returning false.
constexpr int FIRST_METHOD = 5;
constexpr int METHODS = 5;
enum area_method_e { INSIDE, OUTSIDE, CROSSING, INSIDE_OR_CROSSING, OUTSIDE_OR_CROSSING };

struct point2_s {
  double x, y;
};

// The model point in the view's device coordinates.
point2_s to_device(const double model[3]) {
  // b705 maps the point into the view; the view's pan entsel.T is taken off before each axis is
  // turned into device units.
  double p[3];
  b705(model, p);
  return {entsel_view_to_device(p[0] - entsel.T[0], 0), entsel_view_to_device(p[1] - entsel.T[1], 1)};
}

bool inside_rectangle(point2_s p) {
  return p.x >= idcom.rect[0] && p.x <= idcom.rect[1] && p.y >= idcom.rect[2] && p.y <= idcom.rect[3];
}

// The clamp keeps the count within 0..IDCOM_MAX_POINTS, so idcom.points is never read past its
// end; a count of 0 gives an empty polygon.
int polygon_count() { return std::clamp(idcom.count, 0, IDCOM_MAX_POINTS); }

// Even-odd rule over the polygon's closed outline.
bool inside_polygon(point2_s p) {
  const int n = polygon_count();
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const double *a = idcom.points[i], *b = idcom.points[j];
    if ((a[1] > p.y) != (b[1] > p.y) && p.x < (b[0] - a[0]) * (p.y - a[1]) / (b[1] - a[1]) + a[0])
      inside = !inside;
  }
  return inside;
}

bool inside_area(point2_s p) {
  return idcom.kind == AREA_POLYGON ? inside_polygon(p) : inside_rectangle(p);
}

// The z component of (a-o) x (b-o); its sign tells on which side of the line o to a the point b
// lies.
double cross(point2_s o, point2_s a, point2_s b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Only a proper crossing counts: any zero cross product, as from touching or collinear segments,
// gives false.
bool segments_cross(point2_s a, point2_s b, point2_s c, point2_s d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0) != (d2 > 0) && d1 != 0 && d2 != 0) && ((d3 > 0) != (d4 > 0) && d3 != 0 && d4 != 0);
}

// The area's outline as segments.
std::vector<std::pair<point2_s, point2_s>> area_outline() {
  std::vector<point2_s> corners;
  if (idcom.kind == AREA_POLYGON) {
    for (int i = 0; i < polygon_count(); ++i)
      corners.push_back({idcom.points[i][0], idcom.points[i][1]});
  } else {
    const double *r = idcom.rect;
    corners = {{r[0], r[2]}, {r[1], r[2]}, {r[1], r[3]}, {r[0], r[3]}};
  }
  std::vector<std::pair<point2_s, point2_s>> out;
  for (std::size_t i = 0; i < corners.size(); ++i)
    out.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
  return out;
}

bool segment_crosses_outline(point2_s a, point2_s b) {
  for (const auto &[c, d] : area_outline())
    if (segments_cross(a, b, c, d))
      return true;
  return false;
}

// Non-finite points are skipped. The decided word is set once both sides have been seen and is
// never cleared here.
void classify(point2_s p, int classification[3]) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y))
    return;
  ++classification[inside_area(p) ? SEL_CLASS_INSIDE : SEL_CLASS_OUTSIDE];
  if (classification[SEL_CLASS_INSIDE] > 0 && classification[SEL_CLASS_OUTSIDE] > 0)
    classification[SEL_CLASS_DECIDED] = 1;
}

MK_tag_t kernel_entity(std::uint32_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return subtype == 0 ? es7010_occ(object) : pxtag(object);
}

} // namespace

// A null point or classification is ignored.
void b217(const double model_point[3], int classification[3]) {
  if (model_point != nullptr && classification != nullptr)
    classify(to_device(model_point), classification);
}

bool SEL__decode_flag(const int c[3], int method) {
  const bool in = c[SEL_CLASS_INSIDE] > 0, out = c[SEL_CLASS_OUTSIDE] > 0;
  switch ((method - FIRST_METHOD) % METHODS) {
  case INSIDE:
    return in && !out;
  case OUTSIDE:
    return out && !in;
  case CROSSING:
    return in && out;
  case INSIDE_OR_CROSSING:
    return in;
  case OUTSIDE_OR_CROSSING:
    return out;
  default:
    return false;
  }
}

// Endpoints on opposite sides give 1 at once. Endpoints on one side give 1 only for a proper
// crossing, such as a segment passing clean through the rectangle with both ends outside.
int SEL__test_rect_cross(SEL__pick_s *, const double a[2], const double b[2]) {
  const point2_s p{a[0], a[1]}, q{b[0], b[1]};
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
    return 0;
  if (inside_area(p) != inside_area(q))
    return 1;
  return segment_crosses_outline(p, q) ? 1 : 0;
}

bool SEL__box_test(std::uint32_t object, int, std::uint32_t view, KVUI_selection_s *, void **appl_data) {
  if (appl_data != nullptr)
    *appl_data = nullptr;
  double box[4];
  if (!DSS_IIF_lookup_box(static_cast<int>(view), object, box))
    return false;
  // The box's corners classified; a box that the outline passes through
  // with every corner on one side crosses too.
  const point2_s corners[4] = {{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}};
  int c[3] = {0, 0, 0};
  for (const point2_s &p : corners)
    classify(p, c);
  // With every corner on one side, the box edges are tested against the outline instead.
  if (c[SEL_CLASS_DECIDED] == 0) {
    bool crossed = false;
    for (int i = 0; i < 4 && !crossed; ++i)
      crossed = segment_crosses_outline(corners[i], corners[(i + 1) % 4]);
    // An area lying wholly within the box crosses it as well.
    if (!crossed && c[SEL_CLASS_OUTSIDE] > 0) {
      const auto outline = area_outline();
      crossed = !outline.empty() && outline[0].first.x >= box[0] && outline[0].first.x <= box[2] &&
                outline[0].first.y >= box[1] && outline[0].first.y <= box[3];
    }
    // A crossing adds a count on the side not yet seen, so the classification reads as both inside
    // and outside.
    if (crossed)
      ++c[c[SEL_CLASS_INSIDE] > 0 ? SEL_CLASS_OUTSIDE : SEL_CLASS_INSIDE];
  }
  // A polygon uses method + 9 and a rectangle method + 4. So idcom.method 1 becomes 10 or 5, and
  // both decode to INSIDE after the modulo.
  return SEL__decode_flag(c, idcom.kind == AREA_POLYGON ? idcom.method + 10 - 1 : idcom.method + FIRST_METHOD - 1);
}

bool SEL__check_work_plane_emphasis(std::uint32_t, std::uint32_t, bool) { return true; }

void SEL__ask_closest_point(SEL__pick_s *pick, const double kernel_point[3], std::uint32_t object,
                            int classification[3]) {
  // An entity of 0 or a failed closest-point query leaves the classification unchanged. The
  // nearest point is scaled from kernel to model units before it is classified, and a zero factor
  // is treated as 1.
  const MK_tag_t entity = kernel_entity(object);
  if (entity == 0 || pick == nullptr)
    return;
  double nearest[3], distance = 0;
  if (KI_clpten(entity, PX_transform_of_occurrence(object), kernel_point, nearest, &distance) != KI_OK)
    return;
  const double scale = pick->kernel_to_model != 0 ? pick->kernel_to_model : 1;
  const double model[3] = {nearest[0] * scale, nearest[1] * scale, nearest[2] * scale};
  b217(model, classification);
}

bool SEL__close_point_test(SEL__pick_s *pick, int, std::uint32_t object) {
  if (pick == nullptr)
    return false;
  const MK_tag_t entity = kernel_entity(object);
  // A face or edge is replaced by its body; any other entity is used as it is. The box comes back
  // in kernel units as the low and high corners.
  MK_tag_t body = entity;
  if (KI_enbyty(entity) == KI_CLASS_FACE)
    body = MK_FACE_ask_body(entity);
  else if (KI_enbyty(entity) == KI_CLASS_EDGE)
    body = MK_EDGE_ask_body(entity);
  double box[6];
  if (body == 0 || !PX_ask_box_of_solid(body, box))
    return false;
  // The object's mid depth in the view.
  const double scale = pick->kernel_to_model != 0 ? pick->kernel_to_model : 1;
  double lo[3] = {box[0] * scale, box[1] * scale, box[2] * scale}, hi[3] = {box[3] * scale, box[4] * scale, box[5] * scale};
  double plo[3], phi[3];
  b705(lo, plo);
  b705(hi, phi);
  // The depth is the mean of the view z of the two box corners, and every sample is placed at it.
  const double depth = (plo[2] + phi[2]) / 2;
  const double *r = idcom.rect;
  const point2_s samples[5] = {{r[0], r[2]}, {r[1], r[2]}, {r[1], r[3]}, {r[0], r[3]},
                               {(r[0] + r[1]) / 2, (r[2] + r[3]) / 2}};
  int c[3] = {0, 0, 0};
  const double to_kernel = pick->model_to_kernel != 0 ? pick->model_to_kernel : 1;
  // Sampling stops as soon as points on both sides of the area have been met.
  for (const point2_s &p : samples) {
    if (c[SEL_CLASS_DECIDED] != 0)
      break;
    // The sample on the screen in the view (its pan taken off), at the
    // object's depth.
    double model[3] = {entsel_device_to_view(p.x, 0), entsel_device_to_view(p.y, 1), depth - entsel.T[2]};
    MAP_view_to_abs(entsel.vseq, model);
    const double kernel[3] = {model[0] * to_kernel, model[1] * to_kernel, model[2] * to_kernel};
    SEL__ask_closest_point(pick, kernel, object, c);
  }
  return SEL__decode_flag(c, pick->method);
}
