// The lines that bracket every recorded dialog: DIALOG_BEGIN (with the
// property page and, for a persistent dialog, DIALOG_PERSISTENT_END) when
// it opens and DIALOG_END when its event loop ends. In playback the
// recorded lines are read and checked first, then written again.
#include <optional>
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include <kvui/dbar.h>
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_dialogs.h>
#include <kvui/macro_stats.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/dialogs/macro_dialog_stack.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/values/macro_item_values.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/macro_rows.h"

namespace {

namespace ml = kvui::macro::lines;
namespace md = kvui::macro::dialogs;

// Names of the selection's dialogs hold it.
constexpr const char *SELECTION_DIALOG_MARK = "1051";

namespace text {
constexpr const char *DIALOG_BEGIN = "DIALOG_BEGIN";
constexpr const char *DIALOG_END = "DIALOG_END";
constexpr const char *DIALOG_PERSISTENT_END = "DIALOG_PERSISTENT_END";
constexpr const char *PROP_PAGE = "PROP_PAGE";
constexpr const char *END_ITEM = "END_ITEM";
constexpr const char *END_BLOCK = "END_";
constexpr const char *BEGIN_BLOCK = "BEG_";
constexpr const char *ASK_ITEM = "ASK_ITEM";
constexpr const char *POSITION = "POSITION";
constexpr const char *MESSAGE = "MESSAGE";
constexpr const char *PERSISTENT_NAME = "Persistent Dialog";
constexpr const char *AT_START = "At start of dialog";
constexpr const char *PAGE_NOT_VALID = "Property Page index is not valid: ";
constexpr const char *PAGE_FORM = "PROP_PAGE <number>";
constexpr const char *NO_TERMINATION = "Cannot find a valid terminate statement for dialog.";
constexpr const char *TERMINATION = "Termination statement.";
constexpr const char *NAV_UNAVAILABLE = "Navigation button is not available.";
constexpr const char *NAV_HINT = "Has the macro been played back from a different state?";
constexpr const char *NO_NAV_BUTTONS = "Dialog has no navigation buttons.";
constexpr const char *ITEM_UNAVAILABLE = "Item in dialog is not available or not active.";
constexpr const char *ITEM_HINT =
    "Has the macro been played back from a different state? Has the dialog been modified?";
constexpr const char *RESPONSE_LOG = " Response = %d, %d\n";
constexpr const char *AUTO_CANCEL = "Auto Cancel";
constexpr const char *END_EVENT_LOOP = "mtEndEventLoop";
constexpr const char *REWIND = "REWIND";
constexpr const char *GUARD_1 = "Macros cannot continue playback.  The dialog has attempted\n";
constexpr const char *GUARD_2 = "to display another dialog or message while setting it's initial\n";
constexpr const char *GUARD_3 = "dialog state.\n";
} // namespace text

// DIALOG_END responses.
constexpr int RESPONSE_HELP = -6;
constexpr int RESPONSE_APPLY = -5;
constexpr int RESPONSE_BACK = -4;
constexpr int RESPONSE_CANCEL = -3;
constexpr int RESPONSE_OK = -2;
constexpr int RESPONSE_PICK = -1;
// Second numbers of an item's end.
constexpr int ENDED_BY_LOOP = -1;
constexpr int ENDED_BY_REWIND = -2;
// Navigation buttons as the dialog manager numbers them.
constexpr int NAV_OK = 0;
constexpr int NAV_APPLY = 1;
constexpr int NAV_BACK = 2;
constexpr int DIALOG_BAR = -20;
constexpr std::size_t MAX_RECORDED_NAME = 132;
// Lines of a dialog closed by a reset are written as comments.
constexpr int COMMENT_SUSPENSION = 5;
// Up to this playback level a dialog's begin passes over item lines.
constexpr int SKIP_ITEMS_LEVEL = 5;

struct lines_s {
  bool nav_allowed = false;
  bool guard_registered = false;
  std::string recorded_name;
};
lines_s g;
const kvui::session_registration registration{"macro dialog lines", [] { g = lines_s{}; }};

// Dialogs for which this is true neither raise nor lower the indentation, and a begin involving
// one of them may take over a pending callback flag.
bool special_kind(int dialog) {
  return DLG_is_formwright_dialog(dialog) || DLG_is_dialog_launching(dialog);
}

// Falls back from the dialog's name to its title and then to none, so a dialog with an empty name
// and title "Open" is logged as "Open".
std::string dialog_name(int dialog, const char *none) {
  const char *name = DLG_ask_name(dialog);
  if (name != nullptr && *name != '\0')
    return name;
  const char *title = DLG_ask_title(dialog);
  return title != nullptr && *title != '\0' ? title : none;
}

// A negative item number never reaches the descriptor lookup, so the negative DIALOG_END responses
// never resolve to an item.
KVUI_descriptor_s *item_of(int dialog, int item) {
  DLG_cb_data_s *handle = DLG_ask_cb_data(dialog);
  return handle != nullptr && item >= 0 ? DESC_ask_dialog_descriptor(handle, item) : nullptr;
}

// The text after the colon of a DIALOG_END line's comment.
std::string ending_text(int dialog, int response, int second) {
  // The fixed responses -6 to -1 win over everything else; only for other responses does the
  // second number matter. For example, response 3 with second -1 gives "mtEndEventLoop" whatever
  // item 3 is; response 3 with second 2 on an option item gives that item's option name at index
  // 2, otherwise the item's name, and otherwise a single space.
  switch (response) {
  case RESPONSE_HELP:
    return "HELP ";
  case RESPONSE_APPLY:
    return "APPLY";
  case RESPONSE_BACK:
    return "BACK";
  case RESPONSE_CANCEL:
    return "CANCEL";
  case RESPONSE_OK:
    return "OK";
  case RESPONSE_PICK:
    return "PICK";
  default:
    break;
  }
  if (second == ENDED_BY_LOOP)
    return text::END_EVENT_LOOP;
  if (second == ENDED_BY_REWIND)
    return text::REWIND;
  const KVUI_descriptor_s *item = item_of(dialog, response);
  if (item != nullptr && second >= 0 && DESC_is_option_type(item)) {
    const char *option = DESC_ask_option_type_name(item, second);
    if (option != nullptr)
      return option;
  }
  if (item != nullptr && item->name != nullptr && *item->name != '\0')
    return item->name;
  return " ";
}

// ---- The initial-state guard ----

bool guard(void *) {
  // Outside playback and pause the callback keeps itself registered and does nothing. Otherwise it
  // removes itself, prints the three guard lines in order and ends playback with a synchronisation
  // error.
  if (!MACRO_isPlayback() && !MACRO_is_paused())
    return true;
  EVT_remove_event_cb(guard);
  g.guard_registered = false;
  ERROR_lprintf("%s", text::GUARD_1);
  ERROR_lprintf("%s", text::GUARD_2);
  ERROR_lprintf("%s", text::GUARD_3);
  MACRO__end_playback(MACRO_END_SYNC_ERROR);
  return false;
}

// Registering is idempotent; the flag's address is handed over as the callback data, although
// guard ignores its argument.
void register_guard() {
  if (g.guard_registered)
    return;
  EVT_attribute_t attributes;
  EVT_init_attributes(guard, &g.guard_registered, EVT_PRIOR_WHILE_LOOP, &attributes);
  EVT_add_event_cb(&attributes);
  g.guard_registered = true;
}

void unregister_guard() {
  if (!g.guard_registered)
    return;
  EVT_remove_event_cb(guard);
  g.guard_registered = false;
}

// ---- Playback of the begin ----

bool contains(const std::string &line, const char *word) {
  return ml::contains_outside_quotes(line, word);
}

// The next line must be "PROP_PAGE <number>". The number is passed to
// DLG_ask_page_index_for_item_number, and only a non-negative result selects the tile's active
// property page. A missing line, a wrong keyword or a missing number is reported as out of step
// with the expected form.
void play_property_page(int dialog) {
  std::string line;
  if (!ml::read(&line) || !ml::begins_with(line, text::PROP_PAGE)) {
    ml::out_of_step(text::AT_START, text::PAGE_FORM, line);
    return;
  }
  std::string_view rest = line;
  // Drops the PROP_PAGE keyword so that take_int reads the number after it.
  ml::take_word(rest);
  const std::optional<int> number = ml::take_int(rest);
  if (!number) {
    ml::out_of_step(text::AT_START, text::PAGE_FORM, line);
    return;
  }
  const int page = DLG_ask_page_index_for_item_number(dialog, *number);
  if (page < 0) {
    const std::string hint = std::string(text::PAGE_NOT_VALID).append(" ").append(std::to_string(*number));
    MACRO_sync_error(text::AT_START, hint.c_str(), "", nullptr);
    return;
  }
  TILE_set_active_property_page(DLG_ask_tile_dialog(dialog), page, 0);
}

// An item value or position line the dialog's begin or end passes over (a
// multi-line value's LINE and SUB_LINE lines go with it).
bool is_item_line(const std::string &line) {
  return contains(line, text::ASK_ITEM) || contains(line, text::POSITION);
}

// The recorded begin of the dialog: the macro's lines must give it here.
void play_begin(int dialog, const std::string &name) {
  std::string line;
  while (ml::peek(&line) && contains(line, text::MESSAGE))
    ml::read(nullptr);
  while (ml::playback_level() <= SKIP_ITEMS_LEVEL && ml::peek(&line) && is_item_line(line))
    kvui::macro::skip_item_value_line();
  const bool have = ml::read(&line);
  if (have && contains(line, text::DIALOG_BEGIN)) {
    char quoted[MAX_RECORDED_NAME + 1] = "";
    // The quoted name is cut to fit the buffer, which has one extra byte for the terminator, and
    // is kept for MACRO__ask_recorded_dialog_name.
    MACRO__extract_quoted_string(line.c_str(), quoted, sizeof quoted);
    g.recorded_name = quoted;
    // The guard's earlier state is restored after the begin block, so a registration made by an
    // enclosing begin stays in place.
    const bool guard_was_registered = g.guard_registered;
    register_guard();
    if (DLG_ask_property_page_number(dialog) > 0)
      play_property_page(dialog);
    MACRO_play_item_block(dialog, text::BEGIN_BLOCK, true);
    if (!guard_was_registered)
      unregister_guard();
    return;
  }
  // If playback is no longer active, a mismatching line is left unreported.
  if (!MACRO_isPlayback())
    return;
  // The selection's own dialog: the recording likely picked differently.
  if (name.find(SELECTION_DIALOG_MARK) != std::string::npos)
    MACRO__add_sync_error_hint(MACRO_HINT_SELECTION);
  // For a dialog named "Open", the expected line shown is DIALOG_BEGIN "Open".
  const std::string expected = std::string(text::DIALOG_BEGIN) + " \"" + name + "\"";
  ml::out_of_step(text::AT_START, expected.c_str(), line);
}

// ---- The check of a DIALOG_END line ----

bool navigation_refused(const char *what) {
  // This always returns false, so callers can return it directly as a rejected end.
  MACRO_sync_error(what, text::NAV_HINT, nullptr, nullptr);
  return false;
}

// The option index is used only when it lies inside the option list. For example, an option item
// with 3 options and second 5 is checked with option -1.
bool item_ends_dialog(int dialog, int response, int second) {
  KVUI_descriptor_s *item = item_of(dialog, response);
  int option = -1;
  if (item != nullptr && DESC_is_option_type(item) && second >= 0 &&
      second < DESC_ask_option_length(item))
    option = second;
  if (item != nullptr && MACRO_is_item_sensitive(item, option))
    return true;
  MACRO_sync_error(text::ITEM_UNAVAILABLE, text::ITEM_HINT, nullptr, nullptr);
  ERROR_lprintf(text::RESPONSE_LOG, response, second);
  return false;
}

// APPLY is accepted when navigation is allowed, the dialog is top, or its Apply button is
// sensitive. BACK ignores nav_allowed. CANCEL is refused only for a top Formwright dialog. OK is
// also accepted for any non-persistent dialog. PICK yields whatever ml::cursor_failed reports.
// Only the break paths clear nav_allowed.
bool accept_end(int dialog, int response, int second) {
  switch (response) {
  case RESPONSE_APPLY:
    if (g.nav_allowed || DLG_is_top(dialog) || DLG_ask_nav_sens(dialog, NAV_APPLY))
      break;
    return navigation_refused(text::NAV_UNAVAILABLE);
  case RESPONSE_BACK:
    if (DLG_is_top(dialog) || DLG_ask_nav_sens(dialog, NAV_BACK))
      break;
    return navigation_refused(text::NAV_UNAVAILABLE);
  case RESPONSE_CANCEL:
    if (DLG_is_top(dialog) && DLG_is_formwright_dialog(dialog))
      return navigation_refused(text::NO_NAV_BUTTONS);
    break;
  case RESPONSE_OK:
    if (g.nav_allowed || (DLG_is_top(dialog) && !DLG_ask_header_has_nav_buttons(dialog)) ||
        DLG_ask_nav_sens(dialog, NAV_OK) || !DLG_is_persistent(dialog))
      break;
    return navigation_refused(text::NAV_UNAVAILABLE);
  case RESPONSE_PICK:
    return ml::cursor_failed();
  default:
    // Other responses pass if the event loop already has a return value or the response is
    // negative; otherwise the item must exist and be sensitive.
    return EVT_loop_is_return_value_set() || response < 0 ||
           item_ends_dialog(dialog, response, second);
  }
  g.nav_allowed = false;
  return true;
}

// Response and second number of a DIALOG_END line.
bool parse_end(const std::string &line, int pair[2]) {
  std::string_view rest = line;
  if (ml::take_word(rest) != text::DIALOG_END)
    return false;
  const std::optional<int> response = ml::take_int(rest);
  if (!response || !ml::take(rest, ","))
    return false;
  const std::optional<int> second = ml::take_int(rest);
  if (!second)
    return false;
  pair[0] = *response;
  pair[1] = *second;
  return true;
}

// The cursor-failed flag is cleared after every parsed end line, whether or not it is accepted,
// but not when parsing fails.
bool check_end(int dialog, const std::string &line, int pair[2]) {
  if (!parse_end(line, pair))
    return false;
  const bool accepted = accept_end(dialog, pair[0], pair[1]);
  ml::set_cursor_failed(false);
  return accepted;
}

// END_ITEM lines count as dialog ends both for orphan skipping and for the end check in
// MACRO_dialog_end.
bool is_end_line(const std::string &line) {
  return ml::begins_with(line, text::DIALOG_END) || ml::begins_with(line, text::END_ITEM);
}

} // namespace

