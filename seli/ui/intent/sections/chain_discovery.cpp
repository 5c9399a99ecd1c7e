// Chain discovery: from one seed curve or edge, the curves and edges that
// meet it end to end (or also continue it tangentially), found through the
// display's octree one chain end at a time, with the rules that reproduce
// the chain in a collector.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/errors/debug.h"
#include "kvui/base/release.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/feature_chains.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sorting.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/octree.h"
#include "modeldoc/model/layers.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/tag_sets.h"
#include "mxkernel/kernel.h"
#include "mxkernel/topology.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

namespace sc::chains {
namespace {

// Debug flag name; when it is on, each step of a discovery is written to the error log. It is
// looked up afresh on every trace, so it can be switched on and off between calls.
constexpr const char *TRACE_TOKEN = "UI_SC_discover_chains";
// The largest magnitude the octree takes (single precision).
constexpr double FLOAT_LIMIT = 3.4028235e38;
// Solid subtype of a whole body. Bodies pass the octree prefilter so that neighbours() can replace
// each one with its edges near the chain end.
constexpr int SUBTYPE_BODY = 0;

bool tracing() { return RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON); }
// A tag printed as its number, for the trace lines only.
std::string name_of(tag_t entity) { return std::to_string(entity); }

// One stretch of a chain, built from one seed.
struct segment_s {
  std::vector<tag_t> entities; // in chain order
  tag_t seed = NULL_TAG;
  // True only when collect() got the entities from a library query and, for curves, none were
  // dropped by visibility or the filter. A segment with this flag later gets its own feature or
  // tangent rule rather than being merged.
  bool collected = false; // gathered by a rule of the feature-modelling library
  bool closed = false;
  // The first and last entities of the sorted loop that holds the seed, or the seed itself when
  // the sort leaves it out.
  tag_t start_entity = NULL_TAG, end_entity = NULL_TAG;
  point_t start_point, end_point;
};

// neighbours() refuses to search the octree at a point that fails this test. A NaN coordinate
// fails too, because any comparison with NaN is false.
bool is_in_float_bounds(const point_t &p) {
  return std::abs(p.x) <= FLOAT_LIMIT && std::abs(p.y) <= FLOAT_LIMIT && std::abs(p.z) <= FLOAT_LIMIT;
}

// The owning part of an entity's prototype.
tag_t part_of(tag_t entity) {
  return PART_ask_part_of_object(OCC_is_occurrence(entity) ? OCC_ask_prototype(entity) : entity);
}

// Occurrences give their prototype; any other entity is returned unchanged.
tag_t prototype_of(tag_t entity) { return OCC_is_occurrence(entity) ? OCC_ask_prototype(entity) : entity; }

} // namespace

// The feature of a curve whose part is fully loaded, 0 for none.
tag_t feature_of(tag_t curve) {
  const tag_t prototype = prototype_of(curve);
  // Without a fully loaded part no feature is asked for, so the curve is treated as featureless
  // and never collected by a feature-chain rule.
  if (!PART_is_fully_loaded(part_of(prototype)))
    return NULL_TAG;
  return MODL_ask_feature_of_rm_entity(prototype);
}

