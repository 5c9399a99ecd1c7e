// The playback state and its control: loading, peeking and reading lines,
// the start and end of a playback, pauses, and the reports that end one.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"
#include "basesvc/files/fm.h"
#include "basesvc/session/sys.h"
#include "basesvc/text/text.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "modeldoc/display/part_display.h"
#include <kvui/bui.h>
#include <kvui/dlg_stack.h>
#include <kvui/ds9.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/sm_ui.h>
#include <kvui/layui.h>
#include <kvui/listui.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>
#include <kvui/macro_settings.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_message_manage.h>
#include <kvui/uicom.h>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/macro/dialogs/macro_dialog_stack.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/runs/macro_runs.h"
#include "winlayer/graphics/aw2d.h"
#include "winlayer/macro/macro_tables.h"

namespace {

namespace text {
constexpr const char *MACRO_FILE = "Macro file: >%s<\n";
constexpr const char *LEVEL = "Playback is at level %d\n";
constexpr const char *STARTED = "Playback started";
constexpr const char *TERMINATED = "Macro playback terminated";
constexpr const char *OUT_OF_SYNC = "Macro Out Of Sync";
constexpr const char *ERROR_AT = "Error at line number";
constexpr const char *PLAYBACK_TERMINATED = "Playback Terminated.";
constexpr const char *TRANSLATED_ERROR = "Macro Error.  Playback Terminated.";
constexpr const char *TRANSLATED_TOO_OLD =
    "An attempt was made to play back this macro which was created prior to Version 11.0. The "
    "macro cannot be played back.";
constexpr const char *EXPECTING = "Expecting:";
constexpr const char *FOUND = "Found:";
constexpr const char *INTERNAL_TITLE = "Internal Macro Error";
constexpr const char *INTERNAL_AT = "Error detected at line %d.";
constexpr const char *FILE_ERROR_TITLE = "Macro File Error";
constexpr const char *RECORD_ERROR_TITLE = "Macro Record Error";
constexpr const char *OWN_SYSLOG = "You are not allowed to playback the current system log";
constexpr const char *BAD_SYSLOG = "The syslog log file you have specified is invalid.";
constexpr const char *CORRUPT = "Macro file is possibly corrupt.";
constexpr const char *TIMING = "=== Dialog Timing - total cpu: %6.2f elapsed: %6.2f\n";
constexpr const char *PLAYBACK_BOX = "Macro Playback";
constexpr const char *STEP_BOX = "Macro Playback (Step)";
constexpr const char *CHOOSE = "Choose macro file to playback";
constexpr const char *RESIZE = "Resize during Playback";
constexpr const char *WARNING_TITLE = "Playback Warning";
constexpr const char *CREATED_IN = "Your Macro file was created in language and codeset";
constexpr const char *RUNNING_IN = "And you are running Velk in language and codeset";
constexpr const char *WARNING_CREATED_IN =
    "Warning: Your Macro file was created in language and codeset";
constexpr const char *MAY_FAIL = "So dynamicLayout checking in the list items may fail!";
constexpr const char *HIT_OK = "Hit OK for continue macro playback with dynamicLayout checking";
constexpr const char *HIT_CANCEL =
    "Hit Cancel for continue macro playback without dynamicLayout checking";
constexpr const char *CANCELLED =
    "As you selected Cancel, so Velk did not do dynamicLayout checking in the list items!";
// Written to the listing window when the user answers an error box with Hints and the selection
// hint bit is set.
constexpr const char *HINT_LINES[] = {
    "Selection errors during macro playback can be caused by",
    "changes to your view that are not replayable.  This can",
    "occur when there are differences between your current",
    "session and the session in which the macro was", "recorded.\n"};
// Headline of the synchronisation error raised when reading stopped on a failure; the failure text
// follows as its hint.
constexpr const char *READ_FAULT = "The macro file cannot be read further.";
} // namespace text

// Each detail line of a synchronisation error box is cut to this many characters by cut_line.
constexpr int MAX_ERROR_LINE = 132;
constexpr int HINTS_RESPONSE = 2;
// Written as the answer in the logged MESSAGE_BOX line when a box is logged instead of shown.
constexpr int MESSAGE_BOX_RESPONSE = -2;
constexpr const char *KEY_PLAYBACK = "KEY_PLAYBACK";
// Menubar toggle brought in line with the file box's resize toggle once a playback starts.
constexpr int RESIZE_TOGGLE = 13316;
constexpr int FILE_BOX_MODE = 21;
// The macro buttons' state with both user-entry buttons insensitive.
constexpr int USER_ENTRY_BUTTONS_OFF = 5;

// What one playback keeps: set afresh when a playback starts, and with the
// session.
struct playback_run_s {
  // The line number last passed to MACRO__check_line_progress; the same number arriving twice is
  // taken as a corrupt file.
  int last_dispatched = 0;
  int current_number = 0;
  // Cleared to 0 each time a line is consumed, so error_line_number falls back to the current line
  // until the next peek.
  int peeked_number = 0;
  // Holds Cancel until mode 1 of MACRO__pending_response stores a pair.
  int saved_response[2] = {MT_RESPONSE_CANCEL, 0};
  // Nesting depth of pauses. While it is nonzero, MACRO_isPlayback is false and synchronisation
  // and internal errors are ignored.
  int pause_count = 0;
  // Bits gathered by MACRO__add_sync_error_hint; the next message box consumes them and clears
  // them.
  int hint_bits = 0;
  // The Playback button ends a running playback only when this is false; state 2 of the macro
  // buttons sets it false, and state 3 with the playback argument sets it true.
  bool idle = true;
  MACRO_end_reason_t end_reason = MACRO_END_NONE;
  MACRO_file_s *file = nullptr;     // the file played
  std::string current_line;
  // The line loaded ahead; peeks and reads copy it, then the next one is loaded.
  std::string next_line;
  std::string peeked_line;
  // Why reading stopped; kept until end_at_end_of_file reports it.
  std::string read_fault;
  bool response_saved = false;
  int saved_flag = 0;
  bool syslog = false;
  bool cursor_failed = false;
  // Captured at each initialisation, and restored as the last step of MACRO__end_playback.
  int saved_level = MACRO_DEFAULT_PLAYBACK_LEVEL;
  bool user_tool = false;
  // A counter, so suppressions nest; MACRO_is_value_record_suppressed clamps a negative count back
  // to 0.
  int value_suppression = 0;
};

// Fields that outlive one playback: MACRO__init_playback_state(false) resets only the
// playback_run_s base, while the session registration resets everything.
struct playback_s : playback_run_s {
  MACRO_file_s *recorded = nullptr; // the file recorded: kept apart
  MACRO_playback_state_t state = MACRO_STATE_IDLE;
  bool step_mode = false;
  bool recording = false;
  bool pause_requested = false;
  int level = MACRO_DEFAULT_PLAYBACK_LEVEL;
  int language_flag = 0;
  bool first_playback = true;
  bool termination_registered = false;
  bool warning_suppressed = false;
  MACRO_language_info_t language{};
  bool module_initialised = false;
  MACRO_table_s *native = nullptr; // the windowing layer's "MACRO" table
};
playback_s p;

// The recording is closed before the reset because its record is not on the file stack that
// MACRO__reset_file_stack empties.
const kvui::session_registration reg{"macro playback", [] {
  // A recording still open is closed with the session: its record is not
  // on the file stack that the reset below empties.
  kvui::macro::close_record_file(p.recorded);
  p = playback_s{};
  MACRO__reset_file_stack();
}};

void status(const char *message) { kvUIupdateMessage(UI_STATUS_AREA, message); }
void clear_status() { kvUIupdateMessage(UI_STATUS_AREA, ""); }

// For example, a 200-character line keeps its first 132 characters; shorter lines are returned
// unchanged.
std::string cut_line(std::string line) {
  if (line.size() > static_cast<std::size_t>(MAX_ERROR_LINE))
    line.resize(MAX_ERROR_LINE);
  return line;
}

// Registered with the system's termination functions. An open recording is closed instead of
// ending a playback. A playback is ended with the session-end reason only when it runs and is not
// paused. Timing totals are logged only when either is positive.
void terminate_session() {
  if (p.recording && p.recorded != nullptr) {
    // Nobody is left to read a box: the reason goes to the system log.
    if (const std::string not_saved = kvui::macro::close_record_file(p.recorded); !not_saved.empty())
      ERROR_lprintf("%s\n", not_saved.c_str());
    p.recorded = nullptr;
  } else if (p.state != MACRO_STATE_IDLE && p.pause_count == 0) {
    MACRO__end_playback(MACRO_END_SESSION_END);
  }
  double cpu = 0, elapsed = 0;
  UICOM_ask_playback_totals(&elapsed, &cpu);
  if (cpu > 0 || elapsed > 0)
    ERROR_lprintf(text::TIMING, cpu, elapsed);
}

// The flag lives in playback_s, so a new playback does not register again; only a session reset
// clears it.
void register_termination() {
  if (p.termination_registered)
    return;
  p.termination_registered = true;
  SYS_register_termination_fn(terminate_session);
}

// A translated file whose translation is not saved: its errors give no details and step mode is
// refused for it.
bool translated_hidden(const MACRO_file_s *file) {
  return file != nullptr && file->translated && !kvui::macro::is_save_translated();
}

// The line numbers of errors: the peeked one, else the current one.
int error_line_number() { return p.peeked_number != 0 ? p.peeked_number : p.current_number; }

// A line shorter than the word never matches, because the compared substring is then shorter than
// the word.
bool starts_with(const std::string &line, const char *word) {
  return line.compare(0, std::strlen(word), word) == 0;
}

// Ends a playback whose end of file was reached, or whose file could not
// be read further.
void end_at_end_of_file() {
  // The fault is copied and cleared before it is reported, so a re-entry from the error's own
  // handling reports it only once. The check below ends the playback when the error did not
  // already do so; MACRO_sync_error ignores errors while paused.
  if (!p.read_fault.empty()) {
    const std::string fault = p.read_fault;
    p.read_fault.clear();
    MACRO_sync_error(text::READ_FAULT, fault.c_str(), nullptr, nullptr);
    if (p.state != MACRO_STATE_IDLE)
      MACRO__end_playback(MACRO_END_SYNC_ERROR);
    return;
  }
  // Without a fault, reaching the end of the file is a normal end.
  MACRO__end_playback(MACRO_END_NORMAL);
}

} // namespace

