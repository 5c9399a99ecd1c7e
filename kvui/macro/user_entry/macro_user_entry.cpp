// User entry points: their lines, the session's entry state, the buttons
// that mark and continue an entry, and whether playback asks the user or
// takes the recorded defaults.
#include <kvui/macro_user_entry.h>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/values/macro_item_values.h"
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/layui.h>
#include <kvui/mb.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_files.h>
#include <kvui/macro_settings.h>
#include <kvui/mt_boxes.h>
#include <kvui/sm_ui.h>
#include <kvui/usrt.h>

namespace {

namespace text {
// A recorded entry is made of a prompt line, one PROMPT_TEXT line for each instruction, the item
// block with the USE_ prefix, the BEGIN line, and at last the END line.
constexpr const char *PROMPT = "USER_ENTRY_PROMPT";
constexpr const char *PROMPT_TEXT = "USER_ENTRY_PROMPT_TEXT";
constexpr const char *BEGIN = "USER_ENTRY_BEGIN";
constexpr const char *END = "USER_ENTRY_END";
constexpr const char *BLOCK_PREFIX = "USE_";
constexpr const char *RECORDED = "User Entry Recorded.";
constexpr const char *ACTIVATED = "User Entry activated.";
constexpr const char *POINT = "Macro User Entry Point.";
constexpr const char *INSTRUCTIONS = "User Entry Instructions";
constexpr const char *PROMPT_1 =
    "Instructions provided for this user entry point will be presented during playback.";
constexpr const char *PROMPT_2 =
    "It is also helpful to provide instructions on the termination of the dialog.";
constexpr const char *DEFAULT_BOX = "User Entry Default";
constexpr const char *START_ENTRY = "Start Entry";
constexpr const char *DEFAULT_ENTRY = "Default Entry";
constexpr const char *QUIT_PLAYBACK = "Quit Playback";
constexpr const char *RECORD_RESUMING = "User entry completed. Record resuming";
constexpr const char *PLAYBACK_RESUMING = "User entry completed. Playback resuming";
constexpr const char *BAD_VALUES = "Internal values are incorrectly set.";
constexpr const char *NO_DIALOG = "There is no dialog available for user entry.";
constexpr const char *BAD_PROMPT = "Incorrect number of fields in user entry prompt";
constexpr const char *NO_DEFAULTS = "User entry default block is not available.";
constexpr const char *NO_END = "End of user entry not found";
constexpr const char *BAD_ANSWER = "Unexpected return value from message box.";
constexpr const char *LOST_DIALOG = "Cannot locate dialog with user entry!\n";
constexpr const char *ILLOGICAL = "Illogical state for user entry completion";
constexpr const char *ENTRY_INDICATOR = "macro_entry.ubm";
} // namespace text

// Both the number of fields in the instruction dialog and the count written into the prompt line.
constexpr int INSTRUCTION_LINES = 2;
constexpr int NO_MESSAGE = MT_NONMODAL_NOT_SHOWN;
// A prompt line holds the keyword, the response and the instruction count, and may add a flag,
// making three or four words in all.
constexpr int FIELDS_WITHOUT_FLAG = 3;
constexpr int FIELDS_WITH_FLAG = 4;

// The answers of the "User Entry Default" box.
enum default_answer_t : int { ANSWER_START = 1, ANSWER_DEFAULT = 2, ANSWER_QUIT = 3 };

// The macro-button states of an entry (the menubar update's own numbers).
enum button_state_t : int {
  // These numbers go to MACRO__set_macro_buttons as given.
  ENTRY_BEGINS = 2,
  ENTRY_ENDS = 3,
  ENTRY_TOP = 4,
  NO_DIALOG_STATE = 5,
  DIALOG_WITHOUT_ENTRY = 6,
};
constexpr int FOR_RECORDING = 0;
constexpr int FOR_PLAYBACK = 1;

// The entry being made. continue_ready is true only when the entry's dialog was on top when the
// entry began. message is the instruction window shown during playback. saved_visibility records
// whether playback windows were shown before the entry.
struct entry_s {
  bool active = false;
  int dialog = DLG_NULL_DIALOG;
  bool continue_ready = false;
  int message = NO_MESSAGE;
  int saved_visibility = 1;
};

// handled names the dialog whose USE_ block was last recorded or played, so the block goes out
// once for each dialog. recorded_values decides whether the Default Entry button is offered.
struct dialog_state_s {
  bool recorded_values = true;
  int handled = DLG_NULL_DIALOG;
  bool block_recorded = false;
  bool block_played = false;
};

struct preferences_s {
  bool default_box = false;
  bool with_defaults = false;
  bool file_dialogs = false;
};

struct user_entry_state_s {
  entry_s entry;
  dialog_state_s dialog;
  preferences_s prefs;
};
// The file's one state. The session registration puts it back to its defaults.
user_entry_state_s g_ue;
const kvui::session_registration registration{"macro user entry",
                                              [] { g_ue = user_entry_state_s{}; }};

void status(const char *message) { kvUIupdateMessage(UI_STATUS_AREA, message); }

// Outside playback there is no playback to stop: the fault is logged.
void internal_error(const char *message) {
  // During playback the fault goes to MACRO__internal_error. Otherwise it is logged, with a
  // newline added when the message has none.
  if (MACRO_isPlayback())
    MACRO__internal_error(message);
  else
    ERROR_lprintf("%s%s", message, std::strchr(message, '\n') != nullptr ? "" : "\n");
}

void reset_dialog_state() { g_ue.dialog = dialog_state_s{}; }
void reset_entry() { g_ue.entry = entry_s{}; }

// A whole integer field, no overflow, nothing after it.
bool parse_int(std::string_view word, int *value) {
  const char *end = word.data() + word.size();
  // An empty word, text after the digits, or a value outside int range all fail: "12" passes,
  // "12a" does not.
  const auto [ptr, ec] = std::from_chars(word.data(), end, *value);
  return ec == std::errc{} && ptr == end;
}

// Words are split at blanks, tabs and carriage returns, so "A  b\r" gives "A" and "b".
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos)
      break;
    const std::size_t stop = std::min(line.find_first_of(" \t\r", start), line.size());
    words.push_back(line.substr(start, stop - start));
    at = stop;
  }
  return words;
}

