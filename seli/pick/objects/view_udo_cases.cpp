// The dispatcher's cases that do more than call a kernel: views (type 60),
// measured against their outline, sides or boundary curves, and
// user-defined objects (type 191), which measure themselves through their
// class's selection method.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <source_location>

#include "basesvc/errors/error.h"
#include "commonkit/rtenv.h"
#include "kvui/base/reports.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "modeldoc/display/view_placement.h"
#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

constexpr int VIEW_TYPE = 60;
constexpr int UDO_TYPE = 191;
constexpr double OUTSIDE_MIN = 1e-10;
// The most NULL_TAG boundary-segment notes given in a whole run, counted across views and calls.
constexpr int NOTES_SHOWN = 10;
// Gesture-mask bits under which a view is never picked by its border.
constexpr std::uint32_t BORDER_NOT_FOR = 0x33;

// fetch_add returns the count before the increment, so notes go out for counts 0 to 9 and then
// stop.
std::atomic<int> null_segment_notes{0};

struct outline_s {
  // Centre and half extents, so the outline spans centre minus half to centre plus half on each
  // axis.
  double centre[2];
  double half[2];
};

// The view's outline and the pick position in the same frame: a drawing
// view's sheet against the pick in view coordinates, any other view's box
// against the pick in pick space.
outline_s outline_of(tag_t view, const SEL__pick_s *pick, double p[2]) {
  const double *b = pick->object_box;
  double sizes[2];
  const tag_t drawing = VIEW_ask_type(view) == VIEW_TYPE_DRAWING ? DWG_ask_drawing_of_view(view) : 0;
  if (drawing != 0 && ds4050(drawing, sizes)) {
    p[0] = pick->point[0];
    p[1] = pick->point[1];
    // The sheet's corner is at the origin: sizes[1] gives the x extent and sizes[0] the y extent.
    return outline_s{{sizes[1] / 2, sizes[0] / 2}, {sizes[1] / 2, sizes[0] / 2}};
  }
  p[0] = pick->offset_point[0];
  p[1] = pick->offset_point[1];
  // The object box shifted by entsel.T, matching the pick's offset point.
  return outline_s{{(b[0] + b[2]) / 2 + entsel.T[0], (b[1] + b[3]) / 2 + entsel.T[1]},
                   {(b[2] - b[0]) / 2, (b[3] - b[1]) / 2}};
}

// Each boundary curve measured as the context's current candidate, from
// the distance so far; the nearer wins. The candidate names the view again
// afterwards.
bool nearer_boundary_curve(SEL__pick_s *pick, tag_t view, double nearest[2], double *distance) {
  KVUI_selection_s *context = pick->context;
  SEL_selected_object_s spare{};
  SEL_selected_object_s &candidate = context != nullptr ? context->candidate : spare;
  // Copied before the loop so the candidate can be put back to the view after each curve.
  const SEL_selected_object_s the_view = candidate;
  bool nearer = false;
  for (const tag_t curve : VIEW_ask_boundary_segments(view, false)) {
    if (curve == NULL_TAG) {
      if (kvui::checking() && null_segment_notes.fetch_add(1) < NOTES_SHOWN)
        kvui::note_checking("View %u has a NULL_TAG boundary segment\n", view);
      continue;
    }
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(curve, &type, &subtype);
    SEL_initialize_selected_object(&candidate, curve, type, subtype);
    candidate.int_flag = 0;
    // Starting from the distance so far, a curve counts only when it measures strictly nearer.
    double d = *distance, at[2] = {0, 0};
    if (SEL__compute_candidate_distance(pick, &candidate, &d, at) && d < *distance) {
      *distance = d;
      // The curve's nearest point shifted by entsel.T into the same frame as the view's nearest
      // point.
      nearest[0] = at[0] + entsel.T[0];
      nearest[1] = at[1] + entsel.T[1];
      nearer = true;
    }
    candidate = the_view;
  }
  return nearer;
}

} // namespace