namespace {

// Only the type is compared, so a body and an edge both count as solid. A chain that is not mixed
// therefore never joins a curve to an edge.
bool is_solid(tag_t entity) {
  int type = 0, subtype = 0;
  type_of(entity, &type, &subtype);
  return type == RM_SOLID_TYPE;
}

// Whether an entity may be seen and picked in a view (0: any view).
bool visible_in_view(tag_t entity, int view) {
  // An entity that is not an occurrence is looked up as its occurrence under the work occurrence,
  // if there is one. When it has no occurrence there it counts as not visible.
  tag_t shown = entity;
  const tag_t work_occurrence = ASSY_ask_work_occurrence();
  if (!OCC_is_occurrence(entity) && work_occurrence != NULL_TAG) {
    shown = OCC_find_occurrence(work_occurrence, entity);
    if (shown == NULL_TAG)
      return false;
  }
  MODEL_display_attributes_s attributes{};
  if (!ES_ask_display_attributes(shown, &attributes) || attributes.blanked)
    return false;
  if (view == 0)
    return true;
  // The state array puts layer one at position zero. Layers outside the first-to-last range pass
  // unchecked; others must be at least selectable.
  int states[LAYER_LAST];
  base_Layer_AskStates(states);
  const int layer = attributes.layer;
  return layer < LAYER_FIRST || layer > LAYER_LAST || states[layer - 1] >= LAYER_STATE_SELECTABLE;
}

// The current view of the record, 0 without one.
int view_of(const UI_SC_tbr_data_s *record) { return record != nullptr ? record->current_view : 0; }

// Carries the view through the octree's untyped callback data into chainable_neighbour.
struct prefilter_s {
  int view;
};
// Neighbours worth looking at: curves, solid bodies and edges that exist,
// can be seen in the view and are not on their way out.
bool chainable_neighbour(OCTR_tag_t object, void *data) {
  const auto *filter = static_cast<const prefilter_s *>(data);
  if (!MODEL_object_exists(object))
    return false;
  int type = 0, subtype = 0;
  type_of(object, &type, &subtype);
  const bool curve = type == TYPE_LINE || type == TYPE_ARC || type == TYPE_CONIC || type == TYPE_SPLINE;
  const bool solid = type == RM_SOLID_TYPE && (subtype == SUBTYPE_BODY || subtype == SUBTYPE_EDGE);
  if (!curve && !solid)
    return false;
  return visible_in_view(object, filter->view);
}

// Grows a chain outward from one seed. build_segment gathers and orders each new stretch and
// records its members in both a tag set and an ordered list. extend then walks from a chain end,
// one unique neighbour at a time, until no single continuation remains or the chain closes on
// itself.
class discovery_c {
public:
  // The same pointer is handed to the filter and read as the toolbar record, for the current view
  // and the sorted-collector flag. The tag set made here is deleted in the destructor, and copying
  // is deleted so that it is deleted only once.
  discovery_c(int type, bool mixed, double tolerance, double angle, UI_SC_chain_filter_fn_t filter,
              void *data)
      : type_(type), mixed_(mixed), tolerance_(tolerance), angle_(angle), filter_(filter), data_(data),
        record_(static_cast<UI_SC_tbr_data_s *>(data)), octree_(DISPLAY_ask_octree()),
        members_(OM_create_tag_set()) {}
  ~discovery_c() { OM_delete_object(members_); }
  discovery_c(const discovery_c &) = delete;
  discovery_c &operator=(const discovery_c &) = delete;

  // The first extension uses the seed's start entity and point, the second its end entity and
  // point.
  void run(tag_t seed) {
    segments_.push_back(build_segment(seed));
    if (segments_[0].closed)
      return;
    // A copy is taken because extend pushes onto segments_. That can reallocate the vector and
    // would leave a reference to segments_[0] dangling.
    const segment_s first = segments_[0];
    extend(first.start_entity, first.start_point, 0);
    extend(first.end_entity, first.end_point, 0);
  }
  // Each member appears once, in the order it was first added.
  const std::vector<tag_t> &members() const { return member_list_; }
  const std::vector<segment_s> &segments() const { return segments_; }

private:
  // Without a filter every entity is accepted.
  bool accepts(tag_t entity) const { return filter_ == nullptr || filter_(entity, data_); }

  // A member is appended to member_list_ only when the insert into the tag set succeeds, which
  // keeps the list free of duplicates across segments.
  segment_s build_segment(tag_t entity) {
    segment_s segment;
    segment.seed = entity;
    std::vector<tag_t> gathered = collect(entity, &segment.collected);
    order_segment(entity, gathered, &segment);
    for (tag_t member : segment.entities)
      if (OM_insert_into_tag_set(members_, member))
        member_list_.push_back(member);
    if (tracing()) {
      ERROR_lprintf("UI_SC_discover_chains:        Adding subchain with seed [ %s ] start_ent [ %s ] "
                    "start_point (%g %g %g) end_ent [ %s ] end_point (%g %g %g)\n",
                    name_of(entity).c_str(), name_of(segment.start_entity).c_str(), segment.start_point.x,
                    segment.start_point.y, segment.start_point.z, name_of(segment.end_entity).c_str(),
                    segment.end_point.x, segment.end_point.y, segment.end_point.z);
    }
    return segment;
  }

