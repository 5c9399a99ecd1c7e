// Timers: the "Start Timer" button asks for a label in the "Record Timer"
// dialog and writes TIMER START; TIMER STOP reports the cpu and elapsed
// time since, in the system log, on the standard output and, when asked,
// in the listing window. Played timer lines time the playback.
#include <cstdio>
#include <memory>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/text/iti.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/extensions/macro_extensions_internal.h"
#include "kvui/macro/macro_internal.h"
#include <kvui/desc.h>
#include <kvui/listui.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_files.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/uicom.h>

using namespace kvui::macro::extensions;

namespace {

namespace text {
// The recorded keyword that play_timer_start consumes: after_two_words hands it what follows these
// two words.
constexpr const char *START = "TIMER START";
constexpr const char *STOP = "TIMER STOP";
constexpr const char *TRUE_WORD = "TRUE";
constexpr const char *FALSE_WORD = "FALSE";
// Logged with the whole offending line as %s; the line is then ignored and the running timer is
// left as it was.
constexpr const char *NESTED_START = "## Illegal nested TIMER START ignored :%s\n";
constexpr const char *NESTED_STOP = "## Illegal nested TIMER STOP ignored :%s\n";
constexpr const char *SYNTAX = "Incorrect TIMER syntax";
constexpr const char *SYNTAX_EXPECTED = "TIMER START \"<LABEL>\"";
// The two %c take the quote characters around the label; cpu comes before elapsed, matching the
// order in the totals line.
constexpr const char *DIALOG_TIMING = "=== Dialog Timing %c%s%c - total cpu: %6.2f elapsed: %6.2f";
constexpr const char *START_LABEL = "Start Timer";
constexpr const char *STOP_LABEL = "Stop Timer";
constexpr const char *TITLE = "Record Timer";
constexpr const char *LABEL_ITEM = "Please Enter Timer Record Label";
constexpr const char *APPEND_ITEM = "Append Timer Record To Information Window";
constexpr const char *OK = "OK";
constexpr const char *CANCEL = "Cancel";
// A played TIMER START with nothing after its keyword gets this single space as its label. It is
// not empty, so stop_timer still writes the dialog-timing line for it.
constexpr const char *BLANK_LABEL = " ";
} // namespace text

// The longest label a timer keeps; a longer one is refused, never cut.
constexpr std::size_t MAX_LABEL = 541;
// Width of the rows of '=' that frame the timer lines in the listing window.
constexpr std::size_t RULE_LENGTH = 52;
// Items of the "Record Timer" dialog, and the buttons of its layout.
enum item_t { LABEL = 0, APPEND = 1, SEPARATOR = 2, BUTTONS = 3, ITEM_COUNT = 4 };
// Index of OK in button_labels. button_pressed accepts only this value; any other index, or
// missing call data, closes the dialog without starting a timer.
constexpr int OK_BUTTON = 0;

// What the dialog's items point at, alive until the dialog is deleted.
struct dialog_s {
  // Null once close_dialog has run. MACRO__timer_button reads a non-null handle as "dialog already
  // showing".
  void *handle = nullptr;
  // Holds the text of the label item; created empty by show_dialog and freed by the destructor.
  TEXT_s *label = nullptr;
  // Toggled by append_changed rather than read from call data, so it starts at 0 and flips on each
  // change.
  int append = 0;
  // The layout options take char *, which is why the const string literals are cast; nothing
  // writes through these pointers.
  char *button_labels[2] = {const_cast<char *>(text::OK), const_cast<char *>(text::CANCEL)};
  UICOM_button_layout_options_t buttons{};
  // Attributes and callback lists live in dialog_s and not in show_dialog's local items, so they
  // still exist when callbacks fire after show_dialog returns.
  MT_element_attributes_s attributes[ITEM_COUNT]{};
  // Each item gets two entries: its callback, then the KVUI_NULL_REASON terminator that attach
  // writes.
  KVUI_cb_list_s callbacks[ITEM_COUNT][2]{};
  // True while show_dialog's MACRO_SUSPEND_ALL is in force; close_dialog clears it, so recording
  // is resumed once even if close runs twice.
  bool suspended = false;
  ~dialog_s() { TEXT_free(label); }
};

struct state_s {
  bool running = false;
  std::string label;
  bool append = false;
  // The callbacks hold a raw pointer to dialog_s. This shared_ptr keeps that object alive after
  // show_dialog returns, until a new dialog replaces it or the session reset drops it.
  std::shared_ptr<dialog_s> dialog;
};
state_s s;
// On a session reset the timer state, including any dialog record, is replaced with a fresh one. A
// running timer is cleared here without stop_timer reporting its totals.
const kvui::session_registration registration{"macro timers", [] { s = state_s{}; }};

const std::string &rule() {
  static const std::string line(RULE_LENGTH, '=');
  return line;
}

void relabel(const char *label) { MB_main_set_label(MACRO_TIMER_BUTTON, label); }

// play_timer_start takes the label between the first and last quote, so embedded quotes survive:
// a"b becomes "a"b", where first is 0 and last is 4, giving a"b back.
std::string quoted(const std::string &label) { return '"' + label + '"'; }

// Totals are reset before the clock starts, so the dialog timing reported at stop covers only this
// timer. For example, label run1 with append set gives the line TIMER START "run1" TRUE.
void start_timer() {
  if constexpr (!kvui::earlier_release)
    UICOM_reset_timer_totals();
  UICLOCK_recordtimer_start();
  std::string line = std::string(text::START) + ' ' + quoted(s.label);
  // The TRUE/FALSE word is added only in the current release; play_timer_start reads it back in
  // the same builds.
  if constexpr (!kvui::earlier_release)
    line += std::string(" ") + (s.append ? text::TRUE_WORD : text::FALSE_WORD);
  MACRO_log_printf("%s", line.c_str());
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (s.append) {
    listUIaddLine(" \n");
    listUIaddLine(rule().c_str());
    listUIaddLine(line.c_str());
    listUIaddLine(rule().c_str());
  }
  // The button now shows "Stop Timer", so the next press goes to stop_timer.
  relabel(text::STOP_LABEL);
}

// When the clock gives no report, nothing is printed, but the label, the running flag and the
// button are still reset below.
void stop_timer() {
  double cpu = 0, elapsed = 0;
  if (UICLOCK_recordtimer_report(true, &cpu, &elapsed)) {
    const std::string totals = std::string(text::STOP) + ' ' + quoted(s.label) +
                               kvui::format(" - total cpu: %6.2f elapsed: %6.2f", cpu, elapsed);
    {
      // MACRO__record_line echoes a LOG_ONLY line to the system log but never writes it into the
      // recording, so the measured times stay out of the macro file.
      MACRO_suspension_guard_s log_only(MACRO_SUSPEND_LOG_ONLY);
      MACRO_log_printf("%s", totals.c_str());
      if constexpr (!kvui::earlier_release) {
        double dialog_elapsed = 0, dialog_cpu = 0;
        UICOM_ask_timer_totals(&dialog_elapsed, &dialog_cpu);
        // Skipped for an empty label, which an unquoted played TIMER START gives, and when both
        // dialog totals are zero.
        if (!s.label.empty() && (dialog_elapsed > 0 || dialog_cpu > 0))
          MACRO_log_printf(text::DIALOG_TIMING, '"', s.label.c_str(), '"', dialog_cpu, dialog_elapsed);
      }
    }
    {
      // FILE_ONLY is written to the recording without an echo. The file gets a bare TIMER STOP
      // "label" that play_timer_stop can replay, with no times baked in.
      MACRO_suspension_guard_s file_only(MACRO_SUSPEND_FILE_ONLY);
      MACRO_log_printf("%s %s", text::STOP, quoted(s.label).c_str());
    }
    std::printf("%s\n", totals.c_str());
    std::fflush(stdout);
    if (s.append) {
      listUIaddLine(rule().c_str());
      listUIaddLine(totals.c_str());
      listUIaddLine(rule().c_str());
      listUIaddLine(" \n");
    }
  }
  s.label.clear();
  s.running = false;
  relabel(text::START_LABEL);
}

// ---- The "Record Timer" dialog ----

void close_dialog(dialog_s &dialog) {
  // Only a dialog that suspended recording resumes it; the flag is cleared first, so a second
  // close does not resume twice.
  if (dialog.suspended) {
    dialog.suspended = false;
    MACRO_resume_record();
  }
  if (dialog.handle != nullptr) {
    // Unmanaged, then deleted. Clearing the handle afterwards lets the timer button open a new
    // dialog.
    MT_unmanage_persistent_dialog(dialog.handle);
    MT_delete_persistent_dialog(dialog.handle);
    dialog.handle = nullptr;
  }
}

// OK or Enter in the label: the timer starts with the label typed.
void accept(DLG_cb_data_s *handle, dialog_s &dialog) {
  KVUI_value_cb_s value{};
  value.reason = KVUI_VALUE_CHANGED_REASON;
  mtAskItemValue(handle, LABEL, &value);
  bool lost = false;
  // typed stays null when the item has no text, which gives an empty label.
  char *typed = value.text_value != nullptr ? TEXT_ask_string(value.text_value, &lost) : nullptr;
  TEXT_free(value.text_value);
  std::string label = typed != nullptr ? typed : "";
  SM_free(typed);
  // The dialog closes before the length check, so a refused label also ends the dialog and
  // recording resumes; the timer then does not start.
  close_dialog(dialog);
  if (label.size() > MAX_LABEL) {
    kvui::note("Timer label longer than %zu characters refused", MAX_LABEL);
    return;
  }
  s.label = std::move(label);
  s.append = dialog.append != 0;
  s.running = true;
  start_timer();
}

int label_entered(DLG_cb_data_s *handle, void *data, void *) {
  accept(handle, *static_cast<dialog_s *>(data));
  // Pressing Enter in the label field accepts the dialog just as OK does.
  return 1;
}

int append_changed(DLG_cb_data_s *, void *data, void *) {
  auto *dialog = static_cast<dialog_s *>(data);
  dialog->append = dialog->append != 0 ? 0 : 1;
  return 1;
}

int button_pressed(DLG_cb_data_s *handle, void *data, void *call_data) {
  auto *dialog = static_cast<dialog_s *>(data);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  if (value != nullptr && value->integer_value == OK_BUTTON)
    accept(handle, *dialog);
  else
    close_dialog(*dialog);
  return 1;
}

void attach(dialog_s &dialog, MT_item_s &item, item_t at, int reason, KVUI_cb_fn_t callback) {
  // Makes the item point at attributes owned by dialog_s, whose callback list passes the dialog
  // itself as data.
  MT_init_element_attributes(&dialog.attributes[at], &item);
  dialog.callbacks[at][0] = {reason, callback, &dialog, 0, 1};
  dialog.callbacks[at][1] = {KVUI_NULL_REASON, nullptr, nullptr, 0, 0};
  dialog.attributes[at].callbacks = dialog.callbacks[at];
  item.attribs = &dialog.attributes[at];
}

void show_dialog() {
  auto dialog = std::make_shared<dialog_s>();
  dialog->label = TEXT_create_string("");
  MT_item_s items[ITEM_COUNT];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  items[LABEL].type = MT_WIDE_STRING;
  items[LABEL].label = text::LABEL_ITEM;
  items[LABEL].data = dialog->label;
  attach(*dialog, items[LABEL], LABEL, KVUI_ACTIVATE_REASON, label_entered);
  // The field's limit matches MAX_LABEL; accept checks again in case longer text gets through.
  dialog->attributes[LABEL].max_string_length = static_cast<std::int32_t>(MAX_LABEL);
  items[APPEND].type = MT_TOGGLE_BUTTON;
  items[APPEND].label = text::APPEND_ITEM;
  items[APPEND].data = &dialog->append;
  // A hot toggle reports each change at once, which append_changed relies on to keep its count of
  // flips right.
  items[APPEND].is_hot = 1;
  attach(*dialog, items[APPEND], APPEND, KVUI_VALUE_CHANGED_REASON, append_changed);
  items[SEPARATOR].type = MT_SEPARATOR;
  MT_init_button_layout_opt_def(&dialog->buttons);
  dialog->buttons.num_options = 2;
  dialog->buttons.labels = dialog->button_labels;
  items[BUTTONS].type = MT_BUTTON_LAYOUT;
  items[BUTTONS].options = &dialog->buttons;
  attach(*dialog, items[BUTTONS], BUTTONS, KVUI_ACTIVATE_REASON, button_pressed);
  MT_attributes_s attributes;
  mtSetDefaultAttributes(&attributes);
  attributes.has_nav_buttons = false;
  dialog->handle = MT_create_persistent_dialog(nullptr, text::TITLE, ITEM_COUNT, items, &attributes, true);
  // On failure the local shared_ptr is the last owner, so the dialog record is freed; s.dialog
  // keeps its old value.
  if (dialog->handle == nullptr)
    return;
  s.dialog = dialog;
  MT_manage_persistent_dialog(dialog->handle);
  // Nothing done in the dialog is recorded; close_dialog resumes recording when the dialog ends
  // either way.
  MACRO_suspend_record_by_type(MACRO_SUSPEND_ALL);
  dialog->suspended = true;
}

} // namespace

