// Recording and playback control: the playback state, the start and stop of
// a recording, the start and end of a playback, the feeding of macro lines
// (peek and read with line numbers), pauses, the recording suspension
// stack, the macro buttons and the reports that end a playback.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include <kvui/kvui_export.h>

// Playback states.
enum MACRO_playback_state_t : int {
  MACRO_STATE_IDLE = 0,
  MACRO_STATE_OPENED = 1,
  MACRO_STATE_RUNNING = 2,
  MACRO_STATE_END_OF_FILE = 3,
};
// Why a playback ended.
enum MACRO_end_reason_t : int {
  MACRO_END_NONE = -1,
  MACRO_END_ABORTED = 0,
  MACRO_END_NORMAL = 1,
  MACRO_END_SYNC_ERROR = 2,
  MACRO_END_INTERNAL_ERROR = 3,
  MACRO_END_SESSION_END = 4,
};
// Hint bits of a synchronisation error.
inline constexpr int MACRO_HINT_SELECTION = 1;
inline constexpr int MACRO_HINT_DIALOG = 2;
// Playback levels a file may ask for.
inline constexpr int MACRO_DEFAULT_PLAYBACK_LEVEL = 5;

// Recording suspension types.
enum MACRO_suspend_e_t : int {
  MACRO_SUSPEND_NONE = 0,
  MACRO_SUSPEND_RECORD = 1,
  MACRO_SUSPEND_FILE_ONLY = 2,
  MACRO_SUSPEND_LOG_MESSAGE = 3,
  MACRO_SUSPEND_ALL = 4,
  MACRO_SUSPEND_REMARK = 5,
  MACRO_SUSPEND_USER_ENTRY_END = 6,
  MACRO_SUSPEND_LOG_ONLY = 7,
  MACRO_SUSPEND_OUTSIDE = 8,
};
inline constexpr int MACRO_MAX_SUSPENDS = 5;

struct MACRO_language_info_t {
  char recorded_language[32];
  std::int32_t recorded_codeset;
  char session_language[32];
  std::int32_t session_codeset;
};

// The host's request for an unattended run: a macro, system log or list
// file to play, and whether the run is a batch run and was asked for on
// the command line.
struct bnmark_s {
  const char *macro_file;
  std::int32_t batch;
  std::int32_t command_line;
};
KVUI_EXPORT extern bnmark_s bnmark;

// ---- Start-up -------------------------------------------------------------------
// The host calls it once at start-up, before MACRO_write_header_to_syslog.
KVUI_EXPORT void MACRO_initialize();
KVUI_EXPORT void MACRO__init_playback_state(bool first);

// ---- State -------------------------------------------------------------------------
KVUI_EXPORT MACRO_playback_state_t MACRO__ask_playback_state();
KVUI_EXPORT int MACRO_pause_playback();
KVUI_EXPORT int MACRO_resume_playback();
KVUI_EXPORT bool MACRO_is_paused();
KVUI_EXPORT bool MACRO__is_pause_requested();
KVUI_EXPORT void MACRO__clear_pause_request();
KVUI_EXPORT void MACRO__set_playback_level(int level);
KVUI_EXPORT int MACRO__ask_playback_level();
KVUI_EXPORT void MACRO__set_playback_language_flag(int flag);
KVUI_EXPORT int MACRO__ask_playback_language_flag();
KVUI_EXPORT MACRO_language_info_t *MACRO__playback_ask_language_info();
KVUI_EXPORT bool MACRO__is_syslog_playback();
KVUI_EXPORT bool MACRO__ask_cursor_failed();
KVUI_EXPORT void MACRO__set_cursor_failed(bool failed);
KVUI_EXPORT bool MACRO__is_playback_idle();
KVUI_EXPORT void MACRO__set_playback_idle(bool idle);
KVUI_EXPORT MACRO_end_reason_t MACRO__ask_end_reason();
// Bytes the playback keeps for its loaded and peeked lines.
KVUI_EXPORT std::size_t MACRO__ask_playback_area();
KVUI_EXPORT bool MACRO__is_step_mode();
KVUI_EXPORT void MACRO__set_step_mode(bool on);
// The file being played (null when none) and the one being recorded.
KVUI_EXPORT struct MACRO_file_s *MACRO__ask_playback_file();
KVUI_EXPORT struct MACRO_file_s *MACRO__ask_record_file();
// Raised and lowered around values the macro sets itself.
KVUI_EXPORT void MACRO__suppress_value_record(bool on);

// ---- Lines -------------------------------------------------------------------------
// A copy of the next line, cut at its comment, and the comment; its line
// number, 0 when there is none (at the end of the file the playback ends).
KVUI_EXPORT int MACRO__peek_line(std::string *line, std::string *comment);
// Consumes the next line (comment cut), shown to the step window; false
// when there is none or the step window holds it back.
KVUI_EXPORT bool MACRO__read_line(std::string *line);
KVUI_EXPORT bool MACRO__read_line_no_step(std::string *line);
KVUI_EXPORT bool MACRO__read_line_skip_messages(int kind, std::string *line, std::string *comment);
KVUI_EXPORT bool MACRO__load_next_line();
// The number of the line last consumed and of the line last peeked.
KVUI_EXPORT int MACRO__ask_current_line_number();
KVUI_EXPORT int MACRO__ask_peeked_line_number();
// Mode 1 stores, 2 gives, 3 gives and clears a pending response pair.
KVUI_EXPORT bool MACRO__pending_response(int mode, int *flag, int pair[2]);
// The line progress check of the event loop: false (after the
// synchronisation error) when the same line comes twice.
KVUI_EXPORT bool MACRO__check_line_progress(int line_number);
KVUI_EXPORT void MACRO__record_to_current(const char *line);

