// Zoom with the mouse: a dragged rectangle fills the view, or a press and a
// drag up or down zooms about the press point as the pointer moves. Each
// zoom saves the step that takes it back in the unzoom list.
#include <cmath>

#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_vocabulary.h>
#include <kvui/mzoom.h>
#include <kvui/uipos.h>

#include "kvui/base/session_state.h"
#include "kvui/graphics/zoom/zoom_internal.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"

namespace {

// The motion zoom's curve: 6 at half the view height; a drag down stops at
// 0.9 of the height.
constexpr double HALF_HEIGHT_FACTOR = 6;
constexpr double HALF_HEIGHT = 0.5;
constexpr double LEAST_D = -0.9;
constexpr int PRESELECTION_CURSOR_HINT = 1;

struct state_s {
  std::uint32_t view = 0;
  int sequence = 0;
  double press[3] = {0, 0, 0};
  double focal[3] = {0, 0, 0};
  double old_centre[3] = {0, 0, 0};
  double low[2] = {0, 0}, high[2] = {0, 1};
  double accumulated = 1;
};
state_s s;

const kvui::session_registration reg{"mouse zoom", [] { s = state_s{}; }};

// The view under a device position: a member view shown within its
// drawing is taken itself.
void view_under(const double position[3]) {
  s.sequence = UIPOS_ask_view(position);
  s.view = DISPLAY_ask_tag_of_active_vseq(s.sequence);
  if (s.view != 0 && DSS_VIEW_is_unexpanded_member_view(s.view)) {
    const int own = static_cast<int>(s.view);
    s.sequence = own;
    s.view = DISPLAY_ask_tag_of_active_vseq(own);
  }
}

// A point of the view's own bounds in its expanded bounds.
void to_expanded(int sequence, double p[3]) {
  double l0[2], h0[2], l1[2], h1[2];
  if (!dssSpace_Vdc_Bounds(sequence, 0, l0, h0) || !dssSpace_Vdc_Bounds(sequence, 1, l1, h1))
    return;
  for (int i = 0; i < 2; ++i) {
    const double own = h0[i] - l0[i];
    if (own != 0 && std::isfinite(own))
      p[i] = (p[i] - l0[i]) * ((h1[i] - l1[i]) / own) + l1[i];
  }
}

void centre_of(int sequence, std::uint32_t view, double c[3]) {
  c[0] = c[1] = c[2] = 0;
  dssSpace_Bounds_Center(sequence, DSS_SPACE_DEVICE, c);
  if (DISPLAY_is_view_expanded(view))
    to_expanded(sequence, c);
}

bool to_view(int sequence, const double device[3], double out[3]) {
  return dssSpace_point_to_point(sequence, DSS_SPACE_DEVICE, device, DSS_SPACE_VIEW_COORDS, out);
}

void mirror(const double centre[3], const double point[3], double out[3]) {
  out[0] = 2 * centre[0] - point[0];
  out[1] = 2 * centre[1] - point[1];
  out[2] = 0;
}

} // namespace

double MZOOM_motion_factor(double d) {
  const double k = (HALF_HEIGHT_FACTOR - 1) / (std::exp(HALF_HEIGHT) - 1);
  if (!std::isfinite(d))
    return 1;
  if (d > 0)
    return 1 + k * (std::exp(d) - 1);
  d = std::max(d, LEAST_D);
  return 1 / (1 + k * (std::exp(-d) - 1));
}

std::uint32_t MZOOM_ask_view() { return s.view; }

bool MZOOM_drag_filter_cb(SEL_selected_object_s *, KVUI_selection_s *, void *, GIT_presel_csr_hint_t *hint) {
  if (hint != nullptr)
    *hint = PRESELECTION_CURSOR_HINT;
  return true;
}

int MZOOM_rzoom_gesture_cb(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  if (pick != nullptr && pick->selection != nullptr && pick->selection->g == KVUI_POSITION_RECTANGLE)
    MZOOM_process_mouse_zoom(pick->selection);
  return 0;
}

int MZOOM_zio_gesture_cb(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  KVUI_selection_s *c = pick != nullptr ? pick->selection : nullptr;
  if (c == nullptr)
    return 0;
  if (c->g == KVUI_BEGIN_DRAG || c->g == KVUI_END_DRAG)
    MZOOM_in_out_process_mouse_zoom(c);
  else if (c->g == KVUI_DRAG_POSITION)
    MZOOM_in_out_motion_handler(c->point2[0], c->point2[1]);
  return 0;
}

