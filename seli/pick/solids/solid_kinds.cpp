// The kernel pick of one view: the ray through the pick point and the
// edges near it, turned into candidates of the kinds the type filter asks
// for (edges, section lines, faces, features, bodies, routing stock and the
// bodies' true objects).
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "seli/pick/solids/solids_internal.h"
#include "seli/pick/solids/client_guard.h"

#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include <kvui/dss_lod.h>
#include <kvui/git.h>
#include <kvui/git_context.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Subtype codes compared with the subtype that SEL_ask_entity_type_and_subtype returns. triple_of
// reads an entity form only for these two, and only when the type is RM_SOLID_TYPE.
constexpr int FACE = 2;
constexpr int EDGE = 3;
constexpr int BODY = 0;
constexpr int MANUFACTURING_FEATURE = 111;
constexpr int USER_DEFINED_OBJECT = 191;
constexpr int SECTION_LINE = 200;
constexpr int SECTION_SEGMENT = 202;
// Subtype bits of the filter, tested in SEL__filter_solids. Each one asks for one kind of kernel
// candidate: features, bodies, faces or edges.
constexpr int CODE_FEATURE = 70;
constexpr int CODE_BODY = 71;
constexpr int CODE_FACE = 72;
constexpr int CODE_EDGE = 73;
// The sheet and solid bits narrow SEL__select_bodies. The routing stock bit turns on
// SEL__select_routing_stock and also starts the face search.
constexpr int CLASS_SHEET_BODY = 35;
constexpr int CLASS_SOLID_BODY = 36;
constexpr int CLASS_ROUTING_STOCK = 92;
// An edge form outside FIRST_EDGE_FORM..LAST_EDGE_FORM is reported in checking runs and stored as
// UNKNOWN_EDGE_FORM. For example, a form of 0 or 10 becomes 1.
constexpr int FIRST_EDGE_FORM = 2;
constexpr int LAST_EDGE_FORM = 9;
constexpr int UNKNOWN_EDGE_FORM = 1;
constexpr int EDGE_FORM_ERROR = 930021;

bool subtype_set(const KVUI_selection_s *c, int code) { return SEL__filter_subtype_bit(&c->filter, code); }
bool type_set(const KVUI_selection_s *c, int type) { return SEL__filter_type_bit(&c->filter, type); }
bool class_set(const KVUI_selection_s *c, int bit) { return SEL__filter_class_bit(&c->filter, bit); }

// The selection model's candidate test (kind, display, layer, highlighting,
// list, scope and the filter procedures). The kernel found the entity under
// the ray within a body the view shows, so faces and edges, which the
// display index holds only as their body, are not asked for a box of their own.
bool passes(KVUI_selection_s *context, tag_t object, tag_t *result) {
  // The no-visibility flag is raised on top of the caller's options while the guard object lives,
  // so it covers only the candidate test below.
  const kvui::restore_on_exit<std::uint32_t> options(context->sel_options,
                                                     context->sel_options | 1u << SEL_FLAG_NO_VISIB_CHECK);
  const solid_pick::client_guard guard(context);
  // A test that passes but leaves the result null counts as a rejection. The result may differ
  // from object when the test substitutes another object; callers then re-read its triple.
  return SEL__smdm_test_candidate(context, object, 0, NULL_TAG, false, result) && *result != NULL_TAG;
}

// Type and subtype come from the selection model. The third entry is the entity form for solid
// faces and edges and 0 for anything else, and SEL__add_solid_candidate stores it as omtype.
void triple_of(tag_t object, int triple[3]) {
  SEL_ask_entity_type_and_subtype(object, &triple[0], &triple[1]);
  triple[2] = triple[0] == RM_SOLID_TYPE && (triple[1] == FACE || triple[1] == EDGE)
                  ? ES_solid_read_entity_form(object)
                  : 0;
}

double squared(double x) { return x * x; }

// A body drawn at a reduced level of detail shows the user no faces or
// edges, only its box: hits on them are not offered.
bool shown_in_full(int view, tag_t body) {
  // A body outside the view's reduced-detail set counts as fully shown. So does a member that the
  // level-of-detail state reports at full detail.
  return DSS_LOD_is_at_full_detail(view, body) || !DSS_IIF_is_member(view, body);
}

bool usable_edge_hit(const SEL__data_t *data, const SEL__edge_hit_s &hit) {
  // An edge hit whose target has no body is kept.
  const tag_t body = data->bodies[static_cast<std::size_t>(hit.target)];
  return body == NULL_TAG || shown_in_full(data->view, body);
}

