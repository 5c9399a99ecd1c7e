// The recording suspension stack: where each recorded line goes, and the
// engine's boxes shown with recording suspended.
#include <array>
#include <cstdio>

#include "basesvc/errors/error.h"
#include <kvui/macro_control.h>
#include <kvui/mt_boxes.h>

#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/runs/macro_runs.h"

namespace {

constexpr const char *TOO_MANY = "Too many nested suspends %d max is %d\n";

struct suspend_s {
  std::array<int, MACRO_MAX_SUSPENDS> types{};
  int top = -1;
};
suspend_s s;

const kvui::session_registration reg{"macro suspensions", [] { s = suspend_s{}; }};

} // namespace

void MACRO_suspend_record_by_type(int type) {
  // Suspend and resume stay paired: a level past the deepest is reported
  // and counted on the deepest one, so that its resume pops nothing else.
  if (s.top + 1 >= MACRO_MAX_SUSPENDS) {
    char message[96];
    std::snprintf(message, sizeof message, TOO_MANY, s.top, MACRO_MAX_SUSPENDS);
    ERROR_internal(message);
  } else {
    s.types[static_cast<std::size_t>(++s.top)] = type;
  }
  MACRO_pause_playback();
}

void MACRO_suspend_record() { MACRO_suspend_record_by_type(MACRO_SUSPEND_RECORD); }
void MACRO_suspend_macro_record() { MACRO_suspend_record_by_type(MACRO_SUSPEND_ALL); }

void MACRO_resume_record() {
  if (s.top >= 0)
    --s.top;
  MACRO_resume_playback();
}

int MACRO__ask_suspend_type() {
  return s.top >= 0 ? s.types[static_cast<std::size_t>(s.top)] : MACRO_SUSPEND_NONE;
}

int MACRO_ask_suspend_count() { return s.top + 1; }

void MACRO__reset_suspend_stack() {
  s.top = -1;
  while (MACRO_is_paused())
    MACRO_resume_playback();
}

int MACRO__message_dialog(const char *title, const char *const *lines, int count, bool flag,
                          KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons) {
  // In an unattended run nobody answers: the box is logged and answered
  // with its first button.
  kvui::macro::runs::note_message_box();
  if (kvui::macro::is_batch_run())
    return kvui::macro::runs::log_unanswered_box(lines, count, buttons);
  MACRO_suspension_guard_s suspended;
  MT_message_attr_s attr{};
  MT_init_message_attr(&attr);
  return MT_create_message_dialog(title, lines, count, flag, type, buttons, &attr);
}

int kvui::macro::show_box(const char *title, const char *const *lines, int count, KVUI_MESSAGE_BOX_TYPE type,
                          const MT_BUTTONS_t *buttons) {
  return MACRO__message_dialog(title, lines, count, true, type, buttons);
}
