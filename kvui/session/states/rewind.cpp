// Rewinding open dialogs before a command runs. Closing a dialog is not
// immediate: each Cancel runs the application's navigation callbacks in
// nested event loops, and the application may refuse, open another dialog
// or raise an error. So a rewind is a small state machine driven from the
// event loop: it answers the current modal loop with Cancel, lets the stack
// unwind one level, looks again on the next turn of the loop and finally
// calls the caller's completion with an end state.
#include <cstdint>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/ui_states.h>
#include "kvui/base/session_state.h"

namespace {

// The three drivers that give up after some retries, each with its own
// counter.
enum retry_driver_t : int { RETRY_SPECIAL = 0, RETRY_EXTRA_SPECIAL = 1, RETRY_DA2 = 2 };
inline constexpr int NUM_RETRY_DRIVERS = 3;

struct rewind_record_s {
  KVUI_rewind_cb_t completion = nullptr;
  KVUI_rewind_check_t check = nullptr;
  void *client_data = nullptr;
  int level = KVUI_REWIND_NO_LEVEL;
  std::uint8_t in_progress = 0;
  std::uint8_t dialog_opened = 0;
  std::uint8_t suspended = 0;
  int end_state = KVUI_REWIND_COMPLETE;
  std::uint8_t ignore = 0;
  int retries[NUM_RETRY_DRIVERS] = {};
  EVT_event_proc_t driver = nullptr; // the event-loop callback driving it
};
rewind_record_s g_rewind;

inline constexpr const char *DEBUG_TOKEN = "kvui_rewind_debug";
// The pending pair registered on the top dialog by a cancel to the top.
inline constexpr int TOP_PENDING_PAIR[2] = {0, DLG_RESPONSE_OK};

bool tracing() { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(DEBUG_TOKEN, RDEBUG_FLAG_ON); }

void trace(const char *line) {
  if (tracing())
    ERROR_trace("%s\n", line);
}

const char *level_name(int level) {
  switch (level) {
  case KVUI_REWIND_TO_TOP:
    return "KVUI_REWIND_TO_TOP";
  case KVUI_REWIND_OUT_OF_SPECIAL:
    return "KVUI_REWIND_OUT_OF_SPECIAL";
  case KVUI_REWIND_OUT_OF_EXTRA_SPECIAL:
    return "KVUI_REWIND_OUT_OF_EXTRA_SPECIAL";
  default:
    return "KVUI_REWIND_NO_LEVEL";
  }
}

bool valid_level(int level) {
  return level == KVUI_REWIND_TO_TOP || level == KVUI_REWIND_OUT_OF_SPECIAL ||
         level == KVUI_REWIND_OUT_OF_EXTRA_SPECIAL;
}

bool valid_end_state(int state) {
  return state == KVUI_REWIND_COMPLETE || state == KVUI_REWIND_ABORTED ||
         state == KVUI_REWIND_CANCELLED || state == KVUI_REWIND_ERROR_RECOVERY ||
         state == KVUI_REWIND_USER_CANCELLED;
}

bool record_idle() { return g_rewind.level == KVUI_REWIND_NO_LEVEL; }

// Whether the level needs nothing closed.
bool nothing_to_close(int level) {
  const int current = DLG_ask_current();
  if (current == DLG_NULL_DIALOG || DLG_is_top(current))
    return true;
  if (level == KVUI_REWIND_OUT_OF_SPECIAL)
    return !KVUI_is_dialog_special(current) && !kvUIisConfirmSelection() &&
           !KVUI_is_extra_special();
  if (level == KVUI_REWIND_OUT_OF_EXTRA_SPECIAL)
    return !KVUI_is_extra_special();
  return false;
}

// Answers the current modal loop with Cancel. A cancel to the top also
// leaves a pending response on the top dialog, so that it is coaxed back
// and ends too.
void issue_cancel(bool with_pending_response) {
  ERROR_check(g_rewind.in_progress != 0, "rewind_data.in_progress");
  int *response = nullptr;
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  if (response != nullptr)
    *response = DLG_RESPONSE_CANCEL;
  if (with_pending_response && DLG_find_top() != DLG_NULL_DIALOG)
    DLG_set_pending(TOP_PENDING_PAIR);
  EVT_loop_set_return_value(1);
}

void register_driver(EVT_event_proc_t driver) {
  g_rewind.driver = driver;
  EVT_attribute_t attributes;
  EVT_init_attributes(driver, nullptr, EVT_WITHIN_WHILE_LOOP, &attributes);
  EVT_add_event_cb(&attributes);
}

// Ends the rewind: the record goes back to idle before the completion runs,
// so that a completion may start a new rewind. Answers true only when the
// completion started a new rewind to the top.
bool complete() {
  if (g_rewind.driver != nullptr)
    EVT_remove_if_event_cb(g_rewind.driver);
  DLG_cancel_pending();
  const rewind_record_s ended = g_rewind;
  g_rewind = rewind_record_s{};
  g_rewind.ignore = ended.ignore;
  MACRO_resume_record();
  int end_state = ended.end_state;
  if (end_state == KVUI_REWIND_COMPLETE && ended.check != nullptr &&
      !ended.check(ended.client_data))
    end_state = KVUI_REWIND_ABORTED;
  if (tracing())
    ERROR_trace("process_rewind_complete - to_level=%s\n", level_name(ended.level));
  if (ERROR_check(ended.completion != nullptr, "cb_proc != NULL"))
    ended.completion(ended.client_data, end_state);
  trace("process_rewind_complete - after dispatching rewind cb");
  return KVUI_is_rewind_in_progress(KVUI_REWIND_TO_TOP);
}

// A driver that gives up still leaves dialogs open. A caller with a check
// function decides through it whether that matters; a caller without one
// is told that the rewind failed.
int give_up_end_state() {
  return g_rewind.check != nullptr ? KVUI_REWIND_COMPLETE : KVUI_REWIND_ABORTED;
}

struct retry_driver_s {
  retry_driver_t counter;
  int retries;
  bool (*level_left_open)();
  bool with_pending_response;
  const char *suspended_line;
  const char *cancel_line;
  const char *complete_line;
  const char *abort_line;
};

// The drivers that look at the level on each turn and cancel again while it
// is still open, up to their retries.
bool drive_with_retries(const retry_driver_s &driver) {
  if (!g_rewind.in_progress)
    return complete();
  if (g_rewind.suspended) {
    trace(driver.suspended_line);
    return false;
  }
  int &tries = g_rewind.retries[driver.counter];
  if (driver.level_left_open()) {
    ++tries;
    if (tries <= driver.retries && !(driver.counter == RETRY_DA2 && g_rewind.ignore)) {
      trace(driver.cancel_line);
      issue_cancel(driver.with_pending_response);
      return false;
    }
    trace(driver.abort_line);
    g_rewind.end_state = give_up_end_state();
  } else {
    trace(driver.complete_line);
    g_rewind.end_state = KVUI_REWIND_COMPLETE;
  }
  EVT_loop_set_return_value(0);
  tries = 0;
  return complete();
}

bool special_left_open() { return kvUIifSpecial() || kvUIisConfirmSelection(); }
bool extra_special_left_open() { return KVUI_is_extra_special(); }
bool da2_left_open() { return kvUIinGlobalDa2(); }

const retry_driver_s SPECIAL_DRIVER{RETRY_SPECIAL,
                                    KVUI_REWIND_SPECIAL_RETRIES,
                                    special_left_open,
                                    false,
                                    "process_special_rewind - rewind suspended",
                                    "process_special_rewind - Cancel out of special",
                                    "process_special_rewind - Reiwnd complete",
                                    "process_special_rewind - abort - too many tries"};
const retry_driver_s EXTRA_SPECIAL_DRIVER{RETRY_EXTRA_SPECIAL,
                                          KVUI_REWIND_SPECIAL_RETRIES,
                                          extra_special_left_open,
                                          false,
                                          "process_extra_special_rewind - rewind suspended",
                                          "process_extra_special_rewind - Cancel out of special",
                                          "process_extra_special_rewind - Reiwnd complete",
                                          "process_extra_special_rewind - abort - too many tries"};
const retry_driver_s DA2_DRIVER{RETRY_DA2,
                                KVUI_REWIND_DA2_RETRIES,
                                da2_left_open,
                                true,
                                "process_global_rewind - rewind suspended",
                                "process_global_rewind - Cancel out of DA2",
                                "process_global_rewind - Reiwnd complete",
                                "process_global_rewind - abort - too many tries"};

bool process_special_rewind(void *) { return drive_with_retries(SPECIAL_DRIVER); }
bool process_extra_special_rewind(void *) { return drive_with_retries(EXTRA_SPECIAL_DRIVER); }
bool process_global_rewind(void *) { return drive_with_retries(DA2_DRIVER); }

// To the top with dialogs on the stack: cancel on every turn until the
// dialog manager says the rewind has ended.
bool process_special(void *) {
  if (g_rewind.in_progress) {
    if (g_rewind.suspended) {
      trace("process_rewind - rewind suspended");
      return false;
    }
    trace("process_special - continue rewind");
    issue_cancel(true);
    return true;
  }
  trace("process_special - process_rewind_complete");
  return complete();
}

void start(int level) {
  if (level == KVUI_REWIND_TO_TOP) {
    issue_cancel(true);
    register_driver(DLG_find_top() == DLG_NULL_DIALOG ? process_global_rewind : process_special);
  } else {
    issue_cancel(false);
    register_driver(level == KVUI_REWIND_OUT_OF_SPECIAL ? process_special_rewind
                                                        : process_extra_special_rewind);
  }
}

} // namespace

