// Unattended runs: a macro, system log or macro list named on the host's
// command line, macros started by user tools, and the end work procedure
// that moves a list on after each playback and tells the host how a run
// ended.
#include <cstring>
#include <string>
#include <utility>

#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"
#include "basesvc/registry/env.h"
#include <kvui/evt.h>
#include <kvui/kvui_reg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_runs.h>
#include <kvui/mt_boxes.h>

#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/runs/macro_runs.h"
#include "winlayer/macro/macro_tables.h"

namespace {

namespace text {
constexpr const char *RAN = "RAN_KEY_FILE %s\n";
constexpr const char *NO_ERROR_MACRO = "Default macro file is not specified\n";
constexpr const char *ERROR_MACRO_FAILED = "Read default macro file %s failed\n";
constexpr const char *LIST_FAULT = "Macro list %s: %s\n";
constexpr const char *BAD_REASON =
    "Invalid terminate reason.  This should only be called on the termination of macro playback.";
constexpr const char *RECORDING = " Playback of a macro is not allowed while recording a macro.";
constexpr const char *USER_TOOL_TOO_LONG = "Macro %s not played back: the path is too long\n";
constexpr const char *FILE_ERROR_TITLE = "Macro File Error";
constexpr const char *LIST_CANNOT_OPEN = "The macro list file specified cannot be opened.";
constexpr const char *CANNOT_OPEN = "The macro file specified cannot be opened.";
constexpr const char *LOGGED_BOX = "!!!&MACRO MESSAGE_BOX %d %s\n";
constexpr const char *LOGGED_BOX_TEXT = "!!!&MACRO MESSAGE_TEXT %s\n";
} // namespace text

// Asks for the command-line run at once instead of from an idle work
// procedure.
constexpr const char *IMMEDIATE_ENV = "KVII_IMMEDIATE_CMD_MACRO_PB";
constexpr int STATUS_SUCCEEDED = 0;
constexpr int STATUS_FAILED = 1;

struct state_s {
  kvui::macro::runs::list_reader_s list;
  bool list_playback = false;
  std::string list_name;
  std::string error_macro;
  bool error_macro_running = false;
  int end_reason = MACRO_END_NONE;
  EVT_registered_workproc_s *end_work = nullptr;
  EVT_registered_workproc_s *command_line_work = nullptr;
  bool host_told = false;
  int message_boxes = 0;
  MACRO_table_s *native = nullptr; // the windowing layer's "MACRO" table
};
state_s s;

const kvui::session_registration reg{"macro runs", [] {
  if (s.end_work != nullptr)
    EVT_remove_workproc(s.end_work);
  if (s.command_line_work != nullptr)
    EVT_remove_workproc(s.command_line_work);
  s = state_s{};
}};

bool batch_run() { return kvui::macro::is_batch_run(); }

void list_entry_started() {
  kvui::call_slot_void(kvui::window_table(s.native, MACRO_TABLE), &MACRO_table_s::list_entry_started);
}

void show_file_error(const char *message, const char *name) {
  const char *lines[] = {message, name != nullptr ? name : ""};
  MACRO__message_box(text::FILE_ERROR_TITLE, lines, 2);
}

// The list is over: its stream closed, and the host told in a batch run;
// any other run shows its dialogs again.
void end_list(int status) {
  s.list_playback = false;
  s.list.file.reset();
  s.list.has_held = false;
  // The list's error macro answers for its own entries only: a later
  // playback's failures show their boxes again.
  s.error_macro.clear();
  if (batch_run())
    kvui::macro::runs::report_end(status);
  else
    MACRO__set_obey_manage(true);
}

// Drops an end whose end work procedure has not run: it is never followed.
void forget_pending_end() {
  if (s.end_work != nullptr)
    EVT_remove_workproc(s.end_work);
  s.end_work = nullptr;
  s.end_reason = MACRO_END_NONE;
  MACRO__forget_end_reason();
}

void play_next_list_entry() {
  std::string name, why;
  const int got = kvui::macro::runs::next_macro_name(&s.list, &name, &why);
  if (got > 0 && MACRO__start_playback(name.c_str())) {
    ERROR_lprintf(text::RAN, name.c_str());
    return;
  }
  if (got < 0)
    ERROR_lprintf(text::LIST_FAULT, s.list_name.c_str(), why.c_str());
  end_list(got == 0 ? STATUS_SUCCEEDED : STATUS_FAILED);
}

void play_error_macro() {
  const std::string name = s.error_macro;
  if (MACRO__start_playback(name.c_str())) {
    s.error_macro_running = true;
    ERROR_lprintf(text::RAN, name.c_str());
    return;
  }
  ERROR_lprintf(text::ERROR_MACRO_FAILED, name.c_str());
  end_list(STATUS_FAILED);
}

void start_list(const char *name) {
  s.list_playback = false;
  s.list = kvui::macro::runs::list_reader_s{};
  s.error_macro.clear();
  s.error_macro_running = false;
  std::string why;
  if (!kvui::macro::runs::open_list(name, &s.list, &why)) {
    ERROR_lprintf(text::LIST_FAULT, name, why.c_str());
    show_file_error(text::LIST_CANNOT_OPEN, name);
    return;
  }
  s.list_playback = true;
  s.list_name = name;
  if (kvui::macro::runs::read_error_macro_line(&s.list, &s.error_macro) && s.error_macro.empty())
    ERROR_lprintf("%s", text::NO_ERROR_MACRO);
  ERROR_set_log_file_status(1);
  play_next_list_entry();
}

// A single macro named on the command line; a file that cannot be played
// gets its box (the player's own, or this one when the player gave none)
// and fails the run.
void start_single(const char *name) {
  const int boxes = s.message_boxes;
  if (MACRO__start_playback(name))
    return;
  if (s.message_boxes == boxes)
    show_file_error(text::CANNOT_OPEN, name);
  if (batch_run())
    kvui::macro::runs::report_end(STATUS_FAILED);
}

void run_command_line() {
  // An earlier run's end whose end work has not run would otherwise be taken for an
  // end of this run.
  forget_pending_end();
  s.host_told = false;
  const char *name = bnmark.macro_file;
  if (name == nullptr || *name == '\0')
    return;
  if (kvui::macro::runs::is_list_name(name))
    start_list(name);
  else
    start_single(name);
}

bool command_line_work(void *) {
  s.command_line_work = nullptr;
  run_command_line();
  return true;
}

// The end of a list step: the next entry after a normal end, the error
// macro after the first failure, else the end of the list.
void follow_list(int reason) {
  if (reason == MACRO_END_NORMAL) {
    s.error_macro_running = false;
    play_next_list_entry();
  } else if (reason == MACRO_END_SESSION_END && batch_run()) {
    return;
  } else if (s.error_macro.empty() || s.error_macro_running) {
    end_list(STATUS_FAILED);
    return;
  } else {
    play_error_macro();
  }
  list_entry_started();
}

void follow_playback(int reason) {
  if (reason == MACRO_END_NONE) {
    ERROR_internal(text::BAD_REASON);
    return;
  }
  if (bnmark.command_line == 0)
    return;
  if (s.list_playback)
    follow_list(reason);
  else if (batch_run() && reason != MACRO_END_SESSION_END)
    kvui::macro::runs::report_end(reason == MACRO_END_NORMAL ? STATUS_SUCCEEDED : STATUS_FAILED);
}

bool end_work(void *) {
  s.end_work = nullptr;
  // The reason is taken before the follow-up: a list entry it starts may
  // end at once (a macro without lines) and leave a reason of its own for
  // the next end work procedure.
  const int reason = std::exchange(s.end_reason, MACRO_END_NONE);
  MACRO__forget_end_reason();
  follow_playback(reason);
  return true;
}

} // namespace

