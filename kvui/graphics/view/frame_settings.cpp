// The user's frame-rate settings: read once from the registry at start-up,
// written back on every change. Four of them change how a motion under way
// is reduced, so while the end of a motion is still pending they wait for
// its restore.
#include <algorithm>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/view/frame_internal.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/display_sets.h"
#include "modeldoc/display/frame_rate_display.h"

namespace {

// Holds the frame-rate settings in the shared state s. read_settings fills them from the registry,
// the ask functions return them, and each set function stores its change back. Target rate,
// culling, box display and render priority go through s.pending: each setter writes the wanted
// value there, and while an end-of-motion work procedure or time-out is registered it only raises
// pending.any. apply_pending_settings later replays the values that differ through the same
// setters. Show-rate and full-detail changes take effect at once, and the session registration
// resets s to a default-built state_s.
constexpr const char *KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Visualization\\";
constexpr const char *TARGET = "Fixed Frame Rate";
constexpr const char *METHOD = "Fixed Frame Reduction Method";
constexpr const char *SHOW_RATE = "Show Frame Rate";
constexpr const char *PRIORITY = "Render Priority";
constexpr const char *CULLING = "View Frustum Culling";
constexpr const char *FULL_DETAIL = "Use Full Detail Objects";
constexpr const char *BIG_PART = "Fixed Frame Big Part Count";
constexpr const char *BIG_WIREFRAME_PART = "Fixed Frame Big Wireframe Part Count";
constexpr const char *RATE_OFF_VARIABLE = "KVII_FIXED_FRAME_RATE_OFF";

constexpr int DEFAULT_TARGET = 3;
constexpr int DEFAULT_BIG_PART = 500;
constexpr int DEFAULT_BIG_WIREFRAME_PART = 20000;
constexpr int LEAST_STORED_BIG_PART = 500;
constexpr int LEAST_STORED_BIG_WIREFRAME_PART = 20000;
constexpr float FACTOR_FASTER = 0.95f;
constexpr float FACTOR_SLOWER = 1.05f;
constexpr const char *PRIORITY_RANGE = "rp >= DSS_rp_nearest_observer && rp < DSS_rp_max_value";

dss_frame::state_s s;
const kvui::session_registration reg{"frame-rate control", [] { s = dss_frame::state_s{}; }};

// A value of another kind, or a negative one, reads as the default.
int read_count(const char *name, int fallback) {
  int value = fallback;
  REG_ask_int(KEY, name, fallback, &value);
  // A stored value of -2 with fallback 500 gives 500; a stored 0 is kept as 0.
  return value < 0 ? fallback : value;
}

// Any nonzero stored integer reads as true; the fallback goes to the registry as its default in
// the form 1 or 0.
bool read_flag(const char *name, bool fallback) {
  int value = fallback ? 1 : 0;
  REG_ask_int(KEY, name, value, &value);
  return value != 0;
}

// An end of motion counts as pending while either its idle work procedure or its time-out is
// registered; the four deferred setters test this.
bool end_of_motion_pending() { return s.workproc != nullptr || s.timeout != nullptr; }

bool root_displayed() { return PART_is_displayed(PART_ask_root_part()); }

bool priority_in_range(int rp) { return rp >= DSS_rp_nearest_observer && rp < DSS_rp_max_value; }

void apply_target(int rate) {
  const int old = s.settings.target;
  if (rate != 0 && old != 0) {
    if (rate >= old)
      s.factor = std::max(s.factor * FACTOR_FASTER, dss_frame::LEAST_FACTOR);
    else if (s.factor < dss_frame::MOST_FACTOR)
      s.factor = std::min(s.factor * FACTOR_SLOWER, dss_frame::MOST_FACTOR);
    s.settings.target = rate;
    dss_frame::arm_end_of_motion();
  } else if (rate == 0) {
    // The restore brings back what the old target reduced.
    dss_frame::end_of_motion_restore();
    s.factor = dss_frame::MOST_FACTOR;
  }
  // The new target is stored in every case, including the change from 0 to a nonzero target.
  s.settings.target = rate;
  REG_store_int(KEY, TARGET, rate);
}

void apply_culling(bool on) {
  // Culled objects are brought back only when culling goes from on to off and the root part is
  // displayed.
  if (!on && s.settings.culling && root_displayed())
    dss_frame::uncull_all();
  s.settings.culling = on;
  REG_store_int(KEY, CULLING, on ? 1 : 0);
}

void apply_show_boxes(bool show) {
  s.settings.show_boxes = show;
  // The registry keeps the method inverted: 0 means boxes are shown and 1 means they are not, as
  // read_settings expects.
  REG_store_int(KEY, METHOD, show ? 0 : 1);
}

void apply_priority(DSS_render_priority_e rp) {
  s.settings.priority = rp;
  REG_store_int(KEY, PRIORITY, rp);
}

} // namespace