  // The entities of a segment before they are ordered.
  std::vector<tag_t> collect(tag_t entity, bool *collected) {
    *collected = false;
    std::vector<tag_t> found{entity};
    if (is_edge(entity)) {
      if (type_ != UI_SC_CHAIN_TANGENT)
        return found;
      QJ_SC_input_data_s input{};
      SC_init_input_data(SC_EDGE_TANGENT_EDGES, &input);
      input.chain.start = entity;
      input.chain.from_end = true;
      input.chain.angle_tolerance = angle_;
      input.chain.tangent = true;
      std::vector<tag_t> edges;
      if (SC_EDGE_find_collected_edges_from_kveids(SC_EDGE_TANGENT_EDGES, &input, true, &edges) != 0)
        return found;
      found.clear();
      for (tag_t edge : edges)
        if (accepts(edge))
          found.push_back(edge);
      // The seed always heads the result when the query or the filter left it out, so a segment is
      // never empty.
      if (std::find(found.begin(), found.end(), entity) == found.end())
        found.insert(found.begin(), entity);
      *collected = true;
      return found;
    }
    const tag_t feature = feature_of(entity);
    if (feature == NULL_TAG || type_ == UI_SC_CHAIN_STRAIGHTEST)
      return found;
    // Connected chains ask with an angle of 0; only the tangent kind passes the angle tolerance.
    const int kind = type_ == UI_SC_CHAIN_TANGENT ? SC_CURVE_FEATURE_TANGENT_CHAIN : SC_CURVE_FEATURE_CHAIN;
    QJ_SC_input_data_s input{};
    SC_init_input_data(kind, &input);
    input.feature_chain.count = 1;
    input.feature_chain.feature = feature;
    input.feature_chain.seed = prototype_of(entity);
    input.feature_chain.chaining_tolerance = tolerance_;
    input.feature_chain.angle_tolerance = kind == SC_CURVE_FEATURE_TANGENT_CHAIN ? angle_ : 0;
    std::vector<tag_t> curves;
    if constexpr (kvui::earlier_release) {
      // Asked of the feature directly; only the chain's filter thins them.
      std::vector<SC_tag_t> asked;
      const int error = kind == SC_CURVE_FEATURE_TANGENT_CHAIN
                            ? SC_CURVE_ask_feat_tangent_curves(feature, prototype_of(entity), tolerance_, angle_, &asked)
                            : SC_CURVE_ask_feat_chain_curves(feature, prototype_of(entity), tolerance_, &asked);
      if (error != 0)
        return found;
      curves.assign(asked.begin(), asked.end());
    } else {
      // With no record the query asks for a sorted collection.
      const bool sorted = record_ != nullptr ? record_->sorted_collector != 0 : true;
      if (SC_CURVE_find_collected_curves_from_kveids(kind, &input, sorted, &curves) != 0)
        return found;
    }
    found.clear();
    bool dropped = false;
    for (tag_t curve : curves) {
      if ((kvui::earlier_release || visible_in_view(curve, view_of(record_))) && accepts(curve))
        found.push_back(curve);
      else
        dropped = true;
    }
    if (std::find(found.begin(), found.end(), entity) == found.end())
      found.insert(found.begin(), entity);
    *collected = !dropped;
    return found;
  }

  // The first loop through the seed gives the segment's order, ends and closure.
  void order_segment(tag_t seed, const std::vector<tag_t> &entities, segment_s *segment) {
    std::vector<SC_sort_loop_s> loops;
    SC_sort_wireframes(static_cast<int>(entities.size()), entities.data(), tolerance_, false, &loops);
    for (const SC_sort_loop_s &loop : loops) {
      const auto has_seed = std::find_if(loop.wireframes.begin(), loop.wireframes.end(),
                                         [&](const SC_sort_wireframe_s &w) { return w.tag == seed; });
      if (has_seed == loop.wireframes.end())
        continue;
      for (const SC_sort_wireframe_s &wireframe : loop.wireframes)
        segment->entities.push_back(wireframe.tag);
      segment->closed = loop.closed;
      const SC_sort_wireframe_s &first = loop.wireframes.front();
      const SC_sort_wireframe_s &last = loop.wireframes.back();
      segment->start_entity = first.tag;
      segment->end_entity = last.tag;
      double a[3], b[3];
      if (SC_sort_ask_end_points_1(first.tag, first.sense, a, b))
        segment->start_point = {a[0], a[1], a[2]};
      if (SC_sort_ask_end_points_1(last.tag, last.sense, a, b))
        segment->end_point = {b[0], b[1], b[2]};
      return;
    }
    // A seed the sort leaves out stands alone.
    segment->entities = {seed};
    bool closed = false;
    ends_of(seed, &segment->start_point, &segment->end_point, &closed);
    segment->closed = closed;
    segment->start_entity = segment->end_entity = seed;
  }

