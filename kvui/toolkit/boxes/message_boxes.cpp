// Boxes that wait for an answer: the native record, the way a box is shown
// (or written to the terminal when nobody can see it), and the public
// error, warning, information, question and list boxes.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "basesvc/errors/error.h"
#include "commonkit/stub.h"
#include <kvui/evt.h>
#include "kvui/base/guards.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/startup/mt_stubs.h"
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/sm_ui.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>
#include <kvui/dlg_run.h>
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace kvui::mt {

namespace {

// Each pointer is handed to window_table with its table id by the matching accessor below;
// forget_tables puts every one back to null.
struct tables_s {
  MT_init_table_s *init = nullptr;
  MT_message_table_s *message = nullptr;
  MT_wip_table_s *wip = nullptr;
  MT_conf_table_s *conf = nullptr;
  MT_status_bar_table_s *status_bar = nullptr;
};
tables_s g_tables;

// The working indicator field holds the last state sent to the init table, so a request for the
// same state can skip the table call. The run environment starts as interactive and changes only
// through the test setter.
struct boxes_s {
  bool ui_up = false;
  bool working_indicator = false;
  int run_environment = RTENV_INTERACTIVE;
};
boxes_s g_boxes;

constexpr const char *QUESTION_NOTE = "Question boxes should no longer be used.";
constexpr const char *QUESTION_NOTE_RULES =
    "Use an information box or a hideable message as the message rules document describes.";
constexpr const char *INVALID_TYPE = "Invalid message type %d";
constexpr const char *LIST_HEIGHT_NOTE =
    "Height value for the message list box is invalid;the default of %d is being used";

struct default_button_s {
  const char *label;
  std::int32_t response;
};
// Used slot by slot in fill_buttons when a caller gives no button set, or leaves a slot's label
// null or its response zero.
constexpr default_button_s DEFAULT_BUTTONS[3] = {
    {text::LABEL_OK, MT_RESPONSE_OK},
    {text::LABEL_BACK, MT_RESPONSE_BACK},
    {text::LABEL_CANCEL, MT_RESPONSE_CANCEL},
};

// The two notes appear only when the error checking level is above zero; the box is still shown.
void note_question_box() {
  if (ERROR_ask_checking_level() > 0) {
    ERROR_note("%s", QUESTION_NOTE);
    ERROR_note("%s", QUESTION_NOTE_RULES);
  }
}

// The box's answer as the macro has it: recorded from the user, or in
// playback given by the macro's line. False when the macro had none.
bool macro_answer(const MT__message_s &record, int *response, MT__message_toggle_s *toggle) {
  // Without a toggle the macro call takes the response alone.
  if (toggle == nullptr)
    return MACRO_message_box(response, record.lines, record.num_lines);
  // The toggle state goes to the macro through a plain int and comes back as 0 or 1. For example,
  // a state of 5 that the macro leaves alone is stored as 1.
  int toggle_state = toggle->state;
  const bool answered =
      MACRO_message_box_with_toggle(response, &toggle_state, record.lines, record.num_lines);
  toggle->state = toggle_state != 0 ? 1 : 0;
  return answered;
}

} // namespace

// ---- Tables ----

MT_init_table_s *init_table() { return window_table(g_tables.init, MT_INIT_TABLE); }
MT_message_table_s *message_table() { return window_table(g_tables.message, MT_MESSAGE_TABLE); }
MT_wip_table_s *wip_table() { return window_table(g_tables.wip, MT_WIP_TABLE); }
MT_conf_table_s *conf_table() { return window_table(g_tables.conf, MT_CONF_TABLE); }
MT_status_bar_table_s *status_bar_table() {
  return window_table(g_tables.status_bar, MT_STATUS_BAR_TABLE);
}
// The next accessor call passes a null pointer to window_table again.
void forget_tables() { g_tables = tables_s{}; }

// ---- The record ----

std::int16_t line_count(const char *const *lines, int count) {
  // A null array or a count of zero or less gives 0. Counts above the int16 limit are clamped to
  // 32767, so 40000 lines count as 32767.
  if (lines == nullptr || count <= 0)
    return 0;
  return static_cast<std::int16_t>(std::min(count, int{std::numeric_limits<std::int16_t>::max()}));
}

const char *line_text(const char *const *lines, int index) {
  // A null array or a null entry reads as an empty string. The index is not checked, so callers
  // keep it below line_count.
  return lines != nullptr && lines[index] != nullptr ? lines[index] : "";
}

void fill_buttons(MT__message_s *record, const MT_BUTTONS_t *buttons) {
  for (int i = 0; i < 3; ++i) {
    MT__message_button_s &button = record->buttons[i];
    // With no button set only the first slot, OK, is present. With a set, any nonzero present flag
    // becomes 1.
    button.present = buttons != nullptr ? (buttons->present[i] != 0 ? 1 : 0) : (i == 0 ? 1 : 0);
    button.label = buttons != nullptr && buttons->label[i] != nullptr ? buttons->label[i]
                                                                      : DEFAULT_BUTTONS[i].label;
    // A zero response counts as unset and takes the default, so zero cannot serve as a custom
    // response.
    button.response = buttons != nullptr && buttons->response[i] != 0 ? buttons->response[i]
                                                                      : DEFAULT_BUTTONS[i].response;
  }
}

MT__message_s make_record(const char *title, const char *const *lines, int count, int kind,
                          const MT_BUTTONS_t *buttons, bool flag) {
  // Value-initialised, so fields not set below, such as pause, x and y, start at zero.
  MT__message_s record{};
  fill_buttons(&record, buttons);
  record.title = title;
  record.lines = lines;
  record.num_lines = line_count(lines, count);
  record.kind = kind;
  record.box_class = MT_BOX_CLASS_MODAL;
  // Cursor position by default; place_record may replace it.
  record.position = static_cast<std::int16_t>(MT_POSITION_CURSOR);
  record.flag = flag ? 1 : 0;
  record.waits = 1;
  return record;
}

void place_record(MT__message_s *record, int position) {
  record->position = static_cast<std::int16_t>(position);
  // Only the two drawing-area positions take coordinates. Any other position keeps x and y at
  // zero.
  if (position != MT_POSITION_DA1 && position != MT_POSITION_DA2)
    return;
  TILE_geometry_t area{};
  // DA1 takes the top tile area's geometry and DA2 the area beneath it.
  TILE_ask_area_geometry(position == MT_POSITION_DA1 ? TILE_top : TILE_beneath_top, false, &area);
  // Clamps to the int16 range, so 40000 becomes 32767 and -40000 becomes -32768.
  auto to_short = [](std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  };
  record->x = to_short(area.x);
  record->y = to_short(area.y);
}

// ---- Showing ----

int unseen_response(const MT__message_s &record) {
  // A question box that nobody sees counts as cancelled, and every other kind as OK. The same
  // value is also passed to call_slot with the table call.
  return record.kind == QUESTION_MB ? MT_RESPONSE_CANCEL : MT_RESPONSE_OK;
}

// The fixed header lines go to the error log first. Then each line goes to both the log and
// stderr, and stderr is flushed before returning.
void show_on_terminal(const char *const *lines, int count) {
  for (const char *line : text::NOT_UP_LOG_LINES)
    ERROR_lprintf("%s", line);
  for (int i = 0; i < line_count(lines, count); ++i) {
    ERROR_lprintf(text::NOT_UP_LOG_LINE, line_text(lines, i));
    std::fprintf(stderr, text::NOT_UP_TERMINAL_LINE, line_text(lines, i));
  }
  std::fflush(stderr);
}

int present_waiting_box(const MT__message_s &record, const std::function<int()> &show,
                        bool *shown) {
  *shown = false;
  // Before the interface is up, the lines go to the terminal and the box's unseen answer is
  // returned with shown left false.
  if (!MT_is_initialized() || is_noninteractive_auto_test()) {
    show_on_terminal(record.lines, record.num_lines);
    return unseen_response(record);
  }
  // A rewind that is running and not suspended is finished as cancelled before the box opens.
  if (!KVUI_is_rewind_suspended() && KVUI_is_any_rewind_in_progress())
    KVUI_rewind_finish(KVUI_REWIND_CANCELLED);
  DLG_process_cancel_callback(EVT_EVENT_MESSAGE_BOX);
  // Turning the indicator on here calls the init table only if it was off.
  MT_set_working_indicator(true);
  // Outside playback, an error report that takes over means the box is not shown and the unseen
  // answer is returned.
  if (!MACRO_isPlayback() && error_report_takes_over())
    return unseen_response(record);
  *shown = true;
  // A box shown while the file box is up is a sub-dialog of the file box.
  if (!smUIinState(nullptr, KVSTATE_IN_FILEBOX))
    return show();
  // The on_exit guard ends the file box sub-dialog whether show returns or throws.
  MT_fsb_begin_sub_dialog();
  const on_exit end_sub_dialog([] { MT_fsb_end_sub_dialog(); });
  return show();
}

// In playback the box's loop meets the macro's MESSAGE_BOX line first (a
// line of another kind halts the playback there); the answer is then read
// from that line.
int show_waiting_box(MT__message_s *record, MT__message_toggle_s *toggle) {
  // The shown flag filled in here is not read afterwards.
  bool shown = false;
  int response = present_waiting_box(
      *record,
      [&] {
        return call_slot(message_table(), &MT_message_table_s::message_box,
                         unseen_response(*record), record, toggle);
      },
      &shown);
  // A pausing record, set up by option_box, returns the box's own answer without asking the macro.
  if (record->pause)
    return response;
  // The result of macro_answer is not checked. The box's answer goes in, and whatever the macro
  // leaves in response is returned.
  macro_answer(*record, &response, toggle);
  return response;
}

// ---- What the boxes ask outside the toolkit ----
// No test harness or error report runs in this session.

int run_environment() { return g_boxes.run_environment; }
// Both hooks are fixed at false here. The terminal fallback therefore depends only on
// MT_is_initialized, and the error-report branch is never taken.
bool is_noninteractive_auto_test() { return false; }
bool error_report_takes_over() { return false; }

// Clears the interface and indicator flags, sets the environment back to interactive, and drops
// the cached tables.
void reset_boxes() {
  g_boxes = boxes_s{};
  forget_tables();
}

} // namespace kvui::mt

