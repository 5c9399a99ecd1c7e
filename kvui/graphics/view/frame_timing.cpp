// Frame timing while a view moves: every frame is measured between the
// display library's pre- and post-render steps, the rate may be shown on
// the status line, and once the motion stops an idle work procedure and a
// time-out bring reduced and culled objects back, a large model in chunks.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/session/clock.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/session/kv_reason.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/view/frame_display_access.h"
#include "kvui/graphics/view/frame_internal.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modelview/framerate.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/display/hilite.h"
#include "rendersvc/dss.h"
#include "rendersvc/frame_display.h"
#include <kvui/mt_boxes.h>

namespace {

// Measures each frame and runs the end-of-motion restore, using the state shared with the settings
// code through dss_frame::state(). DSS_VIEW_pre_render_frame resets the frame clock, shows the
// rate, runs culling and reduction for the view and records when drawing starts;
// DSS_VIEW_post_render_frame turns the clock reading into last_rate and last_net_rate for the next
// frame. arm_end_of_motion registers an idle work procedure that registers a time-out, and that
// time-out either restores everything or restores a chunk and arms again. end_of_motion_restore
// resets the motion state, fires the end UI callback and replays deferred settings.
constexpr float RATE_DISPLAY_SHARE = 0.25f;
constexpr std::size_t STATUS_TEXT_SIZE = 256;
constexpr int INTERVAL_MS = 1250;
constexpr int LONGEST_INTERVAL_MS = 5000;
constexpr int RESUMED_INTERVAL_MS = 800;
constexpr float INTERVAL_FACTOR = 25.0f;
constexpr float RATE_KNOWN = 0.001f;
constexpr int MULTIPLIER_GROWTH = 8;
constexpr long MULTIPLIED_COUNT_BOUND = 268435455;
constexpr float FACTOR_REGAIN = 1.25f;
constexpr float FAST_ENOUGH_SHARE = 1.2f;
constexpr int REASON_VIEW_GONE = 10;
constexpr int REASON_VIEW_SHOWN = 16;

dss_frame::state_s &st() { return dss_frame::state(); }

float frame_clock_now() { return dss_frame::frame_clock(); }

void reset_frame_clock() {
  dss_frame::state_s &s = st();
  if (s.frame_clock == CLOCK_null_timer)
    s.frame_clock = CLOCK_create_timer(true);
  CLOCK_reset_timer(s.frame_clock);
}

bool root_displayed() { return PART_is_displayed(PART_ask_root_part()); }

bool motion_view_displayed() {
  const tag_t view = st().motion_view;
  // With no motion view recorded, the check passes.
  return view == 0 || DSS_VIEW_is_displayed(view);
}

// The views a restore covers: every view after a motion over several,
// else the motion's view.
std::vector<tag_t> views_of_motion() {
  const dss_frame::state_s &s = st();
  std::vector<tag_t> views;
  // A motion that touched several views, or recorded none, restores every listed view; otherwise
  // only the motion's view is restored.
  if (s.multi_view || s.motion_view == 0) {
    for (int v : DSS_VIEW_ask_list_of_views(1))
      views.push_back(static_cast<tag_t>(v));
  } else {
    views.push_back(s.motion_view);
  }
  return views;
}

void show_rate(float rate) {
  const dss_frame::state_s &s = st();
  char text[STATUS_TEXT_SIZE];
  // The target appears in the text only when a fixed frame rate is set.
  if (s.settings.target != 0)
    std::snprintf(text, sizeof text, "Frame Rate: %.1f f.p.s. (Target %d)", static_cast<double>(rate),
                  s.settings.target);
  else
    std::snprintf(text, sizeof text, "Frame Rate: %.1f f.p.s.", static_cast<double>(rate));
  KVUI_set_message(UI_STATUS_AREA, text, true, true);
}

void remove_schedule() {
  dss_frame::state_s &s = st();
  if (s.workproc != nullptr)
    EVT_remove_workproc(s.workproc);
  s.workproc = nullptr;
  if (s.timeout != nullptr)
    EVT_remove_timeout(s.timeout);
  s.timeout = nullptr;
}

unsigned end_of_motion_timeout(void *) {
  dss_frame::state_s &s = st();
  s.timeout = nullptr;
  // The chunk grows with the multiplier: with a big-part count of 500 it is 500, then 4000, then
  // 32000. Once it covers s.reduced, the full restore runs instead of another partial one.
  const long chunk = static_cast<long>(s.multiplier) * s.settings.big_part_count;
  if (chunk >= s.reduced) {
    dss_frame::end_of_motion_restore();
    return 0;
  }
  // A partial restore runs only with a target set and both the root part and the motion view
  // displayed.
  if (s.settings.target != 0 && root_displayed() && motion_view_displayed()) {
    for (tag_t view : views_of_motion())
      dss_frame::restore_reduced(view, true);
  }
  // The multiplier grows eightfold only while the next product stays below MULTIPLIED_COUNT_BOUND,
  // which keeps the long product in range.
  if (static_cast<long>(s.multiplier) * MULTIPLIER_GROWTH * s.settings.big_part_count <
      MULTIPLIED_COUNT_BOUND)
    s.multiplier *= MULTIPLIER_GROWTH;
  // If objects are still reduced, the next round is marked resumed, which gives it the shorter 800
  // ms interval; otherwise the full restore ends the motion.
  if (s.reduced > 0) {
    s.resumed = true;
    dss_frame::arm_end_of_motion();
  } else {
    dss_frame::end_of_motion_restore();
  }
  return 0;
}

int interval_after_motion() {
  const dss_frame::state_s &s = st();
  // The wait is target*25/last_rate ms, clamped to 1250..5000. A target of 3 at 0.03 f.p.s. gives
  // 2500 ms; at 30 f.p.s. it gives 2.5, so 1250. An unknown rate or no target gives 1250.
  if (s.settings.target == 0 || s.last_rate <= RATE_KNOWN)
    return INTERVAL_MS;
  const long wanted = std::lround(static_cast<float>(s.settings.target) * INTERVAL_FACTOR / s.last_rate);
  return static_cast<int>(std::clamp<long>(wanted, INTERVAL_MS, LONGEST_INTERVAL_MS));
}

bool end_of_motion_workproc(void *) {
  dss_frame::state_s &s = st();
  const int interval = s.resumed ? RESUMED_INTERVAL_MS : interval_after_motion();
  // Clearing workproc lets a later arm_end_of_motion register a new one.
  s.workproc = nullptr;
  s.timeout = EVT_add_timeout(end_of_motion_timeout, nullptr, static_cast<unsigned>(interval));
  return true;
}

void restore_view(tag_t view) {
  const dss_frame::state_s &s = st();
  if (s.settings.target != 0)
    dss_frame::restore_reduced(view, false);
}

void on_view_gone(int, void *call_data, void *) {
  if (call_data == nullptr)
    return;
  // call_data points at the view as an int.
  const auto view = static_cast<tag_t>(*static_cast<const int *>(call_data));
  restore_view(view);
  if (st().settings.culling)
    dss_frame::uncull_view(view);
  // The workstation is only flagged for update here, not redrawn.
  DSS_set_update_ws_needed();
}

void on_view_shown(int, void *call_data, void *) {
  if (call_data == nullptr)
    return;
  const auto view = static_cast<tag_t>(*static_cast<const int *>(call_data));
  if (!DSS_VIEW_is_displayed(view))
    return;
  restore_view(view);
  dss_frame::culling_pass(view, true);
  // cull_skip is zeroed after a full culling pass, as end_of_motion_restore does.
  st().cull_skip = 0;
  DSS_set_update_ws_needed();
}

int target_for_display() { return DSS_VIEW_ask_target_frame_rate(); }

} // namespace