  // Objects near the point that may continue the chain from `from`.
  std::vector<tag_t> neighbours(tag_t from, const point_t &point) const {
    std::vector<tag_t> found;
    if (!ERROR_check(is_in_float_bounds(point), "is_in_float_bounds(double_point)"))
      return found;
    prefilter_s prefilter{view_of(record_)};
    const double p[3] = {point.x, point.y, point.z};
    const std::vector<OCTR_tag_t> near =
        OCTR_ask_point_neighbors_filtered(octree_, p, SEARCH_FACTOR * tolerance_, nullptr, chainable_neighbour, &prefilter);
    const bool from_occurrence = OCC_is_occurrence(from);
    const tag_t from_part_occurrence = from_occurrence ? OCC_ask_part_occurrence(from) : NULL_TAG;
    const tag_t from_part = part_of(from);
    for (OCTR_tag_t object : near) {
      if (!mixed_ && is_solid(from) != is_solid(object))
        continue;
      if (OCC_is_occurrence(object) != from_occurrence)
        continue;
      if (from_occurrence && OCC_ask_part_occurrence(object) != from_part_occurrence)
        continue;
      if (part_of(object) != from_part)
        continue;
      int type = 0, subtype = 0;
      type_of(object, &type, &subtype);
      if (type == RM_SOLID_TYPE && subtype == SUBTYPE_BODY) {
        for (tag_t edge : edges_near(object, point))
          if (edge != NULL_TAG)
            found.push_back(from_occurrence ? OCC_find_occurrence(from_part_occurrence, edge) : edge);
      } else {
        found.push_back(object);
      }
    }
    return found;
  }

  // The edges of a body nearest a point: those of the vertex or the edge the
  // kernel's range query finds.
  std::vector<tag_t> edges_near(tag_t body, const point_t &point) const {
    const double tolerance = tolerance_;
    std::vector<tag_t> edges;
    try {
      double kernel_to_model = 1, model_to_kernel = 1;
      MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
      const double p[3] = {point.x * model_to_kernel, point.y * model_to_kernel, point.z * model_to_kernel};
      MK_TOPOL_range_result_s result{};
      if (MK_TOPOL_range_vector(p, es7010_occ(body), tolerance * model_to_kernel, MK_RANGE_TOKEN_NEAREST,
                                MK_RANGE_TOKEN_EDGES_VERTICES, &result) != 0 ||
          result.status == MK_RANGE_STATUS_NOT_FOUND)
        return edges;
      // For these two result classes the wanted topology is the second entity of the result; for
      // the others it is the first.
      const bool second = result.result_class == MK_RANGE_CLASS_EDGE_VERTEX ||
                          result.result_class == MK_RANGE_CLASS_FACE_EDGE;
      const MK_tag_t topology = result.entities[second ? 1 : 0];
      if (KI_enbyty(topology) == KI_CLASS_VERTEX) {
        for (MK_tag_t edge : MK_VERTEX_ask_edges(topology))
          edges.push_back(pxlook(edge));
      } else if (KI_enbyty(topology) == KI_CLASS_EDGE) {
        edges.push_back(pxlook(topology));
      }
    } catch (const ERROR_exception_s &error) {
      ERROR_lprintf("UI_SC_discover_chains: range query of body %u failed with %d (%s:%d)\n", body,
                    error.code(), __FILE__, __LINE__);
      edges.clear();
    }
    return edges;
  }

  struct candidate_s {
    tag_t entity;
    double dot; // of its into-tangent with the chain end's
  };