using namespace kvui::mt;

// ---- The interface is up; the working indicator ----

bool MT_is_initialized() { return g_boxes.ui_up; }
// Until this is set true, every waiting box is written to the terminal instead of being shown.
void MT__set_ui_up(bool up) { g_boxes.ui_up = up; }

int MT_set_working_indicator(bool on) {
  // The same state again returns 0 without a table call.
  if (on == g_boxes.working_indicator)
    return 0;
  // The state is stored before the table call, so it records the request whatever the table
  // returns.
  g_boxes.working_indicator = on;
  return kvui::call_slot(init_table(), &MT_init_table_s::set_working_indicator, 0, on);
}

bool MT_is_working_indicator_on() { return g_boxes.working_indicator; }

// ---- Public boxes ----

void mtMsgBoxDefaultOptions(MT_MESSAGE_BOX_OPTIONS_t *options) {
  // A null pointer is ignored; otherwise every field is overwritten with the defaults used by
  // option_box.
  if (options == nullptr)
    return;
  *options = MT_MESSAGE_BOX_OPTIONS_t{false, false, 0, true, nullptr};
}

void MT_init_message_attr(MT_message_attr_s *attr) {
  if (attr == nullptr)
    return;
  // This marker is what MT_create_message_dialog checks before it trusts the position.
  attr->init_check = MT_MESSAGE_ATTR_INIT;
  attr->position = MT_POSITION_CURSOR;
}

