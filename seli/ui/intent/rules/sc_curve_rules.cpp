// The curve and edge rules: the curve alone, the connected or tangent chain
// through it, a face's or body's edges, a sheet's boundary, the curves of
// its feature and the edges at a vertex. Chains with Chain Between take
// their end in a multiple-picks context first.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basesvc/errors/error.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "featmodel/sc/sorting.h"
#include "kvui/base/release.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/tag_sets.h"
#include "mxkernel/kernel.h"
#include "mxkernel/topology.h"
#include "sampler/curves.h"
#include "seli/ui/intent/sc_chains.h"
#include <cstdio>
#include "seli/ui/intent/sc_internal.h"
#include <kvui/git.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_intent_sections.h>

namespace {

// Tolerance that nearer_end uses when comparing the two parameter distances.
constexpr double END_SLACK = 1e-10;
// nearest_feature_curve only considers curves within this multiple of the record's chaining
// tolerance.
constexpr double FEATURE_SEED_RANGE = 4.0; // times the chaining tolerance
constexpr double EQUAL_DISTANCE = 1e-10;
// face_toward_pick starts its rays this many model lengths back from the pick point, in the ray's
// own direction.
constexpr double RAY_REACH = 1.0e6;        // model lengths in front of the pick

// Traces only when the error checking level is above zero.
void trace_rule(const char *rule, tag_t member) {
  if (ERROR_ask_checking_level() > 0)
    ERROR_trace("UI_SC_process_selection:    Selecting [%u] using %s\n", member, rule);
}

// True when any of the given entity-kind bits are set in the record.
bool kinds_hold(const UI_SC_tbr_data_s *record, std::uint32_t bits) {
  return (record->entity_kinds & bits) != 0;
}

// ---- Candidate filters ----
bool single_filter_impl(tag_t candidate, KVUI_selection_s *context) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return true;
  const tag_t entities[1] = {candidate};
  QJ_SC_input_data_s input;
  if (sc::is_edge(candidate) && kinds_hold(record, UI_SC_KIND_EDGES)) {
    SC_init_input_data(SC_EDGE_DUMB_EDGES, &input);
    input.entities = {1, entities};
    return sc::rule_filter_accepts(record, candidate, SC_EDGE_DUMB_EDGES, &input);
  }
  if ((sc::is_curve(candidate) && kinds_hold(record, UI_SC_KIND_CURVES)) ||
      (sc::is_point(candidate) && kinds_hold(record, UI_SC_KIND_POINTS))) {
    SC_init_input_data(SC_CURVE_DUMB_CURVES, &input);
    input.entities = {1, entities};
    return sc::rule_filter_accepts(record, candidate, SC_CURVE_DUMB_CURVES, &input);
  }
  return true;
}

bool face_edges_filter(tag_t candidate, KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return true;
  if (kinds_hold(record, UI_SC_KIND_EDGES) && (sc::is_edge(candidate) || sc::is_face(candidate))) {
    // An edge stands for the face it bounds nearest the pick. No such face rejects the edge.
    const tag_t face = sc::is_edge(candidate) ? sc::face_toward_pick(record, context, candidate) : candidate;
    if (face == NULL_TAG)
      return false;
    const tag_t faces[1] = {face};
    QJ_SC_input_data_s input;
    SC_init_input_data(SC_EDGE_BOUNDARY_EDGES, &input);
    input.entities = {1, faces};
    return sc::rule_filter_accepts(record, face, SC_EDGE_BOUNDARY_EDGES, &input);
  }
  // A curve is rejected when curves are collected. Anything else passes.
  return !(sc::is_curve(candidate) && kinds_hold(record, UI_SC_KIND_CURVES));
}

// Shared by the body-edges and sheet-boundary filters. The rule filter is offered the edge's body
// rather than the edge itself.
bool body_like_filter(tag_t candidate, KVUI_selection_s *context, int kind) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return true;
  if (sc::is_edge(candidate) && kinds_hold(record, UI_SC_KIND_EDGES)) {
    if (kind == SC_EDGE_SHBNDARY_EDGES) {
      // For a sheet boundary, the edge must have exactly one fin. A failed query, or any other fin
      // count, rejects it.
      std::vector<MK_tag_t> fins;
      if (MK_EDGE_ask_fins(pxtag(candidate), &fins) != 0 || fins.size() != 1)
        return false;
    }
    QJ_SC_input_data_s input;
    SC_init_input_data(kind, &input);
    input.body.body = ES_solid_ask_body(candidate);
    return sc::rule_filter_accepts(record, input.body.body, kind, &input);
  }
  return !(sc::is_curve(candidate) && kinds_hold(record, UI_SC_KIND_CURVES));
}