int KVUI_rewind(int level, KVUI_rewind_cb_t completion, void *client_data,
                KVUI_rewind_check_t check) {
  if (ERROR_ask_checking_level() > 0 && completion == nullptr)
    ERROR_internal("No callback proceedure sent to KVUI_rewind");
  // An unknown level has no driver to end it; nothing is started.
  if (!ERROR_check(valid_level(level), "valid rewind level"))
    return KVUI_REWIND_UNNECESSARY;
  // A rewind that has ended and must still call its completion still owns
  // the record.
  if (g_rewind.in_progress || !record_idle()) {
    if (tracing())
      ERROR_trace("KVUI_rewind(%s) - status = KVUI_REWIND_REJECTED\n", level_name(level));
    return KVUI_REWIND_REJECTED;
  }
  if (nothing_to_close(level)) {
    if (check != nullptr && !check(client_data))
      return KVUI_REWIND_ABORTED;
    return KVUI_REWIND_UNNECESSARY;
  }
  if (SEL_clear_mdyn_selection())
    MACRO_record_context_end();
  MACRO_suspend_record_by_type(MACRO_SUSPEND_PENDING);
  const std::uint8_t ignore = g_rewind.ignore;
  g_rewind = rewind_record_s{};
  g_rewind.ignore = ignore;
  g_rewind.completion = completion;
  g_rewind.check = check;
  g_rewind.client_data = client_data;
  g_rewind.level = level;
  g_rewind.in_progress = 1;
  start(level);
  return KVUI_REWIND_IN_PROGRESS;
}

