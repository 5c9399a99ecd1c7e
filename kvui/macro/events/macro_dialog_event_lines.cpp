// Event lines of single user actions in dialogs, as recording writes
// them: item callbacks, navigation buttons, accelerators, page switches,
// spin buttons and pending responses. Nothing is written for a dialog
// that is not recorded or that the macro cannot name.
#include <algorithm>
#include <cstdint>
#include <string>

#include "basesvc/memory/sm.h"

#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/macro.h>
#include "kvui/macro/loop/macro_loop_internal.h"
#include "kvui/macro/values/macro_item_values.h"
#include <kvui/macro_boxes.h>
#include <kvui/macro_dialogs.h>
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/events/macro_event_line.h"
#include "kvui/macro/events/macro_event_scan.h"

using namespace kvui::macro::events;

namespace {

namespace text {
// Keywords and labels of the lines below; a dialog accelerator's line carries DIALOG_ACCELERATOR
// as its comment after the "!".
constexpr const char *KEY_EVENT = "KEY_EVENT";
constexpr const char *DIALOG_ACCELERATOR = "Dialog Accelerator";
constexpr const char *SWITCH = "SWITCH";
constexpr const char *SWITCH_TAB_PAGE = "SWITCH_TAB_PAGE";
// Only MACRO_record_spin_event writes this keyword, and it returns before writing in the earlier
// release.
[[maybe_unused]] constexpr const char *SPIN = "SPIN"; // current release only
constexpr const char *PENDING = "PENDING";
constexpr const char *BAD_BUTTON = "ERROR -- Standard Button Type = %d";
constexpr const char *LAUNCHES_DIALOG = "<DLC> ";
constexpr const char *DRAWING_EVENT = "DRAWING_EVENT";
[[maybe_unused]] constexpr const char *MODIFY_VERIFY = "MODIFY_VERIFY_EVENT"; // current release only
[[maybe_unused]] constexpr const char *NO_TEXT = "-()-";
// The label that replaces an item callback's own label when the callback runs inside another one;
// its text depends on the release.
constexpr const char *ITEM_NESTED = kvui::earlier_release ? "(Nested)" : "(Application CB Nested)";
constexpr const char *SWITCH_NESTED = "(Switch Nested)";
constexpr const char *DRAWING_NESTED = "(Drawing Area Nested)";
} // namespace text

// Lines written meanwhile are comments.
constexpr int COMMENT_SUSPENSION = 5;
// A dialog number that recorded_code addresses without first asking DLG_should_record_dialog.
constexpr int DIALOG_BAR = -20;

// File versions at which the EVENT line gained fields.
constexpr double V7_0 = 7.0;
// The EVENT line's fields by version: 7.0 adds the unique id, 7.1 the key and 7.3 the key state.
constexpr double V7_1 = 7.1;
constexpr double V7_3 = 7.3;
constexpr double VERSION_SLACK = 1e-9;
bool from(double version) { return played_version() >= version - VERSION_SLACK; }

// The address of a recorded dialog; false when nothing is to be written.
bool recorded_code(int dialog, int *code, unsigned *unique_id) {
  // Only DIALOG_BAR skips the should-record test; any other dialog must pass it before it is given
  // a code.
  if (dialog != DIALOG_BAR && !DLG_should_record_dialog(dialog))
    return false;
  // A dialog that passes the test but cannot be named still yields false, so the callers write
  // nothing.
  return MACRO_ask_dialog_code(dialog, unique_id, code);
}

// The names of the drawing-area reasons recorded.
struct drawing_reason_s {
  int reason;
  const char *name;
};
// A drawing-area reason missing from this table has no name, and MACRO_record_drawing_event writes
// no line for it.
constexpr drawing_reason_s DRAWING_REASONS[] = {
    {KVUI_ACTIVATE_REASON, "ACTIVATE"}, {39, "MB1_DOWN_ACTIVATE"}, {40, "MB3_ACTIVATE"}};

const char *drawing_reason_name(int reason) {
  for (const drawing_reason_s &known : DRAWING_REASONS)
    if (known.reason == reason)
      return known.name;
  return nullptr;
}

// A callback that runs inside another one is its consequence, not the
// user's action: its line reaches the system log only, under its label.
class nested_scope_s {
public:
  // Recording stays suspended for the scope's lifetime when the callback is not the outer one; the
  // destructor resumes it once, and copying is deleted so the suspend and resume stay paired.
  explicit nested_scope_s(int dialog) : nested_(!MACRO__is_outer_callback(dialog)) {
    if (nested_)
      MACRO_suspend_record();
  }
  nested_scope_s(const nested_scope_s &) = delete;
  nested_scope_s &operator=(const nested_scope_s &) = delete;
  ~nested_scope_s() {
    if (nested_)
      MACRO_resume_record();
  }
  bool nested() const { return nested_; }

private:
  bool nested_;
};

// The item's name: an option's for an option item with a valid
// sub-index, else the item's own, else a blank.
std::string label_of(const KVUI_descriptor_s *item, int sub_index) {
  // A missing item and a nameless item both give a single blank, so the comment after "!" is never
  // empty.
  if (item == nullptr)
    return " ";
  // An option name that cannot be found falls back to the item's own name.
  if (DESC_is_option_type(item) && sub_index >= 0) {
    const char *option = DESC_ask_option_type_name(item, sub_index);
    if (option != nullptr)
      return option;
  }
  return item->name != nullptr && *item->name != '\0' ? item->name : " ";
}

// The option an option item's callback is for (its current choice), -1
// for other items.
int sub_index_of(KVUI_descriptor_s *item) {
  // The choice comes from MACRO_ask_item_choice; when it cannot be asked, the result is -1, as for
  // a non-option item.
  int choice = -1;
  if (item == nullptr || !DESC_is_option_type(item) || !MACRO_ask_item_choice(item, nullptr, &choice))
    return -1;
  return choice;
}

struct pending_s {
  // True from a PENDING line until MACRO_end_pending_response; it is cleared at each session reset
  // through the registration.
  bool recorded = false;
};
pending_s g_pending;
const kvui::session_registration registration{"macro pending response",
                                              [] { g_pending = pending_s{}; }};

} // namespace