bool body_edges_filter(tag_t candidate, KVUI_selection_s *context) {
  return body_like_filter(candidate, context, SC_EDGE_BODY_EDGES);
}
bool sheet_edges_filter(tag_t candidate, KVUI_selection_s *context) {
  return body_like_filter(candidate, context, SC_EDGE_SHBNDARY_EDGES);
}

// For feature curves, an edge or curve first has to be of a kind this rule handles, or it passes
// untouched. If it is handled, its owning feature is tested.
bool feature_curves_filter(tag_t candidate, KVUI_selection_s *context) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return true;
  const bool edges = kinds_hold(record, UI_SC_KIND_EDGES);
  const bool curves = kinds_hold(record, UI_SC_KIND_CURVES);
  const bool is_edge = sc::is_edge(candidate);
  const bool is_curve = sc::is_curve(candidate);
  const bool is_feature = sc::is_feature(candidate);
  // With a fixed rule, collected edges are rejected outright. Only collected curves, or features
  // under the feature rule, go on to the feature check.
  if (record->curve_rule != UI_SC_CURVE_ANY) {
    if (is_edge && edges)
      return false;
    if (!((is_curve && curves) || (is_feature && record->curve_rule == UI_SC_CURVE_FEATURE)))
      return true;
  } else if (!((is_edge && edges) || ((is_curve || is_feature) && curves))) {
    return true;
  }
  // Only fully loaded objects are asked for their feature. An object without one falls back to the
  // single-entity filter.
  const tag_t feature = PART_is_object_fully_loaded(candidate) ? MODL_ask_feature_of_rm_entity(candidate) : 0;
  if (feature == 0)
    return single_filter_impl(candidate, context);
  // Groups, non-curve features and suppressed features cannot supply feature curves.
  if (FSET_frec_is_a_group(feature) || !FREC_is_curve_frec(feature) || SUP_is_feature_suppressed(feature))
    return false;
  const SC_tag_t features[1] = {feature};
  QJ_SC_input_data_s input;
  SC_init_input_data(SC_CURVE_FEATURE_CURVES, &input);
  input.entities = {1, features};
  return sc::rule_filter_accepts(record, feature, SC_CURVE_FEATURE_CURVES, &input);
}

// The filter for the vertex rule, which lets every candidate through.
bool accept_everything(tag_t, KVUI_selection_s *) { return true; }

// ---- Positions ----
// Whether the seed point lies nearer the end of an edge or curve.
bool nearer_end(tag_t edge, const double point[3]) {
  // A failed evaluator, or failed limits or closest-point queries, answers false, meaning the
  // start.
  EVC_evaluator_s *evaluator = EVC_initialize(edge);
  if (evaluator == nullptr)
    return false;
  double t0 = 0.0, t1 = 0.0, t = 0.0, closest[3];
  bool from_end = false;
  if (EVC_ask_curve_limits(evaluator, &t0, &t1) && EVC_ask_closest_point(evaluator, point, &t, closest))
    from_end = !(t1 - t - END_SLACK > t - t0);
  EVC_free(evaluator);
  return from_end;
}

// ---- Selecting ----
// The single rule: the picked object itself, without rule data.
int single_rule(KVUI_selection_s *context, const SEL_selected_object_s *picked, bool record_it) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  const tag_t entity = picked->eid;
  if (record_it)
    sc::record_pick(record, context, entity);
  else
    sc::clear_pick(record);
  const tag_t entities[1] = {entity};
  QJ_SC_input_data_s input;
  int kind = 0;
  // Curves and points use the curve kind and edges the edge kind. Other entities are left to other
  // rules with DONT_CARE.
  if (sc::is_curve(entity) || sc::is_point(entity))
    kind = SC_CURVE_DUMB_CURVES;
  else if (sc::is_edge(entity))
    kind = SC_EDGE_DUMB_EDGES;
  else
    return UI_SC_DONT_CARE;
  SC_init_input_data(kind, &input);
  input.entities = {1, entities};
  // A rejected entity is neither selected nor reported.
  if (!sc::rule_filter_accepts(record, entity, kind, &input))
    return UI_SC_DONT_REPORT;
  SEL_selected_object_s object = *picked;
  object.tool_data = nullptr;
  GIT_process_selected_object(context, &object);
  SEL_highlight_single(&object);
  if (!record_it)
    SEL_set_selected_object_as_single(&object, object.view, false);
  SEL_add_to_list(&context->selected_list, &object);
  return UI_SC_REPORT;
}

