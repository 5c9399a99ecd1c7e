// Playback of the event lines of dialogs: item callbacks, navigation
// buttons, accelerators, page and tab switches, drawing areas, spin
// buttons, text verification and pending responses. Each player finds the
// recorded dialog and item again and runs the callback the user's action
// ran; a line that no longer fits the session is a synchronisation error.
#include <cstdio>
#include <string>

#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/macro.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/values/macro_item_values.h"
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_dialogs.h>
#include <kvui/macro_loop.h>
#include <kvui/mt_runtime.h>

#include "basesvc/errors/error.h"
#include "kvui/macro/events/macro_event_line.h"
#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/macro_rows.h"

using namespace kvui::macro::events;

namespace {

namespace text {
// Messages for MACRO_sync_error and wrong_arguments; most sync errors pass one of these as the
// first argument and a question such as DIFFERENT_STATE or MODIFIED as the second.
constexpr const char *NO_DIALOG = "Macros cannot locate the correct dialog for an event.";
constexpr const char *DIFFERENT_STATE = "Have you run the macro at a different state?";
constexpr const char *NO_ITEM = "A dialog item recorded in the macro does not exist.";
constexpr const char *NOT_SENSITIVE = "A dialog item recorded in the macro is not sensitive for playback.";
constexpr const char *MODIFIED =
    "Has the macro been played back from a different state? Has the dialog been modified?";
constexpr const char *NO_BAR = "No Dialog Bar is available currently.";
constexpr const char *NO_BAR_ITEM = "A Dialog Bar item recorded in the macro does not exist.";
constexpr const char *BAR_ITEM_UNAVAILABLE =
    "A Dialog Bar item recorded in the macro is not available for playback.";
constexpr const char *BAR_MODIFIED =
    "Has the macro been played back from a different state? Has the dialog bar been modified?";
constexpr const char *NO_INDEX = "The index to the dialog item recorded in the macro does not exist.";
constexpr const char *EVENT_UNAVAILABLE =
    "A dialog item EVENT recorded in the macro is not available for playback.";
constexpr const char *UNKNOWN_EVENT = "Unknown event type. Has the macro been modified?";
// Seven %s slots that play_event_line fills with the seven accepted type names, written into a
// 160-byte buffer.
constexpr const char *EVENT_TYPES = "Type to be %s, %s, %s, %s %s %s or %s.";
constexpr const char *NAV_USAGE = "<Navigation button> <dialog code> <unique id>";
constexpr const char *NAV_UNAVAILABLE = "The navigation button is not available in dialog.";
constexpr const char *NAV_NO_DIALOG = "Cannot locate dialog for this navigation button";
constexpr const char *PLAYED_ELSEWHERE = "Has the macro been played back from a different state?";
constexpr const char *WRONG_INSTRUCTION = "Incorrect macro instruction for current dialog";
constexpr const char *SHOULD_HAVE_BEEN_DETECTED =
    "Sync error should have been detected in an earlier state.";
constexpr const char *DIALOG_STATEMENT = "An EVENT, DIALOG_END, OK or BACK statement.";
constexpr const char *KEY_USAGE = "KEY_EVENT <dialog code>, <evt_key>, <unique id>";
constexpr const char *KEY_NO_DIALOG = "Cannot locate dialog for KEY_EVENT";
constexpr const char *SWITCH_USAGE = "SWITCH <code> <unique id> <activate_index> <deactivate_index>";
constexpr const char *SWITCH_USAGE_OLD = "SWITCH <code> <activate_index> <deactivate_index>";
constexpr const char *NO_EVENT_DIALOG = "Macros cannot locate the correct dialog for this event.";
constexpr const char *BAD_PAGE = "The property page index is not valid: ";
constexpr const char *PAGE_NOT_SENSITIVE = "The property page is not sensitive: ";
// A printf format whose %d is the activated page; ERROR_lprintf prints it and the tab switch
// player still returns true, so playback goes on.
constexpr const char *NO_TAB =
    "Macros cannot locate TAB item %d, the recorded switch event cannot be fired.  Will try to continue.\n";
constexpr const char *DRAWING_USAGE =
    "DRAWING_EVENT <reason> <code>,<item_index>,<x>,<y>,<width>,<height>,<key>";
constexpr const char *UNKNOWN_DRAWING = "Unknown Drawing event type. Has the macro been modified?";
constexpr const char *DRAWING_HINT = "DRAWING_EVENT <event type> <code> ...";
constexpr const char *DRAWING_TYPES = "Type to be %s.";
constexpr const char *SPIN_USAGE = "SPIN <code> <unique id> <item_index> <increment/decrement>";
constexpr const char *MV_USAGE = "MODIFY VERIFY <code> <unique id> <item_index> <string data>";
constexpr const char *PENDING_USAGE = "PENDING  <resp1>, <resp2>";
constexpr const char *INSERT = "insert = ";
constexpr const char *PROPOSED = "proposed = ";
constexpr const char *CURRENT = "current = ";
constexpr const char *NO_TEXT = "-()-";
} // namespace text

// File versions at which the lines gained fields.
constexpr double V7_0 = 7.0;
// Thresholds compared with the played file's version; lines of older files lack the fields these
// versions added.
constexpr double V7_1 = 7.1;
constexpr double V7_2 = 7.2;
constexpr double V7_3 = 7.3;
// Tolerance so a version stored as 6.9999999999 still counts as 7.0 in from().
constexpr double VERSION_SLACK = 1e-9;
// True when the played version reaches `version`; e.g. a 7.1 file gives from(V7_0) true and
// from(V7_2) false, since 7.1 < 7.2 - 1e-9.
bool from(double version) { return played_version() >= version - VERSION_SLACK; }

// Dialog code recorded for Dialog Bar events; play_event_line picks its bar-specific messages by
// it.
constexpr int CODE_DIALOG_BAR = -20;
// Dialog code that check_persistent_dialog looks for in a line's code field.
constexpr int CODE_PERSISTENT = -30;
// Button numbers passed to DLG_ask_nav_sens.
constexpr int NAV_OK = 0;
constexpr int NAV_APPLY = 1;
constexpr int NAV_CANCEL = 3;
// Reason placed in the switch record when a SWITCH_TAB_PAGE line lands on a tab item.
constexpr int TAB_SWITCH_REASON = 31;
constexpr int DRAWING_MB1_DOWN_ACTIVATE = 39;
constexpr int DRAWING_MB3_ACTIVATE = 40;

struct name_reason_s {
  const char *name;
  int reason;
};
// Maps the type word of a DRAWING_EVENT line to its callback reason; reason_of gives -1 for any
// word not listed.
constexpr name_reason_s DRAWING_REASONS[] = {
    {"ACTIVATE", KVUI_ACTIVATE_REASON},
    {"MB1_DOWN_ACTIVATE", DRAWING_MB1_DOWN_ACTIVATE},
    {"MB3_ACTIVATE", DRAWING_MB3_ACTIVATE},
};

// Linear, case-sensitive search; -1 marks no match, which play_drawing_line reports as an unknown
// type.
template <std::size_t N> int reason_of(const name_reason_s (&table)[N], const std::string &name) {
  for (const name_reason_s &entry : table)
    if (name == entry.name)
      return entry.reason;
  return -1;
}

// Returns the line's first blank-separated word, or an empty string when scan finds none, so an
// empty line matches no keyword.
std::string first_word(const std::string &line) {
  const scanned_s fields = scan(line, "%s");
  return fields.count() == 1 ? fields.word(0) : std::string();
}

// Clears the played choice however the generated callback ends.
class played_choice_s {
public:
  // Marks the option as the played choice before DLG_generate_callback runs, so the callback can
  // see which option playback chose.
  played_choice_s(KVUI_descriptor_s *item, int option) : item_(item) {
    MACRO_set_played_choice(item, option);
  }
  // Resets the played choice to -1 when the guard leaves scope, after the callback has returned.
  ~played_choice_s() { MACRO_set_played_choice(item_, -1); }
  // Not copyable, so only one guard resets the item.
  played_choice_s(const played_choice_s &) = delete;
  played_choice_s &operator=(const played_choice_s &) = delete;

private:
  KVUI_descriptor_s *item_;
};

// Pre-7.0 lines carry no unique id; their callers pass 0 here.
bool find_dialog(int code, unsigned unique_id, int *dialog) {
  return MACRO_find_dialog_by_code(code, unique_id, dialog);
}

// The recorded item of a found dialog, existing and sensitive; null after
// the synchronisation error.
KVUI_descriptor_s *live_item(int dialog, int index, const std::string &line) {
  // A null descriptor means the recorded index is not in the dialog any more.
  KVUI_descriptor_s *item = DESC_ask_descriptor_from_index(dialog, index);
  if (item == nullptr) {
    MACRO_sync_error(text::NO_ITEM, text::MODIFIED, nullptr, line.c_str());
    return nullptr;
  }
  // -1 asks about the item as a whole rather than one of its options.
  if (!MACRO_is_item_sensitive(item, -1)) {
    MACRO_sync_error(text::NOT_SENSITIVE, text::MODIFIED, nullptr, line.c_str());
    return nullptr;
  }
  return item;
}

// On failure the sync error is already reported; callers just return false.
bool dialog_of_event(int code, unsigned unique_id, const std::string &line, int *dialog) {
  if (find_dialog(code, unique_id, dialog))
    return true;
  MACRO_sync_error(text::DIFFERENT_STATE, text::NO_EVENT_DIALOG, nullptr, line.c_str());
  return false;
}

// ---- EVENT ----

bool play_event_line(const std::string &line) {
  // A line EVENT_LINE cannot read returns false here without a further message.
  event_line_s event;
  if (!EVENT_LINE.read(line, &event))
    return false;
  // A negative reason means the recorded type word is not one of the seven accepted types.
  const int reason = event_type_reason(event.type);
  if (reason < 0) {
    char expected[160];
    std::snprintf(expected, sizeof expected, text::EVENT_TYPES, "ACTIVATE", "DRAG", "DEFAULT_ACTION",
                  "VALUE_CHANGED", "KEY", "FOCUS_OUT", "FOCUS_IN");
    MACRO_sync_error(text::UNKNOWN_EVENT, EVENT_USAGE, expected, line.c_str());
    return false;
  }
  // Bar events use bar-specific messages at each later failure.
  const bool bar = event.code == CODE_DIALOG_BAR;
  int dialog = 0;
  if (!find_dialog(event.code, event.unique_id, &dialog)) {
    if (bar)
      MACRO_sync_error(text::NO_BAR, text::BAR_MODIFIED, nullptr, line.c_str());
    else
      MACRO_sync_error(text::NO_DIALOG, text::DIFFERENT_STATE, nullptr, line.c_str());
    return false;
  }
  KVUI_descriptor_s *item = DESC_ask_descriptor_from_index(dialog, event.item);
  if (item == nullptr) {
    MACRO_sync_error(bar ? text::NO_BAR_ITEM : text::NO_ITEM, bar ? text::BAR_MODIFIED : text::MODIFIED,
                     nullptr, line.c_str());
    return false;
  }
  // A FOCUS_IN recorded with sub-index -1 skips the index and sensitivity checks; every other
  // event, including FOCUS_IN with a real sub-index, is checked.
  if (reason != KVUI_FOCUS_IN_REASON || event.sub_index != -1) {
    // Option items need 0 <= sub_index < length; e.g. with 3 options, sub-index 3 or -1 gives
    // NO_INDEX.
    if (DESC_is_option_type(item) &&
        (event.sub_index < 0 || event.sub_index >= DESC_ask_option_length(item))) {
      MACRO_sync_error(text::NO_INDEX, text::MODIFIED, nullptr, line.c_str());
      return false;
    }
    // Sensitivity is asked for the recorded sub-index, so one greyed option fails while its
    // siblings pass.
    if (!MACRO_is_item_sensitive(item, event.sub_index)) {
      MACRO_sync_error(bar ? text::BAR_ITEM_UNAVAILABLE : text::EVENT_UNAVAILABLE,
                       bar ? text::BAR_MODIFIED : text::MODIFIED, nullptr, line.c_str());
      return false;
    }
  }
  // Must be a named object: it lives across the callback below and resets the played choice when
  // the function returns.
  const played_choice_s played(item, event.sub_index);
  DLG_generate_callback(dialog, item, event.sub_index, event.key, event.key_state, reason);
  return true;
}

// ---- Navigation buttons ----

int navigation_response(const std::string &word) {
  // Any other word gives 0, which MACRO_pb_navigation_button takes as "not a navigation line".
  if (word == "OK")
    return DLG_RESPONSE_OK;
  if (word == "BACK")
    return DLG_RESPONSE_BACK;
  if (word == "CANCEL")
    return DLG_RESPONSE_CANCEL;
  return 0;
}

// The recorded dialog of a navigation line (code and unique id from
// version 7.0, the code alone before).
bool navigation_dialog(const std::string &line, int *dialog, bool *parsed) {
  // E.g. "OK 12 345" from 7.0 gives code 12 and id 345; an older "OK 12" gives code 12 with id 0.
  const bool with_id = from(V7_0);
  const scanned_s f = scan(line, with_id ? "%s %d %d" : "%s %d");
  *parsed = f.count() == (with_id ? 3 : 2);
  if (!*parsed)
    return false;
  return find_dialog(f.number(1), with_id ? static_cast<unsigned>(f.number(2)) : 0U, dialog);
}

void play_navigation_on(const std::string &line, int reason, int button) {
  int dialog = 0;
  bool parsed = false;
  // play_navigation only peeked at the line, so each early return here leaves it unread.
  if (!navigation_dialog(line, &dialog, &parsed)) {
    if (!parsed)
      wrong_arguments(text::NAV_USAGE, line);
    else
      MACRO_sync_error(text::NAV_NO_DIALOG, text::PLAYED_ELSEWHERE, nullptr, line.c_str());
    return;
  }
  // A greyed button is a sync error rather than a silent press.
  if (!DLG_ask_nav_sens(dialog, button)) {
    MACRO_sync_error(text::NAV_UNAVAILABLE, text::PLAYED_ELSEWHERE, nullptr, line.c_str());
    return;
  }
  // Remembered so the code can tell whether the Apply callback consumed the APPLY line itself.
  const int before = MACRO__ask_current_line_number();
  if (reason == KVUI_APPLY_REASON) {
    // The dialog's Apply takes the line itself with the values after it.
    DLG_generate_callback(dialog, nullptr, 0, 0, 0, reason);
    // When the callback read nothing, the APPLY line is consumed here so playback moves on.
    if (MACRO__ask_current_line_number() == before)
      MACRO__read_line(nullptr);
    // An Apply whose callback sent the dialog back leaves no allowance: the
    // dialog's next end is not the Apply's.
    int flag = 0;
    // Queried with 2; a saved first response of BACK means the Apply callback sent the dialog
    // back.
    int saved[DLG_RESPONSE_SIZE] = {};
    const bool went_back =
        MACRO__pending_response(2, &flag, saved) && saved[0] == DLG_RESPONSE_BACK;
    // The next response is allowed only when no Back was saved and Apply is no longer sensitive.
    MACRO_set_nav_response_allowed(!went_back && !DLG_ask_nav_sens(dialog, NAV_APPLY));
    return;
  }
  // OK and Cancel lines are consumed before their callback runs.
  MACRO__read_line(nullptr);
  // The navigation dispatcher asks for the response: it is the one played.
  int flag = 0;
  // The response matching the reason is stored with 1 before the callback, so the dispatcher finds
  // OK or CANCEL when it asks.
  int pair[DLG_RESPONSE_SIZE] = {reason == KVUI_OK_REASON ? DLG_RESPONSE_OK : DLG_RESPONSE_CANCEL, 0};
  MACRO__pending_response(1, &flag, pair);
  // Its destructor calls MACRO__pending_response with 3 when the function returns, after the
  // callback below.
  struct taken_s {
    ~taken_s() {
      int flag = 0;
      int pair[DLG_RESPONSE_SIZE] = {};
      MACRO__pending_response(3, &flag, pair);
    }
  } const taken;
  DLG_generate_callback(dialog, nullptr, 0, 0, 0, reason);
}

// ---- KEY_EVENT ----

bool play_key_line(const std::string &line) {
  int code = 0;
  int key = 0;
  std::string key_text;
  unsigned modifiers = 0;
  unsigned unique_id = 0;
  // From 7.2 a line has six fields, "KEY_EVENT 12 5 a 0 77" giving key 5, text "a", modifiers 0,
  // id 77; with five the key text is absent and the line is read again with numbers in places 3
  // and 4.
  if (from(V7_2)) {
    scanned_s f = scan(line, "%s %d %d %s %u %d");
    if (f.count() == 6) {
      key_text = f.word(3);
      modifiers = static_cast<unsigned>(f.number(4));
      unique_id = static_cast<unsigned>(f.number(5));
    } else if (f.count() == 5) {
      f = scan(line, "%s %d %d  %u %d");
      if (f.count() < 5)
        return wrong_arguments(text::KEY_USAGE, line);
      modifiers = static_cast<unsigned>(f.number(3));
      unique_id = static_cast<unsigned>(f.number(4));
    } else {
      return wrong_arguments(text::KEY_USAGE, line);
    }
    code = f.number(1);
    key = f.number(2);
  } else {
    // Older lines use "KEY_EVENT code key id"; recorded keys 1 and 2 play as 2 and 4, and any
    // other key is skipped with true.
    const scanned_s f = scan(line, "%s %d %d %d");
    if (f.count() < 4)
      return wrong_arguments(text::KEY_USAGE, line);
    code = f.number(1);
    unique_id = static_cast<unsigned>(f.number(3));
    switch (f.number(2)) {
    case 1:
      key = 2;
      break;
    case 2:
      key = 4;
      break;
    default:
      return true;
    }
  }
  int dialog = 0;
  if (!find_dialog(code, unique_id, &dialog)) {
    MACRO_sync_error(text::KEY_NO_DIALOG, text::PLAYED_ELSEWHERE, nullptr, line.c_str());
    return false;
  }
  DLG_generate_accel_callback(dialog, key, key_text.c_str(), modifiers);
  return true;
}

// ---- SWITCH, SWITCH_TAB_PAGE ----

bool play_switch_line(const std::string &line) {
  // SWITCH_TAB_PAGE always carries a unique id; plain SWITCH does only from 7.0.
  const bool tab = first_word(line) == "SWITCH_TAB_PAGE";
  const bool with_id = tab || from(V7_0);
  const scanned_s f = scan(line, with_id ? "%s %d %d %d %d" : "%s %d %d %d");
  if (f.count() < (with_id ? 5 : 4))
    return wrong_arguments(tab || !with_id ? text::SWITCH_USAGE_OLD : text::SWITCH_USAGE, line);
  // Place of the deactivated page, the activated one being just before; e.g. "SWITCH 12 345 2 1"
  // activates 2, deactivates 1, id 345.
  const int at = with_id ? 3 : 2;
  KVUI_property_page_switch_cb_t record{};
  record.activated_page = f.number(at - 1);
  record.deactivated_page = f.number(at);
  const unsigned unique_id = with_id ? static_cast<unsigned>(f.number(2)) : 0U;
  int dialog = 0;
  // Tab switches never raise a sync error: a missing dialog or item is only logged, and an item
  // that is not a tab is skipped; both return true.
  if (tab) {
    KVUI_descriptor_s *item = nullptr;
    if (find_dialog(f.number(1), unique_id, &dialog))
      item = DESC_ask_descriptor_from_index(dialog, record.activated_page);
    if (item == nullptr) {
      ERROR_lprintf(text::NO_TAB, record.activated_page);
      return true;
    }
    if (item->type == KVUI_BEGIN_TAB) {
      record.reason = TAB_SWITCH_REASON;
      // For tabs the activated page number is the tab item's index in the dialog.
      record.item_index = record.activated_page;
      DLG_generate_tab_switch_callback(dialog, &record);
    }
    return true;
  }
  if (!dialog_of_event(f.number(1), unique_id, line, &dialog))
    return false;
  const std::string number = std::to_string(record.activated_page);
  // A negative page index means the recorded item number is no page of this dialog.
  if (DLG_ask_page_index_for_item_number(dialog, record.activated_page) < 0) {
    MACRO_sync_error(text::DIFFERENT_STATE, (text::BAD_PAGE + number).c_str(), nullptr, line.c_str());
    return false;
  }
  if (!DLG_ask_property_page_sensitivity(dialog, record.activated_page)) {
    MACRO_sync_error(text::DIFFERENT_STATE, (text::PAGE_NOT_SENSITIVE + number).c_str(), nullptr,
                     line.c_str());
    return false;
  }
  DLG_generate_page_cb(dialog, &record);
  return true;
}

// ---- DRAWING_EVENT ----

bool play_drawing_line(const std::string &line) {
  // E.g. "DRAWING_EVENT ACTIVATE 12 345, 4, 10, 20, 100, 50, 0" from 7.0 gives code 12, id 345,
  // item 4, x 10, y 20, width 100, height 50, key 0; older lines lack the id.
  const bool with_id = from(V7_0);
  const scanned_s f = scan(line, with_id ? "%s %s %d %d, %d, %d, %d, %d, %d, %d"
                                         : "%s %s %d, %d, %d, %d, %d, %d, %d");
  if (f.count() < (with_id ? 10 : 9))
    return wrong_arguments(text::DRAWING_USAGE, line);
  const int reason = reason_of(DRAWING_REASONS, f.word(1));
  if (reason < 0) {
    char expected[64];
    std::snprintf(expected, sizeof expected, text::DRAWING_TYPES, "ACTIVATE");
    MACRO_sync_error(text::UNKNOWN_DRAWING, text::DRAWING_HINT, expected, line.c_str());
    return false;
  }
  // Field place of the item index; x, y, width, height and key follow it.
  const int at = with_id ? 4 : 3;
  int dialog = 0;
  if (!dialog_of_event(f.number(2), with_id ? static_cast<unsigned>(f.number(3)) : 0U, line, &dialog))
    return false;
  KVUI_descriptor_s *item = live_item(dialog, f.number(at), line);
  if (item == nullptr)
    return false;
  KVUI_drawing_area_cb_t data{};
  data.reason = reason;
  data.item_index = f.number(at);
  data.x = f.number(at + 1);
  data.y = f.number(at + 2);
  data.width = f.number(at + 3);
  data.height = f.number(at + 4);
  data.key = f.number(at + 5);
  DESC_dispatch_drawing_area_cb(0, item, &data);
  return true;
}

// ---- SPIN ----

bool play_spin_line(const std::string &line) {
  // E.g. "SPIN 12 345 6 +" spins item 6 of dialog 12 upward; any letter other than '+' spins down.
  const scanned_s f = scan(line, "%s %d %d %d %c");
  if (f.count() < 5)
    return wrong_arguments(text::SPIN_USAGE, line);
  int dialog = 0;
  if (!dialog_of_event(f.number(1), static_cast<unsigned>(f.number(2)), line, &dialog))
    return false;
  KVUI_descriptor_s *item = live_item(dialog, f.number(3), line);
  if (item == nullptr)
    return false;
  KVUI_value_cb_s value{};
  // The spin starts from the dialog's current value: REAL items use real_value, others the integer
  // converted to double.
  mtAskItemValue(DLG_ask_cb_data(dialog), f.number(3), &value);
  double current = item->type == KVUI_REAL ? value.real_value : static_cast<double>(value.integer_value);
  DESC_spin_cb(item, &current, f.letter(4) == '+');
  return true;
}

// ---- MODIFY_VERIFY_EVENT ----

// The text after `marker` up to `end` (the end of the line when null),
// without the blanks around it; "-()-" stands for no text.
std::string span_after(const std::string &line, const char *marker, const char *end) {
  // The marker must be in the line; play_modify_verify_line checks all three markers before
  // calling.
  const std::size_t from_at = line.find(marker) + std::string(marker).size();
  // When `end` is not found after the marker, the text runs to the end of the line.
  std::size_t to = end != nullptr ? line.find(end, from_at) : line.size();
  if (to == std::string::npos)
    to = line.size();
  std::string text = line.substr(from_at, to - from_at);
  // Only trailing blanks and tabs are removed here.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  // The empty-text marker maps to ""; anything else is unescaped.
  return text == text::NO_TEXT ? std::string() : kvui::macro::events::unescape_text(text);
}

bool play_modify_verify_line(const std::string &line) {
  // Needs eight fields: keyword, code, unique id, item index, another number, a word, then start
  // and end of the change.
  const scanned_s f = scan(line, "%s %d %d %d %d %s %ld %ld");
  const std::size_t insert = line.find(text::INSERT);
  const std::size_t proposed = line.find(text::PROPOSED);
  const std::size_t current = line.find(text::CURRENT);
  // The three labels must all appear, in the order insert, proposed, current, or the line is
  // reported with its usage.
  if (f.count() < 8 || insert == std::string::npos || proposed == std::string::npos ||
      current == std::string::npos || !(insert < proposed && proposed < current))
    return wrong_arguments(text::MV_USAGE, line);
  int dialog = 0;
  if (!dialog_of_event(f.number(1), static_cast<unsigned>(f.number(2)), line, &dialog))
    return false;
  const int index = f.number(3);
  KVUI_descriptor_s *item = live_item(dialog, index, line);
  if (item == nullptr)
    return false;
  // E.g. "... insert = ab proposed = xab current = x" gives inserted "ab" and wanted "xab".
  const std::string inserted = span_after(line, text::INSERT, " proposed = ");
  const std::string wanted = span_after(line, text::PROPOSED, " current = ");
  KVUI_text_verify_cb_t verify{};
  verify.reason = KVUI_MODIFY_VERIFY_REASON;
  verify.item_index = DESC_ask_cb_item_index(item);
  verify.start = f.number(6);
  verify.end = f.number(7);
  verify.text = inserted.c_str();
  // Starts at 1; the item's verification may change it, and only when it stays 1 is the proposed
  // text set into the item.
  verify.doit = 1;
  DESC_ask_text_extended_result(item, &verify);
  if (verify.doit == 1)
    MT_set_item_value(DLG_ask_cb_data(dialog), index, wanted.c_str(), false);
  return true;
}

// Consumes the next line and plays it with `player`.
template <typename Player> void read_and_play(Player player) {
  // When no line can be read the player is not called.
  std::string line;
  if (MACRO__read_line(&line))
    player(line);
}

} // namespace