// ---- The EVENT line ----

const char *kvui::macro::events::event_type_name(int reason) {
  // The earlier release has no name for focus-in, so no EVENT line is written for that reason.
  if (kvui::earlier_release && reason == KVUI_FOCUS_IN_REASON)
    return nullptr;
  for (const event_type_s &type : EVENT_TYPES)
    if (type.reason == reason)
      return type.name;
  return nullptr;
}

// Reverses event_type_name over the same table; an unknown name gives -1.
int kvui::macro::events::event_type_reason(const std::string &name) {
  for (const event_type_s &type : EVENT_TYPES)
    if (name == type.name)
      return type.reason;
  return -1;
}

void kvui::macro::events::write_event_line(const event_line_s &event, const char *label) {
  // The key and its state are written as unsigned hexadecimal, the form read_event_line reads back
  // with %x.
  const unsigned key = static_cast<unsigned>(event.key);
  const unsigned state = static_cast<unsigned>(event.key_state);
  // The earlier release's line ends at the key: it has no key-state field.
  if constexpr (kvui::earlier_release)
    MACRO_log_printf("%s %s %d %u, %d, %d, %x! %s", EVENT_LINE.keyword, event.type.c_str(), event.code,
                     event.unique_id, event.item, event.sub_index, key, label);
  else
    MACRO_log_printf("%s %s %d %u, %d, %d, %x, %x! %s", EVENT_LINE.keyword, event.type.c_str(),
                     event.code, event.unique_id, event.item, event.sub_index, key, state, label);
}

bool kvui::macro::events::read_event_line(const std::string &line, event_line_s *event) {
  scanned_s f;
  // Newest format first: a 7.2 file fails the 7.3 test and is read with 7 fields, so its key is
  // set and its key_state left as the caller had it.
  if (from(V7_3)) {
    f = scan(line, "%s %s %d %d, %d, %d, %x, %x");
    if (f.count() < 8)
      return wrong_arguments(EVENT_USAGE, line);
    event->key_state = f.number(7);
  } else if (from(V7_1)) {
    f = scan(line, "%s %s %d %d, %d, %d, %x");
    if (f.count() < 7)
      return wrong_arguments(EVENT_USAGE, line);
  } else if (from(V7_0)) {
    f = scan(line, "%s %s %d %d, %d, %d");
    if (f.count() < 6)
      return wrong_arguments(EVENT_USAGE, line);
  } else {
    // Files before 7.0 have no unique id and no key; those fields of the event keep whatever
    // values they held.
    f = scan(line, "%s %s %d, %d, %d");
    if (f.count() < 5)
      return wrong_arguments(EVENT_USAGE, line);
    event->type = f.word(1);
    event->code = f.number(2);
    event->item = f.number(3);
    event->sub_index = f.number(4);
    return true;
  }
  event->type = f.word(1);
  event->code = f.number(2);
  event->unique_id = static_cast<unsigned>(f.number(3));
  event->item = f.number(4);
  event->sub_index = f.number(5);
  // Only the 7.1 and 7.3 formats scan a seventh field, the key.
  if (f.count() > 6)
    event->key = f.number(6);
  return true;
}

