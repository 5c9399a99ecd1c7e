// Tracking callbacks: while tracking is on, a repeating one-shot time-out
// samples the cursor and offers its position to the current context's
// callbacks in turn; a callback that consumed it keeps the sampling going.
#include <cmath>

#include <kvui/evt.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>
#include <kvui/uipos.h>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include "kvui/graphics/events/git_trace.h"
#include "modeldoc/display/display_space.h"
#include "rendersvc/dss_windows.h"

namespace {

constexpr const char *TOKEN = "GIT TCB";
// One callback samples every 80 ms, two every 50 ms, and five or more every 20 ms, each before the
// wait factor is applied.
constexpr int BASE_INTERVAL_MS[] = {0, 80, 50, 33, 25, 20}; // by count, 5 and more alike
constexpr int LAST_BASE = 5;
constexpr double LEAST_FACTOR = 0.5;
constexpr double GREATEST_FACTOR = 10;
// A sampled position within squared distance 200 of the sticky anchor, about 14 pixels, ends the
// round.
constexpr int STICKY_RADIUS_SQUARED = 200;
constexpr double POINT_TOLERANCE = 1e-10;

struct state_s {
  EVT_registered_timeout_s *timer = nullptr;
  // The index rotates across time-outs, so every callback gets its turn.
  int served = -1; // the entry served last, kept across contexts
  // The transform is made once, then updated for the view under each sample.
  dssSpace_xform_s xform{};
  bool xform_made = false;
};
state_s s;
const kvui::session_registration reg{"tracking callbacks", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

KVUI_selection_s *context_of(KVUI_selection_s *c) {
  return c != nullptr ? c : SEL_ask_current_selection_context();
}

// With 3 callbacks and factor 2, the interval is 33 × 2 = 66 ms. The cast truncates, so 33 × 0.5 =
// 16.5 gives 16.
void recompute_interval(KVUI_selection_s *c) {
  const int n = c->tcb_count < LAST_BASE ? c->tcb_count : LAST_BASE;
  c->tcb_interval = static_cast<std::int32_t>(BASE_INTERVAL_MS[n < 0 ? 0 : n] * c->tcb_wait_factor);
}

void remove_timer() {
  if (s.timer != nullptr)
    EVT_remove_timeout(s.timer);
  s.timer = nullptr;
}

bool changed(const GIT_tcb_entry_s &e, int x, int y, const double point[3]) {
  if (e.last_x != x || e.last_y != y)
    return true;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(e.last_point[i] - point[i]) > POINT_TOLERANCE)
      return true;
  return false;
}

// The model point under a screen position of the current window.
void model_point(const double vdc[3], double model[3]) {
  // When the transform cannot be made, updated or applied, the model point falls back to the
  // origin.
  const int view = UIPOS_ask_view(vdc);
  const auto tag = static_cast<std::uint32_t>(view);
  bool ok = false;
  if (!s.xform_made)
    ok = s.xform_made = dssSpace_make_xform(tag, DSS_SPACE_VDC, DSS_SPACE_MODEL, &s.xform);
  else
    ok = dssSpace_update_xform(&s.xform, tag);
  if (!ok || !dssSpace_xform(&s.xform, DSS_SPACE_FORWARD, vdc, model))
    model[0] = model[1] = model[2] = 0;
}

// Returns at once, without rearming, when there is no context, tracking is off or no callbacks are
// registered.
unsigned tcb_timeout(void *) {
  s.timer = nullptr;
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  if (c == nullptr || !c->tcb_state || c->tcb_count <= 0)
    return 0;
  int last[2];
  GIT_STATE_ask_last_pos(last);
  const int x = last[0], y = last[1];
  if (c->tcb_sticky) {
    const long long dx = static_cast<long long>(c->tcb_sticky_x) - x;
    const long long dy = static_cast<long long>(c->tcb_sticky_y) - y;
    if (dx * dx + dy * dy < STICKY_RADIUS_SQUARED)
      return 0;
    c->tcb_sticky = false;
  }
  const double device[3] = {static_cast<double>(x), static_cast<double>(y), 0};
  double vdc[3] = {0, 0, 0};
  DSS_DVC_map_device_point(DSS_DVC_ask_current_window(), DSS_DVC_DEVICE_TO_VDC, device, vdc);
  vdc[2] = 0;
  double model[3];
  model_point(vdc, model);
  // Callbacks may remove entries (or end the context's turn): each step
  // reads the count again and the round stops when none is left.
  for (int step = 0; step < c->tcb_count && c->tcb_count > 0; ++step) {
    // Each round starts after the entry served last: with served 2 and 3 entries it starts at 0.
    // Entries whose position and model point are unchanged are skipped.
    s.served = (s.served + 1) % c->tcb_count;
    GIT_tcb_entry_s &e = c->tcb_list[s.served];
    if (!changed(e, x, y, model))
      continue;
    e.last_x = x;
    e.last_y = y;
    for (int i = 0; i < 3; ++i)
      e.last_point[i] = model[i];
    git::trace(TOKEN, "\nInvoking registered TCB cb #%d: %p\n", s.served,
               reinterpret_cast<void *>(e.callback));
    // The callback gets a VDC copy. The entry itself keeps the model point, which the change test
    // compares.
    double position[3] = {vdc[0], vdc[1], vdc[2]};
    const bool consumed = e.callback(position, e.data);
    if (SEL_ask_current_selection_context() != c)
      return 0;
    // The first callback to consume the sample ends the round and rearms the timer. When none
    // consumes it, sampling stops until GIT_TCB__start_timer is called again.
    if (consumed) {
      if (c->tcb_state)
        GIT_TCB__start_timer(c);
      return 0;
    }
  }
  return 0;
}

} // namespace