// The body of a component's face is drawn through the component: only a
// body the view does not show by itself has usable faces.
bool usable_face_hit(const SEL__data_t *data, const SEL__face_hit_s &hit) {
  const std::size_t t = static_cast<std::size_t>(hit.target);
  const tag_t body = data->bodies[t];
  // When the hit's pick-map object is another object, the hit is usable only while the body is
  // outside the reduced-detail set, whatever its detail level.
  if (body != data->true_eids[t])
    return !DSS_IIF_is_member(data->view, body);
  return shown_in_full(data->view, body);
}

void SEL__edge_selection(KVUI_selection_s *context, SEL__data_t *data,
                         const std::vector<SEL__edge_hit_s> &hits) {
  // Hits are taken in the order given. When the edge pick sorted them, ties in distance run by the
  // distance from the ray origin.
  for (const SEL__edge_hit_s &hit : hits) {
    // A hit with no selection object ends the loop, so the hits after it make no candidates.
    if (hit.object == NULL_TAG) {
      if (kvui::checking())
        kvui::report(std::source_location::current(), "Mantix tag %u does not have a KV entity", 0u);
      break;
    }
    if (!usable_edge_hit(data, hit))
      continue;
    int triple[3];
    triple_of(hit.object, triple);
    // The form is read from the hit's own entity before the candidate test. If the test
    // substitutes an object, the triple is read again below.
    if (triple[2] < FIRST_EDGE_FORM || triple[2] > LAST_EDGE_FORM) {
      if (kvui::checking())
        kvui::report(std::source_location::current(), "%d Unrecognized edge form type %d during selection",
                     EDGE_FORM_ERROR, triple[2]);
      triple[2] = UNKNOWN_EDGE_FORM;
    }
    tag_t object = hit.object;
    if (!passes(context, hit.object, &object))
      continue;
    // Re-reading the triple makes type, subtype and form describe the object that is actually
    // added.
    if (object != hit.object)
      triple_of(object, triple);
    // Edge distances come in kernel units and are scaled and squared here. For example, 0.002 with
    // kernel_to_model 1000 gives 2 model units, stored as 4.
    SEL__add_solid_candidate(object, data, context, hit.point, squared(hit.distance * data->kernel_to_model),
                             triple);
  }
}

int SEL__section_selection(KVUI_selection_s *context, SEL__data_t *data,
                           const std::vector<SEL__edge_hit_s> &hits) {
  // Section lines win when both type bits are set. SX_ask_promoted_object lifts the kernel edge to
  // the chosen kind; a null result skips the hit.
  const int kind = type_set(context, SECTION_LINE) ? SECTION_LINE : SECTION_SEGMENT;
  int found = 0;
  for (const SEL__edge_hit_s &hit : hits) {
    if (!usable_edge_hit(data, hit))
      continue;
    const tag_t promoted = SX_ask_promoted_object(hit.object, kind, 0);
    tag_t object = promoted;
    if (promoted == NULL_TAG || !passes(context, promoted, &object))
      continue;
    int triple[3];
    triple_of(object, triple);
    // Only candidates that SEL__add_solid_candidate accepts are counted, so an object already held
    // in object_tags adds nothing.
    found += SEL__add_solid_candidate(object, data, context, hit.point,
                                      squared(hit.distance * data->kernel_to_model), triple);
  }
  return found;
}

tag_t face_object(const SEL__data_t *data, const SEL__face_hit_s &hit) {
  tag_t face = NULL_TAG;
  // If the lookup fails, the face stays null. This function reports nothing; the caller does.
  SEL__kernel_entity_object(data->bodies[static_cast<std::size_t>(hit.target)], hit.face, &face);
  return face;
}

void SEL__select_faces(KVUI_selection_s *context, SEL__data_t *data,
                       const std::vector<SEL__face_hit_s> &hits) {
  for (const SEL__face_hit_s &hit : hits) {
    const tag_t face = face_object(data, hit);
    if (face == NULL_TAG) {
      if (kvui::checking())
        kvui::report(std::source_location::current(), "Mantix tag %d does not have a KV entity",
                     static_cast<int>(hit.face));
      // As with edges, a face hit with no selection object ends the loop.
      break;
    }
    int form = 0;
    // Hits whose body is drawn through a component or at reduced detail are dropped first.
    // SEL_check_face_type then tests the face against the filter.
    if (!usable_face_hit(data, hit) || !SEL_check_face_type(face, &context->filter, true, &form))
      continue;
    tag_t object = face;
    if (!passes(context, face, &object))
      continue;
    int triple[3];
    triple_of(object, triple);
    // The hit distance is passed unchanged. It is SEL_SHAPE_PIERCED for a pierced face, or the
    // squared model distance of the edge through which SEL__find_faces reached the face.
    SEL__add_solid_candidate(object, data, context, hit.point, hit.distance, triple);
  }
}

