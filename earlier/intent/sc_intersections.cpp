// Where a section's chain stops when it stops at intersections: from the
// seed where it was picked, each side walks along the chain member by
// member until some curve or edge of the work part crosses it. Candidates
// come from the display's octree; crossings from the minimum distances
// between curves; where a curve runs along the chain, the two ends of the
// shared stretch count as its crossings.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/connection_map.h"
#include "featmodel/sc/sorting.h"
#include "modelcore/geometry/min_distance.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/display/octree.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/layers.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/temp_entities.h"
#include "mxkernel/kernel.h"
#include "sampler/curves.h"
#include <kvui/sel_intent_earlier.h>

namespace {

// Debug flag name checked in UI_SC_discover_intersections before each trace line.
constexpr const char *TRACE_TOKEN = "SC_sin";
// Parameters closer than this stand at the same place of the chain curve.
constexpr double PARAMETER_TIE = 1e-10;
// A point of one curve this near the other lies on it.
constexpr double ON_CURVE = 1e-10;
// Upper bound on the sine of the angle between two line directions for them to count as parallel;
// see parallel().
constexpr double PARALLEL_TOLERANCE = 0.001;
// Crossings nearer each other than this many kernel lengths are one.
constexpr double SAME_CROSSING_KERNEL_LENGTHS = 0.0001;

// Type codes that is_curve accepts as curves; bodies and edges are told apart by subtype under
// RM_SOLID_TYPE.
constexpr int TYPE_LINE = 3, TYPE_ARC = 5, TYPE_CONIC = 6, TYPE_SPLINE = 9;
constexpr int SUBTYPE_BODY = 0, SUBTYPE_EDGE = 3;

// Lets unique_ptr free evaluators with EVC_free.
struct evaluator_deleter_s {
  void operator()(EVC_evaluator_s *e) const { EVC_free(e); }
};
using evaluator_t = std::unique_ptr<EVC_evaluator_s, evaluator_deleter_s>;

double gap(const double a[3], const double b[3]) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Both outputs are zeroed first, so an entity the call leaves unset reads as type 0 and subtype 0.
void type_of(tag_t entity, int *type, int *subtype) {
  *type = *subtype = 0;
  RM_ask_entity_type_and_subtype(entity, type, subtype);
}
bool is_edge(tag_t entity) {
  int type = 0, subtype = 0;
  type_of(entity, &type, &subtype);
  return type == RM_SOLID_TYPE && subtype == SUBTYPE_EDGE;
}
bool is_body(tag_t entity) {
  int type = 0, subtype = 0;
  type_of(entity, &type, &subtype);
  return type == RM_SOLID_TYPE && subtype == SUBTYPE_BODY;
}
bool is_curve(tag_t entity) {
  int type = 0, subtype = 0;
  type_of(entity, &type, &subtype);
  return type == TYPE_LINE || type == TYPE_ARC || type == TYPE_CONIC || type == TYPE_SPLINE;
}
// An occurrence is replaced by its prototype; any other entity is returned as it is.
tag_t prototype_of(tag_t entity) { return OCC_is_occurrence(entity) ? OCC_ask_prototype(entity) : entity; }
// The displayed edge of an edge reference; anything else stands for itself.
tag_t shown_of(tag_t entity) {
  if (MOD_UI_is_edge_reference(entity)) {
    const tag_t shown = MOD_UI_disp_entity_of_ref(entity);
    return shown != NULL_TAG ? shown : entity;
  }
  return entity;
}

// One crossing of the chain curve: the crossing entity, the parameter on
// the chain curve, the point there; `pick` marks the pick point's record.
struct record_s {
  tag_t entity;
  double parameter;
  double point[3];
  int pick;
};

// What one side of a search found.
struct side_s {
  // take() in search leaves a known side untouched, so the first result found for a side is kept.
  bool known = false;
  tag_t connector = NULL_TAG;
  double point[3] = {0, 0, 0};
};

// The chain curve being searched, in its member's direction.
struct chain_curve_s {
  // The displayed entity the evaluator was made from; see shown_of.
  tag_t shown = NULL_TAG;
  evaluator_t evaluator;
  int type = EVC_TYPE_NONE;
  bool reversed = false;
  bool closed = false;
  double start[3] = {0, 0, 0}, end[3] = {0, 0, 0}; // in the member's direction
  // Parameter limits from EVC_ask_curve_limits, in the curve's own direction even when the member
  // is reversed.
  double t0 = 0, t1 = 0;