  // The one entity that continues the chain from `from` at `point`, or 0
  // when none or several do (or the chain has closed).
  tag_t next_chainable(tag_t from, const point_t &point) {
    std::vector<candidate_s> candidates;
    point_t from_start, from_end;
    bool from_closed = false;
    ends_of(from, &from_start, &from_end, &from_closed);
    ERROR_check(!from_closed, "is_closed == false");
    bool chain_closed = false;
    for (tag_t c : neighbours(from, point)) {
      point_t c_start, c_end;
      bool c_closed = false;
      if (c == NULL_TAG || c == from || !ends_of(c, &c_start, &c_end, &c_closed) || c_closed)
        continue;
      if (distance(c_start, c_end) <= tolerance_)
        continue;
      auto touches_c = [&](const point_t &end) {
        return distance(end, c_start) <= tolerance_ || distance(end, c_end) <= tolerance_;
      };
      const bool at_start = touches_c(from_start), at_end = touches_c(from_end);
      if (!at_start && !at_end)
        continue;
      // When the candidate touches both ends of `from`, the end nearer the point is taken as the
      // junction.
      const point_t junction = at_start && at_end
                                   ? (distance(from_start, point) <= distance(from_end, point) ? from_start : from_end)
                                   : (at_start ? from_start : from_end);
      // This keeps a candidate that touches only the far end of `from` from continuing this end.
      if (distance(junction, point) > tolerance_)
        continue;
      if (OM_is_in_tag_set(members_, c)) {
        chain_closed = true;
        break;
      }
      if (!accepts(c))
        continue;
      point_t into_from, into_c;
      const bool directions = into_tangent(from, junction, &into_from) && into_tangent(c, junction, &into_c);
      // Both tangents point away from the junction, so a straight continuation gives −1 and a
      // lower value means straighter. Without both tangents the dot defaults to 1.
      const double dot = directions ? into_from.x * into_c.x + into_from.y * into_c.y + into_from.z * into_c.z : 1;
      // A tangent candidate needs a dot below SLACK minus the cosine of the angle. At an angle of
      // 0 that is about −1, so only a nearly straight turn passes. At 90 degrees the cosine is 0,
      // so any dot below SLACK passes.
      if (type_ == UI_SC_CHAIN_TANGENT && (!directions || !(dot < SLACK - std::cos(angle_ * RADIANS_PER_DEGREE))))
        continue;
      candidates.push_back({c, dot});
    }
    if (chain_closed)
      candidates.clear();
    // Only straightest chains settle a branch by choosing one candidate.
    if (type_ == UI_SC_CHAIN_STRAIGHTEST && candidates.size() > 1)
      candidates = {straightest(from, candidates)};
    if (tracing())
      ERROR_lprintf("UI_SC_discover_chains:           Discovering next chainable from seed[ %s ], point (%g %g "
                    "%g). Found %s:\n",
                    name_of(from).c_str(), point.x, point.y, point.z,
                    candidates.empty() ? "none" : candidates.size() > 1 ? "multiple" : name_of(candidates[0].entity).c_str());
    return candidates.size() == 1 ? candidates[0].entity : NULL_TAG;
  }

  // Of several candidates, the straightest continuation; among equally
  // straight ones, one of the chain end's own kind (same body for an edge,
  // same feature for a curve).
  static candidate_s straightest(tag_t from, const std::vector<candidate_s> &candidates) {
    double best = 2.0;
    std::vector<candidate_s> ties;
    for (const candidate_s &c : candidates) {
      if (std::abs(c.dot - best) <= STRAIGHTEST_MARGIN) {
        ties.push_back(c);
      } else if (c.dot < best - SLACK) {
        best = c.dot;
        ties = {c};
      }
    }
    const bool from_edge = is_edge(from);
    const candidate_s *last_of_kind = nullptr;
    for (const candidate_s &c : ties) {
      if (is_edge(c.entity) != from_edge)
        continue;
      if (from_edge ? MK_EDGE_ask_body(pxtag(c.entity)) == MK_EDGE_ask_body(pxtag(from))
                    : (feature_of(from) != NULL_TAG && feature_of(c.entity) == feature_of(from)))
        return c;
      last_of_kind = &c;
    }
    return last_of_kind != nullptr ? *last_of_kind : ties.front();
  }

