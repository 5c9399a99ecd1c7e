// The macro hooks the dialog manager calls. Nothing is recorded or played
// back until the macro subsystem exists; what is kept here is the nesting
// the dialog manager relies on: the stack of dialogs whose callbacks run
// under macro control, and nested suspensions of recording.
#include <cstdio>

#include "basesvc/error.h"
#include <kvui/macro.h>
#include "kvui/base/session_state.h"

namespace {

namespace text {
constexpr const char *INCREMENT_PAST =
    "Attempt to increment macro_recursed_events.count past %d, resetting to 0.";
constexpr const char *DECREMENT_PAST =
    "Attempt to decrement macro_recursed_events.count past 0, resetting to 0.";
constexpr const char *SUSPEND_PAST = "Attempt to suspend macro recording more than %d times.";
} // namespace text

// recursed_dialogs is a stack of dialog ids whose callbacks run under macro control, and
// recursed_count is its depth. suspend_count counts nested record suspensions. pending_recorded
// keeps a pending response from suspending more than once.
struct hooks_s {
  int recursed_dialogs[MACRO_MAX_RECURSED_EVENTS] = {};
  int recursed_count = 0;
  int suspend_count = 0;
  bool pending_recorded = false;
};
hooks_s hooks;

} // namespace

void MACRO_dialog_begin(int) {}
void MACRO_dialog_end(int, int *) {}
void MACRO_end_user_entry(int, int) {}
void MACRO_reset_user_entry_state() {}
void MACRO_reset_dialog_stack(bool) {}
void MACRO_reset_dialogs() {}

// Pushes the dialog onto the callback stack. On overflow it reports an internal error and empties
// the whole stack instead of dropping only the new entry, so the next unmatched decrements then
// hit the underflow note.
void MACRO_increment_cb_flag(int dialog) {
  if (hooks.recursed_count >= MACRO_MAX_RECURSED_EVENTS) {
    char message[128];
    std::snprintf(message, sizeof message, text::INCREMENT_PAST, MACRO_MAX_RECURSED_EVENTS);
    ERROR_internal(message);
    hooks.recursed_count = 0;
    return;
  }
  hooks.recursed_dialogs[hooks.recursed_count++] = dialog;
}

// Pops one entry. On underflow it only notes the problem and holds the depth at zero, so it never
// goes negative.
void MACRO_decrement_cb_flag() {
  if (hooks.recursed_count <= 0) {
    ERROR_note("%s", text::DECREMENT_PAST);
    hooks.recursed_count = 0;
    return;
  }
  --hooks.recursed_count;
}

void MACRO_reset_cb_flag() { hooks.recursed_count = 0; }
int MACRO_ask_cb_flag_count() { return hooks.recursed_count; }

void MACRO_suspend_record() { MACRO_suspend_record_by_type(0); }

// The type is ignored. The count grows even past the limit, which is reported only when the
// checking level is above zero, so every later resume still has a suspension to undo.
void MACRO_suspend_record_by_type(int) {
  if (hooks.suspend_count >= MACRO_MAX_RECURSED_EVENTS && ERROR_ask_checking_level() > 0) {
    char message[128];
    std::snprintf(message, sizeof message, text::SUSPEND_PAST, MACRO_MAX_RECURSED_EVENTS);
    ERROR_internal(message);
  }
  ++hooks.suspend_count;
}

// Unlike the callback stack, an unmatched resume is silently held at zero.
void MACRO_resume_record() {
  if (hooks.suspend_count > 0)
    --hooks.suspend_count;
}

int MACRO_ask_suspend_count() { return hooks.suspend_count; }

void MACRO_record_navigation_button(int, int) {}
void MACRO_pb_navigation_button(int *, int *) {}
void MACRO_set_nav_response_allowed(bool) {}
void MACRO_pb_apply_items(int) {}
void MACRO_record_key_event(int, int, const char *, unsigned) {}
void MACRO_record_switch_event(int, KVUI_property_page_switch_cb_t *, int) {}

// Only the first pending response adds a suspension. Repeats are ignored until
// MACRO_end_pending_response, so each pending response raises the suspend count by at most one.
void MACRO_record_pending_response(const int *, KVUI_descriptor_s *, const char *, const char *) {
  if (hooks.pending_recorded)
    return;
  hooks.pending_recorded = true;
  MACRO_suspend_record_by_type(MACRO_SUSPEND_PENDING);
}

// Resumes only a suspension this pair added, so an unmatched end cannot undo some other caller's
// suspension.
void MACRO_end_pending_response(bool) {
  if (!hooks.pending_recorded)
    return;
  hooks.pending_recorded = false;
  MACRO_resume_record();
}

void MACRO__reset_dialog_hooks_for_tests() { hooks = hooks_s{}; }

namespace {
// Registering the reset lets each new session start with an empty stack and no suspensions.
const kvui::session_registration session_registration{"macro dialog hooks", MACRO__reset_dialog_hooks_for_tests};
} // namespace