// One member by the single rule, in the picked object's view.
int single_member(KVUI_selection_s *context, const SEL_selected_object_s *picked, tag_t member) {
  SEL_selected_object_s object = *picked;
  if (member != picked->eid) {
    int type = 0, subtype = 0;
    sc::type_of(member, &type, &subtype);
    SEL_initialize_selected_object(&object, member, type, subtype);
    object.view = picked->view;
  }
  object.tool_data = nullptr;
  return single_rule(context, &object, false);
}

// Collects edges of the given kind and selects each one the record's filter accepts under
// offered_kind. A collection error, or no accepted edge, gives DONT_REPORT.
int collect_edges_and_select(KVUI_selection_s *context, const SEL_selected_object_s *picked, int kind,
                             const QJ_SC_input_data_s *input, bool flag, const char *trace, int offered_kind) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  std::vector<SC_tag_t> edges;
  if (SC_EDGE_find_collected_edges_from_kveids(kind, input, flag, &edges) != 0)
    return UI_SC_DONT_REPORT;
  int selected = 0;
  for (SC_tag_t edge : edges) {
    if (!sc::rule_filter_accepts(record, edge, offered_kind, input))
      continue;
    trace_rule(trace, edge);
    sc::select_member(context, picked, edge, kind, input, picked->view);
    ++selected;
  }
  return selected > 0 ? UI_SC_REPORT : UI_SC_DONT_REPORT;
}

// The start and end of a chain: with chain between and two picks, the picks.
void chain_ends(const UI_SC_tbr_data_s *record, tag_t picked, tag_t *start, tag_t *end) {
  // Only chain-between in chain pick mode with two or more picks uses the first two picks as the
  // ends. Otherwise the chain starts at the current pick and has no end.
  if (record->chain_between != 0 && record->pick_mode == UI_SC_PICK_MODE_CHAIN && record->picks != nullptr &&
      record->n_picks >= 2) {
    *start = record->picks[0];
    *end = record->picks[1];
  } else {
    *start = picked;
    *end = NULL_TAG;
  }
}

// Compares every face of one edge with every face of the other. A failed face query leaves that
// list empty, so the answer is false.
bool share_a_face(tag_t a, tag_t b) {
  std::vector<MK_tag_t> faces_a, faces_b;
  MK_EDGE_ask_faces(pxtag(a), &faces_a);
  MK_EDGE_ask_faces(pxtag(b), &faces_b);
  for (MK_tag_t face : faces_a)
    if (std::find(faces_b.begin(), faces_b.end(), face) != faces_b.end())
      return true;
  return false;
}

// Both edges must be laminar and lie on the same body.
bool laminar_on_one_body(tag_t a, tag_t b) {
  int type_a = 0, type_b = 0;
  MK_EDGE_ask_type(pxtag(a), &type_a);
  MK_EDGE_ask_type(pxtag(b), &type_b);
  return type_a == MK_EDGE_TYPE_LAMINAR && type_b == MK_EDGE_TYPE_LAMINAR &&
         MK_EDGE_ask_body(pxtag(a)) == MK_EDGE_ask_body(pxtag(b));
}

// The first pick of a chain with chain between: -1 when it is no first pick.
int first_chain_pick(UI_SC_tbr_data_s *record, KVUI_selection_s *context, SEL_selected_object_s *picked) {
  // Returns -1 unless chain-between is awaiting its seed. Callers treat -1 as "go on with the
  // chain".
  if (record->chain_between == 0 || record->awaiting_seed == 0)
    return -1;
  if (record->single_pick_test != nullptr && record->single_pick_test(picked, record->single_pick_data) == 1)
    return single_rule(context, picked, true);
  const std::uint32_t bit = sc::kind_bit(picked->eid);
  if ((bit & record->entity_kinds) == 0)
    return UI_SC_DONT_CARE;
  // Otherwise, when its kind is collected, a further-picks context for two picks is opened to get
  // the chain's end.
  return sc::start_further_picks(record, context, picked, 2, 0);
}

