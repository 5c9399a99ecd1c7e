// The display's octree of its objects' model boxes and the frustum of
// each view, made from the view's matrix, scale, x/y clipping and clip
// depths.
#include <algorithm>
#include <cmath>
#include <memory>

#include "display/display_octree_internal.h"
#include "geometry/geometry_internal.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/octree.h"

namespace {

struct octree_deleter_s {
  void operator()(OCTR_octree_s *octree) const { OCTR_delete(octree); }
};
std::unique_ptr<OCTR_octree_s, octree_deleter_s> g_octree{OCTR_create()};

// Depth slack round the model when the view does not clip in depth.
constexpr double DEPTH_MARGIN = 1;
constexpr double SINGULAR = 1e-300;

enum plane_e { LEFT, RIGHT, BOTTOM, TOP, FRONT, BACK };

// Solves the 3x3 system of the first three numbers of three planes.
bool meet(const double a[4], const double b[4], const double c[4], double out[3]) {
  const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0]);
  if (std::abs(det) < SINGULAR)
    return false;
  // n_i . p = -d_i, by Cramer's rule.
  const double r[3] = {-a[3], -b[3], -c[3]};
  const double *rows[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    double m[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        m[i][j] = j == k ? r[i] : rows[i][j];
    out[k] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
              m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
             det;
  }
  return true;
}

// The depth range of the model in the view (larger is nearer the eye).
void model_depths(const double m[16], double *nearest, double *farthest) {
  double box[6];
  if (!OCTR_ask_model_bounds(g_octree.get(), box)) {
    *nearest = m[11] + DEPTH_MARGIN;
    *farthest = m[11] - DEPTH_MARGIN;
    return;
  }
  *nearest = -HUGE_VAL;
  *farthest = HUGE_VAL;
  for (int c = 0; c < 8; ++c) {
    const double p[3] = {box[(c & 1) * 3], box[1 + ((c >> 1) & 1) * 3], box[2 + ((c >> 2) & 1) * 3]};
    const double z = m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11];
    *nearest = std::max(*nearest, z);
    *farthest = std::min(*farthest, z);
  }
  *nearest += DEPTH_MARGIN;
  *farthest -= DEPTH_MARGIN;
}

} // namespace

void DISPLAY__file_in_octree(std::uint32_t object, const double box[6]) {
  if (box != nullptr)
    OCTR_add_object(g_octree.get(), object, box);
  else
    OCTR_remove_object(g_octree.get(), object);
}

void DISPLAY__clear_octree() { OCTR_remove_all(g_octree.get()); }

void DISPLAY__set_octree_flags(std::uint32_t object, int view, std::uint32_t flags) {
  OCTR_set_object_flags(g_octree.get(), object, view, flags);
}

OCTR_octree_s *DISPLAY_ask_octree() { return g_octree.get(); }

bool DSS_OCTR_ask_view_frustum(int view, OCTR_frustum_s *frustum) {
  if (frustum == nullptr)
    return false;
  *frustum = OCTR_frustum_s{};
  const MODEL_view_geometry_s *v = MODEL__view_geometry_of(view);
  double bounds[4];
  if (v == nullptr || !DSS_VIEW_ask_bounds(view, bounds) || !(v->scale > 0))
    return false;
  double m[16];
  DSS_VIEW_ask_4x4(static_cast<std::uint32_t>(view), m);
  // A device coordinate is scale x (screen - translation) + pan, the
  // screen coordinate row . p / w: each side of the clipping is a plane
  // row . p - c w . p >= 0 (or <= 0) in model space.
  const double *w = m + 12;
  auto side = [&](const double *row, double c, double sign, double plane[4]) {
    for (int j = 0; j < 4; ++j)
      plane[j] = sign * (row[j] - c * w[j]);
  };
  const double *pan = v->pan;
  side(m, (bounds[0] - pan[0]) / v->scale + v->translation[0], 1, frustum->planes[LEFT]);
  side(m, (bounds[2] - pan[0]) / v->scale + v->translation[0], -1, frustum->planes[RIGHT]);
  side(m + 4, (bounds[1] - pan[1]) / v->scale + v->translation[1], 1, frustum->planes[BOTTOM]);
  side(m + 4, (bounds[3] - pan[1]) / v->scale + v->translation[1], -1, frustum->planes[TOP]);
  double nearest, farthest;
  model_depths(m, &nearest, &farthest);
  if (v->front_status != 0)
    nearest = v->front_limit;
  if (v->back_status != 0)
    farthest = v->back_limit;
  // Depth z = row 2 . p: nearer than the back, farther than the front.
  for (int j = 0; j < 4; ++j) {
    frustum->planes[FRONT][j] = -m[8 + j];
    frustum->planes[BACK][j] = m[8 + j];
  }
  frustum->planes[FRONT][3] += nearest;
  frustum->planes[BACK][3] -= farthest;
  constexpr int XS[4] = {LEFT, RIGHT, RIGHT, LEFT}, YS[4] = {BOTTOM, BOTTOM, TOP, TOP};
  for (int c = 0; c < 8; ++c)
    if (!meet(frustum->planes[XS[c % 4]], frustum->planes[YS[c % 4]], frustum->planes[c < 4 ? FRONT : BACK],
              frustum->corners[c]))
      return false;
  frustum->valid = nearest >= farthest;
  return frustum->valid;
}

namespace {
bool face_centre(int view, int first_corner, double point[3]) {
  OCTR_frustum_s f;
  if (point == nullptr || !DSS_OCTR_ask_view_frustum(view, &f))
    return false;
  for (int i = 0; i < 3; ++i) {
    point[i] = 0;
    for (int c = first_corner; c < first_corner + 4; ++c)
      point[i] += f.corners[c][i] / 4;
  }
  return true;
}
} // namespace

bool DSS_OCTR_ask_front_point(int view, double point[3]) { return face_centre(view, 0, point); }
bool DSS_OCTR_ask_back_point(int view, double point[3]) { return face_centre(view, 4, point); }