// ---- Item callbacks and the other dialog events ----

bool MACRO_record_item_event(int dialog, KVUI_descriptor_s *descriptor, KVUI_value_cb_s *value) {
  // The result tells whether a line was written: false for a missing descriptor or value, a
  // suppressed value record, an unnamed reason or an unrecorded dialog.
  if (descriptor == nullptr || value == nullptr || MACRO_is_value_record_suppressed())
    return false;
  const char *type = event_type_name(value->reason);
  int code = 0;
  unsigned unique_id = 0;
  if (type == nullptr || !recorded_code(dialog, &code, &unique_id))
    return false;
  const int sub_index = sub_index_of(descriptor);
  // The sub-index is taken before recording is suspended; the scope then decides whether this line
  // reaches the system log only.
  const nested_scope_s scope(dialog);
  std::string label = label_of(descriptor, sub_index);
  // A nested callback's label replaces the item's name; otherwise a callback that launches a
  // dialog gets the "<DLC> " prefix, for example "<DLC> Options".
  if (scope.nested())
    label = text::ITEM_NESTED;
  else if (DESC_is_dialog_launching_cb(descriptor, value->reason))
    label = text::LAUNCHES_DIALOG + label;
  // A password's keys are not kept.
  const bool hidden = DESC_is_password(descriptor);
  // For a password item, both the key and its state are written as 0.
  const unsigned key = hidden ? 0 : static_cast<unsigned>(value->event_value1);
  const unsigned state = hidden ? 0 : static_cast<unsigned>(value->event_value2);
  event_line_s event;
  event.type = type;
  event.code = code;
  event.unique_id = unique_id;
  event.item = DESC_ask_mt_item_index(descriptor);
  event.sub_index = sub_index;
  event.key = static_cast<int>(key);
  event.key_state = static_cast<int>(state);
  EVENT_LINE.write(event, label.c_str());
  return true;
}

void MACRO_record_navigation_button(int dialog, int response) {
  int code = 0;
  unsigned unique_id = 0;
  if (!recorded_code(dialog, &code, &unique_id))
    return;
  switch (response) {
  case DLG_RESPONSE_OK:
    MACRO_log_printf("%s %d %u ! OK Callback", "OK", code, unique_id);
    break;
  case DLG_RESPONSE_APPLY:
    MACRO_log_printf("%s %d %u ! Apply Callback", "APPLY", code, unique_id);
    // An Apply line is followed by the dialog's item block under the "APP_" prefix.
    MACRO_record_item_block(dialog, "APP_");
    break;
  case DLG_RESPONSE_BACK:
    MACRO_log_printf("%s %d %u ! Back Callback", "BACK", code, unique_id);
    break;
  case DLG_RESPONSE_CANCEL:
    MACRO_log_printf("%s %d %u ! Cancel Callback", "CANCEL", code, unique_id);
    break;
  default:
    // An unknown response writes only this error line, without the dialog's code or unique id.
    MACRO_log_printf(text::BAD_BUTTON, response);
    break;
  }
}

void MACRO_record_key_event(int dialog, int key, const char *key_text, unsigned modifiers) {
  int code = 0;
  unsigned unique_id = 0;
  if (!recorded_code(dialog, &code, &unique_id))
    return;
  MACRO_log_printf("%s %d %d %s %u %u !%s", text::KEY_EVENT, code, key,
                   key_text != nullptr ? key_text : "", modifiers, unique_id,
                   text::DIALOG_ACCELERATOR);
}

void MACRO_record_switch_event(int dialog, KVUI_property_page_switch_cb_t *record, int flag) {
  int code = 0;
  unsigned unique_id = 0;
  if (record == nullptr || !recorded_code(dialog, &code, &unique_id))
    return;
  // A nonzero flag marks a tab-page switch: those lines carry no page title, so their comment is
  // two blanks unless the switch is nested.
  const bool tab = flag != 0;
  const nested_scope_s scope(dialog);
  const char *title = tab ? nullptr : DLG_ask_property_page_title(dialog, record->activated_page);
  if (scope.nested())
    title = text::SWITCH_NESTED;
  MACRO_log_printf("%s %d %u %d %d! %s", tab ? text::SWITCH_TAB_PAGE : text::SWITCH, code,
                   unique_id, record->activated_page, record->deactivated_page,
                   title != nullptr && *title != '\0' ? title : "  ");
}

void MACRO_record_spin_event(int dialog, KVUI_spin_cb_t *record) {
  if constexpr (kvui::earlier_release)
    return; // the earlier release writes no SPIN lines
  int code = 0;
  unsigned unique_id = 0;
  if (record == nullptr || !recorded_code(dialog, &code, &unique_id))
    return;
  // The direction is written as '+' when up is nonzero, else '-'.
  MACRO_log_printf("%s %d %u %d %c", text::SPIN, code, unique_id, record->item_index,
                   record->up != 0 ? '+' : '-');
}

