// Stands for the pick geometry until it is built: the candidates come from
// the walk over the pick maps and an object's distance is measured from its
// stored box in the view.
#include <algorithm>
#include <vector>

#include <cmath>

#include "modeldoc/geometry.h"
#include "modeldoc/model.h"
#include "modeldoc/object_pieces.h"
#include "modeldoc/pick_records.h"
#include "mxkernel/kernel.h"
#include <kvui/git.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/solids/solids.h"

namespace {

double squared_distance_to_box(const double box[4], const double p[2]) {
  const double dx = std::max({box[0] - p[0], 0.0, p[0] - box[2]});
  const double dy = std::max({box[1] - p[1], 0.0, p[1] - box[3]});
  return dx * dx + dy * dy;
}

struct near_s {
  std::vector<std::pair<double, tag_t>> found;
  std::vector<int> views;
  double nearest = 0;
  SEL__solid_list_s solids; // bodies met: picked through the kernel after the walk
};

bool is_solid_body(tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == 70 && subtype == 0;
}

// The kernel's hits in the order a pick offers them: by kind (edges, faces,
// bodies, components); within a kind the faces the ray pierces first,
// nearest the eye first, then the others by distance.
void order_shapes(SEL__shape_chain_t *chain) {
  auto pierced = [](const SEL__shape_node_s &n) { return n.value < -0.5; };
  std::stable_sort(chain->begin(), chain->end(), [&](const SEL__shape_node_s &a, const SEL__shape_node_s &b) {
    if (a.kind != b.kind)
      return a.kind < b.kind;
    if (pierced(a) != pierced(b))
      return pierced(a);
    return pierced(a) ? a.depth > b.depth : a.value < b.value;
  });
}

// The squared distance (the view's units) of a candidate within the
// aperture.
bool near_distance(SEL__pick_s *pick, tag_t object, tag_t found, double *d2) {
  double distance = 0;
  if (!SEL__check_distance(pick, object, found, &distance, nullptr))
    return false;
  const double in_view = pick->unit_on_screen > 0 ? distance / pick->unit_on_screen : distance;
  *d2 = in_view * in_view;
  return true;
}

// Keeps a candidate within the aperture; the nearest so far is the pick's best.
bool near_collect(SEL__pick_s *pick, tag_t object, tag_t found) {
  auto *n = static_cast<near_s *>(pick->list_data);
  if (is_solid_body(object) && es7010_occ(object) != 0)
    return SEL__add_solid_to_list(&n->solids, pick, object, found);
  double d2 = 0;
  if (!near_distance(pick, object, found, &d2))
    return false;
  if (n->found.empty() || d2 < n->nearest) {
    n->nearest = d2;
    pick->best = found;
  }
  n->found.emplace_back(d2, found);
  n->views.push_back(pick->vseq);
  return true;
}

// One object measured in one view, outside a walk: the pick record of a
// point pick there (the pick point in the view's coordinates and in pick
// space, the view's clip slab and section bounds), entsel holding the
// view's pick space while it is used.
struct view_measure_s {
  int view;
  double point[2];
  KVUI_selection_s *context;
  SEL__pick_s pick;
};

void set_up_pick(view_measure_s *n) {
  SEL__pick_s &p = n->pick;
  p = SEL__pick_s{};
  p.context = n->context;
  p.view = static_cast<tag_t>(n->view);
  p.vseq = n->view;
  p.method = 3;
  p.unit_on_screen = DSS_ask_length_on_screen(p.view, 1);
  p.point[0] = n->point[0] / entsel.s;
  p.point[1] = n->point[1] / entsel.s;
  p.offset_point[0] = p.point[0] + entsel.T[0];
  p.offset_point[1] = p.point[1] + entsel.T[1];
  p.aperture = SEL_PICK_RADIUS;
  p.aperture_sq = (SEL_PICK_RADIUS / p.unit_on_screen) * (SEL_PICK_RADIUS / p.unit_on_screen);
  SEL_z_check_s &zc = p.z_check;
  zc.front_status = DSS_VIEW_ask_front_clip_stat(p.view);
  zc.back_status = DSS_VIEW_ask_back_clip_stat(p.view);
  zc.front_limit = DSS_VIEW_ask_front_clip(p.view);
  zc.back_limit = DSS_VIEW_ask_back_clip(p.view);
  if (zc.front_status == 1 || zc.back_status == 1)
    zc.flags |= SEL_ZCHECK_CLIP;
  const int bounds = VIEW_ask_SectionViewActiveBounds(p.view, zc.section_bounds);
  for (int i = 0; i < bounds; ++i)
    zc.flags |= SEL_ZCHECK_SECTION_1 << i;
  double m[9];
  DSS_VIEW_ask_3x3(p.view, m);
  std::copy(m + 6, m + 9, zc.view_direction);
}

// The squared distance (pick space) from the pick to the object as drawn,
// for the kinds the pick geometry measures when the model gives their
// geometry; the box for the others.
bool candidate_distance(view_measure_s *n, tag_t object, double box[4], double *d2) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (SEL__ask_dist_case(type) == nullptr || !(MODEL_has_geometry(object) || MODEL_has_pieces(object))) {
    *d2 = squared_distance_to_box(box, n->point) / (entsel.s * entsel.s);
    return true;
  }
  SEL_selected_object_s own{};
  SEL_selected_object_s &candidate = n->context != nullptr ? n->context->candidate : own;
  SEL_initialize_selected_object(&candidate, object, type, subtype);
  candidate.int_flag = 0;
  for (int i = 0; i < 4; ++i)
    n->pick.object_box[i] = box[i] / entsel.s;
  double nearest[2];
  *d2 = n->pick.aperture_sq;
  return SEL__compute_candidate_distance(&n->pick, &candidate, d2, nearest);
}