// The keyword, response, instruction count and flag of a prompt line; the
// flag is 0 when it is missing. False when the fields are not three or four
// whole numbers after the keyword.
struct prompt_s {
  int response = 0;
  int lines = 0;
  int flag = 0;
};
bool parse_prompt(const std::string &line, prompt_s *prompt) {
  const std::vector<std::string_view> words = words_of(line);
  if (words.size() < FIELDS_WITHOUT_FLAG || words.size() > FIELDS_WITH_FLAG ||
      words[0] != text::PROMPT)
    return false;
  if (!parse_int(words[1], &prompt->response) || !parse_int(words[2], &prompt->lines))
    return false;
  prompt->flag = 0;
  return words.size() == FIELDS_WITHOUT_FLAG || parse_int(words[3], &prompt->flag);
}

// With a null dialog nothing changes. Otherwise dialog sensitivity is turned off and the
// user-entry UI state is entered. continue_ready is set only when the dialog is on top, and only
// then can the entry button end the entry.
void begin_entry_state(int dialog, bool playback) {
  if (!ERROR_check(dialog != DLG_NULL_DIALOG, "dialog != DLG_NULL_DIALOG"))
    return;
  g_ue.entry.dialog = dialog;
  g_ue.entry.active = true;
  USRT_set_dialogs_sensitivity(false);
  smUIenterState(nullptr, MACRO_STATE_USER_ENTRY);
  MACRO__set_macro_buttons(ENTRY_BEGINS, playback ? FOR_PLAYBACK : FOR_RECORDING);
  if (DLG_is_top(dialog)) {
    MACRO__set_macro_buttons(ENTRY_TOP, playback ? FOR_PLAYBACK : FOR_RECORDING);
    g_ue.entry.continue_ready = true;
  }
}

// Takes the lines of the played macro up to and including the next one
// that holds `word`; false when the file ends first.
bool consume_through(const char *word) {
  std::string line;
  // Reading past the last line would end the playback before the missing
  // line could be reported.
  while (MACRO__ask_playback_state() != MACRO_STATE_END_OF_FILE && MACRO__read_line_no_step(&line))
    if (line.find(word) != std::string::npos)
      return true;
  return false;
}