int mtMessage(int type, const char *const *lines, int count) {
  switch (type) {
  case ERROR_MB:
    return common_error_dialog(text::TITLE_ERROR, lines, count, true, nullptr);
  case WARNING_MB:
    return common_warning_dialog(text::TITLE_WARNING, lines, count, true, nullptr);
  case INFORMATION_MB:
    return common_information_dialog(text::TITLE_INFO, lines, count, true, nullptr);
  // Yes answers OK and No answers Cancel. The middle slot is marked not present, and fill_buttons
  // gives it the default Back label and response.
  case QUESTION_MB: {
    note_question_box();
    const MT_BUTTONS_t yes_no{{1, 0, 1},
                              {text::LABEL_YES, nullptr, text::LABEL_NO},
                              {MT_RESPONSE_OK, 0, MT_RESPONSE_CANCEL}};
    MT__message_s record = make_record(text::TITLE_QUESTION, lines, count, QUESTION_MB, &yes_no, true);
    return show_waiting_box(&record, nullptr);
  }
  // An unknown type raises an internal error only when checking is on, and returns 0 in all cases.
  default:
    if (ERROR_ask_checking_level() > 0) {
      // snprintf truncates within the 64-byte buffer.
      char message[64];
      std::snprintf(message, sizeof message, INVALID_TYPE, type);
      ERROR_internal(message);
    }
    return 0;
  }
}

