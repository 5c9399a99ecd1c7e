// Stands for the pick geometry until it is built: an object's distance is
// measured from its stored box in the view, and a rectangle finds the boxes
// inside it, outside it or crossing it as the rectangle method says.
#include <algorithm>
#include <vector>

#include <cmath>

#include "modeldoc/model.h"
#include "modeldoc/pick_records.h"
#include <kvui/git.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_pick.h>

namespace {

double squared_distance_to_box(const double box[4], const double p[2]) {
  const double dx = std::max({box[0] - p[0], 0.0, p[0] - box[2]});
  const double dy = std::max({box[1] - p[1], 0.0, p[1] - box[3]});
  return dx * dx + dy * dy;
}

struct rect_s {
  double x0, y0, x1, y1;
};

rect_s rect_of(const SEL__polygon_s *polygon) {
  rect_s r{polygon->points[0][0], polygon->points[0][1], polygon->points[0][0],
           polygon->points[0][1]};
  for (int i = 1; i < polygon->count; ++i) {
    r.x0 = std::min(r.x0, polygon->points[i][0]);
    r.y0 = std::min(r.y0, polygon->points[i][1]);
    r.x1 = std::max(r.x1, polygon->points[i][0]);
    r.y1 = std::max(r.y1, polygon->points[i][1]);
  }
  return r;
}

// Whether a box is caught by the rectangle under a method: 0 inside,
// 1 outside, 2 crossing, 3 inside or crossing, 4 outside or crossing.
bool caught(const double b[4], const rect_s &r, int method) {
  const bool inside = b[0] >= r.x0 && b[2] <= r.x1 && b[1] >= r.y0 && b[3] <= r.y1;
  const bool outside = b[2] < r.x0 || b[0] > r.x1 || b[3] < r.y0 || b[1] > r.y1;
  const bool crossing = !inside && !outside;
  switch (method) {
  case 0: return inside;
  case 1: return outside;
  case 2: return crossing;
  case 3: return inside || crossing;
  case 4: return outside || crossing;
  default: return inside;
  }
}

struct walk_s {
  int view;
  rect_s rect;
  int method;
  KVUI_selection_s *context;
  std::vector<tag_t> found;
};

bool collect(MODEL_tag_t object, void *data) {
  auto *w = static_cast<walk_s *>(data);
  double box[4];
  if (DSS_IIF_lookup_box(w->view, object, box) && caught(box, w->rect, w->method))
    w->found.push_back(object);
  return false;
}

int rectangle_method(const SEL__polygon_s *polygon) {
  if (polygon->method == 8)
    return 3;
  const int base = polygon->method >= 10 ? polygon->method - 10 : polygon->method - 5;
  return base >= 0 && base <= 4 ? base : 3;
}

// Candidates of the polygon that pass the selectability chain, in tag order.
std::vector<tag_t> candidates(KVUI_selection_s *context, const SEL__polygon_s *polygon) {
  walk_s walk{context->view, rect_of(polygon), rectangle_method(polygon), context, {}};
  DSS_IIF_cycle_view(walk.view, collect, &walk);
  std::vector<tag_t> passed;
  for (tag_t object : walk.found) {
    tag_t result = object;
    bool promoted = false;
    if (SEL__test_candidate(object, context, 0, &result, &promoted) == 1)
      passed.push_back(result);
  }
  return passed;
}

struct near_s {
  int view;
  double point[2];
  std::vector<std::pair<double, tag_t>> found;
};

bool near_collect(MODEL_tag_t object, void *data) {
  auto *n = static_cast<near_s *>(data);
  double d2 = 0;
  if (SEL__compute_candidate_distance(n->view, object, n->point, &d2) &&
      d2 <= SEL_PICK_RADIUS * SEL_PICK_RADIUS)
    n->found.emplace_back(d2, object);
  return false;
}

} // namespace

