// The cell tests of the pick-map walk over an area: whether a cell (or an
// object's 2-D box) is skipped, tested object by object, or taken whole
// under the pick's method.
#include "seli/pick/area/area_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_pickmap.h>

namespace {

using namespace kvui::area;

bool disjoint(const double a[4], const double b[4]) {
  return b[2] < a[0] || b[0] > a[2] || b[3] < a[1] || b[1] > a[3];
}

// Strictly within on all four sides.
bool strictly_inside(const double area[4], const double cell[4]) {
  return cell[0] > area[0] && cell[2] < area[2] && cell[1] > area[1] && cell[3] < area[3];
}

} // namespace

int SEL__rectangle_cell_test(SEL__pick_s *pick, const double area[4], const double cell[4]) {
  const int kind = method_kind(pick->method);
  if (kind == OUTSIDE || kind == OUTSIDE_OR_CROSSING) {
    if (strictly_inside(area, cell))
      return SEL_BOUNDS_OUTSIDE;
    if (!disjoint(area, cell))
      return SEL_BOUNDS_PARTLY;
    return disjoint(pick->view_box, cell) ? SEL_BOUNDS_OUTSIDE : SEL_BOUNDS_INSIDE;
  }
  if (disjoint(area, cell))
    return SEL_BOUNDS_OUTSIDE;
  if (!strictly_inside(area, cell))
    return SEL_BOUNDS_PARTLY;
  return kind == CROSSING ? SEL_BOUNDS_OUTSIDE : SEL_BOUNDS_INSIDE;
}

int SEL__polygon_cell_test(SEL__pick_s *pick, const double area[4], const double cell[4]) {
  if (!disjoint(area, cell))
    return SEL_BOUNDS_PARTLY;
  switch (method_kind(pick->method)) {
  case INSIDE:
  case CROSSING:
  case INSIDE_OR_CROSSING:
    return SEL_BOUNDS_OUTSIDE;
  case OUTSIDE:
  case OUTSIDE_OR_CROSSING:
    return SEL_BOUNDS_INSIDE;
  default:
    return SEL_BOUNDS_PARTLY;
  }
}
