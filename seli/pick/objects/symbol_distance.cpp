// User symbols drawn from other objects (curves, nested annotations, text
// notes, leaders) and the text object, a box of text lines measured line
// by line.
#include "pick_objects_internal.h"

#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "seli/pick/sel_pick_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sel_objects {
namespace {

constexpr int LINE_TYPE = 3;
constexpr int ARC_TYPE = 5;
constexpr int CONIC_TYPE = 6;
constexpr int SPLINE_TYPE = 9;
constexpr int ANNOTATION_TYPE = 25;
// Annotation members of any other subtype are skipped.
constexpr bool measured_annotation_subtype(int subtype) {
  return subtype == 6 || subtype == 11 || subtype == 12;
}
// Text positions start behind the text's header.
constexpr int FIRST_TEXT_POSITION = 4;
// Room for line lengths grows sixteen entries at a time.
constexpr std::size_t LINE_ROOM_STEP = 16;
constexpr int MOST_TEXT_POSITIONS = 1 << 16;
// When kj201's angle belongs to this kind, the text runs along (cos, sin) and its unit is the
// height. Otherwise it runs along (sin, -cos) and its unit is the width.
constexpr int ALONG_BASELINE_KIND = 1;

bool SEL__keep_nearer_member(double d, tag_t *member_out, SEL__annot_dist_ctx_s *ctx, const double near[2],
                 tag_t member) {
  // The comparison is strict, so a NaN or a tie never replaces the kept member. The function
  // returns whether it replaced it.
  if (!(d < ctx->best))
    return false;
  ctx->best = d;
  ctx->nearest[0] = near[0];
  ctx->nearest[1] = near[1];
  *member_out = member;
  return true;
}

} // namespace

// Two calls in a row leave everything as it was. A measurement bracketed by a pair therefore runs
// in the context's saved frame and returns the pick frame unchanged.
void SEL__swap_pick_frame(SEL__annot_dist_ctx_s *ctx) {
  double rotation[9], factor = 0;
  pick_frame_guard_s::save(rotation, &factor);
  pick_frame_guard_s::restore(ctx->saved_rotation, ctx->saved_factor);
  std::copy_n(rotation, 9, ctx->saved_rotation);
  ctx->saved_factor = factor;
}

