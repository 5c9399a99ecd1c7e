// What the macro engine's pieces ask of recording and playback control:
// the playback state, the feeding of macro lines, the start and end of a
// recording and a playback, the reports that end one, the suspension
// stack, the macro buttons and the start-up settings.
#pragma once
#include <cstddef>
#include <string>

#include <kvui/macro_control.h>
#include <kvui/macro_settings.h>

enum KVUI_MESSAGE_BOX_TYPE : int;
struct MT_BUTTONS_t;

// ---- Start-up -------------------------------------------------------------------
void MACRO__init_playback_state(bool first);

// ---- State -------------------------------------------------------------------------
MACRO_playback_state_t MACRO__ask_playback_state();
bool MACRO__is_pause_requested();
void MACRO__clear_pause_request();
void MACRO__set_playback_level(int level);
int MACRO__ask_playback_level();
void MACRO__set_playback_language_flag(int flag);
int MACRO__ask_playback_language_flag();
MACRO_language_info_t *MACRO__playback_ask_language_info();
bool MACRO__is_syslog_playback();
bool MACRO__ask_cursor_failed();
void MACRO__set_cursor_failed(bool failed);
bool MACRO__is_playback_idle();
void MACRO__set_playback_idle(bool idle);
MACRO_end_reason_t MACRO__ask_end_reason();
// Bytes the playback keeps for its loaded and peeked lines.
std::size_t MACRO__ask_playback_area();
bool MACRO__is_step_mode();
void MACRO__set_step_mode(bool on);
// The file being played (null when none) and the one being recorded.
struct MACRO_file_s *MACRO__ask_playback_file();
struct MACRO_file_s *MACRO__ask_record_file();
// Raised and lowered around values the macro sets itself.
void MACRO__suppress_value_record(bool on);

// ---- Lines -------------------------------------------------------------------------
// A copy of the next line, cut at its comment, and the comment; its line
// number, 0 when there is none (at the end of the file the playback ends).
int MACRO__peek_line(std::string *line, std::string *comment);
// Consumes the next line (comment cut), shown to the step window; false
// when there is none or the step window holds it back.
bool MACRO__read_line(std::string *line);
bool MACRO__read_line_no_step(std::string *line);
bool MACRO__read_line_skip_messages(int kind, std::string *line, std::string *comment);
bool MACRO__load_next_line();
// The number of the line last consumed and of the line last peeked.
int MACRO__ask_current_line_number();
int MACRO__ask_peeked_line_number();
// Mode 1 stores, 2 gives, 3 gives and clears a pending response pair.
bool MACRO__pending_response(int mode, int *flag, int pair[2]);
// The line progress check of the event loop: false (after the
// synchronisation error) when the same line comes twice.
bool MACRO__check_line_progress(int line_number);
void MACRO__record_to_current(const char *line);

// ---- Recording -------------------------------------------------------------------
// The Start/Stop Record button.
void MACRO__start_record_button();
// Opens `name` for recording (no box): what the box's OK does.
bool MACRO__start_record(const char *name, bool with_reset);
void MACRO__record_error(const char *const *lines, int count);

// ---- Playback -----------------------------------------------------------------------
// The Playback and Step buttons (a box asks for the file).
void MACRO__playback_button(bool step);
bool MACRO__start_playback(const char *name);
void MACRO__end_playback(int reason);

// ---- Reports ------------------------------------------------------------------------
void MACRO__internal_error(const char *text);
int MACRO__message_box(const char *title, const char *const *lines, int count);
void MACRO__add_sync_error_hint(int bits);
int MACRO__list_whether_do_dynamicLayout_check();

// ---- Suspension of recording --------------------------------------------------------
int MACRO__ask_suspend_type();
void MACRO__reset_suspend_stack();

// ---- Buttons and the step window ------------------------------------------------------
void MACRO__set_macro_buttons(int state, int argument);
void MACRO__set_obey_manage(bool flag);
bool MACRO__pb_hides_dialogs();

// ---- Preferences and the engine's boxes ------------------------------------------------
// A played custom line's text is no longer than the custom-line limit (a
// synchronisation error naming the limit and the line `found` otherwise);
// a comment that would make both too long is dropped.
bool MACRO__check_custom_line(const char *text, std::string *comment, const char *found);
// A message box shown with recording suspended; its answer.
int MACRO__message_dialog(const char *title, const char *const *lines, int count, bool flag,
                          KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons);

// ---- Start-up settings ------------------------------------------------------------
// The "Resize during Playback" toggle of the menubar was pressed.
void MACRO__playback_resize_toggle();
// Whether a user entry shows its instructions.
void MACRO__set_verbose_user_entry(bool on);

// The selection preferences were applied during playback (set), asked at
// its end and cleared at its start.
int DSS_MACRO__ask_sel_prefs_count();