// Chain discovery from the start; with an end, the stretch between them
// member by member.
int discovered_chain(KVUI_selection_s *context, SEL_selected_object_s *picked, tag_t start, tag_t end,
                     int chain_type, const char *trace) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // Marks the chain as discovered before anything is selected.
  record->chain_discovered = 1;
  if (end != NULL_TAG) {
    // With an end, each member between start and end is selected by the single rule, and the
    // result is always REPORT.
    for (tag_t member : sc::chain_between(record, start, end))
      single_member(context, picked, member);
    return UI_SC_REPORT;
  }
  const int found = sc::discover_chains(
      record, start, chain_type, [&](const tag_t *members, int count, int kind, const QJ_SC_input_data_s *input) {
        for (int at = 0; at < count; ++at) {
          // Members come with their discovered rule data unless the kind is negative or one of the
          // dumb kinds. In those cases they are selected one at a time.
          if (kind >= 0 && kind != SC_CURVE_DUMB_CURVES && kind != SC_EDGE_DUMB_EDGES) {
            trace_rule(trace, members[at]);
            sc::select_member(context, picked, members[at], kind, input, picked->view);
          } else {
            single_member(context, picked, members[at]);
          }
        }
      });
  // DONT_CARE when discovery reports no chain.
  return found > 0 ? UI_SC_REPORT : UI_SC_DONT_CARE;
}

// Collects a connected or tangent edge chain from start toward end. The direction comes from the
// seed point's side of start, and the tangent kind also carries the angle tolerance and tangent
// flag.
int edge_chain(KVUI_selection_s *context, SEL_selected_object_s *picked, tag_t start, tag_t end, int kind) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  QJ_SC_input_data_s input;
  SC_init_input_data(kind, &input);
  input.chain.start = start;
  input.chain.end = end;
  input.chain.from_end = nearer_end(start, record->seed_point);
  if (kind == SC_EDGE_TANGENT_EDGES) {
    input.chain.angle_tolerance = record->angle_tolerance;
    input.chain.tangent = record->tangent_flag != 0;
  }
  return collect_edges_and_select(context, picked, kind, &input, record->edge_collection != 0,
                                  kind == SC_EDGE_CHAIN_EDGES ? "SC_EDGE_CHAIN_EDGES" : "SC_EDGE_TANGENT_EDGES",
                                  kind);
}

int fillet_chain_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, bool tangent) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  const int first = first_chain_pick(record, context, picked);
  if (first >= 0)
    return first;
  tag_t start = NULL_TAG, end = NULL_TAG;
  chain_ends(record, picked->eid, &start, &end);
  // The start side is stored in the record before the fillet chain is followed, and every member
  // is reported.
  record->chain_from_end = nearer_end(start, record->seed_point);
  record->chain_discovered = 1;
  sc::fillet_chain(record, start, end, tangent,
                   [&](const tag_t *members, int count, int kind, const QJ_SC_input_data_s *input) {
                     for (int at = 0; at < count; ++at) {
                       if (kind >= 0)
                         sc::select_member(context, picked, members[at], kind, input, picked->view);
                       else
                         single_member(context, picked, members[at]);
                     }
                   });
  return UI_SC_REPORT;
}

// Connected (kind 1) or tangent (kind 2) chain.
int chain_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, int kind) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // Points cannot seed a chain.
  if (sc::is_point(picked->eid))
    return UI_SC_DONT_CARE;
  const int first = first_chain_pick(record, context, picked);
  if (first >= 0)
    return first;
  tag_t start = NULL_TAG, end = NULL_TAG;
  chain_ends(record, picked->eid, &start, &end);
  // Pure edge chains take the kernel's edge collection. Chains that mix in curves go through
  // discovery instead.
  const bool edges_only = kinds_hold(record, UI_SC_KIND_EDGES) && !kinds_hold(record, UI_SC_KIND_CURVES);
  if (sc::is_edge(start) && edges_only) {
    if (kind == SC_EDGE_CHAIN_EDGES) {
      // For a connected chain, an end is kept only if it equals the start, shares a face with it,
      // or is laminar on the same body. Without an end, only the start is selected.
      if (end != NULL_TAG && !(end == start || share_a_face(start, end) || laminar_on_one_body(start, end)))
        end = NULL_TAG;
      if (end == NULL_TAG) {
        SEL_selected_object_s start_object = *picked;
        start_object.eid = start;
        // Any outcome of the single rule other than DONT_CARE, including a rejection, is reported.
        return single_rule(context, &start_object, false) == UI_SC_DONT_CARE ? UI_SC_DONT_CARE : UI_SC_REPORT;
      }
    }
    return edge_chain(context, picked, start, end, kind);
  }
  // Mixed-kind chains seed from start. Two edges sharing a face still use the edge collection.
  record->seed = start;
  if (kind == SC_EDGE_CHAIN_EDGES && end != NULL_TAG && sc::is_edge(start) && sc::is_edge(end) &&
      share_a_face(start, end))
    return edge_chain(context, picked, start, end, kind);
  return discovered_chain(context, picked, start, end,
                          kind == SC_EDGE_CHAIN_EDGES ? 0 : 1,
                          kind == SC_EDGE_CHAIN_EDGES ? "SC_CONNECTED_CHAIN" : "SC_ADD_TANGENT_CHAIN");
}