tag_t SEL__dist_sq_to_symbol(SEL__annot_dist_ctx_s *ctx, const double pick[2],
                             SEL_z_check_s *zc) {
  const tag_t symbol = *ctx->object;
  ctx->best = FAR_AWAY;
  ANN_symbol_data_s *data = nullptr;
  if (!ANN_SYMBOL_ask_symbol_data(symbol, &data))
    return 0;
  // Only line ends and arc centres are moved through the part occurrence.
  const tag_t occurrence = OCC_is_occurrence(symbol) ? OCC_ask_part_occurrence(symbol) : 0;
  // Both matrices are null when the context is not transformed.
  const MTX4_s *depth_matrix = ctx->transformed ? &ctx->frame_to_model : nullptr;
  const MTX4_s *screen_matrix = ctx->transformed ? &ctx->frame_to_view : nullptr;
  tag_t nearest_member = 0;
  double d = FAR_AWAY; // shared by every member's measurement
  auto through_occurrence = [&](double p[3]) {
    if (occurrence != 0)
      OCC_transform_point(occurrence, p);
  };
  const int members = ANN_SYMBOL_ask_member_count(data);
  for (int i = 0; i < members; ++i) {
    const tag_t member = ANN_SYMBOL_ask_member(data, i);
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(member, &type, &subtype);
    double near[2] = {0, 0};
    bool r = false;
    switch (type) {
    case LINE_TYPE: {
      double a[3], b[3];
      if (!ES_ask_coordinates_of_line(member, a, b))
        continue;
      through_occurrence(a);
      through_occurrence(b);
      // Lines and splines are measured in the saved frame. Arcs, conics and annotations are
      // measured in the current one, through the explicit matrices.
      SEL__swap_pick_frame(ctx);
      r = SEL_dist_sq_to_line(a, b, pick, zc, &d, near);
      SEL__swap_pick_frame(ctx);
      if (r)
        SEL__keep_nearer_member(d, &nearest_member, ctx, near, member);
      break;
    }
    case ARC_TYPE: {
      SEL_arc_data_s arc{};
      if (!arc_data(member, &arc))
        continue;
      through_occurrence(arc.center);
      bool at_centre = false;
      r = SEL_dist_sq_to_arc(member, depth_matrix, screen_matrix, pick, &arc, zc, false, &d, near,
                             &at_centre);
      // An arc or conic hit reported at its centre is not kept.
      if (r && !at_centre)
        SEL__keep_nearer_member(d, &nearest_member, ctx, near, member);
      break;
    }
    case CONIC_TYPE: {
      bool at_centre = false;
      r = SEL__dist_sq_to_conic(member, subtype, depth_matrix, zc, false, &d, near, &at_centre,
                                pick, screen_matrix);
      if (r && !at_centre)
        SEL__keep_nearer_member(d, &nearest_member, ctx, near, member);
      break;
    }
    case SPLINE_TYPE:
      SEL__swap_pick_frame(ctx);
      r = SEL_dist_sq_to_spline(member, pick, zc, &d, near);
      SEL__swap_pick_frame(ctx);
      if (r)
        SEL__keep_nearer_member(d, &nearest_member, ctx, near, member);
      break;
    case ANNOTATION_TYPE:
      if (!measured_annotation_subtype(subtype))
        continue;
      r = SEL_dist_sq_to_annotation(screen_matrix, member, pick, zc, ctx->view, &d, near);
      if (r)
        SEL__keep_nearer_member(d, &nearest_member, ctx, near, member);
      break;
    default:
      break;
    }
  }
  const int notes = ANN_SYMBOL_ask_text_note_count(data);
  // Text notes are measured after the members, and a zero note tag is skipped.
  for (int i = 0; i < notes; ++i) {
    const tag_t note = ANN_SYMBOL__ask_text_note_tag(data, i);
    double near[2] = {0, 0};
    if (note != 0 &&
        SEL_dist_sq_to_annotation(screen_matrix, note, pick, zc, ctx->view, &d, near))
      SEL__keep_nearer_member(d, &nearest_member, ctx, near, note);
  }
  ANN_SYMBOL_free_symbol_data(data);

  // Leaders belong to the symbol itself, so a nearer leader makes the symbol's own tag the result.
  // Without any kept member, the result is 0.
  SEL__swap_pick_frame(ctx);
  double leader = FAR_AWAY, near[2] = {0, 0};
  const bool leaders = SEL_dist_sq_to_annotation_leaders(symbol, zc, pick, near, &leader);
  SEL__swap_pick_frame(ctx);
  if (leaders)
    SEL__keep_nearer_member(leader, &nearest_member, ctx, near, symbol);
  return nearest_member;
}

int SEL__count_text_lines(tag_t tag, int *longest, std::vector<int> *lengths) {
  *longest = 0;
  lengths->clear();
  // Each line takes at least two positions (itself and its separator),
  // and no text is longer than the longest a text object holds: the walk
  // ends even on a text that never reports an empty line.
  int position = FIRST_TEXT_POSITION;
  while (position < MOST_TEXT_POSITIONS) {
    // A length of zero or less ends the text.
    const int length = es1321(tag, position);
    if (length <= 0)
      break;
    if (lengths->size() == lengths->capacity())
      lengths->reserve(lengths->size() + LINE_ROOM_STEP);
    lengths->push_back(length);
    *longest = std::max(*longest, length);
    // Stops before the next position would pass the cap. At position 4, a length of 65532 is at
    // least 65536-4, so the loop ends after recording that line.
    if (length >= MOST_TEXT_POSITIONS - position)
      break;
    // The next line begins after this line's length plus its separator.
    position += length + 1;
  }
  return static_cast<int>(lengths->size());
}

} // namespace sel_objects

using namespace sel_objects;