// The entry's state ends; in recording its end line is written.
void end_entry_state(bool recording) {
  if (recording) {
    {
      MACRO_suspension_guard_s end_line(MACRO_SUSPEND_USER_ENTRY_END);
      // The guard's scope covers only the recording of the end line.
      MACRO__record_line(text::END);
    }
    MACRO__set_macro_buttons(ENTRY_ENDS, FOR_RECORDING);
  } else {
    if (g_ue.entry.message != NO_MESSAGE)
      MT_delete_nonmodal_message(g_ue.entry.message);
    MACRO__set_macro_buttons(ENTRY_ENDS, FOR_PLAYBACK);
  }
  smUIexitState(nullptr, MACRO_STATE_USER_ENTRY);
  USRT_set_dialogs_sensitivity(true);
  reset_entry();
}

// The prompt line is always written first. Its instruction lines, the item block and the begin
// line follow only when the user confirms the instruction dialog.
bool record_entry(int dialog, bool with_instructions) {
  status(text::RECORDED);
  if (!with_instructions) {
    MACRO_log_printf("%s %d %d", text::PROMPT, MT_RESPONSE_OK, 0);
  } else {
    char **answers = nullptr;
    int response = 0;
    {
      // The instruction dialog runs inside a MACRO_SUSPEND_ALL guard, which ends before the
      // answers are logged.
      MACRO_suspension_guard_s silent(MACRO_SUSPEND_ALL);
      const char *labels[INSTRUCTION_LINES] = {text::PROMPT_1, text::PROMPT_2};
      response = MT_create_prompt_dialog(text::INSTRUCTIONS, labels, INSTRUCTION_LINES, nullptr,
                                         MT_PROMPT_MAX_STRING_LEN, &answers);
    }
    // The line is logged before the response is checked, so a cancelled dialog still leaves a
    // prompt line. read_prompt then stops quietly at its response.
    MACRO_log_printf("%s %d %d %d", text::PROMPT, response, INSTRUCTION_LINES, 1);
    if (response != MT_RESPONSE_OK || answers == nullptr) {
      if (answers != nullptr)
        MT_delete_prompt_string(INSTRUCTION_LINES, answers);
      return false;
    }
    for (int i = 0; i < INSTRUCTION_LINES; ++i) {
      // A line break typed into an answer would end the recorded line.
      std::string answer = answers[i] != nullptr ? answers[i] : "";
      for (char &c : answer)
        if (c == '\n' || c == '\r')
          c = ' ';
      MACRO_log_printf("%s %s ", text::PROMPT_TEXT, answer.c_str());
    }
    MT_delete_prompt_string(INSTRUCTION_LINES, answers);
  }
  // The USE_ block is recorded only once for the same dialog; later entries on that dialog reuse
  // it.
  if (!(g_ue.dialog.handled == dialog && g_ue.dialog.block_recorded))
    MACRO_record_item_block(dialog, text::BLOCK_PREFIX);
  MACRO_log_printf("%s", text::BEGIN);
  begin_entry_state(dialog, false);
  g_ue.dialog.handled = dialog;
  g_ue.dialog.block_recorded = true;
  return true;
}

// The prompt line and its instruction lines; false (after the sync error
// where the lines do not match) when the entry does not go on.
bool read_prompt(std::vector<std::string> *texts, prompt_s *prompt) {
  std::string line;
  if (!MACRO__read_line(&line) || !parse_prompt(line, prompt)) {
    MACRO_sync_error(text::BAD_PROMPT, nullptr, text::PROMPT, line.c_str());
    return false;
  }
  // A response other than OK ends the entry with no sync error.
  if (prompt->response != MT_RESPONSE_OK)
    return false;
  texts->assign(1, text::POINT);
  for (int i = 0; i < prompt->lines; ++i) {
    std::string found;
    const std::size_t keyword = std::strlen(text::PROMPT_TEXT);
    // The keyword must stand alone or be followed by a blank, so "USER_ENTRY_PROMPT_TEXTX" is
    // rejected.
    if (!MACRO__read_line(&found) || found.compare(0, keyword, text::PROMPT_TEXT) != 0 ||
        (found.size() > keyword && found[keyword] != ' ')) {
      texts->clear();
      MACRO_sync_error(text::BAD_PROMPT, nullptr, text::PROMPT_TEXT, found.c_str());
      return false;
    }
    std::string rest = found.size() > keyword ? found.substr(keyword + 1) : std::string();
    while (!rest.empty() && rest.back() == ' ')
      rest.pop_back();
    texts->push_back(rest);
  }
  return true;
}