// ---- Dialog codes ----

bool MACRO_ask_dialog_code(int dialog, unsigned *unique_id, int *code) {
  // unique_id is zeroed first, so it stays 0 for the dialog bar and on failure, while code is
  // written only on success. The checks run in this order: special, extra special, persistent
  // (input field or not), then the level on the macro's stack. A dialog at stack index 2 gives 2,
  // and a stranded dialog in area 3 gives -3.
  if (unique_id == nullptr || code == nullptr)
    return false;
  *unique_id = 0;
  if (dialog == DIALOG_BAR) {
    *code = MACRO_CODE_DIALOG_BAR;
    return true;
  }
  const unsigned id = DLG_ask_dialog_id(dialog);
  int found = 0;
  if (KVUI_is_dialog_special(dialog)) {
    found = MACRO_CODE_SPECIAL;
  } else if (KVUI_is_dialog_extra_special(dialog)) {
    found = MACRO_CODE_EXTRA_SPECIAL;
  } else if (DLG_is_persistent(dialog)) {
    found = DLG_ask_input_field(dialog) ? MACRO_CODE_INPUT_FIELD : MACRO_CODE_PERSISTENT;
  } else {
    const std::vector<md::level_s> &levels = md::stack();
    int level = -1;
    // The loop keeps overwriting level, so the last and topmost matching entry wins.
    for (std::size_t i = 0; i < levels.size(); ++i)
      if (levels[i].dialog == dialog)
        level = static_cast<int>(i);
    TILE_area_t area = TILE_NO_AREA;
    if (level >= 0)
      found = level;
    else if (DLG_is_stranded(DLG_ask_header(dialog)) && DLG_ask_area(&area, dialog))
      found = -static_cast<int>(area);
    else
      return false;
  }
  *code = found;
  *unique_id = id;
  return true;
}