namespace dss_frame {

void apply_pending_settings();

// The clock is created on first use; post_render_frame uses the inverse of its reading as frames
// per second, so the reading is in seconds since the last reset.
float frame_clock() {
  state_s &s = st();
  if (s.frame_clock == CLOCK_null_timer)
    s.frame_clock = CLOCK_create_timer(true);
  return static_cast<float>(CLOCK_read_timer(s.frame_clock, false).real);
}

// Adds the work procedure only if none is registered and drops any waiting time-out, so a frame
// during the wait restarts the idle-then-time-out sequence instead of letting the old time-out
// fire.
void arm_end_of_motion() {
  state_s &s = st();
  if (s.workproc == nullptr)
    s.workproc = EVT_add_workproc(end_of_motion_workproc, nullptr);
  if (s.timeout != nullptr)
    EVT_remove_timeout(s.timeout);
  s.timeout = nullptr;
}

void end_of_motion_restore() {
  state_s &s = st();
  // The schedule is removed first, so end_of_motion_pending is false for the deferred setters run
  // at the end.
  remove_schedule();
  if (root_displayed() && motion_view_displayed()) {
    for (tag_t view : views_of_motion()) {
      if (s.settings.target != 0)
        restore_reduced(view, false);
      if (s.settings.culling) {
        culling_pass(view, true);
        s.cull_skip = 0;
      }
      DSS_set_update_ws_needed();
    }
    DSS_update_ws_immediate();
  }
  // The factor regains 25%, capped at MOST_FACTOR, only when boxes were not shown, something was
  // reduced and the last rate beat the target by more than 20%; for a target of 3, that means
  // above 3.6 f.p.s.
  if (!s.settings.show_boxes && s.reduced > 0 &&
      static_cast<float>(s.settings.target) * FAST_ENOUGH_SHARE < s.last_rate)
    s.factor = std::min(s.factor * FACTOR_REGAIN, MOST_FACTOR);
  s.last_rate = 0;
  s.last_net_rate = 0;
  s.adjust_skip = s.cull_skip = 0;
  s.reduced = 0;
  s.first_frame = true;
  s.limit_increase = s.limit_decrease = false;
  s.motion_view = 0;
  s.multi_view = s.resumed = false;
  s.multiplier = 1;
  // The end callback fires once per reduced motion, pairing with the begin callback, and only if
  // one is registered.
  if (s.end_cb_pending) {
    s.end_cb_pending = false;
    if (s.end_cb != nullptr)
      s.end_cb(s.cb_data1, s.cb_data2);
  }
  CGP_optimize_for_frame_rate(false);
  // Deferred settings are replayed last, after the motion state has been reset.
  apply_pending_settings();
}

void init_frame_rate() {
  CALLBACK_register(KV_REASON_ask_reason_number(REASON_VIEW_GONE), on_view_gone, nullptr);
  CALLBACK_register(KV_REASON_ask_reason_number(REASON_VIEW_SHOWN), on_view_shown, nullptr);
  read_settings();
  base_Display_register_framerate_cb(target_for_display);
  RDEBUG_register_token(TOKEN_FRAME_RATE);
}

} // namespace dss_frame

