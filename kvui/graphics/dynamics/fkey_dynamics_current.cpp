// Function-key view dynamics: while a dynamics key is held, moving the
// mouse without buttons rotates, pans or zooms the view under the pointer
// through the host's view services, and the window's context hears of it
// as a drag; the key's release, polled by a repeat time-out, ends it.
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/kvui_reg.h>
#include <kvui/sel.h>
#include <kvui/uipos.h>

#include "kvui/base/session_state.h"
#include "kvui/graphics/dynamics/dynamics_internal.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/events/git_timeout_handle.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"

namespace {

constexpr unsigned REPEAT_MS = 100;
constexpr unsigned POLL_AGAIN_MS = 1;
constexpr int DEVICE_TO_VDC = 5;
constexpr int KEY_FLAG_BITS = 0xff;

struct state_s {
  int type = GIT_MDYN_NONE;
  KVUI_selection_s *context = nullptr;
  std::uint32_t view = 0;
  EVT_registered_timeout_s *repeat = nullptr;
  int service = GIT_MDYN_NONE; // the host's view service begun here and still running
};
state_s s;
const kvui::session_registration reg{"function-key view dynamics", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s.type); }};

int type_of_keys(int flags) {
  switch (flags & KEY_FLAG_BITS) {
  case 0: return GIT_MDYN_NONE;
  case GIT_FKEY_PAN: return GIT_MDYN_PAN;
  case GIT_FKEY_ZOOM: return GIT_MDYN_ZOOM;
  case GIT_FKEY_ROTATE: return GIT_MDYN_ROTATE;
  default: return GIT_MDYN_INVALID;
  }
}

bool modal_forbids() {
  bool allowed = false;
  return EVT_loop_ask_modal_level(&allowed) >= 1 && !allowed;
}

bool view_gone() { return s.view == 0 || DSS_VIEW_ask_active_vseq_of_tag(s.view) == 0; }

void end_service(int type);

// The host moves a view by one service at a time: mouse dynamics whose
// button's release never came, or a service of these keys that a reset
// forgot, end before another begins.
void begin_service(int type) {
  if (GIT_MDYN_ask_dragging())
    GIT_kill_mb2_dynamics();
  if (s.service != GIT_MDYN_NONE)
    end_service(s.service);
  s.service = type;
  switch (type) {
  case GIT_MDYN_ROTATE: KVUI_REG_rotate_view(nullptr, 1); break;
  case GIT_MDYN_PAN: KVUI_REG_pan_view(0, 1); break;
  case GIT_MDYN_ZOOM: KVUI_REG_zoom_view(0, 1); break;
  default: break;
  }
}

void end_service(int type) {
  if (type == s.service)
    s.service = GIT_MDYN_NONE;
  switch (type) {
  case GIT_MDYN_ROTATE: KVUI_REG_rotate_view(nullptr, 0); break;
  case GIT_MDYN_PAN: KVUI_REG_pan_view(0, 0); break;
  case GIT_MDYN_ZOOM: KVUI_REG_zoom_view(0, 0); break;
  default: SEL_clear_mdyn_selection(); break;
  }
}

// Ends the dynamics. The context hears of the end only while the session
// can take it; the host's service ends in every case, so that it never
// moves a view on with no key held.
void end_dynamics() {
  git::remove_timeout(s.repeat);
  if (s.type == GIT_MDYN_NONE)
    return;
  const int type = s.type;
  KVUI_selection_s *c = s.context;
  s.type = GIT_MDYN_NONE;
  s.context = nullptr;
  if (c != nullptr && SEL_is_live_context(c) && !mdyn::no_part() && !modal_forbids() &&
      !view_gone()) {
    c->g = KVUI_END_DRAG;
    GIT_report_gesture(c);
  }
  end_service(type);
  DSS_XCB_start_timer();
}

unsigned repeat_timeout(void *) {
  if (GIT_CSR_ask_key_held() != 0)
    return POLL_AGAIN_MS;
  s.repeat = nullptr;
  end_dynamics();
  return 0;
}