namespace {
// The topmost dialog of the macro's stack that lies in a tile of that kind.
bool topmost_in(bool (*in_tile)(int), int *dialog) {
  // The search runs from the back of the stack, so the most recently opened matching dialog is
  // returned.
  const std::vector<md::level_s> &levels = md::stack();
  for (auto at = levels.rbegin(); at != levels.rend(); ++at)
    if (in_tile(at->dialog)) {
      *dialog = at->dialog;
      return true;
    }
  return false;
}

// Persistent dialogs are found by their ids from this version on.
constexpr double PERSISTENT_BY_ID_VERSION = 7.0;
} // namespace

// This reverses MACRO_ask_dialog_code. Persistent codes in files older than version 7.0, and
// negative codes with no case of their own, fall back to the top dialog. A stack level beyond the
// stack's size fails instead of falling back.
bool MACRO_find_dialog_by_code(int code, unsigned unique_id, int *dialog) {
  if (dialog == nullptr)
    return false;
  switch (code) {
  case MACRO_CODE_EXTRA_SPECIAL:
    return topmost_in(KVUI_is_dialog_extra_special, dialog);
  case MACRO_CODE_SPECIAL:
    return topmost_in(KVUI_is_dialog_special, dialog);
  case MACRO_CODE_DIALOG_BAR:
    return DBAR_ask_active_dialog_bar(dialog);
  case MACRO_CODE_INPUT_FIELD:
  case MACRO_CODE_PERSISTENT:
    if (ml::file_version() >= PERSISTENT_BY_ID_VERSION)
      return DLG_ask_persistent_dialog_index(unique_id, code == MACRO_CODE_INPUT_FIELD, dialog);
    break;
  default:
    if (code >= 0) {
      const std::vector<md::level_s> &levels = md::stack();
      if (static_cast<std::size_t>(code) >= levels.size())
        return false;
      *dialog = levels[static_cast<std::size_t>(code)].dialog;
      return true;
    }
    break;
  }
  const int top = DLG_find_top();
  if (top < 0)
    return false;
  *dialog = top;
  return true;
}