  // Records are ordered along the member's direction.
  double key(double parameter) const { return reversed ? -parameter : parameter; }
  // Returns the parameter of the curve point nearest p and writes that point into closest.
  double parameter_near(const double p[3], double closest[3]) const {
    double t = 0;
    EVC_ask_closest_point(evaluator.get(), p, &t, closest);
    return t;
  }
};

// The points of an object's ends (along it) and the gap from a point to it.
struct other_s {
  evaluator_t evaluator;
  int type = EVC_TYPE_NONE;
  double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
  // Returns HUGE_VAL when there is no evaluator or no closest point, so such an object fails any
  // finite tolerance test.
  double gap_to(const double p[3]) const {
    double t = 0, q[3];
    return evaluator && EVC_ask_closest_point(evaluator.get(), p, &t, q) ? gap(p, q) : HUGE_VAL;
  }
};

// Reads the ends from the sort layer's curve properties. On failure, start and end are not
// written. The closed output is optional.
bool ends_of(tag_t entity, double start[3], double end[3], bool *closed) {
  SC_sort_curve_properties_s properties{};
  if (!SC_sort_ask_curve_properties(entity, &properties))
    return false;
  std::copy(properties.start, properties.start + 3, start);
  std::copy(properties.end, properties.end + 3, end);
  if (closed != nullptr)
    *closed = properties.closed;
  return true;
}

// What the octree offers: existing curves and solid bodies of the work
// part that are shown, awake, on a selectable layer and not on their way out.
struct prefilter_s {
  tag_t work_part;
  // Layer states filled by base_Layer_AskStates and indexed by layer number less one, so layer 1
  // reads states[0].
  int states[LAYER_LAST];
};
// The octree filter first rejects objects that are gone, asleep or logged for deletion. It then
// rejects anything that is not a curve or body, belongs to another part, or is blanked.
bool searchable(OCTR_tag_t object, void *data) {
  const auto *filter = static_cast<const prefilter_s *>(data);
  if (!MODEL_object_exists(object) || OM_is_object_asleep(object) || UPDATE_is_object_logged_to_delete(object))
    return false;
  if (!is_curve(object) && !is_body(object))
    return false;
  if (PART_ask_part_of_object(prototype_of(object)) != filter->work_part)
    return false;
  MODEL_display_attributes_s attributes{};
  if (!ES_ask_display_attributes(object, &attributes) || attributes.blanked)
    return false;
  const int layer = attributes.layer;
  // A layer outside LAYER_FIRST..LAYER_LAST passes; any other layer must be at least selectable.
  return layer < LAYER_FIRST || layer > LAYER_LAST || filter->states[layer - 1] >= LAYER_STATE_SELECTABLE;
}

// One object is used for each call of UI_SC_discover_intersections. file_members must run before
// run, which fills sides_, and sides_ is read through side(). Copying is deleted because the
// destructor frees the connection map.
class search_c {
public:
  search_c(double tolerance, UI_SC_intersection_filter_fn_t filter, void *filter_data)
      : tolerance_(tolerance), filter_(filter), filter_data_(filter_data), octree_(DISPLAY_ask_octree()) {
    prefilter_.work_part = PART_ask_work_part();
    base_Layer_AskStates(prefilter_.states);
    double kernel_to_model = 1, model_to_kernel = 1;
    MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
    // Crossings closer than this model length are merged. For example, with a kernel-to-model
    // factor of 1000, 0.0001 kernel lengths become 0.1.
    same_crossing_ = SAME_CROSSING_KERNEL_LENGTHS * kernel_to_model;
  }
  // Frees the connection map that file_members created.
  ~search_c() { SC_sort__delete_connection_map(map_); }
  search_c(const search_c &) = delete;
  search_c &operator=(const search_c &) = delete;

