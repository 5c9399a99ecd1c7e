// Two questions the pick asks the interaction engine: whether the cursor
// lies on the work coordinate system (and on its origin), which the
// application makes pickable through its five registered functions; and
// whether a handle may be picked, or only dragged, in the current gesture.
#include <cmath>
#include <cstdint>

#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/window_sys.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>
#include <kvui/sel_ball.h>
#include <kvui/uipos.h>

namespace {

// Bit of the caller's `sel_options` that turns the work coordinate system test off in
// `is_cursor_on_wcs`.
constexpr std::uint32_t OPTION_NO_WCS_PICK = 0x400000;
// Set into the private pick context's options mask when `wcs_context` builds it.
constexpr std::uint32_t OPTION_ADD_WITHOUT_HIGHLIGHT = 0x4000;
// Bit of `options_mask` that lets a handle already in the selected list still count as selectable
// in `selectable_or_draggable`.
constexpr std::uint32_t OPTION_LISTED_MAY_BE_CANDIDATES = 0x100;
constexpr int DISPLAY_OBJECTS_ONLY = 1;
// Results written through `is_cursor_on_wcs` and handed to `GIT__set_wcs_pick_state`.
constexpr int WCS_NOT_HIT = 0, WCS_ON_ORIGIN = 1, WCS_ELSEWHERE = 2;
// The ball's share while the WCS is tested, and the origin's reach in
// balls, by pick size 1..3.
constexpr double BALL_SCALE[git::PICK_SIZES] = {1.0, 0.5, 0.35};
// The origin's reach is `ball_size * HALF * factor`: at pick size 2 it equals one ball, while the
// hit test uses half the unscaled ball.
constexpr double ORIGIN_FACTOR[git::PICK_SIZES] = {2.5, 2.0, 1.6};
// Subtracted from the reach, so a distance within 1e-10 of it still counts as off the origin.
constexpr double ORIGIN_TOLERANCE = 1e-10;
constexpr double HALF = 0.5;

// Holds the private pick context, built once by `wcs_context`; `started` records whether its lists
// exist to be freed.
struct state_s {
  KVUI_selection_s context{};
  bool started = false;
};
state_s s;
// Session reset frees the context's lists only if it was built, then clears the state so the next
// `wcs_context` builds it again.
const kvui::session_registration reg{"work coordinate system pick", [] {
                                       if (s.started)
                                         SEL__free_context_lists(&s.context);
                                       s = state_s{};
                                     }};

// Admits only objects that the registered `is_object` function reports as the work coordinate
// system; a null object or no function rejects everything.
int accept_wcs_only(tag_t *object, int *, void *, KVUI_selection_s *) {
  const GIT_wcs_is_object_fn_t is_wcs = git::module().wcs.is_object;
  return object != nullptr && is_wcs != nullptr && is_wcs(*object) ? 1 : 0;
}

// The first call builds a single-selection context for display objects, filtered by
// `accept_wcs_only` and without preselection highlighting; each later call returns that same
// context.
KVUI_selection_s *wcs_context() {
  if (!s.started) {
    GIT_init_context(&s.context, nullptr);
    GIT_set_gesture_mask(&s.context, GIT_GCB_SINGLE_SELECTION);
    SEL_set_object_selection(&s.context, DISPLAY_OBJECTS_ONLY);
    SEL_set_filter_proc(&s.context, accept_wcs_only);
    SEL_set_presel_hiliting(&s.context, false);
    SEL_set_options_mask(&s.context, OPTION_ADD_WITHOUT_HIGHLIGHT);
    s.started = true;
  }
  return &s.context;
}

// Pick sizes 1..`PICK_SIZES` become 0-based indices, e.g. size 3 gives 2; any other size falls
// back to the default size's index.
int pick_size_index() {
  const int size = git::module().pick_size;
  return size >= 1 && size <= git::PICK_SIZES ? size - 1 : git::DEFAULT_PICK_SIZE - 1;
}

// Physical size of one pixel of the first screen, in the ball's unit, in x
// and y; false when the screen does not tell usable sizes.
bool unit_per_pixel(int ball_type, double out[2]) {
  // Failing to read the screen, or a zero pixel count, gives false before any division.
  WINDOW_SYS_screen_dimensions_s screen{};
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen) ||
      screen.width_pixels <= 0 || screen.height_pixels <= 0)
    return false;
  // A millimetre ball measures in millimetres; any other ball type measures in inches.
  const bool mm = ball_type == SEL_BALL_MM;
  const double width = mm ? screen.width_mm : screen.width_inches;
  const double height = mm ? screen.height_mm : screen.height_inches;
  // `!(x > 0)` also rejects NaN.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    return false;
  // E.g. 400 mm across 1600 pixels gives 0.25 mm per pixel.
  out[0] = width / screen.width_pixels;
  out[1] = height / screen.height_pixels;
  return true;
}