// Face hits of bodies that stand for themselves (their own pick-map object).
template <typename Fn> void own_bodies(SEL__data_t *data, const std::vector<SEL__face_hit_s> &hits, Fn fn) {
  // fn is called once for each hit, so a body hit on several faces reaches it several times.
  // object_tags in SEL__add_solid_candidate drops the repeats.
  for (const SEL__face_hit_s &hit : hits) {
    const std::size_t t = static_cast<std::size_t>(hit.target);
    if (data->bodies[t] == data->true_eids[t])
      fn(hit, data->bodies[t]);
  }
}

void SEL__select_bodies(KVUI_selection_s *context, SEL__data_t *data,
                        const std::vector<SEL__face_hit_s> &hits) {
  const bool sheets = class_set(context, CLASS_SHEET_BODY);
  const bool solids = class_set(context, CLASS_SOLID_BODY);
  own_bodies(data, hits, [&](const SEL__face_hit_s &hit, tag_t body) {
    const bool sheet = ES_solid_is_a_sheet_body(body);
    // With neither class bit set, every body passes. With a bit set, the body's kind must match
    // one. For example, with only sheets set, a solid body returns here.
    if ((sheets || solids) && !(sheet ? sheets : solids))
      return;
    tag_t object = body;
    if (!passes(context, body, &object))
      return;
    // The body subtype and form 0 are used even when the candidate test substituted another
    // object.
    const int triple[3] = {RM_SOLID_TYPE, BODY, 0};
    SEL__add_solid_candidate(object, data, context, hit.point, hit.distance, triple);
  });
}

void SEL__select_routing_stock(KVUI_selection_s *context, SEL__data_t *data,
                               const std::vector<SEL__face_hit_s> &hits) {
  own_bodies(data, hits, [&](const SEL__face_hit_s &hit, tag_t body) {
    tag_t object = body;
    if (!RTE_is_stock(body) || !passes(context, body, &object))
      return;
    const int triple[3] = {RM_SOLID_TYPE, BODY, 0};
    // Routing stock is added with distance 0, not the hit's distance.
    SEL__add_solid_candidate(object, data, context, hit.point, 0, triple);
  });
}

// A body the pick map held as another object (its component): that object.
void SEL__select_true_objects(KVUI_selection_s *context, SEL__data_t *data,
                              const std::vector<SEL__face_hit_s> &hits) {
  // last skips a run of hits on the same component. It is set only when a candidate was added, and
  // repeats that are not next to each other are stopped by object_tags.
  tag_t last = NULL_TAG;
  for (const SEL__face_hit_s &hit : hits) {
    const std::size_t t = static_cast<std::size_t>(hit.target);
    const tag_t true_object = data->true_eids[t];
    if (data->bodies[t] == true_object || true_object == last)
      continue;
    tag_t object = true_object;
    if (!passes(context, true_object, &object))
      continue;
    int triple[3];
    triple_of(object, triple);
    if (SEL__add_solid_candidate(object, data, context, hit.point, hit.distance, triple))
      last = true_object;
  }
}

} // namespace

