// The distance from the pick to an annotation drawn from planar pieces:
// its text blocks first, then, unless the pick lies inside a block, its
// lines and arcs; the nearest piece wins, and an annotation none of whose
// pieces passes its depth check is measured at its origin.
#include "pick_objects_internal.h"

#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "seli/pick/sel_pick_internal.h"

#include <algorithm>
#include <vector>

namespace sel_objects {
namespace {

constexpr int ANNOTATION_TYPE = 25;
constexpr int DRAFTING_TYPE = 26;
constexpr int USER_SYMBOL_SUBTYPE = 10;
// Room for this many pick points is made in measure_pick_points, and the reported count is cut to
// it.
constexpr int MOST_PICK_POINTS = 4096;
constexpr int ADDITIONAL_LINES = 2;

// Moves a frame point into model space only when the context holds a transform; otherwise the
// point is left as given.
void to_model(const SEL__annot_dist_ctx_s &ctx, double p[3]) {
  if (ctx.transformed)
    SEL_transform_pos(&ctx.frame_to_model, 1, reinterpret_cast<double(*)[3]>(p));
}

// Only a strictly nearer piece wins, so of two at equal distance the first measured stays; the hit
// flag takes the winner's depth result, so a nearer piece that fails it turns the hit back to
// false.
void keep_if_nearer(SEL__annot_dist_ctx_s &ctx, double d, const double near[2], bool result) {
  if (d < ctx.best) {
    ctx.best = d;
    ctx.nearest[0] = near[0];
    ctx.nearest[1] = near[1];
    ctx.hit = result;
  }
}

// The text blocks, until the pick is found inside one.
void measure_text_blocks(SEL__annot_dist_ctx_s &ctx, tag_t tag, const double pick[2],
                         SEL_z_check_s *zc) {
  // Blocks are numbered from 1.
  const int blocks = es2682(tag, 3);
  for (int i = 1; i <= blocks; ++i) {
    ANN_text_block_s block{};
    double height = 0;
    if (!es_ftn_ask_txtbl1_data(tag, i, &block, &height) || !(height > 0))
      continue;
    double corners[4][2];
    DIM__compute_box_corners(&block, corners);
    int inside = 0;
    // Updates ctx.best and ctx.nearest in place when an edge is nearer; a true answer sets the hit
    // flag, which nothing in this loop clears.
    if (SEL__dist_sq_to_text_box(pick, ctx.transformed ? &ctx.frame_to_model : nullptr, corners,
                                 ctx.origin[2], zc, &ctx.best, ctx.nearest, &inside))
      ctx.hit = true;
    // Once the pick is inside a block the later blocks are not measured, and the caller also skips
    // lines and arcs.
    if (inside != 0) {
      ctx.inside = 1;
      return;
    }
  }
  ctx.inside = 0;
}

void measure_lines(SEL__annot_dist_ctx_s &ctx, tag_t tag, const double pick[2],
                   SEL_z_check_s *zc) {
  // Lines and their segments are counted from 1; each segment starts from FAR_AWAY and is compared
  // with the best only in keep_if_nearer.
  const int lines = es2682(tag, 1);
  for (int i = 1; i <= lines; ++i) {
    const int segments = ANN_LINE_ask_segment_count(tag, i);
    for (int j = 1; j <= segments; ++j) {
      double ends[4];
      if (!ANN_LINE_ask_end_points(tag, i, j, ends))
        continue;
      double a[3] = {ends[0], ends[1], ctx.origin[2]}, b[3] = {ends[2], ends[3], ctx.origin[2]};
      to_model(ctx, a);
      to_model(ctx, b);
      double pa[3], pb[3], d = FAR_AWAY, near[2] = {0, 0};
      SEL__model_to_pick_space(a, pa);
      SEL__model_to_pick_space(b, pb);
      const bool r = SEL_dist_sq_to_line_in_view(pa, pb, pick, zc, &d, near);
      keep_if_nearer(ctx, d, near, r);
    }
  }
  // Only the drafting type has additional lines, read from the prototype of an occurrence and
  // measured with the model-space line test rather than the in-view one.
  if (ctx.type != DRAFTING_TYPE)
    return;
  const tag_t owner = OCC_is_occurrence(tag) ? OCC_ask_prototype(tag) : tag;
  for (int index = 1; index <= ADDITIONAL_LINES; ++index) {
    double ends[2][3];
    if (!ANNOT_ask_additional_line(owner, index, ends))
      continue;
    to_model(ctx, ends[0]);
    to_model(ctx, ends[1]);
    double d = FAR_AWAY, near[2] = {0, 0};
    const bool r = SEL_dist_sq_to_line(ends[0], ends[1], pick, zc, &d, near);
    keep_if_nearer(ctx, d, near, r);
  }
}

void measure_arcs(SEL__annot_dist_ctx_s &ctx, tag_t tag, const double pick[2],
                  SEL_z_check_s *zc) {
  const int arcs = es2682(tag, 2);
  // With a transform and depth flags above zero the arc test is given tag 0 instead of the
  // annotation; the matrices are passed whenever a transform exists.
  const tag_t depth_tag = ctx.transformed && zc != nullptr && zc->flags > 0 ? 0 : tag;
  for (int i = 1; i <= arcs; ++i) {
    double centre[2];
    if (!ANN_ARC_ask_center(tag, i, centre))
      continue;
    const double radius = ANN_ARC_ask_radius(tag, i);
    const int segments = ANN_ARC_ask_segment_count(tag, i);
    for (int j = 1; j <= segments; ++j) {
      double angles[2];
      if (!ANN_ARC_ask_angles_of_segment(tag, i, j, angles))
        continue;
      SEL_arc_data_s arc{angles[0], angles[1], {centre[0], centre[1], ctx.origin[2]}, radius};
      // Unlike lines, each arc segment starts from the best so far, and selection at the centre is
      // not allowed here.
      double d = ctx.best, near[2] = {0, 0};
      bool at_centre = false;
      const bool r = SEL_dist_sq_to_arc(depth_tag, ctx.transformed ? &ctx.frame_to_model : nullptr,
                                        ctx.transformed ? &ctx.frame_to_view : nullptr, pick, &arc,
                                        zc, false, &d, near, &at_centre);
      keep_if_nearer(ctx, d, near, r);
    }
  }
}

// A user symbol defined by pick points: the nearest point on screen.
bool measure_pick_points(SEL__annot_dist_ctx_s &ctx, tag_t tag, const double pick[2],
                         SEL_z_check_s *zc, double *dist) {
  // Any earlier distance is dropped; the winner is the point nearest the pick in screen x and y
  // only.
  ctx.best = FAR_AWAY;
  std::vector<double> room(3 * MOST_PICK_POINTS);
  auto *points = reinterpret_cast<double(*)[3]>(room.data());
  const int n = std::min(ANN_USRSYM_ask_pick_points(tag, ctx.origin, points, MOST_PICK_POINTS),
                         MOST_PICK_POINTS);
  double chosen[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    double screen[3] = {points[i][0], points[i][1], points[i][2]};
    if (ctx.transformed)
      SEL_transform_pos(&ctx.frame_to_view, 1, reinterpret_cast<double(*)[3]>(screen));
    else
      b705(points[i], screen);
    const double dx = screen[0] - pick[0], dy = screen[1] - pick[1];
    if (dx * dx + dy * dy < ctx.best) {
      ctx.best = dx * dx + dy * dy;
      ctx.nearest[0] = screen[0];
      ctx.nearest[1] = screen[1];
      std::copy_n(points[i], 3, chosen);
    }
  }
  *dist = ctx.best;
  // The depth check runs on the winner's local point; with no points it runs on (0, 0, 0) and the
  // distance stays FAR_AWAY.
  return SEL__check_local_point_depth(tag, chosen, zc);
}

} // namespace

// With a transform, composes the entity's own matrix, the transform and the active view sequence's
// 4x4 matrix into frame-to-model and frame-to-view; without one it calls b703 on the tag instead.
void SEL__init_annot_dist_ctx(tag_t view, const MTX4_s *transform, SEL__annot_dist_ctx_s *ctx,
                              SEL_selected_object_s *record) {
  const tag_t tag = record->eid;
  ctx->view = view;
  ctx->view_sequence = DISPLAY_ask_tag_of_active_vseq(static_cast<int>(view));
  ctx->transformed = transform != nullptr;
  if (transform != nullptr) {
    MTX3_s frame{};
    MTX4_s view_matrix{};
    ES_ask_matrix_values_of_entity(tag, frame.m);
    DSS_VIEW_ask_4x4(ctx->view_sequence, view_matrix.m);
    SEL_compose_xform_mtx(&frame, transform, &view_matrix, &ctx->frame_to_model,
                          &ctx->frame_to_view);
  } else {
    b703(tag);
  }
  // The context points at the record's id, so the record must outlive every use of the context.
  ctx->object = &record->eid;
  ctx->type = record->type;
  ctx->subtype = record->subtype;
  ctx->best = FAR_AWAY;
  ctx->inside = 0;
  ctx->hit = false;
}

bool SEL__dist_sq_to_text_box(const double pick[2], const MTX4_s *frame_to_model,
                              const double corners[4][2], double z, SEL_z_check_s *zc,
                              double *best, double nearest[2], int *inside) {
  // Five entries: the fifth repeats the first, so edge i runs from corner i to corner i + 1 and
  // the loop closes.
  double model[5][3], screen[5][3];
  for (int i = 0; i < 4; ++i) {
    model[i][0] = corners[i][0];
    model[i][1] = corners[i][1];
    model[i][2] = z;
  }
  if (frame_to_model != nullptr)
    SEL_transform_pos(frame_to_model, 4, model);
  for (int i = 0; i < 4; ++i)
    SEL__model_to_pick_space(model[i], screen[i]);
  std::copy_n(model[0], 3, model[4]);
  std::copy_n(screen[0], 3, screen[4]);
  auto edge_sq = [&](int i) {
    const double dx = screen[i + 1][0] - screen[i][0], dy = screen[i + 1][1] - screen[i][1],
                 dz = screen[i + 1][2] - screen[i][2];
    return dx * dx + dy * dy + dz * dz;
  };
  // If either of the first two edges is no longer than the degenerate limit, the box is never
  // inside and its edges are measured instead.
  const bool degenerate = edge_sq(0) <= DEGENERATE_EDGE_SQ || edge_sq(1) <= DEGENERATE_EDGE_SQ;
  *inside = !degenerate && SEL_is_inside_rectangle(pick, screen) ? 1 : 0;
  bool result = true;
  // Edges are measured when outside, or when depth flags are set even if inside; the result stays
  // false unless some edge beats the incoming best, so a block farther than an earlier one answers
  // false.
  if (*inside == 0 || (zc != nullptr && zc->flags >= 1)) {
    result = false;
    for (int i = 0; i < 4; ++i) {
      double d = FAR_AWAY, near[2] = {0, 0};
      const bool r = SEL_dist_sq_to_line_in_view(screen[i], screen[i + 1], pick, zc, &d, near);
      if (d < *best) {
        *best = d;
        nearest[0] = near[0];
        nearest[1] = near[1];
        result = r;
      }
    }
    if (!result && *inside != 0) {
      // The nearest edge is clipped away: the pick is not inside what shows.
      *inside = 0;
      return false;
    }
  }
  // Inside with flags of 0 skips the edges: distance 0, nearest point at the pick, result true.
  if (*inside != 0) {
    *best = 0;
    nearest[0] = pick[0];
    nearest[1] = pick[1];
  }
  return result;
}

} // namespace sel_objects