// Where on the WCS the position lies once the WCS was hit: its origin when
// the origin is within the ball's reach, else elsewhere. A screen whose
// sizes cannot be used leaves it elsewhere.
int where_on_wcs(const double position[3], int ball_type, double ball_size) {
  // Maps the origin into the view under the cursor, takes the cursor's offset from it in the view
  // plane, converts that offset to device pixels, then to a physical length.
  double origin[3] = {0, 0, 0}, at[3] = {0, 0, 0};
  WCS_ask_origin(origin);
  const int view = UIPOS_ask_view(position);
  double per_pixel[2];
  if (!MAP_abs_to_vdc(view, origin, at) || !unit_per_pixel(ball_type, per_pixel))
    return WCS_ELSEWHERE;
  const double vdc[3] = {position[0] - at[0], position[1] - at[1], 0};
  double pixels[3] = {0, 0, 0};
  if (!DSS_DVC_map_device_vector(DSS_DVC_ask_cursor_window(), DSS_DVC_VDC_TO_DEVICE, vdc, pixels))
    return WCS_ELSEWHERE;
  // E.g. an offset of 8 by 6 pixels at 0.25 mm per pixel gives hypot(2, 1.5) = 2.5 mm; a 4 mm ball
  // at pick size 2 reaches 4 mm, so the cursor is on the origin.
  const double length = std::hypot(pixels[0] * per_pixel[0], pixels[1] * per_pixel[1]);
  const double reach = ball_size * HALF * ORIGIN_FACTOR[pick_size_index()] - ORIGIN_TOLERANCE;
  // A non-finite length falls to elsewhere.
  return std::isfinite(length) && reach > length ? WCS_ON_ORIGIN : WCS_ELSEWHERE;
}

// Runs a single pick with the private context; its lists are freed before and after, so no earlier
// hit carries over.
bool hit_wcs(const double position[3], int ball_type, double ball_size) {
  KVUI_selection_s *w = wcs_context();
  SEL__free_context_lists(w);
  const GIT_wcs_callbacks_s &wcs = git::module().wcs;
  if (wcs.set_selectable != nullptr)
    wcs.set_selectable(true);
  // The WCS is pickable only during this pick; the guard makes it unpickable again on return.
  kvui::on_exit unselectable([&] {
    if (wcs.set_selectable != nullptr)
      wcs.set_selectable(false);
  });
  w->point[0] = position[0];
  w->point[1] = position[1];
  w->point[2] = 0;
  w->view = UIPOS_ask_view(position);
  // Shrinks the ball by the pick size's share, e.g. 0.35 at size 3; the guard restores the
  // unscaled size the caller passed.
  SEL_set_ball(ball_type, ball_size * BALL_SCALE[pick_size_index()]);
  kvui::on_exit ball([&] { SEL_set_ball(ball_type, ball_size); });
  SEL_filter_fn_t post = nullptr;
  void *post_data = nullptr;
  SEL_ask_post_filter(&post, &post_data);
  // Drops the application's post filter so that only `accept_wcs_only` decides; the guard puts it
  // back.
  SEL_set_post_filter(nullptr, nullptr);
  kvui::on_exit post_filter([&] { SEL_set_post_filter(post, post_data); });
  const bool hit = SEL_process_next_object(w);
  SEL__free_context_lists(w);
  return hit;
}

} // namespace

namespace git {

// `*where` is set to not-hit first, so it is defined on every false return.
bool is_cursor_on_wcs(KVUI_selection_s *c, const double position[3], int *where) {
  *where = WCS_NOT_HIT;
  const GIT_wcs_callbacks_s &wcs = module().wcs;
  if ((c->sel_options & OPTION_NO_WCS_PICK) != 0 || wcs.available == nullptr || !wcs.available())
    return false;
  int ball_type = 0;
  double ball_size = 0, unscaled = 0;
  SEL_ask_ball(&ball_type, &ball_size);
  // The hit test uses the unscaled ball, the origin test the scaled one; both asks write
  // `ball_type`.
  SEL_ask_ball_unscaled(&ball_type, &unscaled);
  if (!hit_wcs(position, ball_type, unscaled))
    return false;
  *where = where_on_wcs(position, ball_type, ball_size);
  return true;
}

// Publishes the result for the context's own point, including not-hit.
bool is_cursor_on_wcs(KVUI_selection_s *c) {
  int where = WCS_NOT_HIT;
  const bool on = is_cursor_on_wcs(c, c->point, &where);
  GIT__set_wcs_pick_state(where);
  return on;
}

} // namespace git

