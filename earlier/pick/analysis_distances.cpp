// Pick distances of finite-element polylines, datum planes, loads and
// boundary conditions.
#include "pick_additions.h"

#include "meshgen/meshgen.h"
#include "meshobj/fem_classes.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/geometry/geometry.h"
#include "numerics/mtx.h"
#include "seli/pick/sel_pick_internal.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int LOAD_TYPE = 237;
constexpr int CONDITION_TYPE = 238;
constexpr int OUTLINE_CORNERS = 4;

// The object's transform in the view, when it has one.
bool shown_transformed(tag_t object, const SEL_view_data_s *view, MTX4_s *out) {
  // A non-null result is the 16 values of a 4x4 matrix. Null means the object is drawn where the
  // model puts it, and the points stay as they are.
  const double *m = DISP_OBJ_is_transformed_in_view(object, view->vseq);
  if (m == nullptr)
    return false;
  std::copy_n(m, 16, out->m);
  return true;
}

// The nearest of the segments p[i]-p[i+1] (closing back to p[0] when
// `closed`), model points converted into pick space.
bool nearest_segment(const std::vector<std::array<double, 3>> &points, bool closed,
                     const SEL_dist_request_s *request, double hit[2], double *distance) {
  bool flag = false;
  const std::size_t n = points.size();
  // Open runs give n-1 segments and closed ones n: four datum-plane corners give 0-1, 1-2, 2-3 and
  // 3-0 through the modulo.
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    double a[3], b[3];
    SEL__model_to_pick_space(points[i].data(), a);
    SEL__model_to_pick_space(points[(i + 1) % n].data(), b);
    double d = SEL_DIST_START, near[2] = {0, 0};
    const bool in = SEL_dist_sq_to_line_in_view(a, b, request->pick_point, request->z_check, &d, near);
    // Only a strictly nearer segment replaces the hit. The returned flag is the nearest segment's
    // own in-view result, not whether any segment was in view.
    if (d < *distance) {
      *distance = d;
      hit[0] = near[0];
      hit[1] = near[1];
      flag = in;
    }
  }
  return flag;
}

struct display_data_free_s {
  void operator()(SFOM_display_data_s *data) const { SM_free(data); }
};

} // namespace

bool SEL__distance_to_point_polyline(tag_t object, const SEL_dist_request_s *request,
                                     const SEL_view_data_s *view, double hit[2], double *distance) {
  *distance = SEL_DIST_START;
  int count = 0;
  // Asked twice: first with no buffer for the count, then to fill the node tags. Fewer than two
  // nodes make no segment and leave the distance at SEL_DIST_START.
  es3602_(object, &count, nullptr);
  if (count < 2)
    return false;
  std::vector<SF_tag_t> nodes(static_cast<std::size_t>(count));
  es3602_(object, &count, nodes.data());
  std::vector<std::array<double, 3>> points(nodes.size());
  // Any node without a position abandons the whole polyline.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (!es3206_(nodes[i], points[i].data()))
      return false;
  MTX4_s m{};
  if (shown_transformed(object, view, &m))
    SEL_transform_pos(&m, count, reinterpret_cast<double(*)[3]>(points.data()));
  return nearest_segment(points, false, request, hit, distance);
}

bool SEL__distance_to_datum_plane(tag_t object, double *distance, const SEL_dist_request_s *request,
                                  const SEL_view_data_s *view, double hit[2]) {
  *distance = SEL_DIST_START;
  double corners[OUTLINE_CORNERS][3];
  if (!DPLANE_ask_end_points(object, corners))
    return false;
  MTX4_s m{};
  if (shown_transformed(object, view, &m))
    SEL_transform_pos(&m, OUTLINE_CORNERS, corners);
  std::vector<std::array<double, 3>> points(OUTLINE_CORNERS);
  for (int i = 0; i < OUTLINE_CORNERS; ++i)
    std::copy_n(corners[i], 3, points[static_cast<std::size_t>(i)].data());
  return nearest_segment(points, true, request, hit, distance);
}

bool SEL__distance_to_load_or_bc(tag_t object, int type, const SEL_dist_request_s *request,
                                 const SEL_view_data_s *, double *distance, double hit[2]) {
  SFOM_display_data_s *raw = nullptr;
  int load_type = 0;
  int groups = 1;
  if (type == LOAD_TYPE) {
    if (!SFOM_ask_load(object, &load_type, &raw))
      return false;
    // Without an arrow-count attribute no group is tested and the load is not picked; a condition
    // keeps one group.
    if (!SFEM_ask_int(object, ATT_arrow_count__SFEM3421, &groups))
      groups = 0;
  } else if (type != CONDITION_TYPE || !SFOM_ask_bc(object, &raw)) {
    return false;
  }
  // Frees the display data on every return from here on.
  const std::unique_ptr<SFOM_display_data_s, display_data_free_s> data(raw);
  // Never more groups than the display data holds.
  groups = std::min(groups, data->group_count);
  bool within = false;
  for (int g = 0; g < groups; ++g) {
    const SFOM_arrow_group_s &group = data->groups[g];
    for (int a = 0; a < group.arrow_count; ++a) {
      double start[3], end[3];
      if (load_type == SFOM_BEARING_LOAD) {
        SFBEAR_get_onscreen_pick_pnts(&group, a, start, end);
      } else {
        // Only the low bit of the group's flag goes to both the on-screen length and the display
        // vector.
        const int flag = group.flag & 1;
        const double length = SFEM_ask_on_screen_len(group.lengths[a], flag);
        SFEM_calc_display_vector(group.anchor, group.vectors + 3 * a, length, flag, start, end);
      }
      double d = SEL_DIST_START, near[2] = {0, 0};
      // Arrows that fail the pick test are skipped entirely. The first one that passes takes the
      // hit whatever its distance; after that only nearer ones do.
      if (!SEL_dist_sq_to_line(start, end, request->pick_point, request->z_check, &d, near))
        continue;
      if (!within || d < *distance) {
        *distance = d;
        hit[0] = near[0];
        hit[1] = near[1];
      }
      within = true;
    }
  }
  return within;
}