// ---- The rows ----

bool kvui::macro::check_persistent_dialog(const char *line) {
  // True when the line's dialog code is CODE_PERSISTENT: the third field for EVENT lines from 7.1,
  // the field after the type word for DRAWING_EVENT, and the second field for other lines from
  // 7.0; null lines and older files give false.
  if (line == nullptr)
    return false;
  const std::string text = line;
  const std::string word = first_word(text);
  if (word == EVENT_LINE.keyword) {
    // EVENT lines must have at least seven fields before their code is trusted.
    const scanned_s f = scan(text, "%s %s %d %d, %d, %d, %x");
    return from(V7_1) && f.count() >= 7 && f.number(2) == CODE_PERSISTENT;
  }
  if (word == "DRAWING_EVENT") {
    const scanned_s f = scan(text, "%s %s %d");
    return from(V7_0) && f.count() == 3 && f.number(2) == CODE_PERSISTENT;
  }
  const scanned_s f = scan(text, "%s %d %d");
  return from(V7_0) && f.count() == 3 && f.number(1) == CODE_PERSISTENT;
}

void kvui::macro::play_event(MACRO_event_dispatch_s *) { read_and_play(play_event_line); }

// The line is only peeked at; the player that runs reads it. APPLY is played whatever row_check
// holds; OK, BACK and CANCEL only when row_check is set.
void kvui::macro::play_navigation(MACRO_event_dispatch_s *record) {
  std::string line;
  if (MACRO__peek_line(&line, nullptr) == 0)
    return;
  const std::string word = first_word(line);
  if (word == "APPLY") {
    play_navigation_on(line, KVUI_APPLY_REASON, NAV_APPLY);
    return;
  }
  if (!record->row_check) {
    // The modal loop returns and the dialog side reads the line.
    record->leave = 1;
    return;
  }
  // A persistent dialog has no Back: BACK plays as its Cancel.
  if (word == "OK")
    play_navigation_on(line, KVUI_OK_REASON, NAV_OK);
  else
    play_navigation_on(line, KVUI_CANCEL_REASON, NAV_CANCEL);
}