  // Files the members: the member set, the reversed ones, their ends.
  int file_members(int count, const tag_t *members, const std::uint8_t *reversed) {
    if (const int error = SC_sort__create_connection_map(&map_); error != 0)
      return error;
    // Each member goes into members_ together with its displayed entity, and for an edge also its
    // reference and body, so is_member rejects any of them as a crossing.
    for (int i = 0; i < count; ++i) {
      const tag_t member = members[i];
      const tag_t shown = shown_of(member);
      members_.insert(member);
      members_.insert(shown);
      if (is_edge(shown)) {
        if (const tag_t reference = MOD_UI_ask_ref_of_disp_entity(shown); reference != NULL_TAG)
          members_.insert(reference);
        const tag_t body = ES_solid_ask_body(shown);
        if (ERROR_check(body != NULL_TAG, "body_eid != NULL_TAG"))
          members_.insert(body);
      }
      // A null reversed array means no member is reversed.
      const bool backwards = reversed != nullptr && reversed[i] != 0;
      if (backwards)
        reversed_.insert(shown);
      double points[6];
      bool closed = false;
      // A closed member, or one without readable ends, stays a member but is left out of the
      // connection map, so follow never steps onto it.
      if (!ends_of(shown, points, points + 3, &closed) || closed)
        continue;
      // Ends are filed in the member's direction, so a reversed member's start is its curve's end.
      if (backwards) {
        std::swap_ranges(points, points + 3, points + 3);
      }
      if (const int error = SC_sort__add_to_connection_map(map_, points, shown, tolerance_); error != 0)
        return error;
    }
    return 0;
  }

  // The search from the pick point on the seed, then along the chain for
  // each side it leaves open.
  void run(tag_t seed, const double pick_point[3]) {
    // The seed is searched first, from the pick point. Only a side still unknown is then followed
    // along the chain: side 0 from the seed's start and side 1 from its end, both taken in the
    // member's direction.
    seed_ = shown_of(seed);
    search(seed_, pick_point, sides_);
    if (sides_[0].known && sides_[1].known)
      return;
    chain_curve_s curve;
    if (!open(seed_, &curve))
      return;
    for (int side = 0; side < 2; ++side)
      if (!sides_[side].known)
        follow(side == 0 ? curve.start : curve.end, side);
  }

  const side_s &side(int which) const { return sides_[which]; }

private:
  // Fills curve for a member: evaluator, limits, type, direction and ends. It returns false when
  // the evaluator, the limits or the ends are missing. A reversed member's ends are swapped so
  // that start and end follow the chain.
  bool open(tag_t member, chain_curve_s *curve) const {
    curve->shown = shown_of(member);
    curve->evaluator.reset(EVC_initialize(curve->shown));
    if (!curve->evaluator || !EVC_ask_curve_limits(curve->evaluator.get(), &curve->t0, &curve->t1))
      return false;
    curve->type = EVC_ask_curve_type(curve->shown);
    curve->reversed = reversed_.count(curve->shown) != 0;
    if (!ends_of(curve->shown, curve->start, curve->end, &curve->closed))
      return false;
    if (curve->reversed)
      std::swap_ranges(curve->start, curve->start + 3, curve->end);
    return true;
  }

  bool is_member(tag_t entity) const { return members_.count(entity) != 0; }

  // The box round a curve's points, grown by the tolerance.
  void box_of(const chain_curve_s &curve, double box[6]) const {
    // Samples 17 evenly spaced parameters from t0 to t1, both included, and widens each
    // coordinate's minimum and maximum by the tolerance.
    constexpr int SAMPLES = 16;
    box[0] = box[1] = box[2] = HUGE_VAL;
    box[3] = box[4] = box[5] = -HUGE_VAL;
    for (int i = 0; i <= SAMPLES; ++i) {
      double p[3];
      EVC_evaluate(curve.evaluator.get(), curve.t0 + (curve.t1 - curve.t0) * i / SAMPLES, p);
      for (int k = 0; k < 3; ++k) {
        box[k] = std::min(box[k], p[k] - tolerance_);
        box[k + 3] = std::max(box[k + 3], p[k] + tolerance_);
      }
    }
  }

  // A curve or edge shown through occurrences is looked for where the
  // displayed part shows it first.
  static tag_t first_occurrence_of(tag_t shown) {
    const std::vector<tag_t> occurrences = OCC_ask_occs_of_entity_in_dp(shown);
    return occurrences.empty() ? shown : occurrences.front();
  }