// ---- Players ----

void kvui::macro::extensions::play_timer_start(const std::string &line) {
  // A second TIMER START while a timer runs is logged and skipped; the first timer keeps its
  // label.
  if (s.running) {
    ERROR_lprintf(text::NESTED_START, line.c_str());
    return;
  }
  const char *rest = after_two_words(line);
  std::string label = text::BLANK_LABEL;
  bool append = false;
  if (rest != nullptr) {
    const std::string given = rest;
    const std::size_t first = given.find('"');
    const std::size_t last = given.rfind('"');
    // Exactly one quote is a syntax error: for TIMER START "abc, first equals last.
    if (first != std::string::npos && first == last) {
      MACRO_sync_error(text::SYNTAX, nullptr, text::SYNTAX_EXPECTED, line.c_str());
      return;
    }
    // With no quotes the label is empty. For "run 1" TRUE, first is 0 and last is 6, giving run 1.
    label = first == std::string::npos ? std::string() : given.substr(first + 1, last - first - 1);
    if (label.size() > MAX_LABEL) {
      MACRO_sync_error(text::SYNTAX, nullptr, text::SYNTAX_EXPECTED, line.c_str());
      return;
    }
    if constexpr (!kvui::earlier_release) {
      // TRUE is searched for after the closing quote, or in the whole rest when there are no
      // quotes; FOO TRUE then sets append with an empty label.
      const std::size_t after = last == std::string::npos ? 0 : last + 1;
      append = given.find(text::TRUE_WORD, after) != std::string::npos;
    }
  }
  s.label = std::move(label);
  s.append = append;
  s.running = true;
  start_timer();
}

void kvui::macro::extensions::play_timer_stop(const std::string &line) {
  // A stop with no running timer is logged and ignored.
  if (!s.running) {
    ERROR_lprintf(text::NESTED_STOP, line.c_str());
    return;
  }
  stop_timer();
}

// ---- The button and the ends of playback and recording ----

void MACRO__timer_button() {
  // During playback the button does nothing; timers there come only from played lines.
  if (MACRO__is_playback_running())
    return;
  if (s.running) {
    stop_timer();
    return;
  }
  if (s.dialog != nullptr && s.dialog->handle != nullptr)
    return; // the dialog is up already
  show_dialog();
}

void MACRO_timer_shutdown() {
  // Shutdown reports a running timer's totals instead of dropping them.
  if (s.running)
    stop_timer();
}

bool MACRO_is_timer_running() { return s.running; }

void kvui::macro::shutdown_timers() { MACRO_timer_shutdown(); }