void kvui::macro::play_key_event(MACRO_event_dispatch_s *) { read_and_play(play_key_line); }
void kvui::macro::play_switch(MACRO_event_dispatch_s *) { read_and_play(play_switch_line); }
void kvui::macro::play_drawing_event(MACRO_event_dispatch_s *) { read_and_play(play_drawing_line); }
void kvui::macro::play_spin(MACRO_event_dispatch_s *) { read_and_play(play_spin_line); }
void kvui::macro::play_modify_verify(MACRO_event_dispatch_s *) {
  read_and_play(play_modify_verify_line);
}

// E.g. "PENDING 2, 0" gives the pair {2, 0}; a pair DLG_set_pending_response refuses is a sync
// error without texts.
void kvui::macro::play_pending(MACRO_event_dispatch_s *record) {
  std::string line;
  if (!MACRO__read_line(&line))
    return;
  const scanned_s f = scan(line, "%s %d, %d");
  if (f.count() < 3) {
    wrong_arguments(text::PENDING_USAGE, line);
    return;
  }
  int pair[DLG_RESPONSE_SIZE] = {f.number(1), f.number(2)};
  if (!DLG_set_pending_response(pair)) {
    MACRO_sync_error(nullptr, nullptr, nullptr, nullptr);
    return;
  }
  // Stored with 1, and leave set so the loop returns to the dialog that takes the pending
  // response.
  int flag = 1;
  MACRO__pending_response(1, &flag, pair);
  record->leave = 1;
}