// ---- The hooks ----

void MACRO_set_nav_response_allowed(bool allowed) { g.nav_allowed = allowed; }

// MACRO_dialog_begin pushes no persistent dialog, so an open persistent dialog does not make this
// true through that path.
bool MACRO_is_dialog_open() { return !md::stack().empty(); }

// The pointer stays tied to recorded_name, which the next DIALOG_BEGIN read in playback or a
// session reset replaces.
const char *MACRO__ask_recorded_dialog_name() { return g.recorded_name.c_str(); }

// The order matters. nav_allowed is cleared even for dialogs that are not recorded. In playback
// the recorded begin is read and checked before the same lines are written again, so a mismatch is
// reported ahead of the new lines.
void MACRO_dialog_begin(int dialog) {
  g.nav_allowed = false;
  if (!DLG_should_record_dialog(dialog))
    return;
  const unsigned id = DLG_ask_dialog_id(dialog);
  const bool persistent = DLG_is_persistent(dialog);
  if (!persistent) {
    std::vector<md::level_s> &levels = md::stack();
    md::level_s level{dialog, false};
    // When a special dialog is on either side of this level and a callback flag is pending, the
    // flag is taken. The level remembers this so that MACRO_dialog_end can give the flag to the
    // dialog below.
    if (!levels.empty() && (special_kind(dialog) || special_kind(levels.back().dialog)) &&
        MACRO_ask_cb_flag_count() > 0) {
      MACRO_decrement_cb_flag();
      level.released_callback = true;
    }
    levels.push_back(level);
  }
  const std::string name = dialog_name(dialog, "  ");
  // The earlier release counts how often and how long each dialog is used.
  if constexpr (kvui::earlier_release)
    if (!persistent)
      MACRO_stats_start_timing(dialog_name(dialog, MACRO_STATS_NO_NAME_KEY).c_str());
  if (MACRO_isPlayback())
    play_begin(dialog, name);
  if (!persistent && UI_JAM_insert_ui_comments()) {
    const char *title = DLG_ask_title(dialog);
    UI_JAM_comment_dialog(title != nullptr ? title : "");
  }
  MACRO_log_printf("%s \"%s\" %u", text::DIALOG_BEGIN, persistent ? text::PERSISTENT_NAME : name.c_str(),
                   id);
  if (!special_kind(dialog) && !persistent)
    md::raise_indentation();
  if (DLG_ask_property_page_number(dialog) > 0) {
    const int page = DLG_ask_active_property_page(dialog);
    const char *title = DLG_ask_property_page_title(dialog, page);
    MACRO_log_printf("%s %d ! %s", text::PROP_PAGE, page,
                     title != nullptr && *title != '\0' ? title : "  ");
  }
  MACRO_record_item_block(dialog, text::BEGIN_BLOCK);
  if (persistent)
    MACRO_log_printf("%s %u", text::DIALOG_PERSISTENT_END, id);
}

