// A chain of edges around one loop of one face of a solid: the face shared
// with the end edge, or the one under the pick, gives the loop; the walk
// runs from the start edge edge after edge around it until the end edge,
// the loop's end or an edge that may not be selected.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/curves.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "seli/pick/solids/solids.h"
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_prefs.h>

namespace {

constexpr int SOLID_EDGE = 3;
constexpr int EDGE_OM_TYPE = 1;
constexpr int BAD_TRANSFORM = 930026;
constexpr const char *BAD_TRANSFORM_TEXT = "Bad transform calculated for edge chaining.";
constexpr double IDENTITY_ROTATION[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr double NO_TRANSLATION[3] = {0, 0, 0};
// The test that admits a walked edge: the basic test and the filter
// procedures, with no promotion to an owner and no type test (the chain
// decided the kind already).
constexpr int WALK_TEST = SEL__OPT_NO_PROMOTE | SEL__OPT_NO_TYPE_TEST;

// The working record of one edge chain.
struct edge_chain_s {
  int status = SEL_CHAIN_CHAINED;
  tag_t start_edge = NULL_TAG;
  tag_t end_edge = NULL_TAG;
  tag_t body = NULL_TAG;
  tag_t chain_face = NULL_TAG;
  std::vector<tag_t> start_faces;
  std::vector<tag_t> end_faces;
  std::vector<tag_t> loop_edges; // occurrence tags, in the loop's order
  bool pick_direction = false;
  int view = 0;
  std::vector<tag_t> chained; // what the walk added, in order
};

// A kernel transform this chain made, deleted when the chain is done.
struct made_transform {
  MK_tag_t tag = 0;
  made_transform() = default;
  made_transform(const made_transform &) = delete;
  made_transform &operator=(const made_transform &) = delete;
  ~made_transform() {
    if (tag != 0)
      KI_delent(tag);
  }
};

// The face under the pick ray that is one of the start edge's faces.
tag_t SEL__pick_chain_face(KVUI_selection_s *context, edge_chain_s *chain) {
  const tag_t body = chain->body != NULL_TAG ? chain->body : ES_solid_ask_body(chain->start_edge);
  if (!chain->pick_direction)
    return chain->start_faces.empty() ? NULL_TAG : chain->start_faces.front();
  made_transform made;
  MK_tag_t placement = OCC_is_occurrence(body) ? PX_transform_of_occurrence(body) : 0;
  if (placement == 0 && pxform(IDENTITY_ROTATION, NO_TRANSLATION, 1.0, &made.tag) != KI_OK) {
    ERROR_register_message(BAD_TRANSFORM, BAD_TRANSFORM_TEXT);
    ERROR_raise(BAD_TRANSFORM);
  }
  if (placement == 0)
    placement = made.tag;
  double ray[3], origin[3];
  SEL__setup_selection_ray(chain->view, context->point, ray, origin);
  KI_ray_hits_s hits;
  SEL__rayfir({es7010_occ(body)}, {placement}, 0, origin, ray, &hits);
  for (MK_tag_t face : hits.faces) {
    const tag_t object = occ_solid_occ_of_mtag(body, face);
    if (std::find(chain->start_faces.begin(), chain->start_faces.end(), object) != chain->start_faces.end())
      return object;
  }
  return NULL_TAG;
}

// The start edge's loop on the chain face, as the edges' occurrence tags.
std::vector<tag_t> SEL__ask_loop_edges(const edge_chain_s &chain) {
  const std::vector<MK_tag_t> edge_loops = KI_idcoen(pxtag(chain.start_edge), KI_ADJ_LOOPS);
  if (edge_loops.empty())
    return {};
  MK_tag_t loop = edge_loops.front();
  if (edge_loops.size() >= 2) {
    const std::vector<MK_tag_t> face_loops = KI_idcoen(pxtag(chain.chain_face), KI_ADJ_LOOPS);
    const auto on_face = std::find_first_of(edge_loops.begin(), edge_loops.end(), face_loops.begin(),
                                            face_loops.end());
    if (on_face == edge_loops.end())
      return {};
    loop = *on_face;
  }
  const tag_t body = ES_solid_ask_body(chain.start_edge);
  std::vector<tag_t> edges;
  for (MK_tag_t edge : KI_idcoen(loop, KI_ADJ_EDGES))
    edges.push_back(occ_solid_occ_of_mtag(body, edge));
  return edges;
}

// The chain face (the one face the start and end edges share, else the
// pick's) and its loop; SEL_CHAIN_CHAINED or SEL_CHAIN_NO_FACE.
int SEL__find_chain_face(KVUI_selection_s *context, edge_chain_s *chain) {
  chain->start_faces = SEL__edge_faces(chain->start_edge);
  chain->end_faces = SEL__edge_faces(chain->end_edge);
  int shared = 0;
  for (tag_t a : chain->start_faces)
    for (tag_t b : chain->end_faces)
      if (a == b) {
        ++shared;
        chain->chain_face = a;
      }
  if (shared != 1)
    chain->chain_face = SEL__pick_chain_face(context, chain);
  if (chain->chain_face == NULL_TAG)
    return SEL_CHAIN_NO_FACE;
  chain->loop_edges = SEL__ask_loop_edges(*chain);
  return chain->loop_edges.empty() ? SEL_CHAIN_NO_FACE : SEL_CHAIN_CHAINED;
}

// Whether the start edge's end nearest the pick meets the next edge of the
// loop (within the chaining tolerance).
bool SEL__start_end_touches_next(const KVUI_selection_s *context, const edge_chain_s &chain, tag_t next) {
  double ends[2][3], parameters[2];
  if (!e7009(chain.start_edge, ends[0], ends[1], parameters))
    return false;
  const int nearest = EM_find_closest_end_given_mtx(chain.start_edge, chain.view, context->point);
  const double *end = ends[nearest == 1 ? 1 : 0];
  MK_tag_t vertices[2];
  if (!PX_edge_ask_vertices(pxtag(next), vertices))
    return false;
  double kernel_to_model = 1, model_to_kernel = 1;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  SEL_prefs_record_s prefs{};
  SEL_fill_prefs_record(&prefs);
  const double tolerance_sq = prefs.chain_tolerance * prefs.chain_tolerance;
  for (MK_tag_t vertex : vertices) {
    double p[3];
    if (!KI_idpofv(vertex, p))
      continue;
    double d2 = 0;
    for (int i = 0; i < 3; ++i) {
      const double d = p[i] * kernel_to_model - end[i];
      d2 += d * d;
    }
    if (d2 <= tolerance_sq)
      return true;
  }
  return false;
}

bool may_take(KVUI_selection_s *context, tag_t edge) {
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(edge, &type, &subtype);
  if (type != RM_SOLID_TYPE || subtype != SOLID_EDGE || !SEL__edge_visible_in_any_view(edge))
    return false;
  tag_t result = edge;
  return SEL__test_candidate(edge, context, WALK_TEST, &result, nullptr) == 1;
}

void SEL__walk_edge_loop(KVUI_selection_s *context, edge_chain_s *chain) {
  std::vector<tag_t> &loop = chain->loop_edges;
  const auto last_start = std::find(loop.rbegin(), loop.rend(), chain->start_edge);
  if (last_start == loop.rend())
    return; // the loop does not hold the start edge: nothing to walk from
  std::rotate(loop.begin(), std::prev(last_start.base()), loop.end());
  std::vector<tag_t> order(loop.begin() + 1, loop.end());
  const bool along = chain->pick_direction && !order.empty() &&
                     SEL__start_end_touches_next(context, *chain, order.front());
  if (!along)
    std::reverse(order.begin(), order.end());
  for (tag_t edge : order) {
    if (edge == chain->start_edge)
      continue; // never taken again, wherever it recurs in the loop
    if (!may_take(context, edge))
      break;
    tag_t member = edge;
    SEL_adjust_for_context_scope(context, edge, &member);
    SEL_selected_object_s record;
    SEL_initialize_selected_object(&record, member, RM_SOLID_TYPE, SOLID_EDGE);
    record.omtype = EDGE_OM_TYPE;
    SEL_set_selected_object_as_single(&record, 0, true);
    SEL_add_to_list(&context->selected_list, &record);
    chain->chained.push_back(member);
    SEL_highlight_single(&record);
    if (edge == chain->end_edge)
      break;
  }
}

// Takes back exactly what this chain added, by tag: anything else appended
// meanwhile stays.
void undo_chain(KVUI_selection_s *context, const edge_chain_s &chain) {
  for (auto it = chain.chained.rbegin(); it != chain.chained.rend(); ++it) {
    SEL_selected_object_s *found = nullptr;
    if (!SEL_find_in_list(&context->selected_list, *it, &found) || found == nullptr)
      continue;
    SEL_selected_object_s copy = *found;
    SEL_unhighlight_single(&copy);
    SEL_find_and_remove_from_list(&context->selected_list, *it);
  }
}

} // namespace

int SEL__chain_edges(tag_t start, tag_t end, tag_t body, KVUI_selection_s *context, int pick_direction,
                     int view, tag_t *face, int *count) {
  if (face != nullptr)
    *face = NULL_TAG;
  if (count != nullptr)
    *count = 0;
  if (context == nullptr || start == NULL_TAG || PX_edge_is_closed(pxtag(start)))
    return SEL_CHAIN_NONE_CHAINED;
  edge_chain_s chain;
  chain.start_edge = start;
  chain.end_edge = end;
  chain.body = body;
  chain.pick_direction = pick_direction != 0;
  chain.view = view;
  try {
    chain.status = SEL__find_chain_face(context, &chain);
    if (chain.status != SEL_CHAIN_CHAINED)
      return chain.status;
    SEL__walk_edge_loop(context, &chain);
  } catch (...) {
    undo_chain(context, chain);
    throw;
  }
  const int chained = static_cast<int>(chain.chained.size());
  if (face != nullptr)
    *face = chain.chain_face;
  if (count != nullptr)
    *count = chained;
  return chained > 0 ? SEL_CHAIN_CHAINED : SEL_CHAIN_NONE_CHAINED;
}