// The lines are read through the BEGIN line, so playback goes on with the recorded lines after it.
bool take_defaults(int dialog) {
  MACRO_ext_set_active(MACRO_EXT_USER_ENTRY_END, true);
  if (!consume_through(text::BEGIN)) {
    MACRO_sync_error(text::NO_DEFAULTS, nullptr, text::BEGIN, "");
    return false;
  }
  g_ue.dialog.recorded_values = true;
  g_ue.dialog.handled = dialog;
  // The return is always false, so MACRO_user_entry clears the entry and no entry state begins.
  return false;
}

// The pointers stay valid only while texts is alive and unchanged.
std::vector<const char *> pointers(const std::vector<std::string> &texts) {
  std::vector<const char *> out;
  out.reserve(texts.size());
  for (const std::string &t : texts)
    out.push_back(t.c_str());
  return out;
}

int ask_default_box(const std::vector<std::string> &texts) {
  MT_BUTTONS_t buttons{};
  buttons.present[0] = 1;
  buttons.label[0] = text::START_ENTRY;
  buttons.response[0] = ANSWER_START;
  // Without recorded values in force there is no default to take.
  buttons.present[1] = g_ue.dialog.recorded_values ? 1 : 0;
  buttons.label[1] = text::DEFAULT_ENTRY;
  buttons.response[1] = ANSWER_DEFAULT;
  buttons.present[2] = 1;
  buttons.label[2] = text::QUIT_PLAYBACK;
  buttons.response[2] = ANSWER_QUIT;
  // When playback windows are hidden, obey-manage is turned on only while the box is open.
  const bool hidden = !MACRO_ask_pb_manage_state();
  if (hidden)
    MACRO__set_obey_manage(true);
  const std::vector<const char *> lines = pointers(texts);
  const int answer = kvui::macro::show_box(text::DEFAULT_BOX, lines.data(),
                                           static_cast<int>(lines.size()), QUESTION_MB, &buttons);
  if (hidden)
    MACRO__set_obey_manage(false);
  return answer;
}

bool play_entry(int dialog) {
  std::vector<std::string> texts;
  prompt_s prompt;
  if (!read_prompt(&texts, &prompt))
    return false;
  if (!(g_ue.dialog.handled == dialog && g_ue.dialog.block_played)) {
    if (!MACRO_play_item_block(dialog, text::BLOCK_PREFIX, true))
      return false;
    g_ue.dialog.handled = dialog;
    g_ue.dialog.block_played = true;
  }
  // Unattended playback, system-log playback or the with-defaults preference take the defaults
  // without asking.
  if (kvui::macro::is_unattended() || MACRO__is_syslog_playback() || g_ue.prefs.with_defaults)
    return take_defaults(dialog);
  // The box is shown only in verbose mode or with the default-box preference. Otherwise the entry
  // starts at once.
  if (MACRO_ask_verbose_user_entry() || g_ue.prefs.default_box) {
    switch (ask_default_box(texts)) {
    case ANSWER_START:
      break;
    case ANSWER_DEFAULT:
      return take_defaults(dialog);
    case ANSWER_QUIT:
      MACRO__end_playback(MACRO_END_SESSION_END);
      return false;
    default:
      internal_error(text::BAD_ANSWER);
      return false;
    }
  }
  MACRO_beginStepUserEntry();
  g_ue.entry.message = NO_MESSAGE;
  if (MACRO_ask_verbose_user_entry() && prompt.lines > 0) {
    const std::vector<const char *> lines = pointers(texts);
    g_ue.entry.message = MT_create_nonmodal_message(
        text::INSTRUCTIONS, lines.data(), static_cast<int>(lines.size()), false, false, 0);
  }
  // The recorded lines up to and including END are read past here, so playback goes on after them
  // once the entry ends.
  if (!consume_through(text::END)) {
    if (g_ue.entry.message != NO_MESSAGE)
      MT_delete_nonmodal_message(g_ue.entry.message);
    g_ue.entry.message = NO_MESSAGE;
    MACRO_endStepUserEntry();
    MACRO_sync_error(text::NO_END, nullptr, text::END, "");
    return false;
  }
  status(text::ACTIVATED);
  MACRO_ext_set_active(MACRO_EXT_USER_ENTRY_END, false);
  // The message handle is carried across begin_entry_state, so end_entry_state can delete it
  // later.
  const int message = g_ue.entry.message;
  begin_entry_state(dialog, true);
  g_ue.entry.message = message;
  MACRO_pause_playback();
  // Cleared so that a later box for this dialog offers no Default Entry button.
  g_ue.dialog.recorded_values = false;
  g_ue.dialog.handled = dialog;
  const bool shown = MACRO_ask_pb_manage_state();
  // MACRO_end_user_entry reads this value to turn obey-manage off again.
  g_ue.entry.saved_visibility = shown ? 1 : 0;
  if (!shown)
    MACRO__set_obey_manage(true);
  DLG_flash_dialog(dialog);
  return true;
}

