// Rectangle and polygon selection and deselection: the pick-map walk over
// the area with the method's cell test and object callbacks, then duplicate
// removal and the highlight of what was added.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "commonkit/rtenv.h"
#include "modeldoc/model/pick_records.h"
#include "modeldoc/display/hilite.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/area/area_objects.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_pickmap.h>

namespace {

using namespace kvui::area;

constexpr int MIN_POLYGON_POINTS = 3;

bool finite_points(const SEL__polygon_s *polygon) {
  for (int i = 0; i < polygon->count; ++i)
    if (!std::isfinite(polygon->points[i][0]) || !std::isfinite(polygon->points[i][1]))
      return false;
  return true;
}

using outline_t = std::vector<const double *>;

// The polygon's corners without repeats of the point before (a closing
// copy of the first point included).
outline_t outline_of(const SEL__polygon_s *polygon) {
  outline_t out;
  for (int i = 0; i < polygon->count; ++i) {
    const double *p = polygon->points[i];
    const double *last = out.empty() ? nullptr : out.back();
    if (last == nullptr || last[0] != p[0] || last[1] != p[1])
      out.push_back(p);
  }
  while (out.size() > 1 && out.front()[0] == out.back()[0] && out.front()[1] == out.back()[1])
    out.pop_back();
  return out;
}

// Twice the signed area; 0 when every point lies on one line.
double doubled_area(const outline_t &points) {
  double sum = 0;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    sum += points[j][0] * points[i][1] - points[i][0] * points[j][1];
  return sum;
}

double side(const double *o, const double *a, const double *b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Whether segments a-b and c-d meet (touching counts).
bool edges_meet(const double *a, const double *b, const double *c, const double *d) {
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  auto on = [](const double *o, const double *e, const double *p) {
    return side(o, e, p) == 0 && std::min(o[0], e[0]) <= p[0] && p[0] <= std::max(o[0], e[0]) &&
           std::min(o[1], e[1]) <= p[1] && p[1] <= std::max(o[1], e[1]);
  };
  return on(c, d, a) || on(c, d, b) || on(a, b, c) || on(a, b, d);
}

// Two edges of the outline that are not neighbours meet, or a corner
// comes back.
bool self_crossing(const outline_t &points) {
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1)
        continue;
      if (edges_meet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
        return true;
    }
  return false;
}

// A rectangle needs its two corners; a polygon three corners that enclose
// an area without crossing or touching itself, every point finite.
bool usable(const SEL__polygon_s *polygon) {
  if (polygon == nullptr || polygon->points == nullptr || !finite_points(polygon))
    return false;
  const bool rectangle = polygon->method >= SEL_AREA_RECTANGLE_FIRST && polygon->method < SEL_AREA_POLYGON_FIRST;
  if (rectangle)
    return polygon->count >= 2;
  const outline_t points = outline_of(polygon);
  return points.size() >= MIN_POLYGON_POINTS && doubled_area(points) != 0 && !self_crossing(points);
}

// Records appended after `from` are taken off the list again.
void drop_added(SEL_list_s *list, int from) {
  for (int i = list->next_slot - 1; i >= from; --i)
    if (list->objs[i].eid != NULL_TAG)
      SEL_remove_object_from_list(list, &list->objs[i]);
}

// Every later record of an object listed before is taken off.
void remove_duplicates(SEL_list_s *list) {
  if (!sel::may_hold_repeats(list))
    return;
  std::unordered_set<tag_t> seen;
  seen.reserve(static_cast<std::size_t>(list->num_objs));
  for (int i = 0; i < list->next_slot; ++i) {
    SEL_selected_object_s &record = list->objs[i];
    if (record.eid != NULL_TAG && !seen.insert(record.eid).second)
      SEL_remove_object_from_list(list, &record);
  }
}

void highlight_from(SEL_list_s *list, int from) {
  int count = 0;
  for (int i = from; i < list->next_slot; ++i)
    count += list->objs[i].eid != NULL_TAG ? 1 : 0;
  DSS_ATTR_begin_series_of_changes(count);
  for (int i = from; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      SEL_highlight_single(&list->objs[i]);
  DSS_ATTR_end_series_of_changes();
}

// The shared pick record holds the area the pick-test library tests against.
void share_area(const SEL__polygon_s *polygon, bool rectangle) {
  const int first = rectangle ? SEL_AREA_RECTANGLE_FIRST : SEL_AREA_POLYGON_FIRST;
  idcom.method = polygon->method - first + 1;
  if (rectangle) {
    idcom.kind = 1;
    idcom.rect[0] = std::min(polygon->points[0][0], polygon->points[1][0]);
    idcom.rect[1] = std::max(polygon->points[0][0], polygon->points[1][0]);
    idcom.rect[2] = std::min(polygon->points[0][1], polygon->points[1][1]);
    idcom.rect[3] = std::max(polygon->points[0][1], polygon->points[1][1]);
    return;
  }
  idcom.kind = 2;
  idcom.count = std::min(polygon->count, IDCOM_MAX_POINTS);
  for (int i = 0; i < idcom.count; ++i) {
    idcom.points[i][0] = polygon->points[i][0];
    idcom.points[i][1] = polygon->points[i][1];
  }
}

bool walk(KVUI_selection_s *context, const SEL__polygon_s *polygon, run_s *run, bool deselect) {
  const bool rectangle = polygon->method < SEL_AREA_POLYGON_FIRST;
  share_area(polygon, rectangle);
  SEL__create_sel_test_data(context);
  struct test_data_scope {
    KVUI_selection_s *context;
    ~test_data_scope() {
      SEL__delete_sel_test_data(context);
      ABORT_clear_abort();
    }
  } scope{context};
  return SEL__poly_list(polygon, run, context, deselect ? SEL__poly_remove_from_list : SEL__poly_add_to_list,
                        deselect || rectangle ? SEL__rectangle_cell_test : SEL__polygon_cell_test);
}

} // namespace

bool SEL__polygon_select(KVUI_selection_s *context, const SEL__polygon_s *polygon) {
  if (context == nullptr || !usable(polygon))
    return false;
  SEL_list_s *list = &context->selected_list;
  const int first_new = list->next_slot;
  const int before = list->num_objs;
  run_s run;
  try {
    walk(context, polygon, &run, false);
  } catch (...) {
    // Nothing stays listed that was never highlighted.
    drop_added(list, first_new);
    throw;
  }
  if (list->num_objs <= before)
    return false;
  remove_duplicates(list);
  if ((context->options_mask & SEL_OPT_NO_HILITE) == 0)
    highlight_from(list, first_new);
  return list->num_objs > before;
}

bool SEL__polygon_deselect(KVUI_selection_s *context, const SEL__polygon_s *polygon) {
  if (context == nullptr || context->selected_list.num_objs == 0 || !usable(polygon))
    return false;
  const int before = context->selected_list.num_objs;
  DSS_ATTR_begin_series_of_changes(before);
  run_s run;
  try {
    walk(context, polygon, &run, true);
  } catch (...) {
    DSS_ATTR_end_series_of_changes();
    throw;
  }
  DSS_ATTR_end_series_of_changes();
  return context->selected_list.num_objs != before;
}
