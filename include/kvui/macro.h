// Macro recording and playback: what the rest of the library asks of it.
#pragma once
#include <kvui/kvui_export.h>

struct KVUI_descriptor_s;
struct KVUI_property_page_switch_cb_t;

// True while a macro is being played back and not paused.
KVUI_EXPORT bool MACRO_isPlayback();
// Reports a playback synchronisation error with the texts given and ends
// the playback.
KVUI_EXPORT int MACRO_sync_error(const char *what, const char *hint, const char *expected,
                                 const char *found);
// Starts playing a macro file (named *.macro in any case) back, one
// instruction line at a time; blank lines and lines starting with "!" are
// skipped. False, with the reason in the system log, for another name, a
// file that cannot be read or one without an instruction line. The
// playback ends after its last line, on a synchronisation error or when
// aborted.
KVUI_EXPORT bool MACRO__start_playback(const char *name);
KVUI_EXPORT void MACRO_abort_playback();


// ---- Hooks of the dialog manager ----------------------------------------------

// The recording kind suspended while pending responses and dialog ends run.
inline constexpr int MACRO_SUSPEND_PENDING = 5;
// Deepest nesting of the callback-flag stack and of suspensions.
inline constexpr int MACRO_MAX_RECURSED_EVENTS = 5;

KVUI_EXPORT void MACRO_dialog_begin(int dialog);
KVUI_EXPORT void MACRO_dialog_end(int flag, int *response);
KVUI_EXPORT void MACRO_end_user_entry(int dialog, int flag);
KVUI_EXPORT void MACRO_reset_user_entry_state();
KVUI_EXPORT void MACRO_reset_dialog_stack(bool all);
KVUI_EXPORT void MACRO_reset_dialogs();

// The stack of dialogs whose callbacks run under macro control.
KVUI_EXPORT void MACRO_increment_cb_flag(int dialog);
KVUI_EXPORT void MACRO_decrement_cb_flag();
// Empties that stack.
KVUI_EXPORT void MACRO_reset_cb_flag();
KVUI_EXPORT int MACRO_ask_cb_flag_count();

// Suspensions of recording and playback (nested).
KVUI_EXPORT void MACRO_suspend_record();
KVUI_EXPORT void MACRO_suspend_record_by_type(int type);
KVUI_EXPORT void MACRO_resume_record();
KVUI_EXPORT int MACRO_ask_suspend_count();

// Navigation, Apply, accelerators and page switches.
KVUI_EXPORT void MACRO_record_navigation_button(int dialog, int response);
KVUI_EXPORT void MACRO_pb_navigation_button(int *dialog, int *response);
KVUI_EXPORT void MACRO_set_nav_response_allowed(bool allowed);
KVUI_EXPORT void MACRO_pb_apply_items(int dialog);
KVUI_EXPORT void MACRO_record_key_event(int dialog, int key, const char *text,
                                        unsigned modifiers);
KVUI_EXPORT void MACRO_record_switch_event(int dialog, KVUI_property_page_switch_cb_t *record,
                                           int flag);

// Pending responses.
KVUI_EXPORT void MACRO_record_pending_response(const int *pair, KVUI_descriptor_s *descriptor,
                                               const char *name, const char *title);
KVUI_EXPORT void MACRO_end_pending_response(bool resume);


// ---- Hooks of item dispatch and item operations -------------------------------
// Without the macro subsystem nothing is recorded or replaced: the record
// hooks answer that nothing was recorded and leave their data as given.
struct KVUI_value_cb_s;
struct KVUI_spin_cb_t;
struct KVUI_drawing_area_cb_t;
struct UICOM_multi_line_text_t;

// True while the macro engine itself sets an item value (its counter is
// above 0; a negative counter is reset to 0 and reads false).
KVUI_EXPORT bool MACRO_is_value_record_suppressed();
KVUI_EXPORT bool MACRO_record_item_event(int dialog, KVUI_descriptor_s *descriptor,
                                         KVUI_value_cb_s *value);
KVUI_EXPORT void MACRO_record_spin_event(int dialog, KVUI_spin_cb_t *record);
KVUI_EXPORT void MACRO_record_drawing_event(void *native_context, KVUI_descriptor_s *descriptor,
                                            KVUI_drawing_area_cb_t *event);