void MACRO_record_pending_response(const int *pair, KVUI_descriptor_s *descriptor,
                                   const char *name, const char *title) {
  // Only one PENDING line is written until MACRO_end_pending_response; further calls before that
  // write nothing.
  if (g_pending.recorded)
    return;
  g_pending.recorded = true;
  // The name is shown in preference to the title; with neither, the comment is empty before the
  // item's name.
  const char *shown = name != nullptr ? name : title != nullptr ? title : "";
  const char *item =
      descriptor != nullptr && descriptor->name != nullptr ? descriptor->name : "";
  MACRO_log_printf("%s %d, %d ! %s %s", text::PENDING, pair != nullptr ? pair[0] : 0,
                   pair != nullptr ? pair[1] : 0, shown, item);
  // Lines written from here until the end call are comments; the end call resumes recording only
  // when this line was written, so each suspend has exactly one resume.
  MACRO_suspend_record_by_type(COMMENT_SUSPENSION);
}

// The bool argument is ignored.
void MACRO_end_pending_response(bool) {
  if (!g_pending.recorded)
    return;
  g_pending.recorded = false;
  MACRO_resume_record();
}

void MACRO_record_drawing_event(void *, KVUI_descriptor_s *descriptor,
                                KVUI_drawing_area_cb_t *event) {
  if (descriptor == nullptr || event == nullptr)
    return;
  const char *reason = drawing_reason_name(event->reason);
  int code = 0;
  unsigned unique_id = 0;
  if (reason == nullptr || !recorded_code(descriptor->dialog, &code, &unique_id))
    return;
  const nested_scope_s scope(descriptor->dialog);
  // A nested drawing event is labelled as nested in place of the item's name.
  const std::string label = scope.nested() ? text::DRAWING_NESTED : label_of(descriptor, -1);
  MACRO_log_printf("%s %s %d %u, %d, %d, %d, %d, %d, %d ! %s", text::DRAWING_EVENT, reason, code,
                   unique_id, DESC_ask_mt_item_index(descriptor), event->x, event->y, event->width,
                   event->height, event->key, label.c_str());
}

void MACRO_record_mv_cb(KVUI_descriptor_s *descriptor, KVUI_text_verify_cb_t *verify) {
  if constexpr (kvui::earlier_release)
    return; // the earlier release writes no MODIFY_VERIFY_EVENT lines
  if (descriptor == nullptr || verify == nullptr || MACRO_is_value_record_suppressed())
    return;
  int code = 0;
  unsigned unique_id = 0;
  if (!recorded_code(descriptor->dialog, &code, &unique_id))
    return;
  const char *type = MACRO__ask_desc_char_type(descriptor->type);
  // The item's text before the change, and what it becomes with the
  // insertion in place of the range.
  KVUI_value_cb_s asked{};
  // The text before the change is read from string_value; only text_value is freed here.
  DESC_do_ask_value_method(descriptor, false, &asked);
  SM_free(asked.text_value);
  const std::string current = asked.string_value;
  const std::string inserted = verify->text != nullptr ? verify->text : "";
  std::string proposed = current;
  // Example: with current "abcd", start 1, end 3 and insert "X", proposed is "aXd". A negative
  // start counts as 0, an end below the start counts as the start, the end is cut to the text's
  // length, and a start past the end of the text leaves proposed equal to current.
  const auto start = static_cast<std::size_t>(std::max(0, verify->start));
  const auto end = static_cast<std::size_t>(std::max(verify->start, verify->end));
  if (start <= proposed.size())
    proposed.replace(start, std::min(end, proposed.size()) - start, inserted);
  // A password's texts are not kept; an empty text has a mark of its own.
  const bool hidden = DESC_is_password(descriptor);
  // Password texts and empty texts are both written as NO_TEXT; any other text goes through
  // escape_text.
  auto shown = [hidden](const std::string &text) {
    return hidden || text.empty() ? std::string(text::NO_TEXT) : kvui::macro::events::escape_text(text);
  };
  MACRO_log_printf("%s %d %u %d %d %s %d %d insert = %s proposed = %s current = %s  ! %s",
                   text::MODIFY_VERIFY, code, unique_id, DESC_ask_mt_item_index(descriptor), 1,
                   type != nullptr ? type : "", verify->start, verify->end,
                   shown(inserted).c_str(), shown(proposed).c_str(), shown(current).c_str(),
                   label_of(descriptor, -1).c_str());
}