// Keeps entsel and the context's current candidate as they were.
struct pick_view_scope {
  entsel_s saved_entsel = entsel;
  KVUI_selection_s *context;
  SEL_selected_object_s saved_candidate{};
  explicit pick_view_scope(KVUI_selection_s *c) : context(c) {
    if (c != nullptr)
      saved_candidate = c->candidate;
  }
  ~pick_view_scope() {
    entsel = saved_entsel;
    if (context != nullptr)
      context->candidate = saved_candidate;
  }
};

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
  if (point == nullptr || distance_squared == nullptr || !DSS_IIF_lookup_box(view, object, box))
    return false;
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  view_measure_s n{view, {point[0], point[1]}, context, {}};
  const pick_view_scope scope(context);
  if (!DSS_VIEW_load_entsel(view))
    return false;
  set_up_pick(&n);
  return candidate_distance(&n, object, box, distance_squared);
}

void SEL__nearest(const double position[3], KVUI_selection_s *context) {
  if (context == nullptr || position == nullptr)
    return;
  SEL_free_candidate_list(context);
  SEL__create_sel_test_data(context);
  SEL_CON_clear();
  near_s n;
  SEL__pick_list_s list{-1, &n};
  SEL__multi_list(position, context, &list, near_collect, SEL__box_bounds_test);
  // Solid bodies are picked through the kernel; their hits come first.
  SEL__shape_chain_t shapes;
  int kernel_error = 0;
  SEL__select_solids(context, &n.solids, &shapes, &kernel_error);
  order_shapes(&shapes);
  SEL__delete_sel_test_data(context);
  for (SEL__shape_node_s &node : shapes) {
    SEL_selected_object_s *listed = nullptr;
    if (SEL_find_in_list(&context->q_cand_list, node.object.eid, &listed))
      continue;
    node.object.int_flag |= SEL_OBJ_SINGLE_PICK;
    std::copy(position, position + 3, node.object.point);
    SEL_add_to_list(&context->q_cand_list, &node.object);
  }
  // Nearest first; among equals, in the order the walk met them.
  std::vector<std::size_t> order(n.found.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&n](std::size_t a, std::size_t b) {
    return n.found[a].first < n.found[b].first;
  });
  // A "next object" search continues after the object it steps past.
  if (acom.next_object != 0) {
    auto at = std::find_if(order.begin(), order.end(),
                           [&n](std::size_t i) { return n.found[i].second == acom.next_object; });
    if (at != order.end()) {
      std::rotate(order.begin(), at + 1, order.end());
      order.pop_back();
    }
  }
  for (std::size_t i : order) {
    const auto &[d2, object] = n.found[i];
    SEL_selected_object_s *listed = nullptr;
    if (SEL_find_in_list(&context->q_cand_list, object, &listed))
      continue; // found in two views: the nearer counts
    SEL_selected_object_s record;
    SEL_initialize_selected_object_full(&record, object);
    record.int_flag &= static_cast<std::uint16_t>(~SEL_OBJ_FROM_LIST);
    record.distanceSquared = d2;
    record.view = static_cast<std::int16_t>(n.views[i]);
    record.point[0] = record.abspoint[0] = position[0];
    record.point[1] = record.abspoint[1] = position[1];
    SEL_add_to_list(&context->q_cand_list, &record);
  }
  SEL_CON_report_hits(context);
  SEL_CON_clear();
  SEL__fp_order_candidates(&context->q_cand_list);
  if (context->cand_list_cb != nullptr)
    context->cand_list_cb(context, &context->q_cand_list, context->appl_data);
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
