// Pick tests of objects that carry leaders, boxes and tables: the leaders
// of an annotation, annotation boxes, feature control frames (frame box,
// texts, leaders) and tabular notes.
#include "pick_objects_internal.h"

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "seli/pick/sel_pick_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sel_objects {

// A null transform leaves the four corners as given.
void transform_box(const MTX4_s *transform, double box[4][3]) {
  if (transform != nullptr)
    SEL_transform_pos(transform, 4, box);
}

namespace {

// A tabular note with no size of its own is drawn this large.
constexpr double SMALLEST_TABLE_SIZE = 0.0625;
// A box measured from here on is not a hit.
constexpr double NO_BOX_DISTANCE = 1e20;

struct leader_walk_s {
  const MTX4_s *transform;
  SEL_z_check_s *zc;
  const double *pick;
  double *nearest;
  double best;
  bool hit;
  tag_t occurrence;
};

// The leader's walk starts from the best so far, so only segments at or nearer than it change the
// nearest point; the hit flag, once set, stays.
void measure_leader(tag_t leader, void *data) {
  auto *w = static_cast<leader_walk_s *>(data);
  double d = w->best;
  if (SEL_dist_sq_to_leader(w->transform, leader, w->occurrence, w->zc, w->pick, w->nearest, &d)) {
    w->hit = true;
    w->best = std::min(w->best, d);
  }
}

struct segment_walk_s {
  const MTX4_s *transform;
  SEL_z_check_s *zc;
  const double *pick;
  double *nearest;
  double best;
  bool hit;
  tag_t occurrence;
};

// Ends go through the object transform first, then the occurrence's, before the line test.
void measure_segment(const double start[3], const double end[3], void *data) {
  auto *w = static_cast<segment_walk_s *>(data);
  double ends[2][3] = {{start[0], start[1], start[2]}, {end[0], end[1], end[2]}};
  if (w->transform != nullptr)
    SEL_transform_pos(w->transform, 2, ends);
  if (w->occurrence != 0) {
    OCC_transform_point(w->occurrence, ends[0]);
    OCC_transform_point(w->occurrence, ends[1]);
  }
  double d = FAR_AWAY, near[2] = {0, 0};
  // A segment counts only when the line test passes its depth check; with <=, a later segment at
  // equal distance replaces an earlier one.
  if (SEL_dist_sq_to_line(ends[0], ends[1], w->pick, w->zc, &d, near) && d <= w->best) {
    w->best = d;
    w->nearest[0] = near[0];
    w->nearest[1] = near[1];
    w->hit = true;
  }
}

struct text_walk_s {
  SEL_z_check_s *zc;
  const double *pick;
  double best;
  double nearest[2];
  bool hit;
  bool exact;
};

void measure_text(tag_t text, void *data) {
  auto *w = static_cast<text_walk_s *>(data);
  // Once a text has been hit almost exactly, the remaining texts are skipped.
  if (text == 0 || w->exact)
    return;
  double d = FAR_AWAY, near[2] = {0, 0};
  if (SEL__dist_sq_to_annot_3d_box(nullptr, text, w->zc, w->pick, near, &d))
    w->hit = true;
  // Best distance and nearest point follow the smallest distance seen whether or not the box test
  // answered a hit; within EXACT_HIT the distance is set to 0.
  if (std::fabs(d) <= EXACT_HIT) {
    w->best = 0;
    w->nearest[0] = near[0];
    w->nearest[1] = near[1];
    w->exact = true;
  } else if (d < w->best) {
    w->best = d;
    w->nearest[0] = near[0];
    w->nearest[1] = near[1];
  }
}

// The distance is preset to NO_BOX_DISTANCE and written only on success; a missing box or a failed
// test answers false, and the 3D variant also rejects a distance of NO_BOX_DISTANCE or more, which
// the plain one accepts.
bool box_distance(tag_t tag, const MTX4_s *transform, SEL_z_check_s *zc, const double pick[2],
                  double nearest[2], double *dist, bool far_is_miss) {
  *dist = NO_BOX_DISTANCE;
  double box[4][3];
  if (!ANNOT_ask_box(tag, box))
    return false;
  transform_box(transform, box);
  double d = NO_BOX_DISTANCE;
  if (!SEL_dist_sq_to_3d_box(box, pick, zc, &d, nearest))
    return false;
  if (far_is_miss && d >= NO_BOX_DISTANCE)
    return false;
  *dist = d;
  return true;
}

} // namespace
} // namespace sel_objects

using namespace sel_objects;

bool SEL_dist_sq_to_annotation_leaders(tag_t tag, SEL_z_check_s *zc, const double pick[2],
                                       double nearest[2], double *dist) {
  if (tag == 0)
    return false;
  // An occurrence is measured through its prototype's leaders, with the part occurrence moving
  // each segment; a null prototype or no leaders answers false with the distance untouched.
  tag_t owner = tag, occurrence = 0;
  if (OCC_is_occurrence(tag)) {
    owner = OCC_ask_prototype(tag);
    occurrence = OCC_ask_part_occurrence(tag);
    if (owner == 0)
      return false;
  }
  if (ANNOT_ask_leader_count(owner) == 0)
    return false;
  MTX4_s transform{};
  const SEL_view_data_s view{entsel.view, 0};
  // The transform is asked of the tag itself, in the current entsel view.
  const bool transformed = SEL_ask_obj_transform(tag, &view, &transform);
  // The walk starts at FAR_AWAY, and that value reaches the caller's distance even when no leader
  // is hit.
  leader_walk_s walk{transformed ? &transform : nullptr, zc, pick, nearest, FAR_AWAY, false,
                     occurrence};
  ANNOT_for_all_leaders(owner, measure_leader, &walk);
  *dist = walk.best;
  return walk.hit;
}