void DSS_VIEW_pre_render_frame(tag_t view) {
  dss_frame::state_s &s = st();
  // A second distinct view in one motion marks the motion as covering several views. The big-part
  // limit follows the new view's display mode, with mode 0 taking the wireframe count.
  if (s.motion_view != view) {
    if (s.motion_view != 0)
      s.multi_view = true;
    s.motion_view = view;
    s.big_part_limit = DSS_VIEW_ask_display_mode(view) != 0 ? s.settings.big_part_count
                                                           : s.settings.big_wireframe_part_count;
  }
  // The rate comes from the previous frame and is read before the clock reset.
  const float rate = s.last_rate;
  reset_frame_clock();
  if (s.settings.show_rate && rate > 0) {
    ++s.rate_frames;
    // The rate is shown about four times a second: at 20 f.p.s., every fifth frame.
    if (rate * RATE_DISPLAY_SHARE <= static_cast<float>(s.rate_frames)) {
      show_rate(rate);
      s.rate_frames = 0;
    }
  }
  const bool target = s.settings.target != 0;
  bool reduced = false;
  if (s.settings.show_boxes && target && (s.first_frame || s.resumed))
    reduced = dss_frame::whole_view_reduction_check(view);
  // With no drawing rate measured yet, only the end-of-motion schedule is armed; once one exists,
  // the slow-frame, culling and adaptive reduction steps run.
  if (s.last_net_rate <= dss_frame::NOTHING_MEASURED) {
    if (target || s.settings.culling)
      dss_frame::arm_end_of_motion();
  } else {
    if (dss_frame::first_slow_frame(view))
      reduced = true;
    int last_skip = 0;
    if (s.settings.culling) {
      dss_frame::culling_pass(view, false);
      last_skip = s.cull_skip;
    }
    if (target) {
      dss_frame::adjust_skip_for_rate(s.last_net_rate);
      // adjust_skip counts frames left before the next adaptive reduction; the frame that finds it
      // at 0 reduces.
      if (s.adjust_skip == 0) {
        dss_frame::adaptive_reduction(view, rate);
        last_skip = s.adjust_skip;
      } else {
        --s.adjust_skip;
      }
    }
    reduced = reduced || last_skip > 0;
  }
  if (reduced && (target || s.settings.culling)) {
    // The begin callback fires only once until end_of_motion_restore clears end_cb_pending.
    if (s.begin_cb != nullptr && !s.end_cb_pending) {
      s.end_cb_pending = true;
      s.begin_cb(s.cb_data1, s.cb_data2);
    }
    if (target)
      CGP_optimize_for_frame_rate(true);
  }
  s.before_drawing = frame_clock_now();
}