// A leading END_ block is played first, and its failure stops the check. If the next line is not
// DIALOG_END, it is left unread and the block's result is returned. An accepted end's response is
// saved for MACRO_dialog_end to take.
bool MACRO_play_dialog_end() {
  std::string line;
  const int dialog = md::top_dialog();
  if (dialog < 0 || !MACRO_isPlayback() || !ml::peek(&line))
    return false;
  bool result = true;
  if (ml::begins_with(line, text::END_BLOCK)) {
    result = MACRO_play_item_block(dialog, text::END_BLOCK, false);
    if (!result || !ml::peek(&line))
      return false;
  }
  if (!ml::begins_with(line, text::DIALOG_END))
    return result;
  ml::read(&line);
  int pair[2] = {0, 0};
  if (!check_end(dialog, line, pair))
    return false;
  md::save_response(pair);
  return true;
}

// End lines are dropped only while no dialog is on the stack, so they cannot be mistaken for the
// end of a later dialog.
void MACRO_skip_orphan_dialog_ends() {
  std::string line;
  while (MACRO_isPlayback() && md::stack().empty() && ml::peek(&line) && is_end_line(line))
    ml::read(nullptr);
}

// response is both input and output; when it is null, a local CANCEL pair stands in for it. In
// playback, a response saved earlier by MACRO_play_dialog_end wins. Otherwise the item lines are
// skipped and the end is played now. If no end line follows, the dialog is reported out of step
// and ended as CANCEL, keeping its second number.
void MACRO_dialog_end(int flag, int *response) {
  int ignored[2] = {RESPONSE_CANCEL, 0};
  int *pair = response != nullptr ? response : ignored;
  const int dialog = md::top_dialog();
  // A reset has ended the macro's dialogs already.
  if (dialog < 0)
    return;
  const bool released = !md::stack().empty() && md::stack().back().released_callback;
  if (MACRO_isPlayback()) {
    int saved[2] = {0, 0};
    if (md::take_saved_response(saved)) {
      pair[0] = saved[0];
      pair[1] = saved[1];
    } else {
      std::string line;
      while (ml::peek(&line) && is_item_line(line))
        kvui::macro::skip_item_value_line();
      if (ml::peek(&line) && is_end_line(line)) {
        if (MACRO_play_dialog_end() && md::take_saved_response(saved)) {
          pair[0] = saved[0];
          pair[1] = saved[1];
        }
      } else {
        ml::out_of_step(text::NO_TERMINATION, text::TERMINATION, line);
        pair[0] = RESPONSE_CANCEL;
      }
    }
  }
  // A zero flag always logs "Auto Cancel" instead of the response's own text.
  const std::string ending =
      flag != 0 ? ending_text(dialog, pair[0], pair[1]) : std::string(text::AUTO_CANCEL);
  // CANCEL (-3) and BACK (-4) write no END_ block; every other response records the dialog's final
  // item values.
  if (pair[0] != RESPONSE_CANCEL && pair[0] != RESPONSE_BACK)
    MACRO_record_item_block(dialog, text::END_BLOCK);
  if (!special_kind(dialog))
    md::lower_indentation();
  md::stack().pop_back();
  if constexpr (kvui::earlier_release)
    MACRO_stats_stop_timing(dialog_name(dialog, MACRO_STATS_NO_NAME_KEY).c_str());
  // This writes, for example, DIALOG_END -2, 0 ! Open: OK.
  MACRO_log_printf("%s %d, %d ! %s: %s", text::DIALOG_END, pair[0], pair[1],
                   dialog_name(dialog, " ").c_str(), ending.c_str());
  if (released && md::top_dialog() >= 0)
    MACRO_increment_cb_flag(md::top_dialog());
}

