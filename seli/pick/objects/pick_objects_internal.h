// What the pick tests of the drawn object kinds share among themselves:
// the annotation distance context, the text-box test, and the guard that
// keeps the pick view's frame.
#pragma once
#include <kvui/sel_pick.h>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/pick_records.h"
#include "numerics/mtx.h"

#include <cstring>

namespace sel_objects {

// Distances at or below this count as an exact hit.
inline constexpr double EXACT_HIT = 1e-10;
// Start of a search for the nearest piece.
inline constexpr double FAR_AWAY = 1e20;
// Start of a tool-path or annotation-group search.
inline constexpr double FAR_AWAY_GROUP = 1e19;
// An outline edge this short (squared) cannot hold the pick inside it.
inline constexpr double DEGENERATE_EDGE_SQ = 1e-20;

// Keeps the rotation and perspective factor of the pick-space transform
// and puts them back when it goes, whatever way the measurement ends.
class pick_frame_guard_s {
public:
  pick_frame_guard_s() { save(rotation_, &factor_); }
  ~pick_frame_guard_s() { restore(rotation_, factor_); }
  pick_frame_guard_s(const pick_frame_guard_s &) = delete;
  pick_frame_guard_s &operator=(const pick_frame_guard_s &) = delete;
  const double *rotation() const { return rotation_; }
  double factor() const { return factor_; }

  static void save(double rotation[9], double *factor);
  static void restore(const double rotation[9], double factor);

private:
  double rotation_[9];
  double factor_;
};

// The working record of one annotation measurement.
struct SEL__annot_dist_ctx_s {
  MTX4_s frame_to_model;
  MTX4_s frame_to_view;
  double origin[3];
  double nearest[2];
  double best;
  tag_t *object;
  SEL_selected_object_s record;
  int type;
  int subtype;
  tag_t view;
  tag_t view_sequence;
  int inside;
  bool hit;
  bool transformed;
  double saved_rotation[9];
  double saved_factor;
};

void SEL__init_annot_dist_ctx(tag_t view, const MTX4_s *transform, SEL__annot_dist_ctx_s *ctx,
                              SEL_selected_object_s *record);

// The four corners (x, y) at depth z, through the matrix when given,
// measured as an outline: inside is set when the pick lies within it.
bool SEL__dist_sq_to_text_box(const double pick[2], const MTX4_s *frame_to_model,
                              const double corners[4][2], double z, SEL_z_check_s *zc,
                              double *best, double nearest[2], int *inside);

// Exchanges the rotation and perspective factor of the pick-space
// transform with those saved in the context.
void SEL__swap_pick_frame(SEL__annot_dist_ctx_s *ctx);
// The nearest member of a user symbol drawn from other objects.
tag_t SEL__dist_sq_to_symbol(SEL__annot_dist_ctx_s *ctx, const double pick[2], SEL_z_check_s *zc);

// A box's four model-space corners through a transform (w clamped).
void transform_box(const MTX4_s *transform, double box[4][3]);

// An arc's data as the kernels take it.
inline bool arc_data(tag_t arc, SEL_arc_data_s *out) {
  double d[6];
  if (!ES_ask_data_of_arc(arc, d))
    return false;
  *out = SEL_arc_data_s{d[0], d[1], {d[2], d[3], d[4]}, d[5]};
  return true;
}

inline void pick_frame_guard_s::save(double rotation[9], double *factor) {
  std::memcpy(rotation, entsel.R, sizeof entsel.R);
  *factor = entsel.f;
}
inline void pick_frame_guard_s::restore(const double rotation[9], double factor) {
  std::memcpy(entsel.R, rotation, sizeof entsel.R);
  entsel.f = factor;
}

} // namespace sel_objects

// The hit point a facet face pick kept with its candidate (its
// application data), in the body's space; false for none. Each release
// keeps its own hit record.
bool SEL__facet_hit_point(const void *hit, double point[3]);