int face_edges_rule(KVUI_selection_s *context, SEL_selected_object_s *picked) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  const tag_t entity = picked->eid;
  if (!sc::is_face(entity) && !sc::is_edge(entity))
    return UI_SC_DONT_CARE;
  // A picked edge is replaced by the face it bounds nearest the pick.
  const tag_t face = sc::is_edge(entity) ? sc::face_toward_pick(record, context, entity) : entity;
  if (face == NULL_TAG)
    return UI_SC_DONT_REPORT;
  const SC_tag_t faces[1] = {face};
  QJ_SC_input_data_s input;
  SC_init_input_data(SC_EDGE_BOUNDARY_EDGES, &input);
  input.entities = {1, faces};
  return collect_edges_and_select(context, picked, SC_EDGE_BOUNDARY_EDGES, &input, false,
                                  "SC_EDGE_BOUNDARY_EDGES", SC_EDGE_BOUNDARY_EDGES);
}

int body_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, int kind) {
  // Body and sheet-boundary rules only start from an edge, which supplies the body.
  if (!sc::is_edge(picked->eid))
    return UI_SC_DONT_CARE;
  QJ_SC_input_data_s input;
  SC_init_input_data(kind, &input);
  input.body.body = ES_solid_ask_body(picked->eid);
  return collect_edges_and_select(context, picked, kind, &input, false,
                                  kind == SC_EDGE_BODY_EDGES ? "SC_EDGE_BODY_EDGES" : "SC_EDGE_SHBNDARY_EDGES",
                                  kind);
}

int vertex_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, bool tangent) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (!sc::is_edge(picked->eid))
    return UI_SC_DONT_CARE;
  const int kind = tangent ? SC_EDGE_VERTEX_TANGENT_EDGES : SC_EDGE_VERTEX_EDGES;
  QJ_SC_input_data_s input;
  SC_init_input_data(kind, &input);
  input.vertex.edge = picked->eid;
  // The vertex is taken at the edge's start when the seed point lies nearer the start.
  input.vertex.near_start = !nearer_end(picked->eid, record->seed_point);
  if (tangent) {
    input.vertex.angle_tolerance = record->angle_tolerance;
    input.vertex.tangent = record->tangent_flag != 0;
  }
  return collect_edges_and_select(context, picked, kind, &input, record->edge_collection != 0,
                                  tangent ? "SC_EDGE_VERTEX_TANGENT_EDGES" : "SC_EDGE_VERTEX_EDGES", kind);
}

// The curve of a feature nearest the seed point.
tag_t nearest_feature_curve(const UI_SC_tbr_data_s *record, tag_t feature) {
  // Returns the feature curve nearest the seed point within FEATURE_SEED_RANGE times the chaining
  // tolerance, or NULL_TAG. Example: a tolerance of 0.01 gives a reach of 0.04.
  std::vector<SC_tag_t> curves;
  SC_CURVE_ask_feature_curves(feature, &curves);
  const double reach = FEATURE_SEED_RANGE * record->chaining_tolerance;
  tag_t nearest = NULL_TAG;
  double best = 0.0;
  for (SC_tag_t curve : curves) {
    EVC_evaluator_s *evaluator = EVC_initialize(curve);
    double t = 0.0, closest[3];
    if (evaluator != nullptr && EVC_ask_closest_point(evaluator, record->seed_point, &t, closest)) {
      const double distance = std::hypot(closest[0] - record->seed_point[0], closest[1] - record->seed_point[1],
                                         closest[2] - record->seed_point[2]);
      // A later curve replaces the best only if it is nearer by more than EQUAL_DISTANCE, so among
      // equal distances the first curve listed wins.
      if (distance <= reach && (nearest == NULL_TAG || distance < best - EQUAL_DISTANCE)) {
        nearest = curve;
        best = distance;
      }
    }
    EVC_free(evaluator);
  }
  return nearest;
}