GIT__ACTION machine_action(const GIT_physical_gesture_s *g) {
  GIT__ACTION a{};
  const GIT_STATE_settings_s all{true, true, true, true, true};
  GIT_STATE_ask_action(g, &all, &a);
  return a;
}

void report(KVUI_selection_s *c, const GIT__ACTION &a, bool beginning) {
  c->action_info = a;
  if (beginning) {
    c->device = a.window;
    for (int i = 0; i < 3; ++i)
      c->point[i] = c->point2[i] = a.pos1[i];
    c->action = GIT_A_motion;
    c->user_gesture = GIT_U_PRE_POS;
    c->modifiers = 0;
    c->gesture_modifier = 0;
    const double at[2] = {a.pos1[0], a.pos1[1]};
    c->view = c->vsn = UIPOS_ask_view(at);
    c->g = KVUI_BEGIN_DRAG;
  } else {
    for (int i = 0; i < 3; ++i)
      c->point2[i] = a.pos1[i];
    c->g = KVUI_DRAG_POSITION;
  }
  GIT_report_gesture(c);
  git::rearm_timeout(s.repeat, repeat_timeout, nullptr, REPEAT_MS);
}

bool start(GIT_physical_gesture_s *g, int type) {
  const double device[3] = {static_cast<double>(g->x), static_cast<double>(g->y), 0};
  double vdc[3] = {};
  DSS_DVC_map_device_point(g->window, DEVICE_TO_VDC, device, vdc);
  const double at[2] = {vdc[0], vdc[1]};
  const std::uint32_t view = DISPLAY_ask_tag_of_active_vseq(UIPOS_ask_view(at));
  if (!mdyn::can_apply_dynamics(view))
    return true;
  if (type == GIT_MDYN_ROTATE &&
      (mdyn::is_unexpanded_drawing(view, nullptr) || !mdyn::can_be_rotated(view)))
    return false;
  s.type = type;
  const GIT__ACTION a = machine_action(g);
  begin_service(type);
  s.context = SEL_ask_git_context(g->window);
  s.view = view;
  if (s.context != nullptr) {
    report(s.context, a, true);
  } else {
    // No context to report to: the host's service begun ends at once.
    end_service(type);
    s.type = GIT_MDYN_NONE;
  }
  return false;
}

} // namespace

bool GIT_FKEY__process_event(GIT_physical_gesture_s *g) {
  if (g == nullptr || mdyn::no_part() || modal_forbids() ||
      (s.type != GIT_MDYN_NONE && view_gone()))
    return true;
  const bool plain_motion = g->evt_type == MOTION && g->button_mask == 0 &&
                            GIT_STATE_ask_drag_button(false) == 0 && g->modifiers == 0;
  if (!plain_motion) {
    end_dynamics();
    return !(GIT_STATE_ask_drag_button(false) != 0 && (g->accel_flags & KEY_FLAG_BITS) != 0);
  }
  const int wanted = type_of_keys(g->accel_flags);
  if (wanted == GIT_MDYN_INVALID) {
    end_dynamics();
    return true;
  }
  if (s.type != GIT_MDYN_NONE &&
      (wanted != s.type || SEL_ask_git_context(g->window) != s.context))
    end_dynamics();
  if (s.type != GIT_MDYN_NONE) {
    const GIT__ACTION a = machine_action(g);
    if (s.context != nullptr && SEL_is_live_context(s.context))
      report(s.context, a, false);
    else
      end_dynamics();
    return false;
  }
  if (wanted == GIT_MDYN_NONE)
    return true;
  return start(g, wanted);
}

bool GIT_FKEY_is_active() { return s.type != GIT_MDYN_NONE; }

void GIT_FKEY_reset() {
  git::remove_timeout(s.repeat);
  if (s.type != GIT_MDYN_NONE)
    DSS_XCB_start_timer();
  s.context = nullptr;
  s.type = GIT_MDYN_NONE;
}

namespace mdyn {
const void *fkey_repeat_timer() { return s.repeat; }
} // namespace mdyn