bool SEL__add_solid_candidate(tag_t object, SEL__data_t *data, KVUI_selection_s *context,
                              const double point[3], double distance, const int triple[3]) {
  // Objects that GIT_check_wcs_interference reports are refused before object_tags is touched, so
  // a later hit on the same object is tested again.
  if (object == NULL_TAG || GIT_check_wcs_interference(context, object, nullptr))
    return false;
  // Each object is added once per SEL__filter_solids run. The first hit that reaches it decides
  // its point and distance.
  if (!data->object_tags.insert(object).second)
    return false;
  SEL_selected_object_s record{};
  SEL_initialize_selected_object(&record, object, triple[0], triple[1]);
  record.int_flag |= SEL_OBJ_KERNEL_PICK;
  tag_t filtered = object;
  int type_subtype[3] = {triple[0], triple[1], triple[2]};
  bool accepted = false;
  {
    const solid_pick::client_guard guard(context);
    // The filter procedures get copies of the object and triple. The record keeps the original
    // object and triple whatever they do with them.
    accepted = SEL_call_sel_filter_procs(&filtered, type_subtype, context);
  }
  // A candidate already selected is offered only for a drag or a double-click.
  const bool listed_badly = !SEL__test_selected_list_status(context, object, false);
  // Either refusal still adds the record. Drag-only wins over double-click-only, and a candidate
  // that qualifies for neither gets no restricting flag.
  if (!accepted || listed_badly) {
    if (GIT_is_object_dragable(context, object))
      record.int_flag |= SEL_OBJ_DRAG_ONLY;
    else if (GIT_is_dbclick_candidate(context, object))
      record.int_flag |= SEL_OBJ_DBCLICK_ONLY;
  }
  record.distanceSquared = distance;
  std::copy(point, point + 3, record.abspoint);
  // The third triple entry (the form) and the view are both narrowed to 16 bits in the record.
  record.omtype = static_cast<std::int16_t>(triple[2]);
  record.view = static_cast<std::int16_t>(data->view);
  data->objects.push_back(record);
  return true;
}

int SEL__rayfir_in_bounds(std::vector<SEL__face_hit_s> *hits, const SEL__data_t *data, int intersections,
                          const double origin[3], const double ray[3]) {
  // The vector is cleared first, so the returned count always equals its size.
  hits->clear();
  KI_ray_hits_s fired;
  const int n = SEL__rayfir(data->targets, data->transforms, intersections, origin, ray, &fired);
  for (int i = 0; i < n; ++i) {
    const double *p = &fired.points[3 * static_cast<std::size_t>(i)];
    // Kernel indices are one-based. The target indexes data->bodies and data->true_eids.
    const int target = fired.indices[static_cast<std::size_t>(i)] - 1;
    if (!SEL__ask_obj_within_bounds(data, data->bodies[static_cast<std::size_t>(target)], p)) {
      if (kvui::checking())
        kvui::note_checking("Hit point number %d is out-of-bounds", i);
      continue;
    }
    // A ray hit puts SEL_SHAPE_PIERCED in the distance slot, and its point is converted to model
    // units.
    SEL__face_hit_s hit{fired.faces[static_cast<std::size_t>(i)], {0, 0, 0}, target, SEL_SHAPE_PIERCED};
    for (int k = 0; k < 3; ++k)
      hit.point[k] = p[k] * data->kernel_to_model;
    hits->push_back(hit);
  }
  return static_cast<int>(hits->size());
}

int SEL__find_faces(std::vector<SEL__face_hit_s> *hits, const SEL__data_t *data, const double origin[3],
                    const double ray[3], double radius, bool try_edges, bool find_all_faces) {
  int n = SEL__rayfir_in_bounds(hits, data, 0, origin, ray);
  // Edges are consulted only when asked for, and only if the ray hit nothing or every face is
  // wanted. For example, two pierced faces with find_all_faces false return 2 at once.
  if (!try_edges || (n != 0 && !find_all_faces))
    return n;
  std::vector<SEL__edge_hit_s> edges;
  SEL__picken_in_bounds(data, origin, ray, radius, true, &edges);
  // present keeps each face once. A face that was both pierced and next to a picked edge keeps its
  // pierced hit, and a face next to two picked edges keeps the first.
  std::unordered_set<std::uint32_t> present;
  for (const SEL__face_hit_s &h : *hits)
    present.insert(h.face);
  for (const SEL__edge_hit_s &edge : edges) {
    const tag_t body = data->bodies[static_cast<std::size_t>(edge.target)];
    for (std::uint32_t face : KI_idcoen_sm(pxtag(edge.object), KI_ADJ_FACES)) {
      // Zero faces, faces with no occurrence in the edge's body and faces already present are
      // skipped.
      if (face == 0 || occ_solid_occ_of_mtag(body, face) == NULL_TAG || !present.insert(face).second)
        continue;
      // A face reached through an edge takes the edge's near point and its squared model distance
      // in place of a pierce mark.
      SEL__face_hit_s hit{face, {edge.point[0], edge.point[1], edge.point[2]}, edge.target,
                          squared(edge.distance * data->kernel_to_model)};
      hits->push_back(hit);
    }
  }
  return static_cast<int>(hits->size());
}

