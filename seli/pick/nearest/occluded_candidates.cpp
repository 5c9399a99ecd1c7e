// Candidates hidden behind a body: in a parametric view a curve or edge
// near the pick may lie behind a face and be invisible. The likely ones are
// tested by shooting the bodies at their point and comparing depths; the
// hidden ones go to the end of the list, marked occluded.
#include <cmath>
#include <cstring>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "modeldoc/display/temp_display.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/nearest/nearest_internal.h"
#include <kvui/git.h>
#include <kvui/sel_pickmap.h>

using namespace sel_nearest;

namespace {

constexpr int MAX_TESTED = 20;
constexpr std::uint32_t FP_EDGE_TEST = 1u << 10;
constexpr std::uint32_t FP_EDGE_TEST_CONFIRM = 1u << 11;
constexpr std::uint32_t FP_TEST_ALWAYS = 1u << 12;
constexpr double REUSE_MM = 0.7500000001;
constexpr double MM_PER_INCH = 25.4;
constexpr double OCCLUSION_SHARE_OF_MODEL_SIZE = 0.01;
constexpr int CONTEXT_PICK = 3;
constexpr int CONTEXT_MODEL = 4;
constexpr int FIND_EXACT_FACES = 1 << 28;
constexpr std::uint32_t ANY_OBJECT = 0x100;

struct cache_s {
  bool valid = false;
  int view = 0;
  double x = 0, y = 0, depth = 0;
};
cache_s g_cache;

struct test_s {
  KVUI_selection_s *context;
  bool shaded_only;
  bool fresh = true; // the first test of a pass starts a fresh pick
  SEL__nearest_work_s work;
};

bool is_solid_edge(const SEL_selected_object_s &r) {
  return r.type == RM_SOLID_TYPE && r.subtype == SUBTYPE_EDGE;
}

bool SEL__is_occlusion_candidate(const SEL_selected_object_s &r) {
  switch (r.type) {
  case 2: case 3: case 5: case 6: case 9: case TYPE_SKETCH: case 197:
    return !ES_is_highlit(r.eid);
  case TYPE_FEATURE: {
    const int kind = MOD_UI_ask_feature_kind(r.eid);
    return kind >= 0 && kind <= 2;
  }
  default:
    return false;
  }
}

bool SEL__add_body_target(SEL__pick_s *pick, tag_t object, tag_t true_object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (type == RM_SOLID_TYPE && subtype == SUBTYPE_BODY && object == true_object)
    SEL__add_solid_to_list(&static_cast<SEL__nearest_work_s *>(pick->list_data)->solids, pick, object,
                           true_object);
  return true;
}

bool SEL__any_hit_in_front(const SEL__nearest_work_s &work, bool shaded_only, double depth,
                           double tolerance) {
  for (const SEL__shape_node_s &node : work.chain) {
    if (shaded_only && !ES_read_shaded(node.object.eid))
      continue;
    if (node.depth > depth + tolerance)
      return true;
  }
  return false;
}

// A fresh pick of the bodies at a point of the view, in a context of its own.
bool pick_bodies(test_s *t, int view, const double at[3]) {
  t->work = SEL__nearest_work_s{};
  // Without a body in any pick map the walk would record none.
  if (!SEL_maps_may_hold_bodies())
    return false;
  KVUI_selection_s own;
  GIT_init_context(&own, nullptr);
  own.type = GIT_GCB_SINGLE_SELECTION;
  const int faces[] = {CODE_SOLID_FACE};
  const int solid[] = {RM_SOLID_TYPE};
  SEL_enable_rm_types(&own.filter, 1, solid);
  SEL_enable_rm_subtypes(&own.filter, 1, faces);
  own.sel_options |= FIND_EXACT_FACES;
  own.options_mask |= ANY_OBJECT;
  own.view = view;
  SEL__pick_list_s walk{-1, &t->work};
  SEL__multi_list(at, &own, &walk, SEL__add_body_target, SEL__nearest_box_test);
  bool hit = false;
  if (!t->work.solids.candidates.empty()) {
    int error = 0;
    hit = SEL__select_solids(&own, &t->work.solids, &t->work.chain, &error) && !t->work.chain.empty();
  }
  SEL__free_context_lists(&own);
  return hit;
}

bool SEL__is_occluded(test_s *t, const SEL_selected_object_s &r) {
  const int view = r.view > 0 ? r.view : t->context->view;
  double p[3];
  CONTEXT_adjust_point(CONTEXT_MODEL, CONTEXT_PICK, r.abspoint, p);
  double m[16];
  DSS_VIEW_ask_4x4(static_cast<std::uint32_t>(view), m);
  double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
  if (w >= 0 && w < 1e-19)
    w = 1e-19;
  else if (w < 0 && w > -1e-19)
    w = -1e-19;
  const double x = (m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3]) / w - m[3];
  const double y = (m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7]) / w - m[7];
  const double depth = (m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]) / w;
  const double moved = std::hypot(x - g_cache.x, y - g_cache.y);
  const bool reuse = g_cache.valid && !t->fresh && g_cache.view == view &&
                     DSS_ask_length_on_screen(static_cast<std::uint32_t>(view), moved) * MM_PER_INCH <
                         REUSE_MM;
  if (!reuse) {
    g_cache.valid = false;
    t->fresh = false;
    // The walk takes the position in the view's device coordinates.
    double at[3] = {r.point[0], r.point[1], 0};
    if (!pick_bodies(t, view, at))
      return false;
    g_cache = {true, view, x, y, depth};
  }
  const double scale = DSS_VIEW_ask_scale(static_cast<std::uint32_t>(view));
  const double tolerance = scale > 0 ? ACOM_ask_MEC() * OCCLUSION_SHARE_OF_MODEL_SIZE / scale : 0;
  const bool hidden = SEL__any_hit_in_front(t->work, t->shaded_only, depth, tolerance);
  kvui::note_checking("Object %u occlusion: %u \n", r.eid, hidden ? 1u : 0u);
  return hidden;
}