namespace {

// With no filter, a handle is accepted. The filter gets a copy it may replace, so a handle it
// substitutes counts as rejected.
bool accepted_unchanged(const KVUI_selection_s *c, tag_t handle, int type, int subtype) {
  if (c->filter.filterProc == nullptr)
    return true;
  tag_t offered = handle;
  int type_subtype[2] = {type, subtype};
  return c->filter.filterProc(&offered, type_subtype, c->appl_data,
                              const_cast<KVUI_selection_s *>(c)) != 0 &&
         offered == handle;
}

bool listed(const KVUI_selection_s *c, tag_t handle) {
  SEL_selected_object_s *found = nullptr;
  return SEL_find_in_list(const_cast<SEL_list_s *>(&c->selected_list), handle, &found);
}

// Only an accepted handle writes the hint into `presel_csr_hint`; a rejection leaves the earlier
// hint in place.
bool drag_filter_accepts(KVUI_selection_s *c, tag_t handle, int type, int subtype) {
  if (c->drag_filter_cb == nullptr)
    return false;
  SEL_selected_object_s record{};
  SEL_initialize_selected_object(&record, handle, type, subtype);
  // An accepted handle's hint chooses the cursor shown over it.
  GIT_presel_csr_hint_t hint = 0;
  if (!c->drag_filter_cb(&record, c, c->drag_filter_data, &hint))
    return false;
  c->presel_csr_hint = hint;
  return true;
}

// Returns 0 for neither, 1 for selectable (even if also draggable), and 2 for drag only.
int selectable_or_draggable(KVUI_selection_s *c, tag_t handle, int type, int subtype) {
  bool draggable = false;
  const bool offers_drag = c->user_gesture == GIT_U_PRE_SEL_ND || c->user_gesture == GIT_U_SEL_SNGL;
  // Dragging is weighed only for these two gestures, with the handle-drag bit set, outside point
  // confirmation; `hdl_checked` marks that the drag filter was asked.
  if (offers_drag && (c->type & GIT_GCB_HANDLE_DRAG) != 0 && c->action != GIT_A_confirm_pt &&
      c->action != GIT_A_confirm_pt_pb) {
    c->hdl_checked = true;
    draggable = drag_filter_accepts(c, handle, type, subtype);
  }
  // Requires object selection, the handle not already listed (unless the option allows it) and the
  // filter's unchanged acceptance.
  const bool selectable =
      c->object_selection != 0 &&
      !(listed(c, handle) && (c->options_mask & OPTION_LISTED_MAY_BE_CANDIDATES) == 0) &&
      accepted_unchanged(c, handle, type, subtype);
  if (draggable && !selectable)
    return 2;
  return selectable ? 1 : 0;
}

} // namespace

// A null context or null tag gives 0. Const is cast away because drag checks write `hdl_checked`
// and the cursor hint.
int GIT_is_hdl_selble(const KVUI_selection_s *context, tag_t handle) {
  if (context == nullptr || handle == NULL_TAG)
    return 0;
  auto *c = const_cast<KVUI_selection_s *>(context);
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(handle, &type, &subtype);
  switch (c->user_gesture) {
  case GIT_U_SEL_SNGL:
  case GIT_U_DRAG_RLS:
  case GIT_U_RESEL_LAST:
  case GIT_U_PRE_SEL_ND:
  case GIT_U_PRE_SEL_RL:
  case GIT_U_PSC_SEL: return selectable_or_draggable(c, handle, type, subtype);
  // To be deselected, a handle must be listed, carry the deselectable attribute and pass the
  // filter.
  case GIT_U_DESEL_SNGL:
  case GIT_U_DESEL_RECT:
  case GIT_U_PRE_DESEL:
  case GIT_U_PSC_DESEL:
    return listed(c, handle) && c->object_selection != 0 &&
                   DISP_OBJ_ask_applied_object_attr(handle, DISP_OBJ_ATTR_APPLIED_DESELECTABLE) &&
                   accepted_unchanged(c, handle, type, subtype)
               ? 1
               : 0;
  // Drag only: `hdl_checked` is set even when the handle-drag bit is off.
  case GIT_U_PRE_SEL_BD:
    c->hdl_checked = true;
    return (c->type & GIT_GCB_HANDLE_DRAG) != 0 && drag_filter_accepts(c, handle, type, subtype)
               ? 2
               : 0;
  // In a popup, any non-null handle counts as selectable.
  case GIT_U_POPUP: return 1;
  default: return 0;
  }
}