bool no_dialog_after(bool ended) {
  // After an entry has ended, the top dialog is checked; otherwise the current one is.
  return (ended ? DLG_find_top() : DLG_ask_current()) == DLG_NULL_DIALOG;
}

} // namespace

bool MACRO_user_entry(bool with_instructions) {
  if (g_ue.entry.active) {
    // A second press ends the entry only when continue is ready, and it also clears the dialog
    // state.
    if (g_ue.entry.continue_ready) {
      MACRO_end_user_entry(g_ue.entry.dialog, 1);
      reset_dialog_state();
      return true;
    }
    // A second entry inside the one being made would leave the first
    // without its end line.
    internal_error(text::BAD_VALUES);
    return false;
  }
  // The continue press of a recorded entry is among its default actions:
  // when they play, it finds no entry and no prompt line to start one.
  if (MACRO_isPlayback()) {
    std::string next;
    // When a next line exists and is not a prompt line, the press counts as done.
    if (MACRO__peek_line(&next, nullptr) != 0 && !kvui::macro::is_user_entry_prompt(next))
      return true;
  }
  reset_entry();
  const int dialog = DLG_ask_current();
  if (dialog == DLG_NULL_DIALOG) {
    internal_error(text::NO_DIALOG);
    return false;
  }
  // The entry is marked active before playing or recording and is cleared again when either one
  // returns false.
  g_ue.entry.active = true;
  g_ue.entry.dialog = dialog;
  const bool answer = MACRO_isPlayback() ? play_entry(dialog) : record_entry(dialog, with_instructions);
  if (!answer)
    reset_entry();
  return answer;
}

void MACRO_end_user_entry(int dialog, int continue_pressed) {
  // When a dialog closes without continue, its dialog state is cleared, so the next entry records
  // or plays the block again.
  if (continue_pressed == 0 && dialog == g_ue.dialog.handled)
    reset_dialog_state();
  bool ended = false;
  if (g_ue.entry.active) {
    if (!ERROR_check(g_ue.entry.dialog != DLG_NULL_DIALOG, "user_entry.dialog != DLG_NULL_DIALOG"))
      return;
    const int current = DLG_ask_current();
    // When another dialog closes while some dialog is still current, the entry is left alone. When
    // none is current, LOST_DIALOG is reported and the entry is ended anyway.
    if (dialog != g_ue.entry.dialog && current != DLG_NULL_DIALOG)
      return;
    if (current == DLG_NULL_DIALOG && dialog != g_ue.entry.dialog)
      internal_error(text::LOST_DIALOG);
    const bool recording = MACRO_isRecord();
    if (recording) {
      status(text::RECORD_RESUMING);
    } else if (MACRO_is_paused()) {
      status(text::PLAYBACK_RESUMING);
      MACRO_resume_playback();
      if (g_ue.entry.saved_visibility == 0)
        MACRO__set_obey_manage(false);
    } else {
      internal_error(text::ILLOGICAL);
    }
    end_entry_state(recording);
    MACRO_endStepUserEntry();
    ended = true;
  }
  if (no_dialog_after(ended))
    MACRO__set_macro_buttons(NO_DIALOG_STATE, 0);
}