  // A non-edge with octree bounds asks for neighbours within half its bounding diagonal; otherwise
  // a frustum is built from a box. An edge uses its occurrence's octree bounds when it has a
  // distinct occurrence with bounds, and the sampled box otherwise. A null octree or a failed
  // frustum gives no candidates.
  std::vector<OCTR_tag_t> candidates(const chain_curve_s &curve) {
    if (octree_ == nullptr)
      return {};
    const tag_t looked_for = first_occurrence_of(curve.shown);
    double bounds[6];
    if (!is_edge(curve.shown) && OCTR_ask_object_bounds(octree_, looked_for, bounds)) {
      // For example, bounds spanning 6 by 8 by 0 give a diagonal of 10 and a radius of 5.
      const double radius = std::hypot(bounds[3] - bounds[0], bounds[4] - bounds[1], bounds[5] - bounds[2]) / 2;
      return OCTR_ask_object_neighbors_filtered(octree_, looked_for, radius, searchable, &prefilter_);
    }
    if (!is_edge(curve.shown) || looked_for == curve.shown || !OCTR_ask_object_bounds(octree_, looked_for, bounds))
      box_of(curve, bounds);
    OCTR_frustum_s frustum{};
    if (!OCTR_frustum_of_box(bounds, &frustum))
      return {};
    return OCTR_ask_objects_in_frustum_filtered(octree_, &frustum, searchable, &prefilter_);
  }

  // Without a filter every crossing is accepted; a filter receives the candidate twice plus the
  // crossing point on the chain curve.
  bool accepted(tag_t candidate, const double point[3]) const {
    return filter_ == nullptr || filter_(candidate, candidate, point, filter_data_);
  }

  void add_record(std::vector<record_s> *records, tag_t entity, const chain_curve_s &curve, double parameter) const {
    record_s r{entity, parameter, {0, 0, 0}, 0};
    EVC_evaluate(curve.evaluator.get(), parameter, r.point);
    records->push_back(r);
  }

  void sort_records(const chain_curve_s &curve, std::vector<record_s> *records) const {
    std::stable_sort(records->begin(), records->end(), [&curve](const record_s &a, const record_s &b) {
      return curve.key(a.parameter) < curve.key(b.parameter);
    });
  }

  // The crossings of the chain curve with one curve or edge.
  void crossings(const chain_curve_s &curve, tag_t other_tag, std::vector<record_s> *records) const {
    // Each minimum-distance pair within the tolerance becomes a record at the chain-curve
    // parameter nearest the pair's first point, and the filter may drop it.
    std::vector<MIN_pair_s> pairs;
    if (MIN_object_object(curve.shown, other_tag, tolerance_, &pairs) != 0)
      return;
    std::vector<record_s> found;
    for (const MIN_pair_s &pair : pairs) {
      if (pair.distance > tolerance_)
        continue;
      double closest[3];
      const double t = curve.parameter_near(pair.first, closest);
      record_s r{other_tag, t, {0, 0, 0}, 0};
      EVC_evaluate(curve.evaluator.get(), t, r.point);
      if (accepted(other_tag, r.point))
        found.push_back(r);
    }
    if (found.empty())
      return;
    // After sorting along the chain, a crossing within same_crossing_ of the one before it in
    // sorted order, kept or not, is dropped. For example, points 0.05 apart with same_crossing_
    // 0.1 keep only the first.
    if (found.size() > 1) {
      sort_records(curve, &found);
      std::vector<record_s> kept{found.front()};
      for (std::size_t i = 1; i < found.size(); ++i)
        if (gap(found[i].point, found[i - 1].point) > same_crossing_)
          kept.push_back(found[i]);
      found = std::move(kept);
    }
    other_s other;
    other.evaluator.reset(EVC_initialize(other_tag));
    other.type = EVC_ask_curve_type(other_tag);
    // When the other object has no readable ends, the overlap test is skipped and its crossings
    // are used as found. When it overlaps the chain curve, only the ends of the shared stretch are
    // recorded.
    const bool has_ends = ends_of(other_tag, other.start, other.end, nullptr);
    if (has_ends && overlaps(curve, other, found))
      overlap_ends(curve, other_tag, other, records);
    else
      records->insert(records->end(), found.begin(), found.end());
  }