int MT_create_message_dialog(const char *title, const char *const *lines, int count, bool flag,
                             KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons,
                             const MT_message_attr_s *attr) {
  // These checks report problems but do not stop the call. A null attr still gets a box at the
  // cursor position.
  ERROR_check(type != QUESTION_MB, "type != QUESTION_MB");
  ERROR_check(attr != nullptr, "attr != NULL");
  const bool initialised = attr != nullptr && attr->init_check == MT_MESSAGE_ATTR_INIT;
  if (attr != nullptr)
    ERROR_check(initialised, "You must initialize attr with MT_init_message_attr() function.");
  MT__message_s record = make_record(title, lines, count, type, buttons, flag);
  // An attribute record that was never initialised holds no position.
  place_record(&record, initialised ? attr->position : MT_POSITION_CURSOR);
  return show_waiting_box(&record, nullptr);
}

void MT_delete_message_dialog() {
  // Valid only while the event loop's current context is a message box; anywhere else it reports
  // an internal error and does nothing.
  if (EVT_loop_ask_current_context() != EVT_EVENT_MESSAGE_BOX) {
    ERROR_internal("Illegal use of MT_delete_message_dialog");
    return;
  }
  int *response = nullptr;
  // Writes OK into the thread's response slot, if it has one, and sets the loop's return value to
  // 1.
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  if (response != nullptr)
    *response = MT_RESPONSE_OK;
  EVT_loop_set_return_value(1);
}

namespace {

int option_box(const char *title, const char *const *lines, int count,
               const MT_MESSAGE_BOX_OPTIONS_t *given, KVUI_MESSAGE_BOX_TYPE type) {
  MT_MESSAGE_BOX_OPTIONS_t options;
  mtMsgBoxDefaultOptions(&options);
  // Given options replace the defaults as a whole, not field by field.
  if (given != nullptr)
    options = *given;
  MT__message_s record = make_record(title, lines, count, type, options.buttons, options.flag);
  // Without pause during playback, the box behaves like any other and takes its answer from the
  // macro in playback.
  if (!options.pause_during_playback)
    return show_waiting_box(&record, nullptr);
  const bool playing = MACRO_isPlayback();
  // In playback with showing turned off, the preset playback response is returned without a box or
  // a macro line.
  if (playing && !options.show_during_playback)
    return options.playback_response;
  // The pause mark makes show_waiting_box return the user's answer instead of the macro's.
  record.pause = 1;
  if (!playing)
    return show_waiting_box(&record, nullptr);
  // Playback is paused while the box waits, and on_exit resumes it even if the box throws.
  MACRO_pause_playback();
  const kvui::on_exit resume([] { MACRO_resume_playback(); });
  return show_waiting_box(&record, nullptr);
}

} // namespace