int feature_curves_rule(KVUI_selection_s *context, SEL_selected_object_s *picked) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  const tag_t entity = picked->eid;
  if (!sc::is_point(entity) && !sc::is_curve(entity) && !sc::is_feature(entity))
    return UI_SC_DONT_CARE;
  // Both seed point and seed position take the candidate's absolute pick point before any curve is
  // chosen.
  std::copy_n(context->candidate.abspoint, 3, record->seed_point);
  std::copy_n(context->candidate.abspoint, 3, record->seed_position);
  record->seed = sc::is_feature(entity) ? NULL_TAG : entity;
  const tag_t feature = PART_is_object_fully_loaded(entity) ? MODL_ask_feature_of_rm_entity(entity) : 0;
  // An entity without a feature is selected alone.
  if (feature == 0)
    return single_rule(context, picked, false);
  if (sc::is_feature(entity)) {
    constexpr int SELECT_SINGLE = 1;
    constexpr int PRE_SELECT_FEATURE = 9;
    // A feature picked by the pre-select gesture is switched to single selection and taken out of
    // the selection. Its curves are selected in its place.
    if (context->g == PRE_SELECT_FEATURE) {
      context->g = SELECT_SINGLE;
      SEL_selected_object_s *listed = nullptr;
      if (SEL_find_in_list(&context->selected_list, entity, &listed)) {
        SEL_unhighlight_single(listed);
        SEL_find_and_remove_from_list(&context->selected_list, entity);
      }
    }
    // A picked feature has no seed of its own, so the nearest curve to the pick becomes the seed,
    // or NULL_TAG if none is in reach.
    record->seed = nearest_feature_curve(record, feature);
  }
  const SC_tag_t features[1] = {feature};
  QJ_SC_input_data_s input;
  SC_init_input_data(SC_CURVE_FEATURE_CURVES, &input);
  input.entities = {1, features};
  std::vector<SC_tag_t> curves;
  if (SC_CURVE_find_collected_curves_from_kveids(SC_CURVE_FEATURE_CURVES, &input, true, &curves) != 0)
    return UI_SC_DONT_REPORT;
  int selected = 0;
  for (SC_tag_t curve : curves) {
    if (!sc::rule_filter_accepts(record, curve, SC_CURVE_FEATURE_CURVES, &input))
      continue;
    trace_rule("SC_CURVE_FEATURE_CURVES", curve);
    sc::select_member(context, picked, curve, SC_CURVE_FEATURE_CURVES, &input, picked->view);
    ++selected;
  }
  // REPORT only when at least one feature curve passed the filter.
  return selected > 0 ? UI_SC_REPORT : UI_SC_DONT_REPORT;
}

} // namespace

namespace sc {

bool single_filter(tag_t candidate, KVUI_selection_s *context) { return single_filter_impl(candidate, context); }

// Maps a curve rule to its candidate filter. Rules without their own filter, such as the chains,
// use the single-entity filter.
UI_SC_candidate_filter_fn_t curve_filter(int index) {
  switch (index) {
  case UI_SC_CURVE_FACE_EDGES:
    return face_edges_filter;
  case UI_SC_CURVE_BODY_EDGES:
    return body_edges_filter;
  case UI_SC_CURVE_SHEET_EDGES:
    return sheet_edges_filter;
  case UI_SC_CURVE_FEATURE:
    return feature_curves_filter;
  case UI_SC_CURVE_VERTEX:
    return accept_everything;
  default:
    return single_filter_impl;
  }
}

// Picks which of an edge's faces lies toward the viewer at the pick. Only the first two faces are
// tried.
tag_t face_toward_pick(UI_SC_tbr_data_s *record, KVUI_selection_s *context, tag_t edge) {
  std::vector<MK_tag_t> faces;
  if (MK_EDGE_ask_faces(pxtag(edge), &faces) != 0 || faces.empty())
    return NULL_TAG;
  const std::size_t candidates = std::min<std::size_t>(faces.size(), 2);
  // A ray through the pick along the view direction, from in front of it.
  const int view = record->current_view != 0 ? record->current_view : context->view;
  double orientation[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  if (view != 0)
    DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(view), orientation);
  double kernel_to_model = 1.0, model_to_kernel = 1.0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  const double *point = record->use_saved_position != 0 ? record->saved_pick_position : record->seed_point;
  const MK_tag_t body = MK_FACE_ask_body(faces[0]);
  for (double sense : {-1.0, 1.0}) {
    double origin[3], direction[3];
    for (int axis = 0; axis < 3; ++axis) {
      direction[axis] = sense * orientation[6 + axis];
      // The origin is set back RAY_REACH from the point and converted to kernel units. The
      // direction stays a unit vector.
      origin[axis] = (point[axis] - direction[axis] * RAY_REACH) * model_to_kernel;
    }
    MK_BODY_pick_topols_r_s hits;
    const int error = MK_BODY_pick_topols(body, origin, direction, &hits);
    tag_t found = NULL_TAG;
    if (error == 0)
      for (MK_tag_t topol : hits.topols)
        if (std::find(faces.begin(), faces.begin() + static_cast<long>(candidates), topol) !=
            faces.begin() + static_cast<long>(candidates)) {
          found = pxlook(topol);
          break;
        }
    MK_BODY_pick_topols_r_f(&hits);
    if (found != NULL_TAG)
      return found;
  }
  // The earlier release offers no face when the ray meets neither.
  return kvui::earlier_release ? NULL_TAG : pxlook(faces[0]);
}

void show_chain_prompts(UI_SC_tbr_data_s *record) {
  if (record == nullptr || !has_curve_rules(record))
    return;
  // The status area is cleared first, so a record outside chain-between never keeps an old prompt.
  KVUI_set_message(UI_STATUS_AREA, "", false, true);
  if (record->chain_between == 0 ||
      (record->curve_rule != UI_SC_CURVE_CONNECTED && record->curve_rule != UI_SC_CURVE_TANGENT))
    return;
  const char *chain = record->curve_rule == UI_SC_CURVE_CONNECTED ? "connected chain" : "tangent chain";
  const bool curves = kinds_hold(record, UI_SC_KIND_CURVES);
  const bool edges = kinds_hold(record, UI_SC_KIND_EDGES);
  // Curves alone give "curve", no curves give "edge", and both give "curve or edge". Example: a
  // connected chain of curves awaiting its seed prompts "Select start curve of connected chain".
  const char *what = curves && !edges ? "curve" : !curves ? "edge" : "curve or edge";
  const char *which = nullptr;
  if (record->awaiting_seed != 0)
    which = "start";
  else if (record->mpicks_context != nullptr)
    which = "end";
  if (which == nullptr)
    return;
  char prompt[96];
  // snprintf truncates rather than overflowing the 96-byte buffer.
  std::snprintf(prompt, sizeof prompt, "Select %s %s of %s", which, what, chain);
  KVUI_set_message(UI_STATUS_AREA, prompt, false, true);
}

} // namespace sc