// The playback banner in the system log.
void kvui::macro::write_playback_banner(const MACRO_file_s *file) {
  // Each banner line carries MACRO_SYSLOG_MARKER, and header-end lines frame the block.
  const auto put = [](const std::string &line) { ERROR_lprintf("%s %s\n", MACRO_SYSLOG_MARKER, line.c_str()); };
  put(kvui::format("%s ! Macro Playback", KEY_PLAYBACK));
  put(MACRO_HEADER_END);
  put(kvui::format("Macro File: %s", file->file_name != nullptr ? file->file_name : ""));
  put(kvui::format("Macro Version %2.2f ! (recorded w/ %2.2f)", MACRO_RECORD_VERSION,
                   file->version));
  put(kvui::format("Part Name Display Style: %s", PART_ask_part_desc_variable()));
  // The selection and display parameter lines appear only when the file carries them.
  if (const DSS_MACRO_pback_data_s *data = file->pback_data; data != nullptr) {
    if (data->has_selection)
      put(kvui::format("Selection Parameters %d %d %f %d", data->confirmation, data->ball_units,
                       data->ball_size, data->collect_all));
    if (data->has_display)
      put(kvui::format("Display Parameters %f %f %f %f %f %f %f", data->display[0],
                       data->display[1], data->display[2], data->display[3], data->display[4],
                       data->display[5], data->display[6]));
  }
  put(MACRO_HEADER_END);
}