bool SEL__test_selected_list_status(KVUI_selection_s *context, tag_t object, bool bypass) {
  if (context == nullptr)
    return false;
  tag_t adjusted = object;
  SEL_adjust_for_context_scope(context, object, &adjusted);
  SEL_selected_object_s *found = nullptr;
  const bool listed = SEL_find_in_list(&context->selected_list, adjusted, &found);
  if (context->options_mask & SEL_OPT_DESELECT)
    return listed;
  if (context->options_mask & SEL_OPT_HILITED_OK)
    return true;
  return !listed || (bypass && GIT_is_dbclick_candidate(context, object));
}

bool SEL__compute_candidate_distance(int view, tag_t object, const double point[2],
                                     double *distance_squared) {
  double box[4];
  if (point == nullptr || !DSS_IIF_lookup_box(view, object, box))
    return false;
  if (distance_squared != nullptr)
    *distance_squared = squared_distance_to_box(box, point);
  return true;
}

void SEL__nearest(const double position[3], KVUI_selection_s *context) {
  if (context == nullptr || position == nullptr)
    return;
  SEL_free_candidate_list(context);
  near_s n{context->view, {position[0], position[1]}, {}};
  DSS_IIF_cycle_view(n.view, near_collect, &n);
  std::stable_sort(n.found.begin(), n.found.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  // A "next object" search continues after the object it steps past.
  if (acom.next_object != 0) {
    auto at = std::find_if(n.found.begin(), n.found.end(),
                           [](const auto &f) { return f.second == acom.next_object; });
    if (at != n.found.end()) {
      std::rotate(n.found.begin(), at + 1, n.found.end());
      n.found.pop_back();
    }
  }
  SEL__create_sel_test_data(context);
  for (const auto &[d2, object] : n.found) {
    tag_t result = object;
    bool promoted = false;
    if (SEL__test_candidate(object, context, 0, &result, &promoted) != 1)
      continue;
    SEL_selected_object_s record;
    SEL_initialize_selected_object_full(&record, result);
    record.int_flag &= static_cast<std::uint16_t>(~SEL_OBJ_FROM_LIST);
    record.distanceSquared = d2;
    record.view = static_cast<std::int16_t>(context->view);
    record.point[0] = record.abspoint[0] = position[0];
    record.point[1] = record.abspoint[1] = position[1];
    SEL_add_to_list(&context->q_cand_list, &record);
  }
  SEL__delete_sel_test_data(context);
  SEL__fp_order_candidates(&context->q_cand_list);
  if (context->cand_list_cb != nullptr)
    context->cand_list_cb(context, &context->q_cand_list, context->appl_data);
}

bool SEL__polygon_select(KVUI_selection_s *context, const SEL__polygon_s *polygon) {
  if (context == nullptr || polygon == nullptr || polygon->count < 2)
    return false;
  SEL__create_sel_test_data(context);
  const std::vector<tag_t> found = candidates(context, polygon);
  SEL__delete_sel_test_data(context);
  int added = 0;
  for (tag_t object : found) {
    SEL_selected_object_s *already = nullptr;
    if (SEL_find_in_list(&context->selected_list, object, &already))
      continue;
    SEL_selected_object_s record;
    SEL_initialize_selected_object_full(&record, object);
    record.int_flag = static_cast<std::uint16_t>((record.int_flag & ~SEL_OBJ_FROM_LIST) |
                                                 SEL_OBJ_POLYGON);
    record.view = static_cast<std::int16_t>(context->view);
    added += SEL_process_add_to_any_list(context, &context->selected_list, &record, true);
  }
  return added > 0;
}

bool SEL__polygon_deselect(KVUI_selection_s *context, const SEL__polygon_s *polygon) {
  if (context == nullptr || polygon == nullptr || polygon->count < 2)
    return false;
  SEL__create_sel_test_data(context);
  const std::vector<tag_t> found = candidates(context, polygon);
  SEL__delete_sel_test_data(context);
  bool removed = false;
  for (tag_t object : found) {
    SEL_selected_object_s *record = nullptr;
    if (!SEL_find_in_list(&context->selected_list, object, &record))
      continue;
    SEL_selected_object_s copy = *record;
    copy.tool_data = nullptr; // freed with the record
    SEL_remove_object_from_list(&context->selected_list, record);
    SEL_add_to_deselected_list(context, &copy);
    DSS_HILT_highlight(copy.eid, false);
    removed = true;
  }
  return removed;
}

// ---- Chaining ----

namespace {

int chain_kind_of(tag_t object, bool edge_like_curve) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (type == 3 || type == 5 || type == 6 || type == 9)
    return 1;
  if (type == 70 && subtype == 3)
    return edge_like_curve ? 1 : 2;
  return -1;
}

bool same_point(double ax, double ay, double bx, double by) {
  constexpr double tolerance = 1e-6;
  return std::fabs(ax - bx) <= tolerance && std::fabs(ay - by) <= tolerance;
}

struct chain_walk_s {
  KVUI_selection_s *context;
  int kind;
  std::vector<tag_t> members; // candidates of the chain's kind in the view
};

bool chain_collect(MODEL_tag_t object, void *data) {
  auto *w = static_cast<chain_walk_s *>(data);
  double ends[4];
  const bool edge_like_curve = (w->context->sel_options >> SEL_FLAG_CHAIN_EDGE_LIKE_CURVE) & 1u;
  if (MODEL_ask_curve_ends(object, ends) && chain_kind_of(object, edge_like_curve) == w->kind)
    w->members.push_back(object);
  return false;
}

// Grows the chain at both free ends, one connected member at a time (the
// lowest tag first), until `end` is taken or nothing more connects.
int chain(KVUI_selection_s *context, tag_t start, tag_t end, int kind) {
  double free_ends[4];
  if (context == nullptr || !MODEL_ask_curve_ends(start, free_ends))
    return 0;
  chain_walk_s walk{context, kind, {}};
  DSS_IIF_cycle_view(context->view, chain_collect, &walk);
  std::vector<bool> used(walk.members.size(), false);
  int added = 0;
  bool reached_end = false;
  for (bool grew = true; grew && !reached_end;) {
    grew = false;
    for (std::size_t i = 0; i < walk.members.size() && !grew; ++i) {
      const tag_t member = walk.members[i];
      double e[4];
      if (used[i] || member == start || !MODEL_ask_curve_ends(member, e))
        continue;
      // Which free end it touches, and which of its own ends is then free.
      int side = -1, far = -1;
      for (int k = 0; k < 2 && side < 0; ++k) {
        if (same_point(free_ends[2 * k], free_ends[2 * k + 1], e[0], e[1]))
          side = k, far = 1;
        else if (same_point(free_ends[2 * k], free_ends[2 * k + 1], e[2], e[3]))
          side = k, far = 0;
      }
      if (side < 0)
        continue;
      used[i] = true;
      tag_t result = member;
      if (SEL__test_candidate(member, context, 0, &result, nullptr) != 1)
        continue;
      free_ends[2 * side] = e[2 * far];
      free_ends[2 * side + 1] = e[2 * far + 1];
      SEL_selected_object_s record;
      SEL_initialize_selected_object_full(&record, result);
      record.int_flag &= static_cast<std::uint16_t>(~SEL_OBJ_FROM_LIST);
      record.view = static_cast<std::int16_t>(context->view);
      added += SEL_process_add_to_any_list(context, &context->selected_list, &record, true);
      grew = true;
      reached_end = member == end;
    }
  }
  return added > 0 ? 1 : 0;
}

} // namespace

int SEL_ask_chain_kind(const SEL_selected_object_s *object, int, bool edge_like_curve) {
  return object != nullptr ? chain_kind_of(object->eid, edge_like_curve) : -1;
}

// Every curve of this model lies on the work coordinate system.
bool SEL__chain_start_on_wcs(tag_t curve) {
  double ends[4];
  return MODEL_ask_curve_ends(curve, ends);
}

int SEL__chain_curves(KVUI_selection_s *context, tag_t start, tag_t end) {
  return chain(context, start, end, 1);
}

int SEL__chain_edges(KVUI_selection_s *context, tag_t start, tag_t end, bool, int) {
  return chain(context, start, end, 2);
}