void MACRO_reset_user_entry_state() {
  // A dialog opened while an entry is being made belongs to that entry.
  if (g_ue.entry.active)
    return;
  reset_dialog_state();
  if (MACRO_isRecord() || MACRO_isPlayback())
    MACRO__set_macro_buttons(DIALOG_WITHOUT_ENTRY, 0);
}

void MACRO_offer_user_entry() {
  if (!g_ue.entry.active && DLG_ask_current() != DLG_NULL_DIALOG)
    MACRO__set_macro_buttons(DIALOG_WITHOUT_ENTRY, 0);
}

void MACRO_reset_user_entry_dialog() { reset_dialog_state(); }

// Unlike MACRO_end_user_entry, writes no end line and does not resume playback.
void MACRO_cancel_user_entry() {
  if (g_ue.entry.active) {
    if (g_ue.entry.message != NO_MESSAGE)
      MT_delete_nonmodal_message(g_ue.entry.message);
    smUIexitState(nullptr, MACRO_STATE_USER_ENTRY);
    USRT_set_dialogs_sensitivity(true);
    MACRO_endStepUserEntry();
    reset_entry();
  }
  MACRO__set_macro_buttons(NO_DIALOG_STATE, 0);
}

void MACRO_show_user_entry_bar(bool show) {
  if (show) {
    LAYUI_show_macro_record(text::ENTRY_INDICATOR);
    MACRO_pause_playback();
  } else {
    LAYUI_hide_macro_record();
    MACRO_resume_playback();
  }
}

bool MACRO_ask_user_entry_continue_ready() { return g_ue.entry.continue_ready; }
bool MACRO_ask_recorded_values_switch() { return g_ue.dialog.recorded_values; }
bool MACRO_ask_user_entry_active() { return g_ue.entry.active; }
void MACRO_set_def_user_entry_dialog(bool on) { g_ue.prefs.default_box = on; }
bool MACRO_ask_def_user_entry_dialog() { return g_ue.prefs.default_box; }
void MACRO_set_ue_pb_with_defaults(bool on) { g_ue.prefs.with_defaults = on; }
bool MACRO_ask_ue_pb_with_defaults() { return g_ue.prefs.with_defaults; }
void MACRO_set_user_entry_fsd(bool on) { g_ue.prefs.file_dialogs = on; }
bool MACRO_ask_user_entry_fsd() { return g_ue.prefs.file_dialogs; }

// ---- What the rest of the engine asks of user entry ----

bool kvui::macro::is_user_entry_prompt(const std::string &line) {
  const std::vector<std::string_view> words = words_of(line);
  return !words.empty() && words[0] == text::PROMPT;
}

void kvui::macro::end_user_entry() {
  if (g_ue.entry.active)
    MACRO_cancel_user_entry();
}

void kvui::macro::reset_user_entry_state() {
  MACRO_reset_user_entry_dialog();
  if (MACRO_isRecord() || MACRO_isPlayback())
    MACRO_offer_user_entry();
}

// 13317 starts an entry without instructions and 13318 starts one with them. 13319 copies its
// toggle state into the file-dialog preference.
void kvui::macro::press_entry_or_insert_button(int id) {
  switch (id) {
  case 13317:
    MACRO_user_entry(false);
    break;
  case 13318:
    MACRO_user_entry(true);
    break;
  case 13319: {
    bool on = false;
    MB_main_ask_toggle_state(id, &on);
    MACRO_set_user_entry_fsd(on);
    break;
  }
  default:
    ERROR_lprintf("Macro button %d: not a user-entry button\n", id);
    break;
  }
}

bool kvui::macro::lines::user_entry_for_file_dialogs() { return g_ue.prefs.file_dialogs; }