// ---- Initialisation and state ----

void MACRO__init_playback_state(bool first) {
  // Step mode, state, level, language flag and termination registration are set only on the first
  // call; later calls keep them across playbacks.
  if (first) {
    p.step_mode = false;
    p.state = MACRO_STATE_IDLE;
    MACRO__set_playback_level(MACRO_DEFAULT_PLAYBACK_LEVEL);
    p.language_flag = 0;
    register_termination();
  }
  // Assigns only the base subobject, so the per-run fields reset while the long-lived ones stay.
  static_cast<playback_run_s &>(p) = playback_run_s{};
  // Captured so MACRO__end_playback can restore any level the playback changed.
  p.saved_level = p.level;
  MACRO__reset_suspend_stack();
  kvui::macro::reset_custom_dialogs();
}

void MACRO_initialize() {
  // The flag is cleared only by the session reset, so this runs once per session.
  if (p.module_initialised)
    return;
  // The graphics device leaves dialogs' overlays undrawn while a playback
  // hides them.
  AW2D_register_pb_cb(MACRO__pb_hides_dialogs);
  kvui::macro::start_display_hooks();
  kvui::macro::dialogs::stack().clear();
  kvui::macro::dialogs::reset_indentation();
  MACRO__init_playback_state(true);
  MACRO_read_customer_defaults();
  kvui::call_slot_void(kvui::window_table(p.native, MACRO_TABLE), &MACRO_table_s::init_services);
  MACRO_initStep();
  MACRO_custom_init_registry(true);
  p.module_initialised = true;
  // Starts with both user-entry buttons insensitive.
  MACRO__set_macro_buttons(USER_ENTRY_BUTTONS_OFF, 0);
  kvui::macro::start_resize_setting();
}

MACRO_playback_state_t MACRO__ask_playback_state() { return p.state; }
// False while paused, whereas MACRO__is_playback_running stays true.
bool MACRO_isPlayback() { return p.state != MACRO_STATE_IDLE && p.pause_count == 0; }
bool MACRO__is_playback_running() { return p.state != MACRO_STATE_IDLE; }
bool MACRO_is_paused() { return p.pause_count != 0; }
bool MACRO__is_pause_requested() { return p.pause_requested; }
void MACRO__clear_pause_request() { p.pause_requested = false; }

// While paused the user takes part: the message layer's boxes show.
int MACRO_pause_playback() {
  // Each pause raises the depth and shows the message layer's boxes. A pause is marked as
  // requested only while a playback runs.
  ++p.pause_count;
  MT__set_message_manage_state(true);
  if (p.state != MACRO_STATE_IDLE)
    p.pause_requested = true;
  return p.pause_count;
}

// The boxes go back out of sight when the last pause ends, unless the
// playback shows its dialogs: by the user's choice, or because they were
// switched on during it (a system log played past a session-ending button).
int MACRO_resume_playback() {
  // The depth never drops below zero, and the boxes are hidden again only when it reaches zero.
  if (p.pause_count > 0) {
    --p.pause_count;
    if (p.pause_count == 0 && p.state != MACRO_STATE_IDLE && !MACRO_ask_pb_manage_state() &&
        !DLG_obey_managed())
      MT__set_message_manage_state(false);
  }
  // The request is kept only while a playback runs and is still paused.
  if (!(p.state != MACRO_STATE_IDLE && p.pause_count > 0))
    p.pause_requested = false;
  return p.pause_count;
}

void MACRO__set_playback_level(int level) {
  // Each level change is logged, the restore at playback end included.
  p.level = level;
  ERROR_lprintf(text::LEVEL, level);
}
int MACRO__ask_playback_level() { return p.level; }
void MACRO__set_playback_language_flag(int flag) { p.language_flag = flag; }
int MACRO__ask_playback_language_flag() { return p.language_flag; }
MACRO_language_info_t *MACRO__playback_ask_language_info() { return &p.language; }
bool MACRO__is_syslog_playback() { return p.syslog; }
bool MACRO__ask_cursor_failed() { return p.cursor_failed; }
void MACRO__set_cursor_failed(bool failed) { p.cursor_failed = failed; }
bool MACRO__is_playback_idle() { return p.idle; }
void MACRO__set_playback_idle(bool idle) { p.idle = idle; }
MACRO_end_reason_t MACRO__ask_end_reason() { return p.end_reason; }
// Sums the capacities of the three line buffers, not their lengths.
std::size_t MACRO__ask_playback_area() {
  return p.next_line.capacity() + p.peeked_line.capacity() + p.current_line.capacity();
}
bool MACRO__is_step_mode() { return p.step_mode; }
void MACRO__set_step_mode(bool on) { p.step_mode = on; }
MACRO_file_s *MACRO__ask_playback_file() { return p.file; }
MACRO_file_s *MACRO__ask_record_file() { return p.recorded; }
bool MACRO_isRecord() { return p.recording; }

// Calls pair up: each `true` raises the count, each `false` lowers it.
void MACRO__suppress_value_record(bool on) {
  p.value_suppression += on ? 1 : -1;
}

bool MACRO_is_value_record_suppressed() {
  if (p.value_suppression < 0)
    p.value_suppression = 0;
  return p.value_suppression > 0;
}

// ---- Lines ----