using namespace sel_objects;

bool SEL_dist_sq_to_annotation(const MTX4_s *transform, tag_t tag, const double pick[2],
                               SEL_z_check_s *zc, tag_t view, double *dist, double nearest[2]) {
  const pick_frame_guard_s frame;
  SEL__annot_dist_ctx_s ctx{};
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  SEL_initialize_selected_object(&ctx.record, tag, type, subtype);
  SEL__init_annot_dist_ctx(view, transform, &ctx, &ctx.record);
  std::copy_n(frame.rotation(), 9, ctx.saved_rotation);
  ctx.saved_factor = frame.factor();
  ANN_ask_origin(tag, ctx.origin);

  bool result = false;
  // User symbols take their own paths: those not answered by ANN_USRSYM_is_sbf go to
  // SEL__dist_sq_to_symbol, the rest to their pick points; every other annotation is measured by
  // text blocks, then lines and arcs.
  if (type == ANNOTATION_TYPE && subtype == USER_SYMBOL_SUBTYPE) {
    if (!ANN_USRSYM_is_sbf(tag)) {
      result = SEL__dist_sq_to_symbol(&ctx, pick, zc) != 0;
      *dist = ctx.best;
    } else {
      result = measure_pick_points(ctx, tag, pick, zc, dist);
    }
  } else {
    measure_text_blocks(ctx, tag, pick, zc);
    if (ctx.inside == 0) {
      measure_lines(ctx, tag, pick, zc);
      measure_arcs(ctx, tag, pick, zc);
    }
    *dist = ctx.best;
    result = ctx.hit;
  }
  if (result) {
    nearest[0] = ctx.nearest[0];
    nearest[1] = ctx.nearest[1];
    return true;
  }
  // With no hit, the origin taken to model space is measured as a point, and its distance and
  // nearest point replace what the pieces left.
  double origin[3] = {ctx.origin[0], ctx.origin[1], ctx.origin[2]};
  to_model(ctx, origin);
  return SEL_dist_sq_to_point(origin, pick, zc, dist, nearest);
}

bool SEL__dist_sq_to_flat_box(const double pick[2], const double corners[4][2], double z,
                              SEL_z_check_s *zc, double *best, double nearest[2], int *inside) {
  return SEL__dist_sq_to_text_box(pick, nullptr, corners, z, zc, best, nearest, inside);
}