int mtWarningBox(const char *title, const char *const *lines, int count,
                 const MT_MESSAGE_BOX_OPTIONS_t *options) {
  return option_box(title, lines, count, options, WARNING_MB);
}

int mtInformationBox(const char *title, const char *const *lines, int count,
                     const MT_MESSAGE_BOX_OPTIONS_t *options) {
  return option_box(title, lines, count, options, INFORMATION_MB);
}

int MT_message_list_dialog(const char *title, const char *const *lines, int count,
                           KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons, int height) {
  ERROR_check(type != QUESTION_MB, "type != QUESTION_MB");
  // A height below 1 is replaced by the default with a note; for example, 0 becomes
  // MT_MESSAGE_LIST_DEFAULT_HEIGHT.
  if (height < 1) {
    ERROR_note(LIST_HEIGHT_NOTE, MT_MESSAGE_LIST_DEFAULT_HEIGHT);
    height = MT_MESSAGE_LIST_DEFAULT_HEIGHT;
  }
  MT__message_s record = make_record(title, lines, count, type, buttons, true);
  bool shown = false;
  int response = present_waiting_box(
      record,
      [&] {
        return kvui::call_slot(message_table(), &MT_message_table_s::message_list,
                               unseen_response(record), &record, height);
      },
      &shown);
  // Unlike show_waiting_box, this asks the macro with no pause check and no toggle.
  macro_answer(record, &response, nullptr);
  return response;
}

int mtCFIErrorDialog(const char *text, const int *code) {
  // The file-system layer's error texts are part of the error catalogue.
  const char *error_text = code != nullptr ? ERROR_decode(*code) : nullptr;
  // Both lines are always passed, so a null text or code shows as an empty line.
  const char *lines[] = {text != nullptr ? text : "", error_text != nullptr ? error_text : ""};
  return common_error_dialog(kvui::mt::text::TITLE_ERROR, lines, 2, true, nullptr);
}

int MT_input_validation_message(const char *label_text, const char *range_msg) {
  ERROR_check(label_text != nullptr, "label_text != NULL");
  ERROR_check(range_msg != nullptr, "range_msg != NULL");
  // The translated label with a colon appended forms the first of the four lines. A blank line
  // separates the range message.
  const std::string label = std::string(translate(label_text != nullptr ? label_text : "")) + ":";
  const char *lines[] = {label.c_str(), translate("The entered value is outside the allowed range."),
                         "", range_msg != nullptr ? range_msg : ""};
  return common_error_dialog(kvui::mt::text::TITLE_INPUT_VALIDATION, lines, 4, true, nullptr);
}

int MT_create_animation_message(const char *const *lines, int count, int position) {
  // A single Stop button that answers OK.
  const MT_BUTTONS_t stop{{1, 0, 0}, {kvui::mt::text::LABEL_STOP, nullptr, nullptr},
                          {MT_RESPONSE_OK, 0, 0}};
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  // The caller's position is kept, so DA1 or DA2 picks up the tile area's coordinates.
  attr.position = position;
  return MT_create_message_dialog(kvui::mt::text::TITLE_ANIMATION, lines, count, true,
                                  INFORMATION_MB, &stop, &attr);
}

// ---- Registered with the common utilities ----

int MT__message_dialog(const char *title, const char *const *lines, int count, bool flag,
                       KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons) {
  // Question boxes get the notes here but are still shown, unlike MT_create_message_dialog, which
  // checks against them.
  if (type == QUESTION_MB)
    note_question_box();
  MT__message_s record = make_record(title, lines, count, type, buttons, flag);
  return show_waiting_box(&record, nullptr);
}