bool KVUI_ask_rewind_necessary(int level) {
  return g_rewind.in_progress || (valid_level(level) && !nothing_to_close(level));
}

bool KVUI_is_rewind_in_progress(int level) {
  return g_rewind.in_progress && g_rewind.level == level;
}

bool KVUI_is_any_rewind_in_progress() { return g_rewind.in_progress != 0; }

bool KVUI_is_rewind_suspended() { return g_rewind.suspended != 0; }

void KVUI_rewind_finish(int end_state) {
  ERROR_check(valid_end_state(end_state), "valid rewind end state");
  if (!g_rewind.in_progress)
    return;
  g_rewind.in_progress = 0;
  g_rewind.end_state = end_state;
}

bool KVUI_rewind_note_dialog() {
  if (!g_rewind.in_progress)
    return false;
  g_rewind.dialog_opened = 1;
  return true;
}

bool KVUI_rewind_ask_note_dialog() { return g_rewind.dialog_opened != 0; }

void KVUI_rewind_suspend(bool suspend) {
  if (suspend) {
    g_rewind.suspended = 1;
    MACRO_resume_record();
    return;
  }
  g_rewind.suspended = 0;
  if (g_rewind.in_progress && g_rewind.level == KVUI_REWIND_TO_TOP)
    issue_cancel(true);
  MACRO_suspend_record_by_type(MACRO_SUSPEND_PENDING);
}

void KVUI_rewind_set_ignore(bool ignore) { g_rewind.ignore = ignore; }

int KVUI_display_rewind_failure_msg(int end_state, const char *text) {
  if (g_rewind.ignore)
    return 0;
  const char *reason = end_state == KVUI_REWIND_ABORTED     ? KVUI_REWIND_MSG_CLOSE_DIALOGS
                       : end_state == KVUI_REWIND_CANCELLED ? KVUI_REWIND_MSG_DIALOG_STOPPED
                                                            : KVUI_REWIND_MSG_UNKNOWN;
  const char *lines[2] = {text != nullptr ? text : "", reason};
  return mtMessage(ERROR_MB, lines, 2);
}

void REWIND__reset_for_tests() {
  if (g_rewind.driver != nullptr)
    EVT_remove_if_event_cb(g_rewind.driver);
  g_rewind = rewind_record_s{};
}

namespace {
const kvui::session_registration session_registration{"rewind", REWIND__reset_for_tests};
} // namespace