void MZOOM_process_mouse_zoom(KVUI_selection_s *context) {
  if (context == nullptr || context->g != KVUI_POSITION_RECTANGLE)
    return;
  view_under(context->point);
  if (s.view == 0 || s.sequence == 0)
    return;
  double c[3];
  centre_of(s.sequence, s.view, c);
  const double old_scale = DSS_get_view_scale(s.sequence);
  double c1[3], c2[3];
  if (!to_view(s.sequence, context->point, c1) || !to_view(s.sequence, context->point2, c2))
    return;
  // The device point of the view's old pixels that stays put is the one to
  // zoom back about (a rectangle zoom is a zoom about that point).
  double before_view[3];
  const double probe[3] = {0, 0, 0};
  dssSpace_point_to_point(s.sequence, DSS_SPACE_VIEW_COORDS, probe, DSS_SPACE_DEVICE, before_view);
  if (zoom::fill_rectangle(s.view, s.sequence, context->point, context->point2, c1, c2) != 0)
    return;
  const double new_scale = DSS_get_view_scale(s.sequence);
  double after_view[3];
  dssSpace_point_to_point(s.sequence, DSS_SPACE_VIEW_COORDS, probe, DSS_SPACE_DEVICE, after_view);
  if (!(new_scale > 0) || !(old_scale > 0))
    return;
  const double ratio = old_scale / new_scale;
  // Device position p maps to p' = f (p - o) + o' about the view origin's
  // device images o and o'; its fixed point is (o' - f o) / (1 - f).
  const double f = new_scale / old_scale;
  double fixed[3] = {0, 0, 0};
  if (std::fabs(1 - f) > 1e-12) {
    for (int i = 0; i < 2; ++i)
      fixed[i] = (after_view[i] - f * before_view[i]) / (1 - f);
  } else {
    // No change of scale: only a shift, which a zoom about a point cannot
    // take back; the step keeps the view's centre.
    std::copy(c, c + 3, fixed);
  }
  double mirrored[3];
  centre_of(s.sequence, s.view, c);
  mirror(c, fixed, mirrored);
  MZOOM_save_zoom_data(fixed, mirrored, ratio, s.sequence);
  bui_Display_ZoomReset();
}

void MZOOM_in_out_process_mouse_zoom(KVUI_selection_s *context) {
  if (context == nullptr)
    return;
  if (context->g == KVUI_BEGIN_DRAG) {
    const double press[3] = {context->point[0], context->point[1], 0};
    GIT_set_rub_type(context, GIT_RUB_TYPE_LINE, 0, press, nullptr);
    view_under(press);
    if (s.view == 0 || s.sequence == 0)
      return;
    std::copy(press, press + 3, s.press);
    std::copy(press, press + 3, s.focal);
    double c[3];
    dssSpace_Bounds_Center(s.sequence, DSS_SPACE_DEVICE, c);
    if (DISPLAY_is_view_expanded(s.view)) {
      to_expanded(s.sequence, s.focal);
      to_expanded(s.sequence, c);
    }
    // The height a drag is measured against.
    dssSpace_Vdc_Bounds(s.sequence, DISPLAY_is_view_expanded(s.view) ? 1 : 0, s.low, s.high);
    mirror(c, s.focal, s.old_centre);
    s.accumulated = 1;
  } else if (context->g == KVUI_END_DRAG) {
    MZOOM_in_out_motion_handler(context->point2[0], context->point2[1]);
    if (s.view == 0 || s.sequence == 0 || !(s.accumulated > 0))
      return;
    MZOOM_save_zoom_data(s.focal, s.old_centre, 1 / s.accumulated, s.sequence);
  }
}

void MZOOM_in_out_motion_handler(double, double y) {
  if (s.view == 0 || s.sequence == 0)
    return;
  // A zoom that function-key dynamics drive comes from a held key, not from
  // a gesture of the context: there is nothing of the context to record.
  if (!GIT_FKEY_is_active())
    GIT_macro_record_event(SEL_ask_current_selection_context());
  const double height = s.high[1] - s.low[1];
  if (!(height > 0) || !std::isfinite(y))
    return;
  const double f = MZOOM_motion_factor((s.press[1] - y) / height);
  const double step = f / s.accumulated;
  double focal[3], old_centre[3];
  if (!std::isfinite(step) || !to_view(s.sequence, s.focal, focal) || !to_view(s.sequence, s.old_centre, old_centre))
    return;
  if (zoom::motion_step(s.view, s.sequence, step, focal, old_centre) == 0)
    s.accumulated = f;
}