int SEL__filter_solids(KVUI_selection_s *context, SEL__data_t *data) {
  const std::int32_t saved_view = context->objView;
  context->objView = data->view;
  // Both containers are emptied, so the result counts only this view's candidates and
  // deduplication starts afresh.
  data->objects.clear();
  data->object_tags.clear();
  // The destructor puts back the caller's view and clears the solid-promoted flag on every way out
  // of this function.
  struct restore_s {
    KVUI_selection_s *c;
    std::int32_t view;
    ~restore_s() {
      c->objView = view;
      c->sel_options &= ~(1u << SEL_FLAG_SOLID_PROMOTED);
    }
  } restore{context, saved_view};

  std::vector<tag_t> bodies(data->bodies);
  // section_state sets the section and clipping flags and the view bounds that every bounds test
  // below reads. It also checks these bodies for sectioning exemption.
  solid_pick::section_state(data, bodies);
  double ray[3], origin[3];
  SEL__setup_selection_ray(data->view, data->point, ray, origin);
  // The search radius is half the pick box width in kernel units. For example, a box 4 model units
  // wide with model_to_kernel 0.001 gives 0.002.
  const double radius = (data->box[2] - data->box[0]) * 0.5 * data->model_to_kernel;

  int edge_count = 0;
  bool edges_searched = false;
  std::vector<SEL__edge_hit_s> edges;
  if (subtype_set(context, CODE_EDGE)) {
    SEL__picken_in_bounds(data, origin, ray, radius, true, &edges);
    const std::size_t before = data->objects.size();
    SEL__edge_selection(context, data, edges);
    // edge_count counts candidates made from edges. Below, it decides whether faces may be reached
    // through edges.
    edge_count = static_cast<int>(data->objects.size() - before);
    edges_searched = true;
  }
  if (type_set(context, SECTION_LINE) || type_set(context, SECTION_SEGMENT)) {
    // The first edge pick is reused when it ran. A repeated call with equal arguments would also
    // be answered from the edge-pick cache.
    if (!edges_searched)
      SEL__picken_in_bounds(data, origin, ray, radius, true, &edges);
    edge_count += SEL__section_selection(context, data, edges);
    edges_searched = true;
  }
  // A release pass returns -1 when it does nothing, which leaves the edge state untouched. A count
  // of 0 or more marks edges as searched.
  if (const int passed = SEL__solid_release_passes(context, data, origin, ray, radius); passed >= 0) {
    edge_count = std::max(edge_count, passed);
    edges_searched = true;
  }
  const bool promoted = (context->sel_options >> SEL_FLAG_SOLID_PROMOTED) & 1u;
  if (promoted || subtype_set(context, CODE_FEATURE) || subtype_set(context, CODE_BODY) ||
      subtype_set(context, CODE_FACE) || class_set(context, CLASS_ROUTING_STOCK) ||
      type_set(context, USER_DEFINED_OBJECT) || type_set(context, MANUFACTURING_FEATURE)) {
    // Faces are reached through nearby edges only when no edge search ran or one found candidates.
    // The exact-faces flag always turns this off.
    bool try_edges = !edges_searched || edge_count > 0;
    const bool find_all = (context->sel_options >> SEL_FLAG_ALL_FACES) & 1u;
    if ((context->sel_options >> SEL_FLAG_EXACT_FACES) & 1u)
      try_edges = false;
    std::vector<SEL__face_hit_s> faces;
    if (SEL__find_faces(&faces, data, origin, ray, radius, try_edges, find_all) > 0) {
      // A release face pass that takes the faces replaces the plain face selection. The other
      // kinds still run on the same hits.
      if (subtype_set(context, CODE_FACE) && !SEL__solid_release_face_pass(context, data, faces))
        SEL__select_faces(context, data, faces);
      if (subtype_set(context, CODE_FEATURE))
        SEL__select_features(context, data, faces);
      if (type_set(context, MANUFACTURING_FEATURE))
        SEL__select_cam_features(context, data, faces);
      if (subtype_set(context, CODE_BODY))
        SEL__select_bodies(context, data, faces);
      if (class_set(context, CLASS_ROUTING_STOCK))
        SEL__select_routing_stock(context, data, faces);
      // True objects are tried on every face search whatever the filter bits, and the candidate
      // test decides.
      SEL__select_true_objects(context, data, faces);
    }
  }
  // The count covers candidates of every kind from this view, including edges and sections.
  return static_cast<int>(data->objects.size());
}
