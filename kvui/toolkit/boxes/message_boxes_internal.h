// What the toolkit's box, confirmation, status and progress files share:
// the windowing layer's tables, the native record, the way a waiting box is
// shown, and what these files ask outside the toolkit.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <kvui/mt_boxes.h>
#include "winlayer/dialogs/mt_tables.h"
#include <kvui/mt_message_manage.h>

// A new record (freed with SM_free) of the default working data.
MT__message_s *MT__get_default_wip_data();
// Set by the toolkit's start-up when the first event arrives.
void MT__set_ui_up(bool up);

// Hands the flag to the windowing layer together with the modeless
// messages on screen (the table's size and the table).
void MT__set_message_manage_state(bool flag);

namespace kvui::mt {

// ---- Tables, looked up on first use and kept for the session ----
MT_init_table_s *init_table();
MT_message_table_s *message_table();
MT_wip_table_s *wip_table();
MT_conf_table_s *conf_table();
MT_status_bar_table_s *status_bar_table();
void forget_tables();

// ---- Texts of the boxes (contracts) ----
namespace text {
inline constexpr const char *TITLE_ERROR = "Error";
inline constexpr const char *TITLE_WARNING = "Warning";
inline constexpr const char *TITLE_INFO = "Info";
inline constexpr const char *TITLE_QUESTION = "Question";
inline constexpr const char *TITLE_INPUT_VALIDATION = "Input Validation";
inline constexpr const char *TITLE_ANIMATION = "Animation";
inline constexpr const char *LABEL_OK = "&OK";
inline constexpr const char *LABEL_BACK = "&Back";
inline constexpr const char *LABEL_CANCEL = "&Cancel";
inline constexpr const char *LABEL_YES = "&Yes";
inline constexpr const char *LABEL_NO = "&No";
inline constexpr const char *LABEL_STOP = "&Stop";
// While the interface is down, or an automatic test runs without a user, a
// box is never shown: the log receives these lines (the users' own wording,
// kept exactly) and the box's text goes to the terminal instead.
inline constexpr const char *NOT_UP_LOG_LINES[] = {
    // Logged when a box is asked for before the interface is up: the box is
    // not shown, its lines go to the terminal and the caller gets the
    // response of a box nobody saw (Cancel for a question, else OK).
    "The Corvane User Interface has not yet initialized\n",
    "or auto test is non-interactive.  The following message\n",
    "will be displayed to the terminal.\n",
};
inline constexpr const char *NONMODAL_NOT_UP_LOG_LINES[] = {
    // Logged when a non-modal box is asked for before the interface is up:
    // the box is not made, its lines go to the terminal and the call answers
    // MT_NONMODAL_NOT_SHOWN.
    "The Corvane User Interface has not yet initialized.\n",
    "The following message will be displayed to the terminal. \n",
};
inline constexpr const char *NOT_UP_LOG_LINE = "   %s\n";
inline constexpr const char *NOT_UP_TERMINAL_LINE = "%s\n";
} // namespace text

// ---- The native record ----
// The buttons a caller gives, with the defaults filled in; no record means
// the first button only.
void fill_buttons(MT__message_s *record, const MT_BUTTONS_t *buttons);
// A record of a box that waits (box class 3, cursor position, flag, waits).
MT__message_s make_record(const char *title, const char *const *lines, int count, int kind,
                          const MT_BUTTONS_t *buttons, bool flag);
// Number of lines a record can carry for `count` lines at `lines`.
std::int16_t line_count(const char *const *lines, int count);
// Positions 4 and 5 take the place of dialog area 1 or 2.
void place_record(MT__message_s *record, int position);
// Null stands for an empty line.
const char *line_text(const char *const *lines, int index);

// ---- Showing a waiting box ----
// What a box answers when nobody saw it: OK, except that a question is not
// answered Yes on the user's behalf.
int unseen_response(const MT__message_s &record);
// Writes the lines to the system log and the terminal (the box was not
// shown because the interface is not up).
void show_on_terminal(const char *const *lines, int count);
// The steps before the windowing layer shows a box, then `show`. Answers
// the response; *shown tells whether the windowing layer showed the box.
int present_waiting_box(const MT__message_s &record, const std::function<int()> &show,
                        bool *shown);
// A waiting box through "MTMessage" slot 2, its answer recorded in (or
// played back from) the macro unless the box pauses playback.
int show_waiting_box(MT__message_s *record, MT__message_toggle_s *toggle);
// Shows a message the user can hide for good, unless the answer kept under
// `name` says it is hidden (the current release's).
int remembered_box(const char *name, MT__message_s &record);

// ---- The functions handed to the common utilities (mt_stubs.h) ----
// The common utilities' own box functions: what was registered with them,
// else this library's.
int common_error_dialog(const char *title, const char *const *lines, int count, bool flag,
                        const MT_BUTTONS_t *buttons);
int common_warning_dialog(const char *title, const char *const *lines, int count, bool flag,
                          const MT_BUTTONS_t *buttons);
int common_information_dialog(const char *title, const char *const *lines, int count, bool flag,
                              const MT_BUTTONS_t *buttons);

// ---- What the boxes ask outside the toolkit ----
// The run environment of the common utilities (RTENV_ask_env): 2 internal
// program of the public programming interface, 4 batch program, 5
// interactive.
inline constexpr int RTENV_INTERNAL_PROGRAM = 2;
inline constexpr int RTENV_BATCH_PROGRAM = 4;
inline constexpr int RTENV_INTERACTIVE = 5;
int run_environment();
// Whether the automatic test harness or the automatic error report keeps a
// box from being shown.
bool is_noninteractive_auto_test();
bool error_report_takes_over();
// Whether an immediate selection runs.
bool is_immediate_selection();

// ---- Texts ----
// The translation of a text (no message catalogue is loaded, so a text is
// its own translation); *found tells whether the catalogue had it.
const char *translate(const char *text, bool *found = nullptr);
// Copies `text` into `buffer` of `size` bytes (terminator included), cut at
// a character boundary when it does not fit.
void fit_text(const std::string &text, char *buffer, int size);
// `text` cut to at most `max_bytes` bytes at a character boundary.
std::string cut_text(const std::string &text, std::size_t max_bytes);
// Whether the "KVUI_status" trace is on.
bool status_trace_on();

// ---- Session state resets, one per piece ----
void reset_boxes();
void reset_nonmodal();
void reset_working();
void reset_confirmation();
void reset_status();
void reset_progress();

} // namespace kvui::mt