// The host fills it before it asks for an unattended run; no run is asked
// for until then.
bnmark_s bnmark{};

// ---- What the rest of the engine asks ----

bool kvui::macro::is_batch_run() { return bnmark.batch != 0 && bnmark.command_line != 0; }
bool kvui::macro::is_unattended() { return bnmark.batch != 0 && bnmark.command_line != 0; }

void kvui::macro::runs::playback_ended(int reason) {
  s.end_reason = reason;
  if (bnmark.command_line != 0 && s.end_work == nullptr)
    s.end_work = EVT_add_workproc(end_work, nullptr);
}

bool kvui::macro::runs::keeps_dialogs_hidden() { return batch_run() || s.list_playback; }
bool kvui::macro::runs::error_macro_named() { return !s.error_macro.empty(); }
bool kvui::macro::runs::error_macro_running() { return s.error_macro_running; }

void kvui::macro::runs::report_end(int status) {
  if (s.host_told)
    return;
  s.host_told = true;
  KVUI_REG_end_macro_run(status);
}

void kvui::macro::runs::note_message_box() { ++s.message_boxes; }

int kvui::macro::runs::log_unanswered_box(const char *const *lines, int count,
                                          const MT_BUTTONS_t *buttons) {
  const auto line = [&](int i) { return i < count && lines[i] != nullptr ? lines[i] : ""; };
  ERROR_lprintf(text::LOGGED_BOX, MT_RESPONSE_OK, line(0));
  for (int i = 1; i < count; ++i)
    ERROR_lprintf(text::LOGGED_BOX_TEXT, line(i));
  if (buttons != nullptr)
    for (int i = 0; i < 3; ++i)
      if (buttons->present[i] != 0)
        return buttons->response[i];
  return MT_RESPONSE_OK;
}

// ---- Starts ----

void MACRO_playbackFromCommandLine() {
  if (bnmark.command_line == 0)
    return;
  if (!kvui::earlier_release && ENV_translate_variable(IMMEDIATE_ENV) != nullptr) {
    run_command_line();
    return;
  }
  if (s.command_line_work == nullptr)
    s.command_line_work = EVT_add_workproc(command_line_work, nullptr);
}

void MACRO_playback_from_usertool(const char *path) {
  if (MACRO_isRecord()) {
    ERROR_internal(text::RECORDING);
    return;
  }
  // The path travels in a buffer of the player's size: a longer one is
  // refused, never cut to another file's name.
  if (path == nullptr || std::strlen(path) >= MACRO_USERTOOL_PATH_SIZE) {
    ERROR_lprintf(text::USER_TOOL_TOO_LONG, path != nullptr ? path : "");
    return;
  }
  char name[MACRO_USERTOOL_PATH_SIZE] = {};
  std::strcpy(name, path);
  if (MACRO__start_playback(name) && MACRO__is_playback_running())
    MACRO__set_user_tool_playback(true);
}