KVUI_EXPORT void MACRO_pb_dyn_pop_lines(KVUI_descriptor_s *descriptor);
KVUI_EXPORT void MACRO_record_ask_value_multi_line_text(int dialog, KVUI_descriptor_s *descriptor,
                                                        UICOM_multi_line_text_t *text);
KVUI_EXPORT void MACRO_record_ask_value_colors(int dialog, KVUI_descriptor_s *descriptor,
                                               int *count, int **colours);

// ---- Hooks of message boxes, prompts and confirmations ------------------------
#include <string>

// Playback pauses while a box that asks for it is up (nested).
KVUI_EXPORT void MACRO_pause_playback();
KVUI_EXPORT void MACRO_resume_playback();
KVUI_EXPORT bool MACRO_is_paused();
// One line in the macro being recorded, formatted and indented by one blank
// per level of nested dialogs.
KVUI_EXPORT void MACRO_log_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));


// ---- Hooks of the rewinding of open dialogs -------------------------------------
// Writes a CONTEXT_END line to the macro being recorded.
KVUI_EXPORT void MACRO_record_context_end();

// ---- Hooks of the selection model ------------------------------------------------
// A playback handler of a keyword line; it gets the whole line.
using MACRO_keyword_handler_t = void (*)(const char *line);
// Replaces the playback handler of the keyword CONTEXT_END; returns the
// previous one.
KVUI_EXPORT MACRO_keyword_handler_t MACRO_set_context_end_handler(MACRO_keyword_handler_t handler);
// Writes a SUB_SELECT line (the id, and the text when given).
KVUI_EXPORT void MACRO_record_sub_select(int id, const char *text);

// ---- Hooks of the menubar -------------------------------------------------------
// True while a macro is being recorded.
KVUI_EXPORT bool MACRO_isRecord();
// Records a menu choice: "MENU, <state>, <button> ! <menubar> <text>".
KVUI_EXPORT void MACRO_record_menu_event(const char *menubar, const char *button,
                                         const char *text, int toggle_state);
// Journaling: whether the journal takes user-interface comments, writing
// one, and replaying a journal file (true when it ran).
KVUI_EXPORT bool UI_JAM_insert_ui_comments();
KVUI_EXPORT void UI_JAM_comment_menu(const char *text);
KVUI_EXPORT bool UI_JAM_run_journal(const char *path);

// ---- Hooks of user commands -----------------------------------------------------
// The player's buffer for the path of a macro a user command names.
inline constexpr int MACRO_USERTOOL_PATH_SIZE = 260;
// Plays the macro file at the path back; refused (an internal error) while
// a macro is being recorded.
KVUI_EXPORT void MACRO_playback_from_usertool(const char *path);

// ---- Hooks of the toolbar controls ------------------------------------------------
// Writes the text behind the prefix "TBR" to the macro being recorded.
KVUI_EXPORT void MACRO_record_tbr_event(const char *text);
// Moves *cursor past the word it stands at and the blanks after it; a null
// cursor is reported as "Macro Internal error.".
KVUI_EXPORT void MACRO__skip_word(const char **cursor);
// True when `line` begins with the keyword as a whole word; *arguments then
// points behind it, past the blanks.
KVUI_EXPORT bool MACRO_is_keyword_line(const char *line, const char *keyword, const char **arguments);
// Copies the text between the first and the last double quote of the line
// into the buffer (at most size-1 characters, terminated); a line without
// quotes is copied whole. False when the closing quote is missing.
KVUI_EXPORT bool MACRO__extract_quoted_string(const char *line, char *buffer, int size);
// Consumes the next line of the macro being played back, its "!" comment
// cut off outside quotes; false at the end of the macro.
KVUI_EXPORT bool MACRO__read_line(std::string *line);
// The same, the line whole: for a line whose quoted text may itself hold
// quotes and "!".
KVUI_EXPORT bool MACRO__read_raw_line(std::string *line);
// ---- View macros and the selection ball ----
// While a view macro whose header carries display parameters is played
// back, rescales a selection-ball size by the recorded over the current
// graphics-window size; otherwise leaves it unchanged.
KVUI_EXPORT void DSS_MACRO_scale_ball_size(double *size);

// ---- Confirmations ----------------------------------------------------------------
// Writes a CONFIRMATION line with the chosen index (UI_QP_CANCEL / -3 for
// cancel).
KVUI_EXPORT void MACRO_record_confirmation(int value);