// ---- Players the dialog side calls ----

void MACRO_pb_navigation_button(int *dialog, int *response) {
  // Sets response only during playback; a stored pending response comes first and leaves the next
  // line untouched.
  if (!MACRO_isPlayback() || response == nullptr)
    return;
  int flag = 0;
  int pair[DLG_RESPONSE_SIZE] = {};
  if (MACRO__pending_response(2, &flag, pair)) {
    response[0] = pair[0];
    response[1] = pair[1];
    return;
  }
  std::string line;
  if (MACRO__peek_line(&line, nullptr) == 0)
    return;
  const int played = navigation_response(first_word(line));
  if (played == 0) {
    // The dialog's own end (or an item that ended it) is the dialog end's
    // to read.
    if (response[0] >= 0 || MACRO__is_keyword_line(line.c_str(), "DIALOG_END", nullptr) ||
        line.compare(0, 4, "END_") == 0)
      return;
    // Anything else is consumed, reported and answered with CANCEL so the dialog ends.
    MACRO__read_line(nullptr);
    // The dialog's loop checks every line it meets: one that reaches here
    // slipped past that check.
    if (ERROR_ask_checking_level() > 0)
      ERROR_internal(text::SHOULD_HAVE_BEEN_DETECTED);
    MACRO_sync_error(text::WRONG_INSTRUCTION, nullptr, text::DIALOG_STATEMENT, line.c_str());
    response[0] = DLG_RESPONSE_CANCEL;
    return;
  }
  // OK, BACK or CANCEL: the line is consumed and its response returned.
  MACRO__read_line(nullptr);
  response[0] = played;
  int found = 0;
  bool parsed = false;
  // *dialog is set only when the line's dialog is found; otherwise it keeps its value.
  if (dialog != nullptr && navigation_dialog(line, &found, &parsed))
    *dialog = found;
}

// Only an APPLY line is consumed; the item lines after it are played with the "APP_" prefix.
void MACRO_pb_apply_items(int dialog) {
  std::string line;
  if (!MACRO_isPlayback() || MACRO__peek_line(&line, nullptr) == 0 || first_word(line) != "APPLY")
    return;
  MACRO__read_line(nullptr);
  MACRO_play_item_block(dialog, "APP_", false);
}

// Before 7.3 a focus-out line is always reported as wrong arguments.
bool kvui::macro::play_focus_out_line(const std::string &line) {
  // From 7.3 on the EVENT reader itself wants every field.
  if (!from(V7_3))
    return wrong_arguments(EVENT_USAGE, line);
  return play_event_line(line);
}