  // Two lines overlap when parallel, whatever the number of crossings; found is never empty here.
  // Otherwise the types must match or one must be a spline. There must also be at least two
  // crossings, and the chain point midway between the first two (or the second and third) must lie
  // within ON_CURVE of the other.
  bool overlaps(const chain_curve_s &curve, const other_s &other, const std::vector<record_s> &found) const {
    if (other.type == EVC_TYPE_DEGENERATE || other.type == EVC_TYPE_NONE)
      return false;
    if (curve.type == EVC_TYPE_LINE && other.type == EVC_TYPE_LINE) {
      double a[3], b[3];
      for (int k = 0; k < 3; ++k) {
        a[k] = curve.end[k] - curve.start[k];
        b[k] = other.end[k] - other.start[k];
      }
      return parallel(a, b);
    }
    const bool comparable =
        curve.type == other.type || curve.type == EVC_TYPE_SPLINE || other.type == EVC_TYPE_SPLINE;
    if (found.size() < 2 || !comparable)
      return false;
    auto middle_on_other = [&](const record_s &a, const record_s &b) {
      double p[3];
      EVC_evaluate(curve.evaluator.get(), (a.parameter + b.parameter) / 2, p);
      return other.gap_to(p) <= ON_CURVE;
    };
    return middle_on_other(found[0], found[1]) || (found.size() >= 3 && middle_on_other(found[1], found[2]));
  }

  // |a×b|/(|a||b|) is the sine of the angle between a and b, and a zero-length vector is never
  // parallel. For example, a=(1,0,0) and b=(1,0.0005,0) give about 0.0005, which is within 0.001.
  static bool parallel(const double a[3], const double b[3]) {
    const double la = std::hypot(a[0], a[1], a[2]), lb = std::hypot(b[0], b[1], b[2]);
    if (la == 0 || lb == 0)
      return false;
    const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return std::hypot(cross[0], cross[1], cross[2]) / (la * lb) <= PARALLEL_TOLERANCE;
  }

  // The two ends of the stretch the chain curve shares with another.
  void overlap_ends(const chain_curve_s &curve, tag_t other_tag, const other_s &other,
                    std::vector<record_s> *records) const {
    // When both curves are closed, meaning their ends lie within the tolerance, no records are
    // added.
    const double t = tolerance_;
    if (gap(curve.start, curve.end) <= t && gap(other.start, other.end) <= t)
      return;
    double closest[3];
    const double c_start = curve.parameter_near(curve.start, closest);
    const double c_end = curve.parameter_near(curve.end, closest);
    const bool start_on_other = other.gap_to(curve.start) <= t, end_on_other = other.gap_to(curve.end) <= t;
    auto on_curve = [&](const double p[3]) {
      double q[3], tt = 0;
      EVC_ask_closest_point(curve.evaluator.get(), p, &tt, q);
      return std::pair{gap(p, q) <= t, tt};
    };
    // If both chain ends lie on the other, the chain curve runs along it and its own ends are
    // recorded. Otherwise, if both of the other's ends lie on the chain curve, those ends are
    // recorded in chain order. Otherwise one end of each is used, or the chain curve's own ends
    // when neither chain end lies on the other.
    if (start_on_other && end_on_other) {
      add_record(records, other_tag, curve, c_start);
      add_record(records, other_tag, curve, c_end);
      return;
    }
    const auto [other_start_on, t_other_start] = on_curve(other.start);
    const auto [other_end_on, t_other_end] = on_curve(other.end);
    if (other_start_on && other_end_on) {
      const bool in_order = curve.key(t_other_start) <= curve.key(t_other_end);
      add_record(records, other_tag, curve, in_order ? t_other_start : t_other_end);
      add_record(records, other_tag, curve, in_order ? t_other_end : t_other_start);
      return;
    }
    // Takes the other's end that lies on the chain curve; when neither does, the parameter of the
    // other's end is used.
    const double t_q = other_start_on ? t_other_start : t_other_end;
    if (start_on_other) {
      add_record(records, other_tag, curve, c_start);
      add_record(records, other_tag, curve, t_q);
    } else if (end_on_other) {
      add_record(records, other_tag, curve, t_q);
      add_record(records, other_tag, curve, c_end);
    } else {
      add_record(records, other_tag, curve, c_start);
      add_record(records, other_tag, curve, c_end);
    }
  }