// An explicitly set rule is used as it is. Under "any", a curve, point or feature with a feature
// becomes the feature rule, a face becomes the face-edges rule, and everything else the single
// rule.
int UI_SC_resolve_curve_method(UI_SC_tbr_data_s *record, tag_t entity) {
  if (record == nullptr)
    return -1;
  if (record->curve_rule != UI_SC_CURVE_ANY)
    return record->curve_rule;
  const bool feature_kind = sc::is_curve(entity) || sc::is_point(entity) || sc::is_feature(entity);
  if (feature_kind && (record->any_section_types & UI_SC_SECTION_FEATURE_EDGES) != 0 &&
      PART_is_object_fully_loaded(entity) && MODL_ask_feature_of_rm_entity(entity) != 0)
    return UI_SC_CURVE_FEATURE;
  if (sc::is_face(entity) && (record->any_section_types & UI_SC_SECTION_FACE_EDGES) != 0)
    return UI_SC_CURVE_FACE_EDGES;
  return UI_SC_CURVE_SINGLE;
}

int UI_SC_apply_curve_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, int curve_rule) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || picked == nullptr)
    return UI_SC_DONT_CARE;
  // Cleared for each pick. The rules set it again when they select or discover members.
  record->chain_discovered = 0;
  if (curve_rule == UI_SC_CURVE_ANY) {
    // The record is set to "any" before resolving, so the feature filter and the resolver read the
    // same mode.
    record->curve_rule = UI_SC_CURVE_ANY;
    curve_rule = UI_SC_resolve_curve_method(record, picked->eid);
  }
  const tag_t entity = picked->eid;
  // A face is only handled by the face-edges rule.
  if (sc::is_face(entity) && curve_rule != UI_SC_CURVE_FACE_EDGES)
    return UI_SC_DONT_CARE;
  // The record's face veto can refuse faces and face-like entities for the current section.
  if ((sc::is_face(entity) || sc::is_face_like(entity)) && record->section_obj != nullptr &&
      record->face_veto != nullptr && record->face_veto(record->section_obj, entity, record->face_veto_data))
    return UI_SC_DONT_CARE;
  // The chain rules keep the pick and give it back when they end.
  const auto run_chain = [&](auto &&rule) {
    // The seed, seed point and seed position are restored after the rule runs, so a chain rule's
    // changes to them do not outlast the pick.
    sc::record_pick(record, context, entity);
    const tag_t seed = record->seed;
    double point[3], position[3];
    std::copy_n(record->seed_point, 3, point);
    std::copy_n(record->seed_position, 3, position);
    const int result = rule();
    record->seed = seed;
    std::copy_n(point, 3, record->seed_point);
    std::copy_n(position, 3, record->seed_position);
    return result;
  };
  switch (curve_rule) {
  case UI_SC_CURVE_SINGLE:
    // The single rule counts as discovered at once.
    record->chain_discovered = 1;
    return single_rule(context, picked, true);
  case UI_SC_CURVE_CONNECTED:
    return run_chain([&] {
      return record->follow_fillet != 0 ? fillet_chain_rule(context, picked, false)
                                        : chain_rule(context, picked, SC_EDGE_CHAIN_EDGES);
    });
  case UI_SC_CURVE_TANGENT:
    return run_chain([&] {
      return record->follow_fillet != 0 ? fillet_chain_rule(context, picked, true)
                                        : chain_rule(context, picked, SC_EDGE_TANGENT_EDGES);
    });
  case UI_SC_CURVE_FACE_EDGES:
    sc::record_pick(record, context, entity);
    return face_edges_rule(context, picked);
  case UI_SC_CURVE_BODY_EDGES:
    sc::record_pick(record, context, entity);
    return body_rule(context, picked, SC_EDGE_BODY_EDGES);
  case UI_SC_CURVE_SHEET_EDGES:
    sc::record_pick(record, context, entity);
    return body_rule(context, picked, SC_EDGE_SHBNDARY_EDGES);
  case UI_SC_CURVE_FEATURE:
    return feature_curves_rule(context, picked);
  case UI_SC_CURVE_VERTEX:
    sc::record_pick(record, context, entity);
    return vertex_rule(context, picked, false);
  case UI_SC_CURVE_VERTEX_TANGENT:
    sc::record_pick(record, context, entity);
    return vertex_rule(context, picked, true);
  default:
    return UI_SC_DONT_CARE;
  }
}

