// Tolerance features: a tolerance instance by its frames, dimensions and
// boxes; a complex instance by its tolerance instances; a table instance
// by its tabular note; any other by its annotation or box; then the
// feature's leaders. Errors of the tolerancing library are offered to it
// for recovery.
#include "pick_objects_internal.h"

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "seli/pick/sel_pick_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace sel_objects {
namespace {

// Outside the tolerancing application a table is ranked a little behind
// the same table measured directly.
constexpr double TABLE_OUTSIDE_TOLERANCING = 0.00001;
// Identity instances of these kinds are never measured by their feature info boxes.
constexpr int IDENT_KINDS_WITHOUT_INFO[] = {2, 3};

// The visitors share this through their void pointer. nearest points at the caller's array, so
// every take writes straight to the output.
struct tol_ctx_s {
  MTX4_s transform;
  SEL_z_check_s *zc;
  const double *pick;
  double *nearest;
  double best;
  tag_t view;
  bool hit;
  bool transformed;
  const MTX4_s *matrix() const { return transformed ? &transform : nullptr; }
};

void take(tol_ctx_s &c, double d, const double near[2]) {
  c.best = d;
  c.nearest[0] = near[0];
  c.nearest[1] = near[1];
}

// Returns true only on an exact hit, which is recorded as distance 0. hit follows the kernel's
// verdict, whatever the distance.
bool measure_fcf(tag_t fcf, void *data) {
  auto &c = *static_cast<tol_ctx_s *>(data);
  double d = FAR_AWAY, near[2] = {0, 0};
  if (SEL_dist_sq_to_fcf(c.matrix(), fcf, c.zc, c.pick, near, &d))
    c.hit = true;
  if (std::fabs(d) <= EXACT_HIT) {
    take(c, 0, near);
    return true;
  }
  if (d < c.best)
    take(c, d, near);
  return false;
}

// Always returns false. Like a feature control frame, an exact hit is recorded as 0.
bool measure_dimension(tag_t dimension, void *data) {
  auto &c = *static_cast<tol_ctx_s *>(data);
  double d = FAR_AWAY, near[2] = {0, 0};
  if (SEL_dist_sq_to_annotation(c.matrix(), dimension, c.pick, c.zc, c.view, &d, near))
    c.hit = true;
  if (std::fabs(d) <= EXACT_HIT)
    take(c, 0, near);
  else if (d < c.best)
    take(c, d, near);
  return false;
}

// A box moved to where the feature shows it, through the view transform.
bool measure_box(tol_ctx_s &c, tag_t feature, double box[4][3], double *incoming, double near[2]) {
  // The box is first moved to the feature's display place, then taken through the view transform,
  // and only then measured.
  TOL_FEAT__translate_box(box, feature);
  transform_box(c.matrix(), box);
  return SEL_dist_sq_to_3d_box(box, c.pick, c.zc, incoming, near);
}

void measure_tolerance_instance(tol_ctx_s &c, tag_t feature) {
  TOL_FEAT__for_all_fcf_instances(feature, measure_fcf, &c);
  TOL_FEAT__for_all_dim_instances(feature, measure_dimension, &c);
  bool first = false, second = false, items = false;
  TOL_FEAT_ask_display(feature, &first, &second, &items);
  double local = FAR_AWAY; // carries over from one box to the next
  auto one_box = [&](double box[4][3]) {
    double near[2] = {0, 0};
    // A box counts only when its kernel succeeds and beats the current best.
    if (measure_box(c, feature, box, &local, near) && local < c.best)
      take(c, local, near); // boxes bring distance, never a hit of their own
  };
  double box[4][3];
  if (first && TOL_FEAT_ask_box(feature, 1, box))
    one_box(box);
  if (second && TOL_FEAT_ask_box(feature, 2, box))
    one_box(box);
  if (items)
    for (int i = 0, n = TOL_FEAT_ask_item_box_count(feature); i < n; ++i)
      if (TOL_FEAT_ask_item_box(feature, i, box))
        one_box(box);
}

bool measure_member(tag_t member, void *data) {
  auto &c = *static_cast<tol_ctx_s *>(data);
  // Members that are not tolerance instances are skipped. The return is true once best reaches
  // EXACT_HIT.
  if (TOL_FEAT_ask_instance_kind(member) == TOL_FEAT_TOLERANCE_INSTANCE)
    measure_tolerance_instance(c, member);
  return c.best <= EXACT_HIT;
}

void measure_other_instance(tol_ctx_s &c, tag_t feature) {
  const tag_t annotation = TOL_FEAT_ask_annotation(feature);
  if (annotation != 0) {
    measure_dimension(annotation, &c);
  } else {
    double box[4][3];
    if (ANNOT_ask_box(feature, box)) {
      transform_box(c.matrix(), box);
      double d = c.best, near[2] = {0, 0};
      // This box's verdict replaces whatever hit held before.
      c.hit = SEL_dist_sq_to_3d_box(box, c.pick, c.zc, &d, near);
      if (d < c.best)
        take(c, d, near);
    }
  }
  const bool ident = TOL_FEAT_ask_instance_kind(feature) == TOL_FEAT_IDENT_INSTANCE;
  const int kind = ident ? TOL_FEAT_ask_ident_kind(feature) : 0;
  // The feature info boxes are skipped when the show flag is off or when an identity instance has
  // a listed kind. Non-identity instances read as kind 0.
  if (!TOL_FEAT_ask_show_feat_info(feature) || kind == IDENT_KINDS_WITHOUT_INFO[0] ||
      kind == IDENT_KINDS_WITHOUT_INFO[1])
    return;
  double nearest_box = FAR_AWAY, near_box[2] = {0, 0};
  // Identity instances try boxes 1 and 2, and every other instance tries box 1 only.
  for (int which = 1; which <= (ident ? 2 : 1); ++which) {
    double box[4][3];
    if (!TOL_FEAT_ask_box(feature, which, box))
      continue;
    double d = FAR_AWAY, near[2] = {0, 0};
    // hit ends as the verdict of the last box measured, not of the nearest one.
    c.hit = measure_box(c, feature, box, &d, near);
    if (d < nearest_box) {
      nearest_box = d;
      near_box[0] = near[0];
      near_box[1] = near[1];
    }
  }
  if (c.hit && nearest_box < c.best)
    take(c, nearest_box, near_box);
}

// Tracing needs both a positive checking level and the debug flag set.
bool tracing() { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag("TOL_FEAT - Instance", RDEBUG_FLAG_ON); }

constexpr std::size_t TRACE_LINE_ROOM = 256;

// A trace line on standard output and in the error log.
__attribute__((format(printf, 1, 2))) void trace(const char *format, ...) {
  char line[TRACE_LINE_ROOM];
  va_list args;
  va_start(args, format);
  // vsnprintf truncates a longer line to 255 characters.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fputs(line, stdout);
  ERROR_lprintf("%s", line);
}

void measure_table_instance(tol_ctx_s &c, tag_t feature) {
  double d = FAR_AWAY, near[2] = {0, 0};
  c.hit = SEL__dist_sq_to_tabular_note(c.matrix(), TOL_FEAT_ask_table(feature), c.zc, c.pick,
                                       near, &d);
  if (c.hit)
    take(c, TOL_FEAT_in_tolerancing() ? d : d + TABLE_OUTSIDE_TOLERANCING, near);
}

} // namespace
} // namespace sel_objects