int MT__error_dialog(const char *title, const char *const *lines, int count, bool flag,
                     const MT_BUTTONS_t *buttons) {
  const int environment = run_environment();
  // Only the interactive environment shows an error box.
  if (environment == RTENV_INTERACTIVE) {
    MT__message_s record = make_record(title, lines, count, ERROR_MB, buttons, flag);
    return show_waiting_box(&record, nullptr);
  }
  // Programs without a user see no error box; the macro still gets the OK
  // their run stands on.
  int response = MT_RESPONSE_OK;
  // Recording is suspended while the macro is asked, and on_exit resumes it on any exit. The
  // macro's answer is then discarded, because OK is always returned.
  MACRO_suspend_record();
  const kvui::on_exit resume([] { MACRO_resume_record(); });
  MACRO_message_box(&response, lines, line_count(lines, count));
  if (ERROR_ask_checking_level() > 0) {
    // The note text depends on the environment: internal program, batch program, or any other
    // non-interactive value.
    ERROR_note("%s", environment == RTENV_INTERNAL_PROGRAM ? "Masked error message in internal QJUN"
                     : environment == RTENV_BATCH_PROGRAM
                         ? "Masked error message in Quiln batch"
                         : "We shouldn't be here. Errors should be picked up by RTENV call");
  }
  return MT_RESPONSE_OK;
}

int MT__warning_dialog(const char *title, const char *const *lines, int count, bool flag,
                       const MT_BUTTONS_t *buttons) {
  MT__message_s record = make_record(title, lines, count, WARNING_MB, buttons, flag);
  return show_waiting_box(&record, nullptr);
}

int MT__information_dialog(const char *title, const char *const *lines, int count, bool flag,
                           const MT_BUTTONS_t *buttons) {
  // When playback says to skip message boxes, OK is returned without building a record.
  if (MACRO_pb_skip_message_box())
    return MT_RESPONSE_OK;
  MT__message_s record = make_record(title, lines, count, INFORMATION_MB, buttons, flag);
  return show_waiting_box(&record, nullptr);
}

int MT__message_list_dialog(const char *title, const char *const *lines, int count,
                            KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons, bool flag) {
  // This uses the default list height and, unlike MT_message_list_dialog, never asks the macro for
  // an answer.
  MT__message_s record = make_record(title, lines, count, type, buttons, flag);
  bool shown = false;
  int response = present_waiting_box(
      record,
      [&] {
        return kvui::call_slot(message_table(), &MT_message_table_s::message_list,
                               unseen_response(record), &record, MT_MESSAGE_LIST_DEFAULT_HEIGHT);
      },
      &shown);
  return response;
}

namespace kvui::mt {

int common_error_dialog(const char *title, const char *const *lines, int count, bool flag,
                        const MT_BUTTONS_t *buttons) {
  // A dialog registered through the stub layer takes precedence. The local MT__error_dialog is
  // used only when none is registered, and the same holds for the warning and information forms
  // below.
  const auto registered = STUB_ask_mtErrorDialog_fp();
  return (registered != nullptr ? registered : MT__error_dialog)(title, lines, count, flag, buttons);
}

int common_warning_dialog(const char *title, const char *const *lines, int count, bool flag,
                          const MT_BUTTONS_t *buttons) {
  const auto registered = STUB_ask_mtWarningDialog_fp();
  return (registered != nullptr ? registered : MT__warning_dialog)(title, lines, count, flag,
                                                                   buttons);
}

int common_information_dialog(const char *title, const char *const *lines, int count, bool flag,
                              const MT_BUTTONS_t *buttons) {
  const auto registered = STUB_ask_mtInformationDialog_fp();
  return (registered != nullptr ? registered : MT__information_dialog)(title, lines, count, flag,
                                                                       buttons);
}

} // namespace kvui::mt

void MT__set_run_environment_for_tests(int environment) { g_boxes.run_environment = environment; }

// Resets the message box, non-modal, working and confirmation state together.
void MT__reset_boxes_for_tests() {
  kvui::mt::reset_boxes();
  kvui::mt::reset_nonmodal();
  kvui::mt::reset_working();
  kvui::mt::reset_confirmation();
}

namespace {
// Registered under "message boxes", so each session reset runs the same reset as the tests.
const kvui::session_registration session_registration{"message boxes", MT__reset_boxes_for_tests};
} // namespace
