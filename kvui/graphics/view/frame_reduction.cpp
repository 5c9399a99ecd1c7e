// Reduction and culling while a view moves. When frames are too slow,
// objects are reduced: one at a time to their boxes, farthest first, or,
// without boxes, everything outside a sphere round the eye that shrinks and
// grows with the rate. A view with more objects than the big-part limit is
// reduced whole on its first frame. Objects outside the frustum are culled
// in two halves over frames when culling is expensive. Each object's class
// decides how it looks at each level; the display record keeps the level.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "basesvc/session/clock.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/view/frame_display_access.h"
#include "kvui/graphics/view/frame_internal.h"
#include "modeldoc/display/octree.h"

namespace dss_frame {
namespace {

// Rate thresholds are fractions of the target rate; below 0.9 x target a frame is too slow and
// reduction starts.
constexpr float TOO_SLOW = 0.9f;
constexpr float MUCH_TOO_SLOW = 0.5f;
constexpr float SLOW = 0.85f;
constexpr float REDUCE_ALL_BELOW = 0.7f;
// Only above 1.1 x target do reduced objects start coming back; between the two nothing changes.
constexpr float FAST = 1.1f;
constexpr float MUCH_FASTER = 1.3f;
constexpr float FASTER = 1.15f;
constexpr float FAST_FLAG_ABOVE = 1.25f;
// Sphere factor steps when slow: halved below half the target, times the fourth root of a half
// below 0.85 x target, else a small nudge down.
constexpr float HALVE = 0.5f;
constexpr float FOURTH_ROOT_HALF = 0.84090143f;
constexpr float NUDGE_DOWN = 0.9785693f;
// Sphere factor steps when fast: times root two above 1.3 x target, a larger step above 1.15 x
// target, else a small nudge up.
constexpr float ROOT_TWO = 1.4142f;
constexpr float STEP_UP = 1.0905f;
constexpr float NUDGE_UP = 1.0109f;
constexpr float FIRST_SLOW_BELOW = 0.8f;
// Sphere reduction is cut to four objects when the rate is above 0.75 x target and at least five
// would go.
constexpr float PARTIAL_REDUCE_ABOVE = 0.75f;
constexpr std::size_t PARTIAL_REDUCE_FROM = 5;
constexpr std::size_t PARTIAL_REDUCE_COUNT = 4;
constexpr int FAST_SINGLE_BELOW = 6;
// At most a fifth of the reduced count comes back in one restore step.
constexpr float RESTORE_SHARE = 0.2f;
constexpr double ZERO_COORDINATE = 1e-15;
// A resumed motion reduces the whole view again only while under 35% of its objects are reduced.
constexpr double WHOLE_VIEW_SHARE = 0.35;
constexpr double DECREASE_NEAR = 0.7;
constexpr float ADJUST_BUDGET = 0.4f;
constexpr float FIRST_HALF_BUDGET = 0.125f;
constexpr float SECOND_HALF_BUDGET = 0.375f;
constexpr float NET_RATE_SHARE = 0.1f;
constexpr float SKIP_RESET_SLOW = 0.1f;
constexpr int SINGLE_SKIP = 1;
constexpr int SPHERE_SKIP = 2;
constexpr int CENTRE_SPACE = 3;

enum class mode_e { none, reduce, reduce_all, restore };

// The level sits in three bits from bit 16: flags 0x20000 give level 2.
std::uint32_t level_of(std::uint32_t flags) { return (flags & LEVEL_MASK) >> LEVEL_SHIFT; }
// Only the level bits change; a level above 7 is masked off instead of spilling into other bits.
std::uint32_t with_level(std::uint32_t flags, int level) {
  return (flags & ~LEVEL_MASK) | ((static_cast<std::uint32_t>(level) << LEVEL_SHIFT) & LEVEL_MASK);
}

// Asks the object's class for a level; the accepted result goes into
// the record's level bits.
int ask_level(tag_t view, record_s &r, int requested) {
  // Only asks, with the record's level bits as the current level; the callers decide whether to
  // store the answer.
  return change_level(view, r, static_cast<int>(level_of(r.flags)), requested);
}

// Only raises the level: a record already at or above the request is left alone, and a result no
// higher than the current one, such as -1, is dropped.
void reduce_move(tag_t view, record_s &r, int requested) {
  const int current = static_cast<int>(level_of(r.flags));
  if (current >= requested)
    return;
  const int result = ask_level(view, r, requested);
  if (result > current)
    r.flags = with_level(r.flags, result);
}

// Only lowers the level: towards the box nothing is asked at box or full already. Example: at 2
// asking for 1, an answer of 1 is stored, while 2 or -1 is ignored.
void lower_move(tag_t view, record_s &r, int requested) {
  const int current = static_cast<int>(level_of(r.flags));
  if (requested == LEVEL_BOX ? current <= LEVEL_BOX : current == LEVEL_FULL)
    return;
  const int result = ask_level(view, r, requested);
  if (result >= 0 && result < current)
    r.flags = with_level(r.flags, result);
}

void toward_box_move(tag_t view, record_s &r) { lower_move(view, r, LEVEL_BOX); }
void restore_move(tag_t view, record_s &r) { lower_move(view, r, LEVEL_FULL); }

// Without boxes, reduction hides objects outright.
int reduced_level() { return state().settings.show_boxes ? LEVEL_BOX : LEVEL_HIDDEN; }

bool has_priority(tag_t object) { return has_ff_priority(object, state().settings.full_detail_link); }

// Whether an object may be reduced now (`all`: also excluded objects).
bool reducible(tag_t view, const record_s &r, bool all) {
  // Already reduced, culled or hidden objects are not reduced again; with all set, the excluded
  // bit refuses objects too.
  const std::uint32_t blocking = REC_REDUCED | REC_CULLED | REC_HIDDEN | (all ? REC_EXCLUDED : 0);
  if ((r.flags & blocking) != 0 || has_priority(r.object) || !visible_in_view(view, r.object))
    return false;
  // Under work-part priority, objects of the work part stay as they are.
  return state().settings.priority != DSS_rp_work_part || !is_in_work_part(r.object);
}

// Only reductions, not culls, count in the reduced tally; a hidden record keeps its level but
// still gets the flag, and is then written back.
void reduce_one(tag_t view, record_s &r, std::uint32_t flag) {
  state_s &s = state();
  if (flag == REC_REDUCED)
    ++s.reduced;
  if ((r.flags & REC_HIDDEN) == 0)
    reduce_move(view, r, flag == REC_REDUCED ? reduced_level() : LEVEL_HIDDEN);
  r.flags |= flag;
  write_record(view, r);
}

// Objects without a record are passed over; display updates wait until the whole list is done.
void reduce_list(tag_t view, const std::vector<tag_t> &objects, std::uint32_t flag) {
  deferred_updates defer;
  for (tag_t object : objects) {
    record_s r{};
    if (read_record(view, object, &r))
      reduce_one(view, r, flag);
  }
}

void restore_list(tag_t view, const std::vector<tag_t> &objects, std::uint32_t flag, bool forced) {
  state_s &s = state();
  deferred_updates defer;
  // A plain restore applies when forced, for a reduced-flag list or with a target of 0; otherwise
  // the list is culled objects coming back during the motion.
  const bool plain = forced || flag == REC_REDUCED || s.settings.target == 0;
  for (tag_t object : objects) {
    record_s r{};
    if (!read_record(view, object, &r))
      continue;
    if (plain) {
      if (flag == REC_REDUCED)
        --s.reduced;
      if ((r.flags & REC_HIDDEN) == 0)
        restore_move(view, r);
      r.flags &= ~flag;
    } else if (!has_priority(object)) {
      // Back in the frustum during the motion: reduced, not at full detail.
      if (s.settings.show_boxes)
        toward_box_move(view, r);
      // An object brought back this way joins the reduced count unless it was already counted.
      if ((r.flags & REC_REDUCED) == 0) {
        r.flags |= REC_REDUCED;
        ++s.reduced;
      }
      r.flags &= ~REC_CULLED;
    } else {
      if ((r.flags & REC_HIDDEN) == 0)
        restore_move(view, r);
      r.flags &= ~REC_CULLED;
    }
    write_record(view, r);
  }
}

// Unforced, nothing happens while the priority list is empty; returns the last object reduced, 0
// when none, which callers keep as the reference.
tag_t reduce_all(tag_t view, bool forced) {
  if (!forced && ff_priority_list_empty())
    return 0;
  deferred_updates defer;
  tag_t last = 0;
  for (record_s r : records_of(view)) {
    if (!reducible(view, r, true))
      continue;
    reduce_one(view, r, REC_REDUCED);
    last = r.object;
  }
  return last;
}

// Mode 0 counts as wireframe. The setting is doubled or cut to three quarters: 500 becomes 1000 or
// 375, and store_big_part_count keeps it within bounds.
void adjust_big_part_limit(tag_t view, bool increase) {
  state_s &s = state();
  const bool wireframe = display_mode(view) == 0;
  int limit = wireframe ? s.settings.big_wireframe_part_count : s.settings.big_part_count;
  limit = increase ? limit * 2 : limit * 3 / 4;
  store_big_part_count(wireframe, limit);
  if (kvui::checking() && RDEBUG_ask_flag(TOKEN_FRAME_RATE, RDEBUG_FLAG_ON))
    ERROR_lprintf("Fixed frame adjustment: %screased big_part_limit - now %d\n", increase ? "in" : "de", limit);
}

// Frames to skip after work that took part of a frame's budget.
int skip_from_budget(float start, float fraction) {
  // c is the rate the work alone would allow. Example: target 3, fraction 0.4, 0.5 s elapsed gives
  // c 2, under 7.5, so skip = 3 - round(0.8) = 2; with last net rate 3, m = lround(2.8) = 3 wins.
  const state_s &s = state();
  const float elapsed = frame_clock() - start;
  int skip = 0;
  // No measurable time means no frames are skipped.
  if (elapsed <= FLT_MIN)
    return skip;
  const float c = 1.0f / elapsed;
  const auto target = static_cast<float>(s.settings.target);
  if (c < target / fraction)
    skip = static_cast<int>(target - std::round(fraction * c));
  if (c < 10.0f * s.last_net_rate) {
    const int m = static_cast<int>(std::lround(s.last_net_rate - NET_RATE_SHARE * c));
    skip = std::max(skip, m);
  }
  return skip;
}

// A box is min x, y, z followed by max x, y, z.
double diagonal(const double box[6]) {
  return std::hypot(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
}

// The smaller of the model and frustum diagonals, falling back to whichever exists; 0 when neither
// does.
double model_size(const OCTR_frustum_s &frustum) {
  double model[6] = {}, bounds[6] = {};
  const bool have_model = OCTR_ask_model_bounds(DISPLAY_ask_octree(), model);
  const bool have_frustum = DSS_OCTR_ask_frustum_bounds(&frustum, bounds);
  double size = have_model ? diagonal(model) : 0;
  if (have_frustum && (!have_model || size <= 0 || diagonal(bounds) < size))
    size = diagonal(bounds);
  return size;
}

struct filter_s {
  tag_t view;
  std::uint32_t refused;     // any of these bits refuses an object
  std::uint32_t required;    // all of these bits are needed
  bool reducible_only;
  tag_t except;
};

// Refuses the excepted object, objects with no record and those failing the bits; then either the
// reducible test or plain visibility decides.
bool filter_fn(OCTR_tag_t object, void *data) {
  const auto *f = static_cast<const filter_s *>(data);
  if (object == f->except)
    return false;
  record_s r{};
  if (!read_record(f->view, object, &r))
    return false;
  if ((r.flags & f->refused) != 0 || (r.flags & f->required) != f->required)
    return false;
  if (f->reducible_only)
    return reducible(f->view, r, false);
  return visible_in_view(f->view, object);
}

// The nearest object the filter takes; the octree passes over cells where
// no object can meet the filter's flag bits.
OCTR_tag_t nearest_taken(const double point[3], const OCTR_frustum_s &frustum, filter_s &f) {
  // The condition mirrors the filter's bits so the octree can prune cells; filter_fn still checks
  // each object.
  const OCTR_flag_condition_s want{static_cast<int>(f.view), f.required, f.refused, 0};
  return OCTR_ask_nearest_flagged(DISPLAY_ask_octree(), point, &frustum, &want, filter_fn, &f);
}

void centre_box(const double box[6], double point[3]) {
  for (int i = 0; i < 3; ++i)
    point[i] = (box[i] + box[i + 3]) / 2;
}

// The point reduction measures from; without boxes, the nearest object
// shown in the frustum gives it (and, restoring, comes back at once).
bool reference_point(tag_t view, bool restoring, const OCTR_frustum_s &frustum, double point[3]) {
  state_s &s = state();
  // Under view-centre priority, reducing measures from the back point and restoring from the view
  // centre.
  if (s.settings.priority == DSS_rp_view_center) {
    if (!restoring)
      return DSS_OCTR_ask_back_point(static_cast<int>(view), point);
    if (!centre_of_view(view, point))
      return false;
    // Coordinates within 1e-15 of zero are snapped to exactly zero.
    for (int i = 0; i < CENTRE_SPACE; ++i)
      if (std::fabs(point[i]) <= ZERO_COORDINATE)
        point[i] = 0;
    return true;
  }
  // With boxes, reducing measures from the back point and restoring from the front point, so the
  // farthest go first and the nearest come back first.
  if (s.settings.show_boxes)
    return restoring ? DSS_OCTR_ask_front_point(static_cast<int>(view), point)
                     : DSS_OCTR_ask_back_point(static_cast<int>(view), point);
  if (!DSS_OCTR_ask_front_point(static_cast<int>(view), point))
    return false;
  // Only culled and hidden objects are refused, so a reduced object can still give the point.
  filter_s f{view, REC_CULLED | REC_HIDDEN, 0, false, 0};
  const OCTR_tag_t nearest = nearest_taken(point, frustum, f);
  // With no such object, the front point stands.
  if (nearest == 0)
    return true;
  double box[6];
  if (OCTR_ask_object_bounds(DISPLAY_ask_octree(), nearest, box))
    centre_box(box, point);
  record_s r{};
  // Restoring, the reference object comes back at once if it is reduced, unless it is the last
  // reference stored.
  if (restoring && nearest != s.last_reference && read_record(view, nearest, &r) && (r.flags & REC_REDUCED))
    restore_list(view, {nearest}, REC_REDUCED, false);
  return true;
}

void reduce_step(tag_t view, float r, float target, float saved_factor, double radius, const double point[3],
                 const OCTR_frustum_s &frustum) {
  state_s &s = state();
  OCTR_octree_s *octree = DISPLAY_ask_octree();
  filter_s f{view, REC_REDUCED | REC_CULLED | REC_HIDDEN, 0, true, 0};
  // With boxes, one object goes per step: the nearest candidate to the reference point.
  if (s.settings.show_boxes) {
    const OCTR_tag_t nearest = nearest_taken(point, frustum, f);
    if (nearest != 0) {
      reduce_list(view, {nearest}, REC_REDUCED);
      s.last_reference = nearest;
    }
    s.adjust_skip = SINGLE_SKIP;
    return;
  }
  std::vector<OCTR_tag_t> outside = OCTR_ask_objects_outside_sphere(octree, point, radius, filter_fn, &f);
  // Example: target 3, rate 2.4 (above 2.25) and seven objects outside: only four are reduced and
  // the factor is put back, so the sphere does not shrink.
  if (r > PARTIAL_REDUCE_ABOVE * target && outside.size() >= PARTIAL_REDUCE_FROM) {
    outside.resize(PARTIAL_REDUCE_COUNT);
    s.factor = saved_factor;
  }
  reduce_list(view, std::vector<tag_t>(outside.begin(), outside.end()), REC_REDUCED);
  // A single reduced object becomes the reference.
  if (outside.size() == 1)
    s.last_reference = outside.front();
  if (!outside.empty())
    s.adjust_skip = SPHERE_SKIP;
}

void restore_step(tag_t view, float saved_factor, double radius, const double point[3],
                  const OCTR_frustum_s &frustum) {
  state_s &s = state();
  OCTR_octree_s *octree = DISPLAY_ask_octree();
  // Only reduced objects are taken; with boxes the last reference is refused.
  filter_s f{view, 0, REC_REDUCED, false, s.settings.show_boxes ? s.last_reference : 0};
  if (s.settings.show_boxes) {
    const OCTR_tag_t nearest = nearest_taken(point, frustum, f);
    if (nearest == 0)
      return;
    restore_list(view, {nearest}, REC_REDUCED, false);
    s.last_reference = 0;
    s.adjust_skip = SINGLE_SKIP;
    return;
  }
  std::vector<OCTR_tag_t> taken;
  // When fast with fewer than six reduced, only the nearest object comes back.
  if (s.fast && s.reduced < FAST_SINGLE_BELOW) {
    const OCTR_tag_t nearest = nearest_taken(point, frustum, f);
    if (nearest != 0)
      taken.push_back(nearest);
    if (nearest != 0 && nearest == s.last_reference)
      s.last_reference = 0;
  } else {
    f.except = s.last_reference;
    // Otherwise every candidate within the radius of the point comes back, except the last
    // reference.
    taken = OCTR_ask_point_neighbors_filtered(octree, point, radius, &frustum, filter_fn, &f);
  }
  // A fifth of the reduced count, at least 1. Example: 12 reduced gives 2; five found exceeds 2.4,
  // so two come back and the factor is put back.
  const auto share = static_cast<std::size_t>(std::max(1, static_cast<int>(static_cast<float>(s.reduced) * RESTORE_SHARE)));
  if (taken.size() > static_cast<std::size_t>(static_cast<float>(s.reduced) * RESTORE_SHARE)) {
    taken.resize(std::min(taken.size(), share));
    s.factor = saved_factor;
  }
  // When the last reference alone is found, nothing is restored.
  if (taken.size() == 1 && taken.front() == s.last_reference)
    taken.clear();
  restore_list(view, std::vector<tag_t>(taken.begin(), taken.end()), REC_REDUCED, false);
  if (!taken.empty())
    s.adjust_skip = SPHERE_SKIP;
}

} // namespace

bool whole_view_reduction_check(tag_t view) {
  state_s &s = state();
  const int n = entity_count(view);
  const int limit = s.big_part_limit;
  // Above the limit, the whole view is reduced on the first frame of a fresh motion, or on a
  // resumed one while the reduced share is small, e.g. 200 of 800 objects.
  if (n > limit) {
    bool going = false;
    if (!s.resumed) {
      // Without a resume only the first frame can trigger it, and first_frame is cleared either
      // way.
      going = s.first_frame;
      s.first_frame = false;
    } else if (n >= 1 && static_cast<double>(s.reduced) / n < WHOLE_VIEW_SHARE) {
      going = true;
      s.resumed = false;
    }
    if (!going)
      return false;
    reduce_all(view, true);
    s.limit_increase = true;
    arm_end_of_motion();
    return true;
  }
  // Under the limit but above 70% of it, e.g. 351 to 500 objects for a limit of 500, the limit is
  // marked for a decrease.
  if (n > limit * DECREASE_NEAR)
    s.limit_decrease = true;
  return false;
}

bool first_slow_frame(tag_t view) {
  state_s &s = state();
  const auto target = static_cast<float>(s.settings.target);
  // This needs a target, the first frame and a measured net rate.
  if (target == 0 || !s.first_frame || s.last_net_rate <= NOTHING_MEASURED)
    return false;
  if (s.last_rate >= target * FIRST_SLOW_BELOW)
    return false;
  s.first_frame = false;
  if (!ff_priority_list_empty())
    reduce_all(view, true);
  // The end of motion is armed so the reductions are undone later.
  arm_end_of_motion();
  return true;
}

void adaptive_reduction(tag_t view, float r) {
  state_s &s = state();
  const auto target = static_cast<float>(s.settings.target);
  if (target == 0 || r <= NOTHING_MEASURED)
    return;
  const float start = frame_clock();
  const float saved_factor = s.factor;
  mode_e mode = mode_e::none;
  if (r < TOO_SLOW * target) {
    mode = mode_e::reduce;
    if (!s.settings.show_boxes) {
      const float by = r < MUCH_TOO_SLOW * target ? HALVE : r < SLOW * target ? FOURTH_ROOT_HALF : NUDGE_DOWN;
      // Example: target 3, rate 1.2 is under 1.5, so a factor of 1 becomes 0.5; it never goes
      // below 0.05.
      s.factor = std::max(s.factor * by, LEAST_FACTOR);
    } else if (s.reduced == 0 && r < REDUCE_ALL_BELOW * target) {
      mode = mode_e::reduce_all;
    }
    // The limit is cut only when marked and the rate is well under the target.
    if (s.limit_decrease && r < REDUCE_ALL_BELOW * target)
      adjust_big_part_limit(view, false);
    s.limit_decrease = false;
  } else {
    // With nothing reduced, or the rate at most 1.1 x target, nothing comes back.
    if (s.reduced == 0 || r <= FAST * target) {
      arm_end_of_motion();
      return;
    }
    mode = mode_e::restore;
    if (!s.settings.show_boxes) {
      const float by = r > MUCH_FASTER * target ? ROOT_TWO : r > FASTER * target ? STEP_UP : NUDGE_UP;
      s.factor = std::min(s.factor * by, MOST_FACTOR);
      // The fast flag is set only above 1.25 x target and selects single-object restoring.
      s.fast = r > FAST_FLAG_ABOVE * target;
    }
    if (s.limit_increase && r > MUCH_FASTER * target)
      adjust_big_part_limit(view, true);
    s.limit_increase = false;
  }
  OCTR_frustum_s frustum{};
  DSS_OCTR_ask_view_frustum(static_cast<int>(view), &frustum);
  // With boxes the radius is unused; otherwise it is the factor times the model size.
  const double radius = s.settings.show_boxes ? 0 : s.factor * model_size(frustum);
  double point[3] = {0, 0, 0};
  reference_point(view, mode == mode_e::restore, frustum, point);
  if (mode == mode_e::reduce_all) {
    s.last_reference = reduce_all(view, true);
    s.adjust_skip = SINGLE_SKIP;
  } else if (mode == mode_e::reduce) {
    reduce_step(view, r, target, saved_factor, radius, point, frustum);
  } else {
    restore_step(view, saved_factor, radius, point, frustum);
  }
  // The skip is at least what the work's share of the frame calls for.
  s.adjust_skip = std::max(s.adjust_skip, skip_from_budget(start, ADJUST_BUDGET));
  arm_end_of_motion();
}

void adjust_skip_for_rate(float net_rate) {
  state_s &s = state();
  const auto target = static_cast<float>(s.settings.target);
  // A waiting skip is dropped below 0.1 x target or, without boxes, at or above 1.25 x target.
  if (s.adjust_skip > 0 &&
      (net_rate < SKIP_RESET_SLOW * target || (!s.settings.show_boxes && net_rate >= FAST_FLAG_ABOVE * target)))
    s.adjust_skip = 0;
}

void culling_pass(tag_t view, bool forced) {
  state_s &s = state();
  // Unforced passes count the skip down and do nothing.
  if (!forced && s.cull_skip > 0) {
    --s.cull_skip;
    return;
  }
  OCTR_frustum_s frustum{};
  if (!DSS_OCTR_ask_view_frustum(static_cast<int>(view), &frustum))
    return;
  OCTR_octree_s *octree = DISPLAY_ask_octree();
  float start = frame_clock();
  // First half: objects outside the frustum that are not yet reduced, culled or hidden are culled.
  if (forced || !s.second_half_pending) {
    filter_s f{view, REC_REDUCED | REC_CULLED | REC_HIDDEN, 0, false, 0};
    // The octree passes over cells whose objects are all culled already.
    const OCTR_flag_condition_s want{static_cast<int>(view), f.required, f.refused, 0};
    const std::vector<OCTR_tag_t> outside =
        OCTR_ask_flagged_objects_outside_frustum(octree, &frustum, &want, filter_fn, &f);
    reduce_list(view, std::vector<tag_t>(outside.begin(), outside.end()), REC_CULLED);
    s.cull_skip = skip_from_budget(start, FIRST_HALF_BUDGET);
    // When the first half used too much of the frame, the second half waits for a later frame.
    if (!forced && s.cull_skip > 0) {
      s.second_half_pending = true;
      arm_end_of_motion();
      return;
    }
    // The clock restarts so the second half is measured against its own budget.
    start = frame_clock();
  }
  s.second_half_pending = false;
  filter_s f{view, 0, REC_CULLED, false, 0};
  // Only cells holding a culled object are visited.
  const OCTR_flag_condition_s want{static_cast<int>(view), f.required, f.refused, 0};
  const std::vector<OCTR_tag_t> inside = OCTR_ask_flagged_objects_in_frustum(octree, &frustum, &want, filter_fn, &f);
  // A forced pass restores plainly; otherwise objects come back reduced.
  restore_list(view, std::vector<tag_t>(inside.begin(), inside.end()), REC_CULLED, forced);
  s.cull_skip = skip_from_budget(start, SECOND_HALF_BUDGET);
  // A forced pass is the restore's own: arming again would restore for ever.
  if (!forced)
    arm_end_of_motion();
}

void restore_reduced(tag_t view, bool limited) {
  state_s &s = state();
  std::vector<tag_t> views;
  if (view != 0)
    views.push_back(view);
  else
    views = all_views();
  // The limit per view is the multiplier x "Fixed Frame Big Part Count".
  const long limit = static_cast<long>(s.multiplier) * s.settings.big_part_count;
  deferred_updates defer;
  for (tag_t v : views) {
    long restored = 0;
    for (record_s r : records_of(v)) {
      if ((r.flags & REC_REDUCED) == 0)
        continue;
      restore_move(v, r);
      // Objects no longer visible or flagged hidden are switched off after the restore.
      if (!visible_in_view(v, r.object) || (r.flags & REC_HIDDEN) != 0)
        visibility_off(v, r);
      r.flags &= ~REC_REDUCED;
      --s.reduced;
      write_record(v, r);
      if (limited) {
        if (restored > limit)
          break;
        ++restored;
      }
    }
  }
  // The count is floored at 0, as it drops for every restored record.
  s.reduced = std::max(s.reduced, 0);
  update_ws_needed();
}

// Culled flags are cleared everywhere, but only visible, unhidden objects have their level brought
// back to full.
void uncull_in(tag_t view) {
  for (record_s r : records_of(view)) {
    if ((r.flags & REC_CULLED) == 0)
      continue;
    if (visible_in_view(view, r.object) && (r.flags & REC_HIDDEN) == 0)
      restore_move(view, r);
    r.flags &= ~REC_CULLED;
    write_record(view, r);
  }
}

void uncull_all() {
  deferred_updates defer;
  for (tag_t view : all_views())
    uncull_in(view);
  update_ws_needed();
}

// Unlike uncull_all, no workstation update is requested here.
void uncull_view(tag_t view) {
  deferred_updates defer;
  uncull_in(view);
}

} // namespace dss_frame