using namespace sel_objects;

bool TOL_FEAT_distance_sq(tag_t tag, SEL_z_check_s *zc, const double pick[2], tag_t view,
                          double nearest[2], double *dist) {
  if (tracing())
    trace("TOL_FEAT_instance: distance_sq\n");
  tol_ctx_s c{};
  c.zc = zc;
  c.pick = pick;
  c.nearest = nearest;
  c.best = FAR_AWAY;
  c.view = view;
  const SEL_view_data_s view_data{view, 0};
  // The feature's transform is asked with the given view and a zero sequence.
  c.transformed = SEL_ask_obj_transform(tag, &view_data, &c.transform);
  try {
    switch (TOL_FEAT_ask_instance_kind(tag)) {
    case TOL_FEAT_TOLERANCE_INSTANCE:
      measure_tolerance_instance(c, tag);
      break;
    case TOL_FEAT_COMPLEX_INSTANCE:
      TOL_FEAT_visit_members(tag, measure_member, &c);
      break;
    case TOL_FEAT_TABLE_INSTANCE:
      measure_table_instance(c, tag);
      break;
    default:
      measure_other_instance(c, tag);
      break;
    }
    // The leaders count where they are nearer than what the feature's
    // own elements gave.
    double leader = FAR_AWAY, leader_near[2] = {0, 0};
    const bool leaders = SEL_dist_sq_to_annotation_leaders(tag, zc, pick, leader_near, &leader);
    // When nothing hit, *dist is left as the caller had it unless a leader is used.
    if (c.hit)
      *dist = c.best;
    if (leaders && (!c.hit || leader < c.best)) {
      *dist = leader;
      nearest[0] = leader_near[0];
      nearest[1] = leader_near[1];
      c.hit = true;
    }
    if (tracing()) {
      trace("TOL_FEAT_instance: distance_sq\n");
      trace("  Closest Position:   %g %g\n", nearest[0], nearest[1]);
      trace("  Distance:           %g\n", *dist);
      trace("  Z check status:     %s\n", c.hit ? "ok" : "outside");
    }
    return c.hit;
  } catch (ERROR_exception_s &error) {
    // Errors the recovery does not accept propagate. Accepted ones return the hit so far, and dist
    // and nearest may hold partial results.
    if (!TOL_FEAT_v18_qrm_proj_error_recover(error.code(), "TOL_FEAT_distance_sq", tag))
      throw;
    error.set_handled(true);
    return c.hit;
  }
}