bool SEL__dist_sq_to_view_border(std::uint16_t *int_flag, SEL__pick_s *pick, double nearest[2],
                                 double *distance) {
  if (int_flag == nullptr || pick == nullptr || nearest == nullptr || distance == nullptr)
    return false;
  const double *b = pick->object_box;
  // The box centre stays the nearest point unless a boundary curve proves nearer.
  nearest[0] = (b[0] + b[2]) / 2 + entsel.T[0];
  nearest[1] = (b[1] + b[3]) / 2 + entsel.T[1];
  // The context's current candidate names the view when it has one; otherwise the pick's own view
  // is used.
  const tag_t view = pick->context != nullptr && pick->context->candidate.eid != NULL_TAG
                         ? pick->context->candidate.eid
                         : pick->view;
  double p[2];
  const outline_s o = outline_of(view, pick, p);
  const double off[2] = {p[0] - o.centre[0], p[1] - o.centre[1]};
  // E.g. half width 10 and an offset of 13 give dx = 3; with dy = 0 the distance is 9, outside the
  // outline, so true is returned with no flag bits.
  const double dx = std::max(std::fabs(off[0]) - o.half[0], 0.0);
  const double dy = std::max(std::fabs(off[1]) - o.half[1], 0.0);
  *distance = dx * dx + dy * dy;
  if (*distance > OUTSIDE_MIN)
    return true; // outside the outline
  *distance = off[0] * off[0] + off[1] * off[1];
  std::uint16_t bits = 0;
  if (VIEW_do_clipping(static_cast<int>(view))) {
    bits = SEL__VIEW_AT_CENTRE;
    if (nearer_boundary_curve(pick, view, nearest, distance))
      bits |= SEL__VIEW_BORDER_NEARER;
  } else {
    // Squared gaps to the nearer vertical and horizontal sides; e.g. halves (10, 5) and offset (8,
    // 1) give a = 4, c = 16 against a centre distance of 65, so the border wins at 4.
    const double a = (o.half[0] - std::fabs(off[0])) * (o.half[0] - std::fabs(off[0]));
    const double c = (o.half[1] - std::fabs(off[1])) * (o.half[1] - std::fabs(off[1]));
    if (a < *distance || c < *distance) {
      *distance = std::min(a, c);
      bits = SEL__VIEW_BORDER_NEARER;
    } else {
      bits = SEL__VIEW_AT_CENTRE;
    }
  }
  *int_flag |= bits;
  return true;
}

bool SEL__dist_sq_to_udo(SEL_dist_request_s *request) {
  if (request == nullptr)
    return false;
  int flag = 0;
  const int class_id = UDOBJ_ask_class_id_of_tag(request->object, &flag);
  const UDOBJ_method_t method = UDOBJ_ask_method(class_id, UDOBJ_SELECTION_METHOD);
  if (method == nullptr)
    return false;
  // The method runs where a program of the public interface may: the
  // environment is put back however the method ends.
  struct environment_guard {
    int saved = RTENV_ask_env();
    ~environment_guard() { RTENV_set_env(saved); }
  } environment;
  // Each environment code listed is mapped to one the method runs under; any other code is
  // reported and left as it is.
  switch (environment.saved) {
  case 1:
  case 2:
    break;
  case 3:
  case 5:
    RTENV_set_env(2);
    break;
  case 4:
    RTENV_set_env(1);
    break;
  default:
    if (kvui::checking())
      kvui::report(std::source_location::current(), "false");
    ERROR_note("Environment undefined");
    break;
  }
  // The method gets the measuring functions, the pick, the distance so far, a zeroed nearest point
  // and a zero hit, and reports back through the block.
  SEL_udo_pick_block_s block{request,
                             SEL__dist_sq_to_arc_in_frame,
                             SEL_dist_sq_to_line,
                             SEL_dist_sq_to_point,
                             SEL__dist_sq_to_flat_box,
                             request->pick,
                             request->distance,
                             {0, 0},
                             0};
  SEL_udo_pick_record_s record{SEL_UDO_PICK_VERSION, &block};
  // Any exception from the method is caught and noted; the block's values are still copied back
  // afterwards.
  try {
    method(request->object, &record);
  } catch (ERROR_exception_s &error) {
    error.set_handled(true);
    ERROR_note("User induced error in selection ... ");
  } catch (...) {
    ERROR_note("User induced error in selection ... ");
  }
  // The request takes whatever distance and nearest point the method left in the block.
  request->distance = block.distance;
  request->nearest[0] = block.nearest[0];
  request->nearest[1] = block.nearest[1];
  return block.hit != 0;
}

namespace {

bool measure_view(SEL_dist_request_s *r) {
  const bool hit = SEL__dist_sq_to_view_border(&r->candidate->int_flag, r->pick, r->nearest, &r->distance);
  const std::uint32_t mask = r->pick != nullptr && r->pick->context != nullptr ? r->pick->context->type : 0;
  const bool by_border = (r->candidate->int_flag & (SEL__VIEW_AT_CENTRE | SEL__VIEW_BORDER_NEARER)) != 0;
  // The bounds test is turned off only when the gesture mask has none of the BORDER_NOT_FOR bits
  // and the flag holds a centre or border bit; the outside case sets neither bit.
  r->bounds_test = (mask & BORDER_NOT_FOR) == 0 && by_border ? 0 : 1;
  return hit;
}

// Registers the dispatcher's cases for views and user-defined objects when these objects are
// constructed.
const SEL__dist_case_registrar views{{VIEW_TYPE}, measure_view};
const SEL__dist_case_registrar user_defined{{UDO_TYPE}, SEL__dist_sq_to_udo};

} // namespace