  // The edges of a body that come near the chain curve give their crossings.
  void body_crossings(const chain_curve_s &curve, tag_t body, std::vector<record_s> *records) const {
    // Each edge adjacent to the body's kernel tag is tested like a curve when it maps back to a
    // model object that is not a chain member. A body with no kernel tag gives nothing.
    const MK_tag_t kernel_body = es7010_occ(body);
    if (kernel_body == 0)
      return;
    for (MK_tag_t edge : KI_idcoen(kernel_body, KI_ADJ_EDGES)) {
      const tag_t object = pxlook(edge);
      if (object != NULL_TAG && !is_member(object))
        crossings(curve, object, records);
    }
  }

  // The search on one chain curve from a point: sets the sides not known yet.
  void search(tag_t member, const double from[3], side_s out[2]) {
    // Collects crossings on the member's curve from octree candidates that belong to the work part
    // and are not members. It then adds a pick record at the parameter nearest from, sorts by key
    // and takes the nearest untied record on each side of the pick.
    chain_curve_s curve;
    if (!open(member, &curve))
      return;
    double closest[3];
    const double pick_parameter = curve.parameter_near(from, closest);
    std::vector<record_s> records;
    for (OCTR_tag_t candidate : candidates(curve)) {
      const tag_t prototype = prototype_of(candidate);
      if (PART_ask_part_of_object(prototype) != prefilter_.work_part || is_member(prototype) || is_member(candidate))
        continue;
      if (is_body(prototype))
        body_crossings(curve, prototype, &records);
      else if (is_curve(prototype) || is_edge(prototype))
        crossings(curve, prototype, &records);
    }
    // With no crossings, both sides stay as they were.
    if (records.empty())
      return;
    // closest still holds the chain point nearest from, written by parameter_near above.
    record_s pick{NULL_TAG, pick_parameter, {closest[0], closest[1], closest[2]}, 1};
    records.push_back(pick);
    sort_records(curve, &records);
    const auto at = static_cast<std::ptrdiff_t>(
        std::find_if(records.begin(), records.end(), [](const record_s &r) { return r.pick == 1; }) - records.begin());
    const double pick_key = curve.key(pick_parameter);
    // Records at the pick's own parameter, within PARAMETER_TIE, are skipped, so a crossing
    // exactly at the pick point ends neither side.
    auto tied = [&](const record_s &r) { return r.pick == 1 || std::abs(curve.key(r.parameter) - pick_key) <= PARAMETER_TIE; };
    const auto n = static_cast<std::ptrdiff_t>(records.size());
    const record_s *before = nullptr, *after = nullptr;
    for (std::ptrdiff_t i = at - 1; i >= 0 && before == nullptr; --i)
      if (!tied(records[static_cast<std::size_t>(i)]))
        before = &records[static_cast<std::size_t>(i)];
    for (std::ptrdiff_t i = at + 1; i < n && after == nullptr; ++i)
      if (!tied(records[static_cast<std::size_t>(i)]))
        after = &records[static_cast<std::size_t>(i)];
    if (curve.closed) {
      // Round a closed curve, before the first comes the last, and after the last the first.
      for (std::ptrdiff_t i = n - 1; i > at && before == nullptr; --i)
        if (!tied(records[static_cast<std::size_t>(i)]))
          before = &records[static_cast<std::size_t>(i)];
      for (std::ptrdiff_t i = 0; i < at && after == nullptr; ++i)
        if (!tied(records[static_cast<std::size_t>(i)]))
          after = &records[static_cast<std::size_t>(i)];
    }
    // take leaves an already known side alone; out[0] gets the record before the pick and out[1]
    // the record after it.
    auto take = [](side_s &side, const record_s *r) {
      if (side.known || r == nullptr)
        return;
      side.known = true;
      side.connector = r->entity;
      std::copy(r->point, r->point + 3, side.point);
    };
    take(out[0], before);
    take(out[1], after);
  }