// ---- Recording -------------------------------------------------------------------
KVUI_EXPORT bool MACRO_isRecord();
KVUI_EXPORT void MACRO_abort_record();
// The Start/Stop Record button.
KVUI_EXPORT void MACRO__start_record_button();
// Opens `name` for recording (no box): what the box's OK does.
KVUI_EXPORT bool MACRO__start_record(const char *name, bool with_reset);
KVUI_EXPORT void MACRO__record_error(const char *const *lines, int count);

// ---- Playback -----------------------------------------------------------------------
// The Playback and Step buttons (a box asks for the file).
KVUI_EXPORT void MACRO__playback_button(bool step);
KVUI_EXPORT bool MACRO__start_playback(const char *name);
KVUI_EXPORT void MACRO__end_playback(int reason);
KVUI_EXPORT void MACRO_abort_playback();
KVUI_ENTRY bool MACRO_isPlayback();
KVUI_EXPORT bool MACRO__is_playback_running();

// ---- Reports ------------------------------------------------------------------------
KVUI_EXPORT int MACRO_sync_error(const char *what, const char *hint, const char *expected,
                                 const char *found);
KVUI_EXPORT void MACRO__internal_error(const char *text);
KVUI_EXPORT int MACRO__message_box(const char *title, const char *const *lines, int count);
KVUI_EXPORT void MACRO__add_sync_error_hint(int bits);
KVUI_EXPORT void MACRO_sync_warning_with_language_info();
KVUI_EXPORT int MACRO__list_whether_do_dynamicLayout_check();

// ---- Suspension of recording --------------------------------------------------------
KVUI_EXPORT void MACRO_suspend_record();
KVUI_EXPORT void MACRO_suspend_record_by_type(int type);
KVUI_EXPORT void MACRO_suspend_macro_record();
KVUI_EXPORT void MACRO_resume_record();
KVUI_EXPORT int MACRO__ask_suspend_type();
KVUI_EXPORT int MACRO_ask_suspend_count();
KVUI_EXPORT void MACRO__reset_suspend_stack();

// Holds a suspension for a scope: resumed however the scope is left.
class MACRO_suspension_guard_s {
public:
  explicit MACRO_suspension_guard_s(int type = MACRO_SUSPEND_RECORD) { MACRO_suspend_record_by_type(type); }
  MACRO_suspension_guard_s(const MACRO_suspension_guard_s &) = delete;
  MACRO_suspension_guard_s &operator=(const MACRO_suspension_guard_s &) = delete;
  ~MACRO_suspension_guard_s() { MACRO_resume_record(); }
};
// Holds a pause of playback for a scope.
class MACRO_pause_guard_s {
public:
  MACRO_pause_guard_s() { MACRO_pause_playback(); }
  MACRO_pause_guard_s(const MACRO_pause_guard_s &) = delete;
  MACRO_pause_guard_s &operator=(const MACRO_pause_guard_s &) = delete;
  ~MACRO_pause_guard_s() { MACRO_resume_playback(); }
};

// ---- Buttons and the step window ------------------------------------------------------
KVUI_EXPORT void MACRO__set_macro_buttons(int state, int argument);
KVUI_EXPORT void MACRO_initStep();
KVUI_EXPORT void MACRO_beginStepPlayback();
KVUI_EXPORT void MACRO_endStepPlayback();
KVUI_EXPORT void MACRO_beginStepUserEntry();
KVUI_EXPORT void MACRO_endStepUserEntry();
KVUI_EXPORT bool MACRO_isStep();
KVUI_EXPORT bool MACRO_stepLine(int kind, const char *line, const char *comment, int number);
KVUI_EXPORT void MACRO_leakWindowEvents();
KVUI_EXPORT bool MACRO_ask_pb_manage_state();
KVUI_EXPORT void MACRO_set_pb_manage_state(bool on);
KVUI_EXPORT void MACRO__set_obey_manage(bool flag);
KVUI_EXPORT bool MACRO__pb_hides_dialogs();

// ---- Preferences and the engine's boxes ------------------------------------------------
// Whether every transform is recorded (the site default
// "KV_macroRecordAllTransforms", asked once); a change is told to every
// custom dialog.
KVUI_EXPORT bool MACRO_ask_all_transform_state();
KVUI_EXPORT void MACRO_set_all_transform_state(bool all);
// A played custom line's text is no longer than the custom-line limit (a
// synchronisation error naming the limit and the line `found` otherwise);
// a comment that would make both too long is dropped.
KVUI_EXPORT bool MACRO__check_custom_line(const char *text, std::string *comment, const char *found);
// A message box shown with recording suspended; its answer.
enum KVUI_MESSAGE_BOX_TYPE : int;
struct MT_BUTTONS_t;
KVUI_EXPORT int MACRO__message_dialog(const char *title, const char *const *lines, int count, bool flag,
                                      KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons);