bool SEL_dist_sq_to_leader(const MTX4_s *transform, tag_t leader, tag_t occurrence,
                           SEL_z_check_s *zc, const double pick[2], double nearest[2],
                           double *dist) {
  // The incoming distance is the threshold a segment must meet, so callers set it first; it is
  // replaced only on a hit.
  segment_walk_s walk{transform, zc, pick, nearest, *dist, false, occurrence};
  LEADER_for_all_segments(leader, measure_segment, &walk);
  if (walk.hit)
    *dist = walk.best;
  return walk.hit;
}

bool SEL__dist_sq_to_annot_box(tag_t tag, const MTX4_s *transform, SEL_z_check_s *zc,
                               const double pick[2], double nearest[2], double *dist) {
  return box_distance(tag, transform, zc, pick, nearest, dist, false);
}

bool SEL__dist_sq_to_annot_3d_box(const MTX4_s *transform, tag_t tag, SEL_z_check_s *zc,
                                  const double pick[2], double nearest[2], double *dist) {
  return box_distance(tag, transform, zc, pick, nearest, dist, true);
}

// A frame is measured by its box, then its texts, then its leaders. Each
// later stage that hits may take the distance over, but only where it is
// nearer: a far leader must not hide that the pick lies on the frame.
bool SEL_dist_sq_to_fcf(const MTX4_s *transform, tag_t tag, SEL_z_check_s *zc,
                        const double pick[2], double nearest[2], double *dist) {
  if (ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag("FCF", RDEBUG_FLAG_ON)) {
    std::fputs("FCF: distance_sq\n", stdout);
    ERROR_lprintf("FCF: distance_sq\n");
  }
  *dist = FAR_AWAY;
  bool hit = false;
  double box[4][3];
  double s = FAR_AWAY;
  if (FCF_ask_frame_box(tag, box)) {
    transform_box(transform, box);
    if (SEL_dist_sq_to_3d_box(box, pick, zc, &s, nearest)) {
      *dist = s;
      hit = true;
    }
  }
  // A frame box hit at distance 0 or less means the pick is on the frame, so texts and leaders are
  // not looked at.
  if (hit && s <= 0)
    return true;

  // Texts are measured without the transform, and take over only when there was no box hit or they
  // are nearer.
  text_walk_s texts{zc, pick, FAR_AWAY, {0, 0}, false, false};
  FCF_for_all_app_text(tag, measure_text, &texts);
  if (texts.hit && (!hit || texts.best < *dist)) {
    *dist = texts.best;
    nearest[0] = texts.nearest[0];
    nearest[1] = texts.nearest[1];
    hit = true;
  }

  double leader = FAR_AWAY, leader_near[2] = {0, 0};
  if (SEL_dist_sq_to_annotation_leaders(tag, zc, pick, leader_near, &leader) &&
      (!hit || leader < *dist)) {
    *dist = leader;
    nearest[0] = leader_near[0];
    nearest[1] = leader_near[1];
    hit = true;
  }
  return hit;
}

bool SEL__dist_sq_to_tabular_note(const MTX4_s *, tag_t note, SEL_z_check_s *zc,
                                  const double pick[2], double nearest[2], double *dist) {
  // The transform is ignored; margin, origin and sizes come from the prototype of an occurrence,
  // and a failed margin read counts as 0.
  const tag_t owner = OCC_is_occurrence(note) ? OCC_ask_prototype(note) : note;
  *dist = FAR_AWAY;
  double margin = 0;
  if (!TABNOT_ask_section_margin(owner, &margin))
    margin = 0;
  double origin[3] = {0, 0, 0}, s1 = 0, s2 = 0;
  TABNOT_ask_origin(owner, origin);
  TABNOT_ask_sizes(owner, &s1, &s2);
  if (std::fabs(s1) <= EXACT_HIT)
    s1 = SMALLEST_TABLE_SIZE;
  if (std::fabs(s2) <= EXACT_HIT)
    s2 = SMALLEST_TABLE_SIZE;
  const double c = margin;
  // Corners in the note's plane: x runs from -margin to margin + s2, y from margin down to -margin
  // - s1; margin 0.1, s1 1, s2 2 give (-0.1, 0.1), (2.1, 0.1), (2.1, -1.1), (-0.1, -1.1).
  const double local[4][2] = {{-c, c}, {c + s2, c}, {c + s2, -c - s1}, {-c, -c - s1}};
  double frame[9];
  ES_ask_matrix_values_of_entity(owner, frame);
  double box[4][3];
  // Each corner is the origin plus x times the frame's first row and y times its second.
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k)
      box[i][k] = origin[k] + local[i][0] * frame[k] + local[i][1] * frame[3 + k];
  double d = NO_BOX_DISTANCE;
  // A failed test or a distance of NO_BOX_DISTANCE or more is a miss, with the distance left at
  // FAR_AWAY.
  if (!SEL_dist_sq_to_3d_box(box, pick, zc, &d, nearest) || d >= NO_BOX_DISTANCE)
    return false;
  *dist = d;
  return true;
}