  // Each step moves `from` and `point` to the new segment's end farther from the junction, so the
  // walk keeps going outward. SLACK makes the start win when both ends are about equally far.
  void extend(tag_t from, point_t point, std::size_t index) {
    for (;;) {
      const tag_t next = next_chainable(from, point);
      if (next == NULL_TAG)
        return;
      // A record with an unsorted collector stops the walk before an entity that would make the
      // members intersect themselves.
      if (record_ != nullptr && record_->sorted_collector == 0) {
        const std::vector<tag_t> &chain = member_list_;
        if (SC_sort_check_self_intersection(static_cast<int>(chain.size()), chain.data(), next, tolerance_))
          return;
      }
      segment_s segment = build_segment(next);
      const bool far_is_end = distance(segment.end_point, point) > distance(segment.start_point, point) + SLACK;
      from = far_is_end ? segment.end_entity : segment.start_entity;
      const point_t far = far_is_end ? segment.end_point : segment.start_point;
      // Two plain segments merge, so that for example lines L1, L2 and L3 joined end to end become
      // one segment and later one dumb-curve rule. A collected segment stays separate so that it
      // can keep its own rule. Merged entities are appended regardless of direction, and the final
      // order comes from the sort in UI_SC_discover_chains.
      if (segment.collected || segments_[index].collected) {
        segments_.push_back(std::move(segment));
      } else {
        std::vector<tag_t> &into = segments_[index].entities;
        into.insert(into.end(), segment.entities.begin(), segment.entities.end());
      }
      point = far;
      // After a push or a merge, index names the last segment.
      index = segments_.size() - 1;
    }
  }

  int type_;
  bool mixed_;
  double tolerance_;
  double angle_;
  UI_SC_chain_filter_fn_t filter_;
  void *data_;
  UI_SC_tbr_data_s *record_;
  OCTR_octree_s *octree_;
  tag_t members_;                  // a tag set, for membership
  std::vector<tag_t> member_list_; // the same members in the order they came
  std::vector<segment_s> segments_;
};

} // namespace
} // namespace sc::chains

namespace {

using sc::chains::discovery_c;

// A chain rule in the pool: a copy of the entities and the rule record.
UI_SC_chain_rule_s make_chain_rule(const std::vector<tag_t> &entities, int kind,
                                   const QJ_SC_input_data_s *input) {
  // At least one slot is allocated, so an empty list still gets an allocation. The entities go
  // into pool memory released by UI_SC_free in UI_SC_free_chain_rules, and the rule data is
  // released there with free_rule_data.
  UI_SC_chain_rule_s rule{};
  rule.n_entities = static_cast<std::int32_t>(entities.size());
  rule.entities = static_cast<tag_t *>(UI_SC_alloc(std::max<std::size_t>(1, entities.size()) * sizeof(tag_t)));
  std::copy(entities.begin(), entities.end(), rule.entities);
  rule.rule = sc::make_rule_data(kind, input);
  return rule;
}

// The single rule of a list of edges (kind 0) or curves (kind 20).
UI_SC_chain_rule_s single_rule(const std::vector<tag_t> &entities, bool edges) {
  const int kind = edges ? SC_EDGE_DUMB_EDGES : SC_CURVE_DUMB_CURVES;
  QJ_SC_input_data_s input{};
  SC_init_input_data(kind, &input);
  // The input points at the caller's vector only while the rule data is made; it is freed before
  // returning.
  input.entities.count = static_cast<int>(entities.size());
  input.entities.tags = entities.data();
  UI_SC_chain_rule_s rule = make_chain_rule(entities, kind, &input);
  SC_free_input_data(kind, &input);
  return rule;
}

// The rule of a curve's feature chain (kind 22 connected, 23 tangent).
UI_SC_chain_rule_s feature_chain_rule(const std::vector<tag_t> &entities, int kind, tag_t seed,
                                      bool closed_seed, double tolerance, double angle) {
  QJ_SC_input_data_s input{};
  SC_init_input_data(kind, &input);
  input.feature_chain.count = 1;
  input.feature_chain.feature = sc::chains::feature_of(seed);
  input.feature_chain.seed = seed;
  input.feature_chain.closed_seed = closed_seed;
  input.feature_chain.chaining_tolerance = tolerance;
  // As in collect(), the angle tolerance is kept only for the tangent kind.
  input.feature_chain.angle_tolerance = kind == SC_CURVE_FEATURE_TANGENT_CHAIN ? angle : 0;
  UI_SC_chain_rule_s rule = make_chain_rule(entities, kind, &input);
  SC_free_input_data(kind, &input);
  return rule;
}

// Tangent-edge rule starting from the seed edge, from its end, within the angle tolerance.
UI_SC_chain_rule_s tangent_edges_rule(const std::vector<tag_t> &entities, tag_t seed, double angle) {
  QJ_SC_input_data_s input{};
  SC_init_input_data(SC_EDGE_TANGENT_EDGES, &input);
  input.chain.start = seed;
  input.chain.from_end = true;
  input.chain.angle_tolerance = angle;
  input.chain.tangent = false;
  UI_SC_chain_rule_s rule = make_chain_rule(entities, SC_EDGE_TANGENT_EDGES, &input);
  SC_free_input_data(SC_EDGE_TANGENT_EDGES, &input);
  return rule;
}

// The array of rules: from the pool when it holds one rule per entity,
// else transient; the caller frees it either way with SM_free or
// UI_SC_free (UI_SC_free_chain_rules knows which).
UI_SC_chain_rule_s *rule_array(const std::vector<UI_SC_chain_rule_s> &rules, bool per_entity) {
  // At least one element is allocated. The copy is shallow, so each rule's entity array and rule
  // data now belong to the returned array.
  const std::size_t bytes = std::max<std::size_t>(1, rules.size()) * sizeof(UI_SC_chain_rule_s);
  auto *array = static_cast<UI_SC_chain_rule_s *>(per_entity ? UI_SC_alloc(bytes) : SM_alloc(bytes));
  std::copy(rules.begin(), rules.end(), array);
  return array;
}

void trace_chain(const std::vector<tag_t> &chain) {
  if (!sc::chains::tracing())
    return;
  // Earlier releases print the chain in a plainer format.
  if constexpr (kvui::earlier_release) {
    ERROR_lprintf("Curves in chain\n");
    for (tag_t entity : chain)
      ERROR_lprintf("    %d\n", static_cast<int>(entity));
    return;
  }
  ERROR_lprintf("UI_SC_discover_chains: Returning Chain\n");
  for (tag_t entity : chain)
    ERROR_lprintf("UI_SC_discover_chains:    %s\n", sc::chains::name_of(entity).c_str());
}

tag_t *transient_copy(const std::vector<tag_t> &tags) {
  // Transient memory, with at least one slot even for an empty list.
  auto *copy = static_cast<tag_t *>(SM_alloc(std::max<std::size_t>(1, tags.size()) * sizeof(tag_t)));
  std::copy(tags.begin(), tags.end(), copy);
  return copy;
}

} // namespace