namespace git {

const void *tracking_timer() { return s.timer; }

} // namespace git

// A null callback returns true and adds nothing. A pair already in the list, or a full list, is
// refused with an error note. New entries start with last_x -1, so their first sample counts as
// changed unless it lies at x = -1.
bool GIT_TCB_register_callback(KVUI_selection_s *context, GIT_tcb_fn_t callback, void *data) {
  KVUI_selection_s *c = context_of(context);
  if (c == nullptr)
    return false;
  if (callback == nullptr)
    return true;
  for (int i = 0; i < c->tcb_count; ++i) {
    if (c->tcb_list[i].callback == callback && c->tcb_list[i].data == data) {
      ERROR_note("Function/data ptrs already in tracking callback list.");
      return false;
    }
  }
  if (c->tcb_count >= GIT_TCB_MAX) {
    ERROR_note("Tracking callback list is already full.");
    return false;
  }
  c->tcb_list[c->tcb_count] = GIT_tcb_entry_s{callback, data, -1, 0, {0, 0, 0}};
  ++c->tcb_count;
  recompute_interval(c);
  git::trace(TOKEN, "\n.....Callback #%d has been ADDED!!! (cb=%p).\n", c->tcb_count,
             reinterpret_cast<void *>(callback));
  return true;
}

void GIT_TCB_remove_callback(KVUI_selection_s *context, GIT_tcb_fn_t callback, void *data) {
  KVUI_selection_s *c = context_of(context);
  if (c == nullptr || callback == nullptr)
    return;
  for (int i = 0; i < c->tcb_count; ++i) {
    if (c->tcb_list[i].callback == callback && c->tcb_list[i].data == data) {
      // The last entry moves into the freed slot, so the order of entries changes.
      c->tcb_list[i] = c->tcb_list[c->tcb_count - 1];
      --c->tcb_count;
      recompute_interval(c);
      return;
    }
  }
}

// Only the count is reset. A pending time-out then finds no callbacks and stops without rearming.
void GIT_TCB_remove_cb_list(KVUI_selection_s *context) {
  if (KVUI_selection_s *c = context_of(context))
    c->tcb_count = 0;
}

void GIT_TCB_set_state(KVUI_selection_s *context, bool on) {
  if (KVUI_selection_s *c = context_of(context))
    c->tcb_state = on;
}

// Non-finite factors are ignored, and others are clamped to 0.5 through 10.
void GIT_TCB_set_wait_factor(KVUI_selection_s *context, double factor) {
  KVUI_selection_s *c = context_of(context);
  if (c == nullptr || !std::isfinite(factor))
    return;
  c->tcb_wait_factor = factor < LEAST_FACTOR      ? LEAST_FACTOR
                       : factor > GREATEST_FACTOR ? GREATEST_FACTOR
                                                  : factor;
  recompute_interval(c);
}

// Turning sticky on stops sampling and anchors it at the last position. Sampling resumes only when
// the timer is started again.
void GIT_TCB_set_sticky_state(KVUI_selection_s *context, bool on) {
  KVUI_selection_s *c = context_of(context);
  if (c == nullptr)
    return;
  if (!on) {
    c->tcb_sticky = false;
    return;
  }
  remove_timer();
  int last[2];
  GIT_STATE_ask_last_pos(last);
  c->tcb_sticky_x = last[0];
  c->tcb_sticky_y = last[1];
  c->tcb_sticky = true;
}

void GIT_TCB_suspend_updating() { remove_timer(); }

// At most one time-out is pending, and a call made while one is pending does nothing. A
// non-positive interval gives a delay of 0.
void GIT_TCB__start_timer(KVUI_selection_s *context) {
  KVUI_selection_s *c = context_of(context);
  if (c == nullptr || s.timer != nullptr || !c->tcb_state || c->tcb_count <= 0)
    return;
  s.timer = EVT_add_timeout(tcb_timeout, nullptr,
                            static_cast<unsigned>(c->tcb_interval > 0 ? c->tcb_interval : 0));
  git::trace(TOKEN, "\nGIT_TCB__start_timer( sel=%p ) SUCCEEDED:\nJust added TCBTimer=%p.",
             static_cast<void *>(c), static_cast<void *>(s.timer));
}