bool MACRO__load_next_line() {
  // Returns false only when idle or already at the end of the file. A read failure records the
  // failure text, enters the end-of-file state with an empty next line and still returns true.
  // Lines that are blank, begin with '!' or end right after their leading whitespace are skipped,
  // as are lines the extension queue takes. For example, "  \tDIALOG a\n" becomes "DIALOG a"; only
  // one trailing CR or LF is removed.
  if (p.state == MACRO_STATE_IDLE || p.state == MACRO_STATE_END_OF_FILE)
    return false;
  std::string line;
  while (true) {
    if (!MACRO__read_file_line(MACRO__ask_top_file(), &line)) {
      p.read_fault = MACRO__ask_read_failure();
      p.state = MACRO_STATE_END_OF_FILE;
      p.next_line.clear();
      return true;
    }
    // Every successful read moves an opened playback to running.
    p.state = MACRO_STATE_RUNNING;
    const std::size_t first = line.find_first_not_of(" \t\v\f");
    if (first == std::string::npos)
      continue;
    const char c = line[first];
    if (c == '!' || c == '\r' || c == '\n')
      continue;
    line.erase(0, first);
    if (kvui::macro::queue_extension_line(line))
      continue;
    if (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
      line.pop_back();
    p.next_line.assign(line);
    return true;
  }
}

// Nothing is consumed; the outputs are cleared first, so a 0 return leaves them empty. At the end
// of the file the peek ends the playback, and reports any read fault, before returning 0.
int MACRO__peek_line(std::string *line, std::string *comment) {
  p.peeked_line.clear();
  if (line != nullptr)
    line->clear();
  if (comment != nullptr)
    comment->clear();
  if (p.state == MACRO_STATE_END_OF_FILE) {
    end_at_end_of_file();
    return 0;
  }
  if (p.state == MACRO_STATE_IDLE)
    return 0;
  p.peeked_line.assign(p.next_line);
  std::string cut = p.peeked_line;
  std::string note = MACRO__cut_comment(&cut);
  if (line != nullptr)
    *line = std::move(cut);
  if (comment != nullptr)
    *comment = std::move(note);
  p.peeked_number = MACRO__ask_line_number();
  return p.peeked_number;
}

// Queued extension lines run first. The next line becomes the current one, its number is recorded
// and the peeked number is cleared. The result is that of loading the following line.
bool MACRO__read_line_no_step(std::string *line) {
  if (line != nullptr)
    line->clear();
  kvui::macro::run_queued_extension_lines();
  if (p.state == MACRO_STATE_END_OF_FILE) {
    end_at_end_of_file();
    return false;
  }
  if (p.state == MACRO_STATE_IDLE)
    return false;
  p.current_line.assign(p.next_line);
  p.current_number = MACRO__ask_line_number();
  p.peeked_number = 0;
  if (line != nullptr)
    *line = p.current_line;
  return MACRO__load_next_line();
}

// The comment is cut off before the line goes to the step window. The step window's answer decides
// the result, so a held-back line is already consumed but returns false.
bool MACRO__read_line(std::string *line) {
  std::string whole;
  if (!MACRO__read_line_no_step(&whole))
    return false;
  const std::string comment = MACRO__cut_comment(&whole);
  MACRO_leakWindowEvents();
  const bool passed = MACRO_stepLine(1, whole.c_str(), comment.c_str(), p.current_number);
  if (line != nullptr)
    *line = std::move(whole);
  return passed;
}

// In a system-log playback, lines beginning MESSAGE or PLAYBACK are consumed without the step
// window. The loop stops when a peek returns 0 at the end of the file.
bool MACRO__read_line_skip_messages(int kind, std::string *line, std::string *comment) {
  if (p.syslog) {
    std::string next;
    while (MACRO__peek_line(&next, nullptr) != 0 &&
           (starts_with(next, "MESSAGE") || starts_with(next, "PLAYBACK")))
      MACRO__read_line_no_step(nullptr);
  }
  std::string whole;
  if (!MACRO__read_line_no_step(&whole))
    return false;
  std::string note = MACRO__cut_comment(&whole);
  MACRO_leakWindowEvents();
  const bool passed = MACRO_stepLine(kind, whole.c_str(), note.c_str(), p.current_number);
  if (line != nullptr)
    *line = std::move(whole);
  if (comment != nullptr)
    *comment = std::move(note);
  return passed;
}

int MACRO__ask_current_line_number() { return p.current_number; }
int MACRO__ask_peeked_line_number() { return p.peeked_number; }

// Mode 1 always succeeds and stores a null flag as 0. Modes 2 and 3 report whether a response was
// saved before the call, and mode 3 clears it even when none was. Any other mode gives false.
bool MACRO__pending_response(int mode, int *flag, int pair[2]) {
  switch (mode) {
  case 1:
    p.response_saved = true;
    p.saved_flag = flag != nullptr ? *flag : 0;
    if (pair != nullptr) {
      p.saved_response[0] = pair[0];
      p.saved_response[1] = pair[1];
    }
    return true;
  case 2:
  case 3: {
    const bool saved = p.response_saved;
    if (saved) {
      if (flag != nullptr)
        *flag = p.saved_flag;
      if (pair != nullptr) {
        pair[0] = p.saved_response[0];
        pair[1] = p.saved_response[1];
      }
    }
    if (mode == 3)
      p.response_saved = false;
    return saved;
  }
  default:
    return false;
  }
}

// On a repeat the stored number is left unchanged, so the same line fails again if it comes once
// more.
bool MACRO__check_line_progress(int line_number) {
  if (line_number == p.last_dispatched) {
    MACRO_sync_error(text::CORRUPT, nullptr, nullptr, nullptr);
    return false;
  }
  p.last_dispatched = line_number;
  return true;
}

void MACRO__record_to_current(const char *line) {
  if (p.recorded != nullptr)
    MACRO__record_line_to(p.recorded, line);
}

// ---- Recording ----

bool MACRO__start_record(const char *name, bool with_reset) {
  // Refuses while recording, for a null name, or for a name longer than FM_MAX_SPEC, which would
  // not fit the buffer.
  register_termination();
  if (p.recording || name == nullptr)
    return false;
  char buffer[FM_MAX_SPEC + 1] = {};
  if (std::strlen(name) > FM_MAX_SPEC)
    return false;
  std::strcpy(buffer, name);
  // The record of a file being played stays where it is: the recorded
  // file is opened apart from the played ones.
  if (p.file == nullptr)
    MACRO__reset_file_stack();
  // The status is set before the open and cleared again when the open fails.
  status("Macro recording started");
  if (!kvui::macro::open_record_file(buffer, &p.recorded)) {
    clear_status();
    return false;
  }
  // State 1 with the recording argument relabels the button Stop Record and shows the recording
  // indicator.
  MACRO__set_macro_buttons(1, 0);
  kvui::macro::arm_custom_dialogs(true);
  p.recording = true;
  smUIenterState(nullptr, MACRO_STATE_RECORD);
  kvui::macro::reset_user_entry_state();
  if (with_reset)
    kvui::macro::play_reset_action();
  return true;
}

// Also works when nothing is recorded: the record state is left and the buttons return to idle.
// The close's not-saved reason is shown only after the buttons are reset.
void MACRO_abort_record() {
  std::string not_saved;
  if (p.recording) {
    kvui::macro::shutdown_timers();
    kvui::macro::end_user_entry();
    status("Macro recording terminated");
    not_saved = kvui::macro::close_record_file(p.recorded);
    p.recorded = nullptr;
  }
  smUIexitState(nullptr, MACRO_STATE_RECORD);
  p.recording = false;
  MACRO__set_macro_buttons(0, 3);
  kvui::macro::arm_custom_dialogs(false);
  // The file system's own words say why the recording was not saved.
  if (!not_saved.empty()) {
    const char *const lines[] = {not_saved.c_str()};
    kvui::macro::show_box(text::RECORD_ERROR_TITLE, lines, 1, ERROR_MB, nullptr);
  }
}

// The box is shown with recording suspended, and the recording is ended once it is answered.
void MACRO__record_error(const char *const *lines, int count) {
  MACRO_suspension_guard_s suspended;
  kvui::macro::show_box(text::RECORD_ERROR_TITLE, lines, count, ERROR_MB, nullptr);
  MACRO_abort_record();
}

// ---- Playback ----
namespace {

// Only the last dot counts. In prefix mode "log.SYSLOG2" matches ".SYSLOG"; otherwise the suffix
// must match exactly. Both comparisons are case-sensitive.
bool has_extension(const char *name, const char *extension, bool prefix) {
  const char *dot = std::strrchr(name, '.');
  if (dot == nullptr)
    return false;
  return prefix ? std::strncmp(dot, extension, std::strlen(extension)) == 0
                : std::strcmp(dot, extension) == 0;
}

bool is_syslog_name(const char *name) {
  return has_extension(name, ".SYSLOG", true) || has_extension(name, ".syslog", true);
}

// Only the exact upper-case suffix passes here. Otherwise mtFileAppendLabel on a copy decides, so
// the caller's name is not altered.
bool is_macro_name(char *name) {
  if (has_extension(name, ".MACRO", false))
    return true;
  char copy[FM_MAX_SPEC + 1] = {};
  std::snprintf(copy, sizeof copy, "%s", name);
  return mtFileAppendLabel(copy, "macro");
}

void file_error(const char *message) {
  const char *lines[] = {message};
  MACRO__message_box(text::FILE_ERROR_TITLE, lines, 1);
}

// The session's own system log cannot be played.
bool syslog_name_allowed(const char *name) {
  char chosen[FM_MAX_SPEC + 1] = {};
  char own[FM_MAX_SPEC + 1] = {};
  // A name whose file part cannot be split is reported invalid. Only file parts are compared, so
  // the log's file name in another directory is refused as well.
  if (!MACRO__split_out_filename(name, chosen, sizeof chosen)) {
    file_error(text::BAD_SYSLOG);
    return false;
  }
  const char *log = ERROR_ask_system_log();
  if (log != nullptr && MACRO__split_out_filename(log, own, sizeof own) &&
      std::strcmp(chosen, own) == 0) {
    file_error(text::OWN_SYSLOG);
    return false;
  }
  return true;
}

// Step mode on a hidden translated file is turned off before the warning. The user's answer
// decides what happens: Cancel stops the start, and Suppress Warning (response 2) silences the
// warning for the rest of the session, since the flag outlives each playback.
bool step_check(const MACRO_file_s *file) {
  if (!p.step_mode)
    return true;
  if (!translated_hidden(file)) {
    MACRO_beginStepPlayback();
    return true;
  }
  p.step_mode = false;
  if (p.warning_suppressed)
    return true;
  MT_BUTTONS_t buttons{};
  buttons.present[0] = buttons.present[1] = buttons.present[2] = 1;
  buttons.label[0] = "OK";
  buttons.label[1] = "Suppress Warning";
  buttons.label[2] = "Cancel";
  buttons.response[0] = MT_RESPONSE_OK;
  buttons.response[1] = 2;
  buttons.response[2] = MT_RESPONSE_CANCEL;
  const char *lines[] = {"The Macro Step is not available for macro versions",
                         "previous to KV version 11.0", "Would you like to continue playback?"};
  const int answer = kvui::macro::show_box(text::WARNING_TITLE, lines, 3, WARNING_MB, &buttons);
  if (answer == MT_RESPONSE_CANCEL)
    return false;
  if (answer == 2)
    p.warning_suppressed = true;
  return true;
}

// The file's kind comes from its name alone; a name of neither kind fails. The header is applied
// before step_check, and the banner is logged after it. The first line is loaded ahead, and the
// current number becomes the line number the reader gives after that load.
bool open_and_prime(const char *given) {
  char name[FM_MAX_SPEC + 1] = {};
  if (std::strlen(given) > FM_MAX_SPEC)
    return false;
  std::strcpy(name, given);
  int kind = MACRO_KIND_UNSET;
  if (is_syslog_name(name)) {
    if (!syslog_name_allowed(name))
      return false;
    kind = MACRO_KIND_SYSLOG;
  } else if (is_macro_name(name)) {
    kind = MACRO_KIND_MACRO;
  } else {
    return false;
  }
  p.syslog = kind == MACRO_KIND_SYSLOG;
  if (!MACRO__open_file(name, kind, true))
    return false;
  p.file = MACRO__ask_top_file();
  p.state = MACRO_STATE_OPENED;
  p.pause_count = 0;
  MACRO__apply_file_header(p.file);
  if (!step_check(p.file))
    return false;
  kvui::macro::write_playback_banner(p.file);
  MACRO__load_next_line();
  p.current_number = MACRO__ask_line_number();
  return true;
}

// Undoes whatever open_and_prime did: closes the file if one was opened and returns to idle,
// unpaused and not a system-log playback.
void fail_start() {
  if (p.file != nullptr) {
    MACRO__close_file(p.file);
    p.file = nullptr;
  }
  p.state = MACRO_STATE_IDLE;
  p.pause_count = 0;
  p.syslog = false;
}

} // namespace

// A running playback is ended as aborted before the per-run state is reset. The file is opened
// with recording suspended; an exception cleans up and is rethrown. A file with no playable lines
// ends at once: a read fault gives false, otherwise queued extension lines run and the normal end
// returns true.
bool MACRO__start_playback(const char *name) {
  if (name == nullptr)
    return false;
  ERROR_lprintf(text::MACRO_FILE, name);
  // A playback that runs ends before the next one starts: its file is
  // closed rather than dropped.
  if (p.state != MACRO_STATE_IDLE)
    MACRO__end_playback(MACRO_END_ABORTED);
  register_termination();
  MACRO__init_playback_state(false);
  kvui::macro::drop_queued_extension_lines();
  kvui::macro::set_disp_point_off();
  bool started = false;
  {
    MACRO_suspension_guard_s suspended;
    try {
      started = open_and_prime(name);
    } catch (...) {
      fail_start();
      throw;
    }
    if (!started)
      fail_start();
  }
  if (!started)
    return false;
  if (p.state == MACRO_STATE_END_OF_FILE) {
    if (!p.read_fault.empty()) {
      end_at_end_of_file();
      return false;
    }
    kvui::macro::run_queued_extension_lines();
    MACRO__end_playback(MACRO_END_NORMAL);
    return true;
  }
  status(text::STARTED);
  MACRO__set_macro_buttons(1, 1);
  // Unless playback is to show dialogs, the listing window and the message layer stop showing
  // them.
  if (!MACRO_ask_pb_manage_state()) {
    LISTUI_set_obey_manage(0);
    MT_set_obey_manage(false);
  }
  kvui::macro::reset_user_entry_state();
  return true;
}

// Queued extension lines run on a normal or aborted end and are dropped otherwise. The state goes
// idle before the file closes. Nested header records are popped until the played file is on top,
// then it is closed. The end reason is stored before runs::playback_ended is told, and the level
// is restored last.
void MACRO__end_playback(int reason) {
  if (!kvui::macro::runs::keeps_dialogs_hidden())
    MACRO__set_obey_manage(true);
  p.step_mode = false;
  if (reason == MACRO_END_ABORTED || reason == MACRO_END_NORMAL)
    kvui::macro::run_queued_extension_lines();
  else
    kvui::macro::drop_queued_extension_lines();
  kvui::macro::shutdown_timers();
  const bool played = p.file != nullptr;
  p.state = MACRO_STATE_IDLE;
  p.pause_count = 0;
  p.idle = true;
  // Without a played file, the display and file-stack steps are skipped.
  if (played) {
    kvui::macro::terminate_dss_playback();
    LAYUI_adjust_window_pos(0);
    // Nested header records above the played one go with it.
    while (MACRO__ask_top_file() != nullptr && MACRO__ask_top_file() != p.file)
      MACRO__pop_nested_header();
    MACRO__close_file(p.file);
  }
  {
    MACRO_suspension_guard_s log_only(MACRO_SUSPEND_LOG_ONLY);
    MACRO__record_line("PLAYBACK END");
  }
  p.file = nullptr;
  p.syslog = false;
  p.next_line.clear();
  p.peeked_line.clear();
  if (!p.user_tool)
    status(text::TERMINATED);
  p.user_tool = false;
  MACRO_endStepPlayback();
  kvui::macro::end_user_entry();
  MACRO__set_macro_buttons(0, 3);
  kvui::macro::reset_user_entry_state();
  MACRO__reset_suspend_stack();
  p.end_reason = static_cast<MACRO_end_reason_t>(reason);
  kvui::macro::runs::playback_ended(reason);
  MACRO__set_playback_level(p.saved_level);
}

// Suppresses the "terminated" status for one end only; each end clears it.
void MACRO__set_user_tool_playback(bool on) { p.user_tool = on; }
void MACRO__forget_end_reason() { p.end_reason = MACRO_END_NONE; }

void MACRO_abort_playback() {
  if (p.state != MACRO_STATE_IDLE)
    MACRO__end_playback(MACRO_END_ABORTED);
}

void MACRO__playback_button(bool step) {
  // Pressed while a playback runs and is not idle, the button ends that playback, as its Quit
  // Playback label says.
  if (p.state != MACRO_STATE_IDLE && !p.idle) {
    MACRO__end_playback(MACRO_END_NORMAL);
    return;
  }
  if (step)
    p.step_mode = true;
  if (p.first_playback) {
    p.first_playback = false;
    LISTUI_createListingWindow();
  }
  // A system-log playback that is idle takes no new file.
  if (p.state != MACRO_STATE_IDLE && p.syslog)
    return;
  char name[FM_MAX_SPEC + 1] = {};
  bool started = false;
  // The box repeats until a playback starts or the box is dismissed. The name is kept between
  // rounds, and the resize choice is applied only when a playback starts.
  while (!started) {
    clear_status();
    // The toggle starts from the current resize setting on every round.
    int resize = DSS_MACRO_ask_resize_cls() ? 1 : 0;
    MT_item_s toggle{};
    MT_initialize_item(&toggle);
    toggle.type = MT_TOGGLE_BUTTON;
    toggle.data = &resize;
    toggle.label = text::RESIZE;
    int answer = 0;
    {
      MACRO_suspension_guard_s suspended;
      answer = BUI_create_filebox(FILE_BOX_MODE, text::CHOOSE,
                                  p.step_mode ? text::STEP_BOX : text::PLAYBACK_BOX, name, 1,
                                  &toggle);
    }
    if (answer != MT_RESPONSE_OK)
      break;
    started = MACRO__start_playback(name);
    if (started) {
      DSS_MACRO_set_resize_cls(resize != 0);
      MB_main_set_toggle_state(RESIZE_TOGGLE, resize != 0);
    }
  }
  // Step mode is not left on when nothing started.
  if (!started)
    p.step_mode = false;
  mtClearPromptArea();
  if (p.state == MACRO_STATE_IDLE)
    clear_status();
}

// ---- Reports ----
namespace {
// The listing window is created once, cleared and then shown.
void open_listing() {
  if (!LISTUI_is_created())
    LISTUI_createListingWindow();
  listUIcleanText();
  LISTUI_manage(true);
}
} // namespace

// Returns 0 without a box when idle or paused. Translated files that are hidden show only a
// generic error. A system log whose next line records the same error ("MESSAGE_BOX", "Error" and
// "at line" all present) keeps playing, and a nested header above the played file is popped.
// Otherwise playback stops, and the box's answer is returned.
int MACRO_sync_error(const char *what, const char *hint, const char *expected,
                     const char *found) {
  if (p.state == MACRO_STATE_IDLE || p.pause_count != 0)
    return 0;
  STEREO_disable_stereo();
  std::vector<std::string> lines;
  const MACRO_file_s *file = p.file;
  if (!translated_hidden(file))
    lines.push_back(kvui::format("%s %d. %s", nat110(text::ERROR_AT), error_line_number(),
                                 nat110(text::PLAYBACK_TERMINATED)));
  else
    lines.push_back(nat110(text::TRANSLATED_ERROR));
  if (kvui::macro::is_save_translated() && MACRO_get_filename() != nullptr)
    lines.push_back(cut_line(MACRO_get_filename()));
  if (translated_hidden(file)) {
    lines.push_back(nat110(text::TRANSLATED_TOO_OLD));
  } else {
    if (what != nullptr)
      lines.push_back(cut_line(nat110(what)));
    if (hint != nullptr)
      lines.push_back(cut_line(nat110(hint)));
    if (expected != nullptr)
      lines.push_back(cut_line(kvui::format("%s %s", nat110(text::EXPECTING), nat110(expected))));
    if (found != nullptr)
      lines.push_back(cut_line(kvui::format("%s %s", nat110(text::FOUND), found)));
  }
  // A system log that shows the same error when it was recorded goes on.
  bool stops = true;
  if (p.syslog && p.state != MACRO_STATE_END_OF_FILE) {
    const std::string &next = p.next_line;
    if (next.find("MESSAGE_BOX") != std::string::npos && next.find("Error") != std::string::npos &&
        next.find("at line") != std::string::npos) {
      stops = false;
      if (MACRO__ask_top_file() != p.file)
        MACRO__pop_nested_header();
    }
  }
  // Going idle before the box makes MACRO_isPlayback false meanwhile, so a further error raised
  // during the box returns 0 at once.
  if (stops)
    p.state = MACRO_STATE_IDLE;
  // An error macro still to come keeps the dialogs out of sight.
  namespace runs = kvui::macro::runs;
  // The dialogs are shown again unless an error macro is still to come or a batch run has none
  // named.
  if ((!runs::error_macro_named() && !kvui::macro::is_batch_run()) || runs::error_macro_running())
    MACRO__set_obey_manage(true);
  if (ERROR_ask_checking_level() > 0)
    ERROR_note("%s", "MACRO_sync_error");
  std::vector<const char *> pointers;
  for (const std::string &line : lines)
    pointers.push_back(line.c_str());
  const int answer =
      MACRO__message_box(text::OUT_OF_SYNC, pointers.data(), static_cast<int>(pointers.size()));
  if (stops)
    MACRO__end_playback(MACRO_END_SYNC_ERROR);
  return answer;
}

void MACRO__internal_error(const char *message) {
  if (p.state == MACRO_STATE_IDLE || p.pause_count != 0)
    return;
  // The line number is taken before the playback ends, and the box follows the end.
  const int line = error_line_number();
  MACRO__end_playback(MACRO_END_INTERNAL_ERROR);
  const std::string at = kvui::format(text::INTERNAL_AT, line);
  const char *lines[] = {at.c_str(), message != nullptr ? message : ""};
  MACRO__message_box(text::INTERNAL_TITLE, lines, 2);
}

void MACRO__add_sync_error_hint(int bits) { p.hint_bits |= bits; }

// In batch runs, or when an error macro is named, the box's lines are logged as MESSAGE_BOX and
// MESSAGE_TEXT lines. No box is shown when an error macro is still to come or the run is batch,
// and 0 is returned. With pending hints the box gets a Hints button. The selection hint takes
// precedence over the dialog hint, and the hint bits are returned when Hints is chosen.
int MACRO__message_box(const char *title, const char *const *lines, int count) {
  namespace runs = kvui::macro::runs;
  runs::note_message_box();
  const bool batch = kvui::macro::is_batch_run();
  if (batch || runs::error_macro_named()) {
    ERROR_lprintf("!!!&MACRO MESSAGE_BOX %d %s\n", MESSAGE_BOX_RESPONSE,
                  count > 0 && lines[0] != nullptr ? lines[0] : "");
    for (int i = 1; i < count; ++i)
      ERROR_lprintf("!!!&MACRO MESSAGE_TEXT %s\n", lines[i] != nullptr ? lines[i] : "");
    ERROR_set_log_file_status(1);
    // The error macro, when one is still to come, answers for the failure;
    // else a batch run tells the host, and shows no box that nobody would
    // answer: the log holds it.
    const bool error_macro_to_come = runs::error_macro_named() && !runs::error_macro_running();
    if (!error_macro_to_come && batch)
      runs::report_end(1);
    if (error_macro_to_come || batch) {
      p.hint_bits = 0;
      return 0;
    }
  }
  const int hints = p.hint_bits;
  p.hint_bits = 0;
  if (hints == 0) {
    kvui::macro::show_box(title, lines, count, ERROR_MB, nullptr);
    return 0;
  }
  MT_BUTTONS_t buttons{};
  buttons.present[0] = buttons.present[1] = 1;
  buttons.label[0] = "OK";
  buttons.label[1] = "Hints";
  buttons.response[0] = MT_RESPONSE_OK;
  buttons.response[1] = HINTS_RESPONSE;
  if (kvui::macro::show_box(title, lines, count, ERROR_MB, &buttons) != HINTS_RESPONSE)
    return 0;
  if ((hints & MACRO_HINT_SELECTION) != 0) {
    open_listing();
    for (const char *line : text::HINT_LINES)
      listUIaddLine(line);
  } else if ((hints & MACRO_HINT_DIALOG) != 0) {
    open_listing();
  }
  return hints;
}

// Logs both language lines and the cancellation note under log-message suspension, without a box.
void MACRO_sync_warning_with_language_info() {
  const MACRO_language_info_t &l = p.language;
  const std::string first = kvui::format("%s: %s %d,", nat110(text::WARNING_CREATED_IN),
                                         l.recorded_language, l.recorded_codeset);
  const std::string second = kvui::format("%s: %s %d", nat110(text::RUNNING_IN),
                                          l.session_language, l.session_codeset);
  MACRO_suspension_guard_s message(MACRO_SUSPEND_LOG_MESSAGE);
  ERROR_lprintf("!!! %s\n!!! %s\n", (first + "\n!!! " + second).c_str(), nat110(text::CANCELLED));
}

// While playback hides dialogs they are shown for this box, then hidden again only if the playback
// still runs.
int MACRO__list_whether_do_dynamicLayout_check() {
  const MACRO_language_info_t &l = p.language;
  const std::string first = kvui::format("%s: %s %d,", nat110(text::CREATED_IN),
                                         l.recorded_language, l.recorded_codeset);
  const std::string second = kvui::format("%s: %s %d", nat110(text::RUNNING_IN),
                                          l.session_language, l.session_codeset);
  const char *lines[] = {first.c_str(), second.c_str(), nat110(text::MAY_FAIL),
                         nat110(text::HIT_OK), nat110(text::HIT_CANCEL)};
  MT_BUTTONS_t buttons{};
  buttons.present[0] = buttons.present[1] = 1;
  buttons.label[0] = "OK";
  buttons.label[1] = "Cancel";
  buttons.response[0] = MT_RESPONSE_OK;
  buttons.response[1] = MT_RESPONSE_CANCEL;
  const bool hidden = !MACRO_ask_pb_manage_state();
  if (hidden)
    MACRO__set_obey_manage(true);
  const int answer = kvui::macro::show_box(text::WARNING_TITLE, lines, 5, WARNING_MB, &buttons);
  if (hidden && MACRO_isPlayback())
    MACRO__set_obey_manage(false);
  return answer;
}

// ---- The Start/Stop Record button ----
namespace {
constexpr const char *RECORD_PROMPT = "Enter name for new macro file";
constexpr const char *RECORD_TITLE = "Macro Record";
constexpr const char *RECORD_WITH_RESET = "Record Macro with Reset";
// Size of the record box's name buffer; MACRO__start_record still refuses names longer than
// FM_MAX_SPEC.
constexpr std::size_t RECORD_NAME_SIZE = 257;
} // namespace

// During a running system-log playback the button only reasserts the playback button layout. While
// recording it stops the recording. Otherwise the box repeats until a macro name starts a
// recording or the box is dismissed. The name and the reset choice, on by default, carry over
// between rounds.
void MACRO__start_record_button() {
  register_termination();
  if (p.syslog && MACRO_isPlayback()) {
    MACRO__set_macro_buttons(1, 1);
    return;
  }
  if (p.recording) {
    MACRO_abort_record();
    return;
  }
  char name[RECORD_NAME_SIZE] = {};
  int with_reset = 1;
  while (true) {
    clear_status();
    MT_item_s toggle{};
    MT_initialize_item(&toggle);
    toggle.type = MT_TOGGLE_BUTTON;
    toggle.data = &with_reset;
    toggle.label = RECORD_WITH_RESET;
    int answer = 0;
    {
      MACRO_suspension_guard_s suspended;
      answer = BUI_create_filebox(FILE_BOX_MODE, RECORD_PROMPT, RECORD_TITLE, name, 1, &toggle);
    }
    if (answer != MT_RESPONSE_OK)
      return;
    if (!is_macro_name(name))
      continue;
    if (MACRO__start_record(name, with_reset != 0))
      return;
  }
}