bool SEL__dist_sq_to_text_object(SEL_selected_object_s *candidate, const MTX4_s *transform,
                                 SEL__pick_s *pick_record, SEL_z_check_s *zc, double *dist,
                                 double nearest[2]) {
  const tag_t tag = candidate->eid;
  const double *pick = pick_record->offset_point;
  SEL__annot_dist_ctx_s ctx{};
  // The context takes the current pick view from entsel.view.
  SEL__init_annot_dist_ctx(entsel.view, transform, &ctx, candidate);
  const int kind = kj200(tag);
  const double angle = kj201(tag);
  double w = 0, h = 0, g = 0;
  kj202(tag, &w, &h, &g);
  double depth = 0, k[4][2] = {};
  es1323(tag, &depth, k);
  // The text origin is corner k[1], at the text's depth.
  ctx.origin[0] = k[1][0];
  ctx.origin[1] = k[1][1];
  ctx.origin[2] = depth;

  int longest = 0;
  std::vector<int> lengths;
  const int count = SEL__count_text_lines(tag, &longest, &lengths);

  const bool along = kind == ALONG_BASELINE_KIND;
  const double u[2] = {along ? std::cos(angle) : std::sin(angle),
                       along ? std::sin(angle) : -std::cos(angle)};
  const double unit = along ? h : w;
  const double *start = along ? k[2] : k[3];
  const double *far = along ? k[3] : k[2];
  // run(n) is n units plus n-1 gaps. With unit 2, gap 0.5 and n 3, it is 2.5*3-0.5 = 7.
  auto run = [&](int n) { return (unit + g) * n - g; };
  const double q[2] = {start[0] + run(longest) * u[0], start[1] + run(longest) * u[1]};
  // q lies at the end of the longest line from start. dd, from q to the far corner, spans the text
  // across its lines.
  const double dd[2] = {far[0] - q[0], far[1] - q[1]};

  // Text with no lines is measured at the centre of its bounds.
  if (count == 0)
    return SEL__dist_sq_to_bounds_center(pick_record, nearest, zc, dist);

  const MTX4_s *f2m = ctx.transformed ? &ctx.frame_to_model : nullptr;
  if (count == 1) {
    const double box[4][2] = {{start[0], start[1]},
                              {q[0], q[1]},
                              {q[0] + dd[0], q[1] + dd[1]},
                              {start[0] + dd[0], start[1] + dd[1]}};
    int inside = 0;
    ctx.hit = SEL__dist_sq_to_text_box(pick, f2m, box, depth, zc, &ctx.best, ctx.nearest, &inside);
  } else {
    for (int i = 0; i < count; ++i) {
      // Strips run from the start + D side towards the start for text
      // along its baseline, else from the start towards start + D.
      const double a = along ? 1.0 - static_cast<double>(i) / count : static_cast<double>(i) / count;
      // With 4 lines along the baseline, strip 0 runs from a=1 to b=0.75 and strip 3 from 0.25 to
      // 0.
      const double b = along ? a - 1.0 / count : a + 1.0 / count;
      // Each strip is only as long as its own line.
      const double l = run(lengths[static_cast<std::size_t>(i)]);
      const double s0[2] = {start[0] + a * dd[0], start[1] + a * dd[1]};
      const double s1[2] = {start[0] + b * dd[0], start[1] + b * dd[1]};
      const double strip[4][2] = {{s0[0], s0[1]},
                                  {s0[0] + l * u[0], s0[1] + l * u[1]},
                                  {s1[0] + l * u[0], s1[1] + l * u[1]},
                                  {s1[0], s1[1]}};
      int inside = 0;
      if (SEL__dist_sq_to_text_box(pick, f2m, strip, depth, zc, &ctx.best, ctx.nearest, &inside))
        ctx.hit = true;
      // The loop stops at the first strip that holds the pick. Earlier strips may still have set
      // best.
      if (inside != 0)
        break;
    }
  }
  *dist = ctx.best;
  nearest[0] = ctx.nearest[0];
  nearest[1] = ctx.nearest[1];
  return ctx.hit;
}