void DSS_VIEW_post_render_frame() {
  dss_frame::state_s &s = st();
  const float t = frame_clock_now();
  // A zero reading sets last_rate to 0. Otherwise last_net_rate is the inverse of the drawing time
  // alone: t = 0.05 s with drawing starting at 0.01 s gives 20 and 25 f.p.s.
  if (t > FLT_MIN) {
    s.last_rate = 1.0f / t;
    const float d = t - s.before_drawing;
    s.last_net_rate = d > FLT_MIN ? 1.0f / d : 0.0f;
  } else {
    s.last_rate = 0;
  }
}

bool DSS_VIEW_register_lmp_ui_cbs(DSS_VIEW_lmp_ui_cb_t begin, DSS_VIEW_lmp_ui_cb_t end, void *data1,
                                  void *data2) {
  dss_frame::state_s &s = st();
  if (s.begin_cb != nullptr || s.end_cb != nullptr)
    kvui::note_checking("One or more UI callback fns are non-NULL");
  if (s.end_cb_pending)
    kvui::note_checking("UI end callback pending when registered");
  s.begin_cb = begin;
  s.end_cb = end;
  s.cb_data1 = data1;
  s.cb_data2 = data2;
  // If the current motion is already reduced or resumed, the end callback is made pending so it
  // still fires at the restore; the return value tells the caller whether that motion is resumed.
  s.end_cb_pending = s.resumed || s.reduced > 0;
  return s.resumed;
}

void DSS_VIEW_unregister_lmp_ui_cbs() {
  dss_frame::state_s &s = st();
  if (s.end_cb_pending)
    kvui::note_checking("UI end callback pending when unregistered");
  if (s.begin_cb == nullptr || s.end_cb == nullptr)
    kvui::note_checking("One or more UI callback fns are NULL");
  s.end_cb_pending = false;
  s.begin_cb = s.end_cb = nullptr;
  s.cb_data1 = s.cb_data2 = nullptr;
}
