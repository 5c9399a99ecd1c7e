// The gesture engine and macros: a motion or drag that reached a gesture
// callback is written into the macro in the form playback injects again (a
// CURSOR_EVENT line and its positions), and a macro being played back
// stands for the user.
#include "kvui/graphics/events/git_engine.h"

#include <kvui/git.h>
#include <kvui/git_vocabulary.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/sel.h>
#include "rendersvc/dss_windows.h"

namespace git {
bool macro_playing() { return MACRO_isPlayback(); }
} // namespace git

namespace {
KVUI_selection_s *or_cursor_context(KVUI_selection_s *context) {
  return context != nullptr ? context : SEL_ask_git_context(DSS_DVC_ask_cursor_window());
}
} // namespace

void GIT_macro_record_event_forced(KVUI_selection_s *given) {
  KVUI_selection_s *context = or_cursor_context(given);
  if (context == nullptr || context->event_recorded)
    return;
  const bool drag = context->action == GIT_A_drag;
  if (!drag && context->action != GIT_A_motion)
    return;
  context->event_recorded = true;
  MACRO_record_cursor_event(context->vsn, drag ? GIT_A_drag_pb : GIT_A_motion_pb,
                            context->modifiers, context->user_gesture);
  MACRO_record_cpos(context->vsn, context->point, nullptr);
  if (drag)
    MACRO_record_cpos_wv(context->vsn, context->point2, nullptr);
}

void GIT_macro_record_event(KVUI_selection_s *given) {
  KVUI_selection_s *context = or_cursor_context(given);
  if (context != nullptr && context->gesture_in_progress)
    GIT_macro_record_event_forced(context);
}
