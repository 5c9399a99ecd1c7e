// The playback event loop: before a nested event loop waits for the user it
// asks here whether the next macro line is to be played instead; the line's
// keyword row plays it, after the checks that the line fits the loop.
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/events/macro_event_line.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/loop/macro_loop_internal.h"
#include "kvui/macro/macro_rows.h"

namespace {

namespace text {
constexpr const char *NO_DIALOGS = "There are no dialogs present.";
constexpr const char *A_DIALOG_ACTION = "A dialog action.";
constexpr const char *AT_TOP_LEVEL = "At top level";
constexpr const char *AN_EVENT = "an event";
constexpr const char *INCORRECT =
    "Incorrect macro instruction for current dialog. The recorded selection is invalid.";
constexpr const char *VALID_SELECTION = "A valid selection within the part.";
constexpr const char *DIALOG_STATEMENT = "An EVENT, DIALOG_END, OK or BACK statement.";
constexpr const char *HALTED = "Macro playback halted at line #%d due to an Velk error. \n";
constexpr const char *LINE_IS = "Macro line is: %s\n";
constexpr const char *VELK_ERROR = "Macro terminated on Velk error.";
constexpr const char *IN_FILE_BOX = "In file selection box";
constexpr const char *A_FILE_NAME = "A file name ";
constexpr const char *IN_DIRECTORY = "In directory selection dialog";
constexpr const char *A_DIRECTORY = "A directory name ";
constexpr const char *INCREMENT_PAST =
    "Attempt to increment macro_recursed_events.count past %d, resetting to 0.";
constexpr const char *DECREMENT_PAST =
    "Attempt to decrement macro_recursed_events.count past 0, resetting to 0.";
} // namespace text

using namespace kvui::macro;

// The handler that CONTEXT_END lines go to. It is set through MACRO_set_context_end_handler and
// cleared at each session reset.
MACRO_keyword_handler_t g_context_end = nullptr;

// The selection model's handler ends the context; the line is taken first.
void play_context_end(MACRO_event_dispatch_s *) {
  // Without a handler, the CONTEXT_END line is not read at all.
  if (g_context_end == nullptr)
    return;
  std::string line;
  // The handler receives the line's text after it has been taken off the file.
  if (MACRO__read_line(&line))
    g_context_end(line.c_str());
}

// The check of DIALOG_BEGIN rows. It always passes, so such lines skip every context check in
// look_at_next_line.
bool always(const char *) { return true; }

// Row kinds that look_at_next_line and check_context treat specially.
constexpr int KIND_EVENT = 1;
constexpr int KIND_DIALOG_LINE = 3;
constexpr int KIND_PENDING = 6;
constexpr int KIND_RESET = 8;
constexpr int KIND_CURSOR = 11;
constexpr int KIND_TBR = 14;
// A dialog number that never counts as the outer callback's dialog.
constexpr int DIALOG_BAR = -20;

// Each row gives a kind, a top-level flag, a keyword, an optional check and an optional play
// operation. Lookups stop at the closing row's zero kind, and rows without a play operation are
// found but play nothing.
const MACRO_keyword_row_s ROWS[MACRO_KEYWORD_ROWS + 1] = {
    {1, 0, events::EVENT_LINE.keyword, check_persistent_dialog, play_event},
    {1, 0, "APPLY", check_persistent_dialog, play_navigation},
    {1, 0, "OK", check_persistent_dialog, play_navigation},
    {1, 0, "BACK", check_persistent_dialog, play_navigation},
    {1, 0, "CANCEL", check_persistent_dialog, play_navigation},
    {11, 0, "CURSOR_EVENT", nullptr, play_cursor_event},
    {2, 1, "MENU", nullptr, play_menu},
    {2, 1, "POPUP", nullptr, play_popup},
    {4, 1, "CONTEXT_END", nullptr, play_context_end},
    {5, 1, "KEY_PLAYBACK", nullptr, play_key_playback},
    {7, 1, "CUSTOM", nullptr, play_custom},
    {6, 0, "PENDING", nullptr, play_pending},
    {8, 0, "RESET", nullptr, play_reset},
    {2, 1, "TOOL_BAR", nullptr, play_tool_bar},
    {11, 0, "CONFIRMATION", nullptr, play_confirmation},
    {12, 0, "SWITCH", check_persistent_dialog, play_switch},
    {12, 0, "SWITCH_TAB_PAGE", check_persistent_dialog, play_switch},
    {13, 0, "DRAWING_EVENT", check_persistent_dialog, play_drawing_event},
    {14, 1, "TBR", nullptr, play_tbr},
    {15, 1, "DYN_POP_TOGGLE", nullptr, nullptr},
    {16, 1, "DYN_POP_BUTTON", nullptr, nullptr},
    {1, 0, "KEY_EVENT", nullptr, play_key_event},
    {17, 1, "DDM_EVENT", nullptr, play_ddm_event},
    {18, 1, "DIALOG_BEGIN", always, play_dialog_begin},
    {19, 1, "SPIN", check_persistent_dialog, play_spin},
    {20, 1, "MODIFY_VERIFY_EVENT", nullptr, play_modify_verify},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- Callback nesting ----
struct nesting_s {
  // Dialog numbers of the callbacks now running, innermost at count - 1. A place freed by a
  // decrement holds -1.
  std::array<int, MACRO_MAX_RECURSED_EVENTS> dialogs{};
  int count = 0;
};
nesting_s nesting;

// A new session clears the callback nesting and drops the context-end handler.
const kvui::session_registration reg{"macro event loop", [] {
  nesting = nesting_s{};
  g_context_end = nullptr;
}};

// ---- The turn ----

std::string first_word(const std::string &line) {
  // Splits only at a blank or tab, so "OK,1" stays one word and does not equal "OK". A line
  // without either is one word.
  const std::size_t end = line.find_first_of(" \t");
  return line.substr(0, end);
}

bool stop_after_pause() {
  // A pause request stops the loop only while a dialog is pending, or while a rewind is under way
  // and the loop already has its return value.
  return MACRO__is_pause_requested() &&
         (DLG_is_pending() || (KVUI_is_any_rewind_in_progress() && EVT_loop_is_return_value_set()));
}

// cancel keeps the row from playing, and handled makes the loop leave after this turn.
void cancel(MACRO_event_dispatch_s *record) { record->dispatch = 0; }

void handled(MACRO_event_dispatch_s *record) { record->leave = 1; }

void check_modal(MACRO_event_dispatch_s *record, const std::string &line) {
  // The modal checks apply only to lines that no keyword row matched.
  if (record->row != nullptr)
    return;
  // At the default playback level or below, ASK_ITEM lines and the POSITION lines after them are
  // skipped as one run. The first other line stays for the next turn.
  if (MACRO__ask_playback_level() <= MACRO_DEFAULT_PLAYBACK_LEVEL &&
      MACRO__line_contains(line.c_str(), "ASK_ITEM")) {
    std::string next = line;
    do {
      skip_item_line();
    } while (MACRO__peek_line(&next, nullptr) != 0 &&
             (MACRO__line_contains(next.c_str(), "ASK_ITEM") ||
              MACRO__line_contains(next.c_str(), "POSITION")));
    return;
  }
  // When consume_dialog_end takes a line, the loop leaves.
  if (consume_dialog_end()) {
    handled(record);
    return;
  }
  const std::string word = first_word(line);
  // BACK, OK and CANCEL go to the pending response, and the loop leaves.
  if (word == "BACK" || word == "OK" || word == "CANCEL") {
    int flag = 0;
    int pair[2] = {};
    MACRO__pending_response(3, &flag, pair);
    handled(record);
    return;
  }
  int code = 0;
  // A DIALOG_END with code -1 is reported with the invalid-selection text; the record is not
  // cancelled.
  if (std::sscanf(line.c_str(), "DIALOG_END %d", &code) == 1 && code == -1) {
    MACRO_sync_error(text::INCORRECT, nullptr, text::VALID_SELECTION, line.c_str());
    return;
  }
  // KEY_EVENT anywhere in the line lets the loop leave.
  if (MACRO__line_contains(line.c_str(), "KEY_EVENT")) {
    handled(record);
    return;
  }
  // Any other line is out of step, and it is reported without cancelling the record.
  MACRO_sync_error(text::INCORRECT, nullptr, text::DIALOG_STATEMENT, line.c_str());
}

void check_error(MACRO_event_dispatch_s *record, const std::string &line, int number) {
  ERROR_lprintf(text::HALTED, number);
  if (!line.empty())
    ERROR_lprintf(text::LINE_IS, line.c_str());
  // Playback ends before the status line is set, so the macro stops at this line.
  MACRO__end_playback(MACRO_END_INTERNAL_ERROR);
  kvUIupdateMessage(UI_STATUS_AREA, text::VELK_ERROR);
  cancel(record);
}

void check_box(MACRO_event_dispatch_s *record, const std::string &line, const char *keyword,
               const char *what, const char *expecting) {
  // A box's own keyword arriving here is out of step. Any other line makes the loop leave.
  if (first_word(line) == keyword) {
    MACRO_sync_error(what, nullptr, expecting, line.c_str());
    cancel(record);
    return;
  }
  handled(record);
}

void check_context(MACRO_event_dispatch_s *record, const std::string &line, int number) {
  switch (record->context) {
  case MACRO_CONTEXT_NONE:
    return;
  case MACRO_CONTEXT_TOP_LEVEL:
    // At top level, only EVENT, CURSOR and TBR kinds and rows flagged for top level may play. A
    // line with no row passes.
    if (record->row != nullptr && record->kind != KIND_EVENT && record->kind != KIND_CURSOR &&
        record->kind != KIND_TBR && record->row->top_level == 0) {
      MACRO_sync_error(text::AT_TOP_LEVEL, nullptr, text::AN_EVENT, line.c_str());
      cancel(record);
    }
    return;
  case MACRO_CONTEXT_MODAL:
    check_modal(record, line);
    return;
  // In a message box, only a MESSAGE_BOX line lets the loop leave; any other line halts playback
  // through check_error.
  case MACRO_CONTEXT_MESSAGE_BOX:
    if (MACRO__line_contains(line.c_str(), "MESSAGE_BOX"))
      handled(record);
    else
      check_error(record, line, number);
    return;
  case MACRO_CONTEXT_ERROR:
    check_error(record, line, number);
    return;
  case MACRO_CONTEXT_FILE_BOX:
    check_box(record, line, "FILE_BOX", text::IN_FILE_BOX, text::A_FILE_NAME);
    return;
  case MACRO_CONTEXT_CONFIRMATION:
    // Without a CONFIRMATION line, the line is let through and nothing is set.
    if (MACRO__line_contains(line.c_str(), "CONFIRMATION"))
      handled(record);
    return;
  case MACRO_CONTEXT_DIRECTORY:
    check_box(record, line, "DIRECTORY_DIALOG", text::IN_DIRECTORY, text::A_DIRECTORY);
    return;
  default:
    ERROR_check(false, "a known event-loop context");
    return;
  }
}

// Looks at the next line and fills the record; true when it was a file
// box's own line, played already, so that the box's loop goes on playing.
bool look_at_next_line(MACRO_event_dispatch_s *record) {
  std::string line;
  // Outside a message box, leading lines that begin with MESSAGE are dropped without a step.
  if (record->context != MACRO_CONTEXT_MESSAGE_BOX)
    while (MACRO__peek_line(&line, nullptr) != 0 && line.compare(0, 7, "MESSAGE") == 0)
      MACRO__read_line_no_step(nullptr);
  if (!has_macro_dialog())
    skip_stale_dialog_ends();
  std::string comment;
  // The peek answers the line's number, which is zero when the file has no line left.
  const int number = MACRO__peek_line(&line, &comment);
  if (number == 0)
    return false;
  if (record->context == MACRO_CONTEXT_TOP_LEVEL)
    KVUI_had_exception();
  if (!MACRO__check_line_progress(number))
    return false;
  // When the step refuses the line, dispatch stays 0, and the caller's loop breaks.
  if (!MACRO_stepLine(0, line.c_str(), comment.c_str(), number))
    return false;
  if (smUIinState(nullptr, KVSTATE_IN_FILEBOX)) {
    // File box lines come before the keyword lookup. Answer 1 means a line was played and the loop
    // turns again; answer 2 means the loop leaves. Zero or below falls through to the keyword
    // rows.
    const int answer = handle_file_dialog_lines();
    if (answer > 0) {
      if (answer == 2)
        record->leave = 1;
      return answer == 1;
    }
  }
  // The row sets the kind. A line without a row keeps dispatch at 0 and is only checked against
  // the context.
  record->row = MACRO__find_keyword_row(line.c_str());
  record->check_context = 1;
  if (record->row != nullptr) {
    record->dispatch = 1;
    record->kind = record->row->kind;
    record->leave = 0;
    // A passing row check means the line fits, and the context checks are skipped.
    record->row_check =
        record->row->check != nullptr && record->row->check(line.c_str()) ? 1 : 0;
    if (!record->row_check) {
      // After a failed check, EVENT, dialog-line and PENDING kinds need a macro dialog. PENDING
      // and RESET lines then play and leave without context checks.
      if (record->kind == KIND_EVENT || record->kind == KIND_DIALOG_LINE ||
          record->kind == KIND_PENDING) {
        if (!has_macro_dialog()) {
          MACRO_sync_error(text::NO_DIALOGS, nullptr, text::A_DIALOG_ACTION, line.c_str());
          cancel(record);
          return false;
        }
        if (record->kind == KIND_PENDING) {
          record->leave = 1;
          record->check_context = 0;
        }
      } else if (record->kind == KIND_RESET) {
        record->leave = 1;
        record->check_context = 0;
      }
    }
  }
  if (record->check_context && !record->row_check)
    check_context(record, line, number);
  return false;
}

} // namespace

const MACRO_keyword_row_s *MACRO__ask_keyword_table() { return ROWS; }

const MACRO_keyword_row_s *MACRO__find_keyword_row(const char *line) {
  if (line == nullptr)
    return nullptr;
  while (*line == ' ' || *line == '\t')
    ++line;
  std::size_t length = 0;
  while (line[length] != '\0' && line[length] != ' ' && line[length] != '\t')
    ++length;
  // Punctuation after the keyword ("MENU,") is not part of it.
  while (length > 1 && std::isalpha(static_cast<unsigned char>(line[length - 1])) == 0 &&
         line[length - 1] != '_')
    --length;
  // A line of only blanks gives length 0. Trimming stops at one character, so "," is looked up as
  // it stands.
  if (length == 0)
    return nullptr;
  // Keywords must match over their full length, so SWITCH does not match a SWITCH_TAB_PAGE line.
  // The first row with equal text wins.
  for (const MACRO_keyword_row_s *row = ROWS; row->kind != 0; ++row)
    if (std::strlen(row->keyword) == length && std::strncmp(row->keyword, line, length) == 0)
      return row;
  return nullptr;
}

bool MACRO_break_event_loop(int context, int *) {
  // The record lives outside the loop, so its leave flag survives to the final answer.
  MACRO_event_dispatch_s record{};
  while (MACRO_isPlayback()) {
    // Each turn clears the pause request and starts from a fresh record for the same context.
    MACRO__clear_pause_request();
    record = MACRO_event_dispatch_s{};
    record.check_context = 1;
    record.context = context;
    // When EVT_dispatch_event_within_macro_event answers true, the loop returns at once.
    if (EVT_dispatch_event_within_macro_event())
      return true;
    if (stop_after_pause())
      return true;
    EVT_dispatch_update_ui_callback();
    // The UI update can end playback, so playback is checked again before a line is read.
    if (!MACRO_isPlayback())
      break;
    const bool file_box_line = look_at_next_line(&record);
    if (file_box_line)
      continue;
    // Only a dispatched line with a row plays; a row without a play operation is passed over.
    if (record.dispatch && record.row != nullptr) {
      if (record.row->play != nullptr)
        record.row->play(&record);
      KVUI_had_exception();
    } else if (EVT_loop_is_return_value_set()) {
      consume_dialog_end();
      return true;
    }
    if (record.leave)
      break;
    // A line nobody played waits for the loop's next turn, where the
    // dialog side or an extension may take it.
    if (!record.dispatch)
      break;
  }
  // The answer is true when a pause stopped the loop or when the last line asked it to leave.
  if (stop_after_pause())
    return true;
  return record.leave != 0;
}

// The previous handler is returned so a caller can put it back. Passing null removes the handler.
MACRO_keyword_handler_t MACRO_set_context_end_handler(MACRO_keyword_handler_t handler) {
  const MACRO_keyword_handler_t previous = g_context_end;
  g_context_end = handler;
  return previous;
}

// ---- Callback nesting ----

void MACRO_increment_cb_flag(int dialog) {
  // Past the limit, the whole nesting drops to zero and the dialog is not pushed, so the array is
  // never overrun.
  if (nesting.count >= MACRO_MAX_RECURSED_EVENTS) {
    char message[128];
    std::snprintf(message, sizeof message, text::INCREMENT_PAST, MACRO_MAX_RECURSED_EVENTS);
    ERROR_internal(message);
    nesting.count = 0;
    return;
  }
  nesting.dialogs[static_cast<std::size_t>(nesting.count++)] = dialog;
}

int MACRO_decrement_cb_flag() {
  const int old = nesting.count;
  // A decrement at zero is noted and leaves the count at zero. The old count is returned either
  // way, so the caller sees 0 then.
  if (nesting.count <= 0) {
    ERROR_note("%s", text::DECREMENT_PAST);
    nesting.count = 0;
    return old;
  }
  // The freed place is set to -1, so no stale dialog number stays above the top.
  nesting.dialogs[static_cast<std::size_t>(--nesting.count)] = -1;
  return old;
}

int MACRO_begin_new_dialog() {
  int top = -1;
  // The top is read before the pop, so the dialog returned is the one whose callback was running.
  MACRO__ask_cb_top(&top);
  ERROR_check(top >= 0, "previous_dialog >= 0");
  if (nesting.count > 0)
    MACRO_decrement_cb_flag();
  return top;
}

void MACRO_end_new_dialog(int dialog) {
  ERROR_check(dialog >= 0, "dialog >= 0");
  // Pushes one level, the counterpart of the pop in MACRO_begin_new_dialog.
  MACRO_increment_cb_flag(dialog);
}

void MACRO_reset_cb_flags() { nesting = nesting_s{}; }

int MACRO__ask_cb_top(int *dialog) {
  if (dialog != nullptr)
    *dialog = nesting.count > 0 ? nesting.dialogs[static_cast<std::size_t>(nesting.count - 1)] : -1;
  return nesting.count;
}

int MACRO_ask_cb_flag_count() { return nesting.count; }

bool MACRO__is_outer_callback(int dialog) {
  // While value recording is suppressed, no callback counts as outer.
  if (MACRO_is_value_record_suppressed())
    return false;
  if (nesting.count == 0)
    return true;
  // With one level running, a special or extra-special dialog counts as outer when it is neither
  // the dialog bar nor the running dialog. Deeper nesting never counts.
  return nesting.count == 1 && dialog != DIALOG_BAR && dialog != nesting.dialogs[0] &&
         (KVUI_is_dialog_special(dialog) || KVUI_is_dialog_extra_special(dialog));
}

// ---- Persistent-dialog EVENT lines ----

bool MACRO__play_persistent_event(const char *line, bool parsed, bool strict) {
  if (line == nullptr)
    return false;
  char keyword[32] = {};
  char type[64] = {};
  int code = 0;
  // The field widths keep the reads within keyword[32] and type[64].
  if (std::sscanf(line, "%31s %63s %d", keyword, type, &code) != 3 ||
      std::strcmp(keyword, "EVENT") != 0)
    return false;
  // In strict mode, only the codes -40 and -30 are accepted.
  if (strict && code != -40 && code != -30)
    return false;
  const MACRO_keyword_row_s *row = MACRO__find_keyword_row(line);
  // Only rows of kinds 1, 3, 12 and 13 are played here.
  if (row == nullptr || (row->kind != 1 && row->kind != 3 && row->kind != 12 && row->kind != 13))
    return false;
  MACRO_event_dispatch_s record{};
  record.row = row;
  record.kind = row->kind;
  record.dispatch = 1;
  if (!parsed)
    (void)0; // the row's play operation consumes the next line itself
  // Success is judged by whether the current line number moved, that is, whether play_event took a
  // line.
  const int before = MACRO__ask_current_line_number();
  play_event(&record);
  return MACRO__ask_current_line_number() != before;
}

void MACRO__play_pending_persistent_events() {
  while (MACRO_isPlayback()) {
    std::string line;
    std::string comment;
    const int number = MACRO__peek_line(&line, &comment);
    // Each pending line is stepped before it plays. The loop stops at the first line that is not
    // played as a strict persistent EVENT.
    if (number == 0 || !MACRO_stepLine(0, line.c_str(), comment.c_str(), number))
      return;
    if (!MACRO__play_persistent_event(line.c_str(), false, true))
      return;
  }
}