namespace {

// Whether the candidate's type and subtype pass the record's context
// filter; an error of the test is logged and counts as a rejection.
bool passes_context_filter(const UI_SC_tbr_data_s *record, tag_t candidate, const char *filter_name) {
  if (record->sel_context == nullptr)
    return true;
  int type = 0, subtype = 0;
  sc::type_of(candidate, &type, &subtype);
  // Only type and subtype are tested. The third entry is not checked.
  const int triple[3] = {type, subtype, 0};
  const bool tests[3] = {true, true, false};
  try {
    return SEL_test_type(&record->sel_context->filter, triple, tests) != 0;
  } catch (ERROR_exception_s &error) {
    ERROR_note("%s: type test failed (error %d)", filter_name, error.code());
    error.set_handled(true);
    return false;
  }
}

// Curves already in the section are rejected by both discovery filters.
bool section_holds(const UI_SC_tbr_data_s *record, tag_t curve) {
  return record->section_obj != nullptr && SC_section_holds(record->section_obj, curve);
}

} // namespace

bool UI_SC_discover_chains_filter(tag_t candidate, void *data) {
  auto *record = static_cast<UI_SC_tbr_data_s *>(data);
  if (record == nullptr)
    return true;
  // Candidates must pass the context filter and be valid curves.
  if (!passes_context_filter(record, candidate, "UI_SC_discover_chains_filter") ||
      !SC_CURVE_is_valid_curve(candidate))
    return false;
  if (section_holds(record, candidate))
    return false;
  return single_filter_impl(candidate, record->sel_context);
}

// The candidate is checked against the context filter. The curve found with it is checked against
// the remaining tests.
bool discover_intersection_filter_cb(tag_t candidate, tag_t curve, const double *, void *data) {
  const auto *filter_data = static_cast<const UI_SC_intersection_filter_data_s *>(data);
  if (filter_data == nullptr)
    return true;
  // Points that mark where the chain crosses itself are always taken.
  if (filter_data->tag_set != NULL_TAG && OM_is_in_tag_set(filter_data->tag_set, candidate))
    return true;
  const UI_SC_tbr_data_s *record = filter_data->record;
  if (record == nullptr)
    return true;
  if (!passes_context_filter(record, candidate, "discover_intersection_filter_cb"))
    return false;
  // A curve for which THD_is_symb_thd_curve holds is refused.
  if (THD_is_symb_thd_curve(curve))
    return false;
  int type = 0, subtype = 0;
  sc::type_of(curve, &type, &subtype);
  // Curves that are not solids must pass SKET_good_to_sweep.
  if (type != RM_SOLID_TYPE && !SKET_good_to_sweep(curve))
    return false;
  if (section_holds(record, curve))
    return false;
  return single_filter_impl(curve, record->sel_context);
}
