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

// ---- State -------------------------------------------------------------------------
KVUI_EXPORT int MACRO_pause_playback();
KVUI_EXPORT int MACRO_resume_playback();
KVUI_EXPORT bool MACRO_is_paused();

// ---- Lines -------------------------------------------------------------------------

// ---- Recording -------------------------------------------------------------------
KVUI_EXPORT bool MACRO_isRecord();
KVUI_EXPORT void MACRO_abort_record();

// ---- Playback -----------------------------------------------------------------------
KVUI_EXPORT void MACRO_abort_playback();
KVUI_ENTRY bool MACRO_isPlayback();
// Whether a playback is running: between its opening and its end.
KVUI_EXPORT bool MACRO__is_playback_running();

// ---- Reports ------------------------------------------------------------------------
KVUI_EXPORT int MACRO_sync_error(const char *what, const char *hint, const char *expected,
                                 const char *found);
KVUI_EXPORT void MACRO_sync_warning_with_language_info();

// ---- Suspension of recording --------------------------------------------------------
KVUI_EXPORT void MACRO_suspend_record();
KVUI_EXPORT void MACRO_suspend_record_by_type(int type);
KVUI_EXPORT void MACRO_suspend_macro_record();
KVUI_EXPORT void MACRO_resume_record();
KVUI_EXPORT int MACRO_ask_suspend_count();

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

// ---- Preferences and the engine's boxes ------------------------------------------------
// Whether every transform is recorded (the site default
// "KV_macroRecordAllTransforms", asked once); a change is told to every
// custom dialog.
KVUI_EXPORT bool MACRO_ask_all_transform_state();
KVUI_EXPORT void MACRO_set_all_transform_state(bool all);