bool may_test(int tested, const SEL_selected_object_s &r) {
  return tested < MAX_TESTED || (r.fp_word & FP_TEST_ALWAYS) != 0;
}

} // namespace

void handle_occluded_objects(KVUI_selection_s *context, bool confirm, bool shaded_only, SEL_list_s *list) {
  if (context == nullptr || list == nullptr || list->num_objs == 0)
    return;
  std::vector<SEL_selected_object_s> all;
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      all.push_back(list->objs[i]);
  test_s t{context, shaded_only, true, {}};
  std::vector<SEL_selected_object_s> kept, hidden;
  bool stop = false;
  int tested = 0;
  for (SEL_selected_object_s &r : all) {
    if (!SEL__is_occlusion_candidate(r)) {
      kept.push_back(r);
      stop = stop || !confirm;
      continue;
    }
    if (!stop && may_test(tested, r) && SEL__is_occluded(&t, r)) {
      r.int_flag |= SEL_OBJ_OCCLUDED;
      kvui::note_checking("Occluded object moved to the end: eid %u type %d subtype %d", r.eid, r.type,
                          r.subtype);
      hidden.push_back(r);
      continue;
    }
    kept.push_back(r);
    ++tested;
    stop = stop || !confirm;
  }
  kept.insert(kept.end(), hidden.begin(), hidden.end());
  if (!(stop && !kept.empty() && !is_solid_edge(kept.front()))) {
    // A second pass for solid edges that ask for the test.
    std::vector<SEL_selected_object_s> second, hidden_edges;
    stop = false;
    tested = 0;
    t.fresh = true;
    for (SEL_selected_object_s &r : kept) {
      const bool asks = is_solid_edge(r) && ((r.fp_word & (FP_EDGE_TEST | FP_EDGE_TEST_CONFIRM)) != 0 ||
                                             (context->sel_options & PICK_EVERY_SOLID_EDGE_OCCLUSION) != 0);
      if (!asks) {
        second.push_back(r);
        stop = true;
        continue;
      }
      if (!stop && may_test(tested, r) && SEL__is_occluded(&t, r)) {
        r.int_flag |= SEL_OBJ_OCCLUDED;
        hidden_edges.push_back(r);
        continue;
      }
      second.push_back(r);
      ++tested;
      if (!confirm || (r.fp_word & FP_EDGE_TEST_CONFIRM) != 0)
        stop = true;
    }
    second.insert(second.end(), hidden_edges.begin(), hidden_edges.end());
    kept.swap(second);
  }
  // Most picks hide nothing: a list that holds these very records in this
  // order, without holes, is left as it is.
  const std::size_t n = kept.size();
  if (list->next_slot == list->num_objs && static_cast<std::size_t>(list->num_objs) == n &&
      std::memcmp(list->objs, kept.data(), n * sizeof(SEL_selected_object_s)) == 0)
    return;
  // The records move with their tool data into the list rebuilt in order.
  for (int i = 0; i < list->next_slot; ++i)
    list->objs[i].tool_data = nullptr;
  SEL__free_list_items(list);
  for (const SEL_selected_object_s &r : kept)
    SEL_dup_to_list(list, &r);
}
