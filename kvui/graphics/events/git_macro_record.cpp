// The gesture engine and macros: each user gesture is written into the
// macro as a CURSOR_EVENT line with its positions (CPOS, CPOS_WV), a motion
// or drag that reached a gesture callback is kept and written later in the
// form playback injects again, and a macro being played back stands for the
// user.
#include "kvui/graphics/events/git_engine.h"

#include <cstdint>

#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/sel.h>
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "rendersvc/dss_windows.h"

namespace {

// The last reported motion or drag not written into the macro.
struct cached_gesture_s {
  KVUI_selection_s *context = nullptr;
  int view = 0, action = 0, code = 0, user_gesture = 0;
  double point[3] = {}, point2[3] = {};
};

struct state_s {
  cached_gesture_s cached;
};
state_s s;
const kvui::session_registration reg{"graphics gesture macro cache", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

KVUI_selection_s *or_cursor_context(KVUI_selection_s *context) {
  return context != nullptr ? context : SEL_ask_git_context(DSS_DVC_ask_cursor_window());
}

// A motion or drag in the form playback injects again: the line, the point
// as CPOS and, for a drag, the second point as CPOS_WV.
void write_motion(int view, bool drag, int code, int user_gesture, const double point[3],
                  const double point2[3]) {
  MACRO_record_cursor_event(view, drag ? GIT_A_drag_pb : GIT_A_motion_pb, code, user_gesture);
  MACRO_record_cpos(view, point, nullptr);
  if (drag)
    MACRO_record_cpos_wv(view, point2, nullptr);
}

// The recording-mask bit that has the cached event written before an
// action's own line (0: none).
std::uint32_t cache_bit(int action) {
  switch (action) {
  case GIT_A_single_pt:
  case GIT_A_confirm_pt: return GIT_REC_SINGLE_POINT;
  case GIT_A_begin_drag: return GIT_REC_BEGIN_DRAG;
  case GIT_A_two_pt:
  case GIT_A_term_drag: return GIT_REC_END_DRAG;
  case GIT_A_dbclick: return GIT_REC_DBCLICK;
  default: return 0;
  }
}

// How an action is written: its CURSOR_EVENT line and which positions follow.
enum class form_t { none, one_point, two_points, both_as_cpos, line_only };

form_t form_of(const KVUI_selection_s *c) {
  switch (c->action) {
  case GIT_A_single_pt:
    return c->user_gesture == GIT_U_COMPLETE_CHN ? form_t::none : form_t::one_point;
  case GIT_A_confirm_pt:
  case GIT_A_confirm_pt_pb:
  case GIT_A_popup_pb:
  case GIT_A_dbclick: return form_t::one_point;
  case GIT_A_two_pt:
  case GIT_A_input3d: return form_t::two_points;
  case GIT_A_motion:
  case GIT_A_motion_pb: return c->record_csr_motion ? form_t::one_point : form_t::none;
  case GIT_A_begin_drag: return form_t::both_as_cpos;
  case GIT_A_drag:
  case GIT_A_drag_pb:
    return c->record_csr_motion || (c->recording_mask & GIT_REC_ALL_DRAG_POINTS) != 0
               ? form_t::both_as_cpos
               : form_t::none;
  case GIT_A_term_drag: return form_t::line_only;
  default: return form_t::none;
  }
}

} // namespace

namespace git {

bool macro_playing() { return MACRO_isPlayback(); }

void cache_gesture(KVUI_selection_s *c) {
  s.cached = cached_gesture_s{c, c->vsn, c->action, c->modifiers, c->user_gesture, {}, {}};
  for (int i = 0; i < 2; ++i) {
    s.cached.point[i] = c->point[i];
    s.cached.point2[i] = c->point2[i];
  }
  GIT_set_cached_event_saved(true);
}

void forget_cached_gesture() { GIT_set_cached_event_saved(false); }

void record_user_gesture(KVUI_selection_s *c, const double point1[3], const double point2[3]) {
  if (const std::uint32_t bit = cache_bit(c->action); bit != 0 && (c->recording_mask & bit) != 0)
    GIT_record_cached_event(c);
  const form_t form = form_of(c);
  if (form == form_t::none)
    return;
  MACRO_record_cursor_event(c->vsn, c->action, c->modifiers, c->user_gesture);
  const double *second = point2 != nullptr ? point2 : c->point2;
  switch (form) {
  case form_t::one_point: MACRO_record_cpos(c->vsn, point1, nullptr); break;
  case form_t::two_points:
    MACRO_record_cpos(c->vsn, point1, nullptr);
    MACRO_record_cpos_wv(c->vsn, second, nullptr);
    break;
  case form_t::both_as_cpos:
    MACRO_record_cpos(c->vsn, point1, nullptr);
    MACRO_record_cpos(c->vsn, second, nullptr);
    break;
  default: break;
  }
}

void record_window_gesture(int view, int action, int code, int user_gesture, const double *point) {
  MACRO_record_cursor_event(view, action, code, user_gesture);
  if (point != nullptr)
    MACRO_record_cpos(view, point, nullptr);
}

} // namespace git

void GIT_record_cached_event(KVUI_selection_s *given) {
  KVUI_selection_s *context = or_cursor_context(given);
  if (context == nullptr)
    return;
  const cached_gesture_s &cached = s.cached;
  const bool held = GIT_ask_cached_event_saved() && cached.context == context;
  const bool movement = cached.action == GIT_A_motion || cached.action == GIT_A_drag;
  if (!git::macro_playing() && held && movement)
    write_motion(cached.view, cached.action == GIT_A_drag, cached.code, cached.user_gesture,
                 cached.point, cached.point2);
  else
    ERROR_trace("\nGIT_record_cached_event( sel=%p ): evt NOT recorded (saved = %s)\n",
                static_cast<void *>(context), GIT_ask_cached_event_saved() ? "TRUE" : "FALSE");
  GIT_set_cached_event_saved(false);
}

void GIT_macro_record_event_forced(KVUI_selection_s *given) {
  KVUI_selection_s *context = or_cursor_context(given);
  if (context == nullptr || context->event_recorded)
    return;
  const bool drag = context->action == GIT_A_drag;
  if (!drag && context->action != GIT_A_motion)
    return;
  context->event_recorded = true;
  write_motion(context->vsn, drag, context->modifiers, context->user_gesture, context->point,
               context->point2);
}

void GIT_macro_record_event(KVUI_selection_s *given) {
  KVUI_selection_s *context = or_cursor_context(given);
  if (context != nullptr && context->gesture_in_progress)
    GIT_macro_record_event_forced(context);
}