  // Follows the chain from an end point of the seed for one side. Each
  // member is searched at most once on a side, so a chain that closes on
  // itself ends.
  void follow(const double end_point[3], int side) {
    // visited starts with the seed, so reaching the seed again ends the walk, as does reaching any
    // member a second time.
    std::unordered_set<tag_t> visited{seed_};
    tag_t current = seed_;
    double at[3] = {end_point[0], end_point[1], end_point[2]};
    for (;;) {
      tag_t next = NULL_TAG;
      // Takes the first member at the current point other than the one just left; a point with no
      // such member ends the walk and leaves the side unknown.
      for (SC_tag_t connected : SC_sort__ask_connected(map_, at))
        if (connected != current) {
          next = connected;
          break;
        }
      if (next == NULL_TAG || next == seed_ || !visited.insert(next).second)
        return;
      side_s found[2];
      search(next, at, found);
      // Any crossing on the next member settles the side; found[0] is taken when known, else
      // found[1].
      const side_s &result = found[0].known ? found[0] : found[1];
      if (result.known) {
        sides_[side] = result;
        return;
      }
      chain_curve_s curve;
      if (!open(next, &curve))
        return;
      // The walk moves to whichever end of next lies farther from the entry point, and a tie goes
      // to the start. For example, with entry (0,0,0), start (0,0,0) and end (5,0,0), the end is
      // farther, so at becomes (5,0,0).
      const bool end_farther = gap(curve.end, at) > gap(curve.start, at) + PARAMETER_TIE;
      std::copy_n(end_farther ? curve.end : curve.start, 3, at);
      current = next;
    }
  }

  // The distance within which minimum-distance pairs count as crossings, points lie on curves and
  // connection-map ends join.
  double tolerance_;
  UI_SC_intersection_filter_fn_t filter_;
  void *filter_data_;
  OCTR_octree_s *octree_;
  prefilter_s prefilter_{};
  double same_crossing_ = 0;
  // Created in file_members from member end points and read by follow.
  SC_sort_connection_map_s *map_ = nullptr;
  // members_ holds every entity standing for a chain member; reversed_ holds the displayed
  // entities of reversed members.
  std::unordered_set<tag_t> members_, reversed_;
  tag_t seed_ = NULL_TAG;
  // Index 0 is the start side and 1 the end side; filled by run.
  side_s sides_[2];
};

} // namespace

// All outputs are set to NULL_TAG and zero points first, so an early return or an unknown side
// reads as no connector. Each connector is written to both its own output and its "again" output.
// Returns a connection-map error, else 0, including when an edge seed has no reference.
int UI_SC_discover_intersections(int count, const tag_t *members, const std::uint8_t *reversed, tag_t seed,
                                 const double pick_point[3], double distance_tolerance,
                                 UI_SC_intersection_filter_fn_t filter, void *filter_data, tag_t *start_connector,
                                 tag_t *end_connector, tag_t *start_connector_again, tag_t *end_connector_again,
                                 double start_point[3], double end_point[3]) {
  *start_connector = *end_connector = *start_connector_again = *end_connector_again = NULL_TAG;
  std::fill_n(start_point, 3, 0.0);
  std::fill_n(end_point, 3, 0.0);
  // An occurrence seed becomes its prototype, and an edge seed is then swapped for its reference
  // entity.
  seed = prototype_of(seed);
  if (RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON))
    ERROR_lprintf("UI_SC_discover_intersections(seed[%d], distance_tolerance[%g])\n", static_cast<int>(seed),
                  distance_tolerance);
  if (is_edge(seed)) {
    seed = MOD_UI_ask_ref_of_disp_entity(seed);
    if (seed == NULL_TAG)
      return 0;
  }
  // The search object frees its connection map however the function returns below.
  search_c search(distance_tolerance, filter, filter_data);
  if (const int error = search.file_members(count, members, reversed); error != 0)
    return error;
  search.run(seed, pick_point);
  const side_s &start = search.side(0), &end = search.side(1);
  *start_connector = *start_connector_again = start.connector;
  *end_connector = *end_connector_again = end.connector;
  std::copy_n(start.point, 3, start_point);
  std::copy_n(end.point, 3, end_point);
  if (RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON))
    ERROR_lprintf("UI_SC_discover_intersections(%d) start_connector [%d] end_connector [%d]\n",
                  static_cast<int>(seed), static_cast<int>(*start_connector), static_cast<int>(*end_connector));
  return 0;
}