// A DIALOG_BEGIN line the playback loop meets itself opened no dialog: it
// is carried into a recording in progress with the persistent ends and
// item-block starts that follow it.
void kvui::macro::play_dialog_begin(MACRO_event_dispatch_s *) {
  // Each line read is recorded again, together with any DIALOG_PERSISTENT_END and BEG_ITEM lines
  // that follow at once.
  std::string line;
  if (!ml::read(&line))
    return;
  ml::record(line);
  while (ml::peek(&line) &&
         (ml::begins_with(line, text::DIALOG_PERSISTENT_END) || ml::begins_with(line, "BEG_ITEM"))) {
    ml::read(&line);
    ml::record(line);
  }
}

// In playback the stack and saved response are dropped without writing anything, and stray end
// lines are skipped. When recording, dialogs are closed from the top with CANCEL and a zero flag,
// so each is logged as "Auto Cancel" under comment suspension; without all, only the top one is
// closed.
void MACRO_reset_dialog_stack(bool all) {
  if (MACRO_isPlayback()) {
    md::stack().clear();
    md::forget_saved_response();
    MACRO_skip_orphan_dialog_ends();
    md::reset_indentation();
    return;
  }
  while (!md::stack().empty()) {
    MACRO_suspend_record_by_type(COMMENT_SUSPENSION);
    int pair[2] = {RESPONSE_CANCEL, 0};
    MACRO_dialog_end(0, pair);
    MACRO_resume_record();
    if (!all)
      break;
  }
  md::reset_indentation();
}