// Outputs passed as null are redirected to local placeholders, so the rest can write
// unconditionally. All outputs are cleared first. A null seed, a seed the filter rejects, or a
// seed without end points returns 0 with an empty result.
int UI_SC_discover_chains(tag_t seed, int chain_type, bool mixed, double chaining_tolerance,
                          double angle_tolerance, UI_SC_chain_filter_fn_t filter, void *filter_data, int *count,
                          tag_t **entities, std::uint8_t *closed, int *n_rules, UI_SC_chain_rule_s **rules) {
  using namespace sc::chains;
  if (tracing()) {
    const char *tangent = chain_type == UI_SC_CHAIN_CONNECTED ? "FALSE" : "TRUE";
    ERROR_lprintf("UI_SC_discover_chains: seed[ %s ]  tangent_chains[ %s ] mixed_chains[ %s ]\n",
                  name_of(seed).c_str(), tangent, mixed ? "TRUE" : "FALSE");
  }
  int ignored_count = 0, ignored_rules = 0;
  tag_t *ignored_entities = nullptr;
  std::uint8_t ignored_closed = 0;
  UI_SC_chain_rule_s *ignored_array = nullptr;
  count = count != nullptr ? count : &ignored_count;
  entities = entities != nullptr ? entities : &ignored_entities;
  closed = closed != nullptr ? closed : &ignored_closed;
  n_rules = n_rules != nullptr ? n_rules : &ignored_rules;
  rules = rules != nullptr ? rules : &ignored_array;
  *count = 0;
  *entities = nullptr;
  *closed = 0;
  *n_rules = 0;
  *rules = nullptr;
  if (seed == NULL_TAG)
    return 0;
  // A prototype seed becomes its occurrence under the work occurrence, so that neighbours()
  // compares it with occurrences.
  const tag_t work_occurrence = ASSY_ask_work_occurrence();
  if (work_occurrence != NULL_TAG && !OCC_is_occurrence(seed)) {
    const tag_t occurrence = OCC_find_occurrence(work_occurrence, seed);
    if (occurrence != NULL_TAG)
      seed = occurrence;
  }
  if (filter != nullptr && !filter(seed, filter_data))
    return 0;
  point_t start, end;
  bool seed_closed = false;
  if (!ends_of(seed, &start, &end, &seed_closed))
    return 0;
  // A closed seed is its own closed chain with one rule. An edge gets a dumb-edge rule. A curve
  // with a feature gets a connected feature-chain rule marked as a closed seed, whatever the chain
  // type. Any other curve gets a dumb-curve rule.
  if (seed_closed) {
    *count = 1;
    *entities = transient_copy({seed});
    *closed = 1;
    const tag_t prototype = prototype_of(seed);
    std::vector<UI_SC_chain_rule_s> made;
    if (sc::is_edge(prototype))
      made.push_back(single_rule({seed}, true));
    else if (feature_of(prototype) != NULL_TAG)
      made.push_back(feature_chain_rule({seed}, SC_CURVE_FEATURE_CHAIN, prototype, true, chaining_tolerance,
                                        angle_tolerance));
    else
      made.push_back(single_rule({seed}, false));
    *n_rules = 1;
    *rules = rule_array(made, true);
    if (tracing()) {
      ERROR_lprintf("UI_SC_discover_chains: Seed is closed. Returning seed\n");
      ERROR_lprintf("UI_SC_discover_chains:    %s\n", name_of(seed).c_str());
    }
    return 0;
  }

  discovery_c discovery(chain_type, mixed, chaining_tolerance, angle_tolerance, filter, filter_data);
  discovery.run(seed);
  // The members are sorted again as a whole, because merged segments were appended without regard
  // to direction.
  std::vector<tag_t> chain = discovery.members();
  std::vector<SC_sort_loop_s> loops;
  const int result =
      SC_sort_wireframes(static_cast<int>(chain.size()), chain.data(), chaining_tolerance, false, &loops);
  chain.clear();
  bool chain_closed = false;
  for (const SC_sort_loop_s &loop : loops) {
    const bool has_seed = std::any_of(loop.wireframes.begin(), loop.wireframes.end(),
                                      [&](const SC_sort_wireframe_s &w) { return w.tag == seed; });
    // The only loop, or otherwise the first one holding the seed, gives the chain. When there are
    // several loops and none holds the seed, the chain stays empty.
    if (loops.size() == 1 || has_seed) {
      for (const SC_sort_wireframe_s &w : loop.wireframes)
        chain.push_back(w.tag);
      chain_closed = loop.closed;
      break;
    }
  }

  std::vector<UI_SC_chain_rule_s> made;
  // Only a single loop is described by one rule per segment; otherwise each chain entity gets its
  // own dumb rule, and the array comes from the pool.
  const bool per_segment = loops.size() == 1;
  if (per_segment) {
    for (const auto &segment : discovery.segments()) {
      const bool edge_seed = sc::is_edge(segment.seed);
      if (!segment.collected)
        made.push_back(single_rule(segment.entities, edge_seed));
      else if (edge_seed && chain_type == UI_SC_CHAIN_TANGENT)
        made.push_back(tangent_edges_rule(segment.entities, segment.seed, angle_tolerance));
      else if (edge_seed)
        made.push_back(single_rule(segment.entities, true));
      else
        made.push_back(feature_chain_rule(segment.entities,
                                          chain_type == UI_SC_CHAIN_TANGENT ? SC_CURVE_FEATURE_TANGENT_CHAIN
                                                                            : SC_CURVE_FEATURE_CHAIN,
                                          prototype_of(segment.seed), false, chaining_tolerance, angle_tolerance));
    }
  } else {
    // Several loops mean the segments no longer describe the sorted chain, so each entity is
    // described alone.
    for (tag_t entity : chain)
      made.push_back(single_rule({entity}, sc::is_edge(entity)));
  }
  *count = static_cast<int>(chain.size());
  *entities = transient_copy(chain);
  *closed = chain_closed ? 1 : 0;
  *n_rules = static_cast<int>(made.size());
  *rules = rule_array(made, !per_segment);
  trace_chain(chain);
  // The sort's status is returned; the outputs are set even when it reports an error.
  return result;
}

// Each rule's entities are freed with UI_SC_free and its rule data with free_rule_data, then the
// array with SM_free. A null array does nothing.
void UI_SC_free_chain_rules(int n_rules, UI_SC_chain_rule_s *rules) {
  if (rules == nullptr)
    return;
  for (int i = 0; i < n_rules; ++i) {
    UI_SC_free(rules[i].entities);
    if (rules[i].rule != nullptr)
      sc::free_rule_data(rules[i].rule);
  }
  SM_free(rules);
}