namespace dss_frame {

state_s &state() { return s; }

// init_frame_rate calls this once at start-up, before the ask functions have anything but defaults
// to return.
void read_settings() {
  settings_s &t = s.settings;
  // When the environment variable is set, the default target becomes 0, so a missing registry
  // value leaves the fixed frame rate off; a stored value still wins.
  const int default_target = ENV_is_set(RATE_OFF_VARIABLE) ? 0 : DEFAULT_TARGET;
  t.target = read_count(TARGET, default_target);
  int method = 0;
  REG_ask_int(KEY, METHOD, 0, &method);
  t.show_boxes = method == 0;
  t.show_rate = read_flag(SHOW_RATE, false);
  int rp = DSS_rp_nearest_observer;
  REG_ask_int(KEY, PRIORITY, DSS_rp_nearest_observer, &rp);
  // An out-of-range stored priority falls back to the nearest-observer value instead of being
  // cast.
  t.priority = priority_in_range(rp) ? static_cast<DSS_render_priority_e>(rp) : DSS_rp_nearest_observer;
  t.culling = read_flag(CULLING, true);
  t.full_detail_link = read_flag(FULL_DETAIL, false);
  t.big_part_count = read_count(BIG_PART, DEFAULT_BIG_PART);
  t.big_wireframe_part_count = read_count(BIG_WIREFRAME_PART, DEFAULT_BIG_WIREFRAME_PART);
  // The pending copy starts equal to the settings with any false, so a later
  // apply_pending_settings replays only what a setter changed.
  s.pending = pending_s{t.target, t.show_boxes, t.priority, t.culling, false};
}

// The session value always takes the count, but the registry keeps it only at or above its floor.
// A non-wireframe count of 300 is used at once while the stored value stays as it was; a count of
// 800 is also stored.
void store_big_part_count(bool wireframe, int count) {
  if (wireframe) {
    s.settings.big_wireframe_part_count = count;
    if (count >= LEAST_STORED_BIG_WIREFRAME_PART)
      REG_store_int(KEY, BIG_WIREFRAME_PART, count);
  } else {
    s.settings.big_part_count = count;
    if (count >= LEAST_STORED_BIG_PART)
      REG_store_int(KEY, BIG_PART, count);
  }
}

// The settings that waited for the restore, in the order the motion's
// state depends on them.
void apply_pending_settings() {
  if (!s.pending.any)
    return;
  // any is cleared and the values copied before the setters run, because each setter rewrites
  // s.pending.
  s.pending.any = false;
  const pending_s p = s.pending;
  // Only values that differ from the current settings are replayed. The setters apply them at
  // once, because end_of_motion_restore removes its schedule before calling here.
  if (p.target != s.settings.target)
    DSS_VIEW_set_target_frame_rate(p.target);
  if (p.culling != s.settings.culling)
    DSS_VIEW_set_frustum_culling(p.culling);
  if (p.show_boxes != s.settings.show_boxes)
    DSS_VIEW_set_show_ff_boxes(p.show_boxes);
  if (p.priority != s.settings.priority)
    DSS_VIEW_set_render_priority(p.priority);
}

} // namespace dss_frame

int DSS_VIEW_ask_target_frame_rate() { return s.settings.target; }
void DSS_VIEW_set_target_frame_rate(int rate) {
  // A negative target is refused and reported; zero is accepted and turns the fixed frame rate
  // off.
  if (rate < 0) {
    kvui::note("Frame rate: a target of %d frames a second is refused; the setting is kept", rate);
    return;
  }
  // pending.target is written even when the target is applied at once, which keeps the pending
  // copy equal to the settings.
  s.pending.target = rate;
  if (end_of_motion_pending()) {
    s.pending.any = true;
    return;
  }
  apply_target(rate);
}

bool DSS_VIEW_ask_show_ff_boxes() { return s.settings.show_boxes; }
void DSS_VIEW_set_show_ff_boxes(bool show) {
  s.pending.show_boxes = show;
  if (end_of_motion_pending()) {
    s.pending.any = true;
    return;
  }
  apply_show_boxes(show);
}

bool DSS_VIEW_ask_show_frame_rate() { return s.settings.show_rate; }
void DSS_VIEW_set_show_frame_rate(bool show) {
  s.settings.show_rate = show;
  REG_store_int(KEY, SHOW_RATE, show ? 1 : 0);
}

DSS_render_priority_e DSS_VIEW_ask_render_priority() { return s.settings.priority; }
void DSS_VIEW_set_render_priority(DSS_render_priority_e rp) {
  // The range check raises an assertion only when checking is on; either way the setting is kept
  // and the call returns.
  if (!priority_in_range(rp)) {
    if (kvui::checking())
      ERROR_assertion_failed(__FILE__, __LINE__, PRIORITY_RANGE);
    kvui::note("Frame rate: \"%s\" does not hold; the setting is kept", PRIORITY_RANGE);
    return;
  }
  s.pending.priority = rp;
  if (end_of_motion_pending()) {
    s.pending.any = true;
    return;
  }
  apply_priority(rp);
}

bool DSS_VIEW_ask_frustum_culling() { return s.settings.culling; }
void DSS_VIEW_set_frustum_culling(bool on) {
  s.pending.culling = on;
  if (end_of_motion_pending()) {
    s.pending.any = true;
    return;
  }
  apply_culling(on);
}

bool DSS_VIEW_ask_full_detail_link() { return s.settings.full_detail_link; }
void DSS_VIEW_set_full_detail_link(bool on) {
  s.settings.full_detail_link = on;
  REG_store_int(KEY, FULL_DETAIL, on ? 1 : 0);
}

void DSS_VIEW_set_frame_rate_priority(tag_t object) { DISPLAY_set_ff_priority(object); }
void DSS_VIEW_unset_frame_rate_priority(tag_t object) { DISPLAY_unset_ff_priority(object); }

void DSS_VIEW_ask_frame_rate_state(DSS_VIEW_frame_rate_state_s *out) {
  // A null output is ignored.
  if (out == nullptr)
    return;
  *out = DSS_VIEW_frame_rate_state_s{s.last_rate, s.last_net_rate, s.factor, s.reduced,
                                     end_of_motion_pending(), s.resumed};
}
