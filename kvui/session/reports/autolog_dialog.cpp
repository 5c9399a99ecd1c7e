// The internal-error dialog, the recovery-failure box, sending the report
// and opening the data-policy page.
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/errors/autolog.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "kvui/base/session_state.h"
#include <kvui/autolog.h>
#include <kvui/listui.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace {

namespace text {
constexpr const char *TITLE = "Velk";
constexpr const char *SORRY_1 = "We are sorry for the inconvenience. To help us improve our software";
constexpr const char *SORRY_2 =
    "we have prepared an error report which you can send to us automatically now.";
constexpr const char *SEE_DATA = "To see what data this error report contains,";
constexpr const char *SEE_POLICY = "To view our data collection policy on the web,";
constexpr const char *CLICK_HERE = "Click Here";
constexpr const char *DONT_SEND = "Don't Send";
constexpr const char *SEND = "Send Report";
constexpr const char *DONT_BOTHER = "Don't bother me about this error again";
// Each of these four log lines is printed through "%s" and ends in its own newline, so callers add
// nothing to them.
constexpr const char *NOT_SENT = " +++ A report was not sent for this error. +++ \n";
constexpr const char *TRYING = " +++ Trying to send a report for this error... +++ \n";
constexpr const char *FAILED = " +++ Failed to send a report for this error. +++ \n";
constexpr const char *SENT = " +++ Successfully sent a report for this error. +++ \n";
constexpr const char *STATUS_SENDING = "Sending error report now...";
constexpr const char *STATUS_FAILED = "Failed to send error report.";
constexpr const char *STATUS_SENT = "Successfully sent error report.";
// This text is used as the format string itself, with the unexpected demo value as its argument.
constexpr const char *ILLEGAL_DEMO = "Illegal demo value %d\n";
constexpr const char *INVALID_MODE = "Invalid mode passed to error dialog\n";
constexpr const char *RECOVERY_TITLE = "Recovery Failure";
constexpr const char *RECOVERY_BECAUSE = "Error recovery failed because:";
constexpr const char *RECOVERY_FIRST =
    "This occurred attempting to recover from the following error:";
constexpr const char *RECOVERY_CORRUPT =
    "Parts in this session may be corrupt.  Do not save your parts.";
constexpr const char *RECOVERY_RESTART = "Restarting Velk is recommended.";
constexpr const char *RECOVERY_STATUS = "Error recovery failed";
constexpr const char *BROWSER_TITLE = "Browser";
constexpr const char *BROWSER_FAILED = "Unable to start browser.";
constexpr const char *BROWSER_EXPORTED = "Exported file is ";
} // namespace text

// Bitmap and the two lines of each mode.
struct mode_text_s {
  const char *bitmap;
  const char *line1;
  const char *line2;
};
// Row i serves mode AUTOLOG_MODE_CONTINUE + i, so the rows must follow the enum's order from
// AUTOLOG_MODE_CONTINUE through AUTOLOG_MODE_ERRORS, one row per mode.
constexpr mode_text_s mode_texts[] = {
    {"information_large", "Velk has detected an internal error. Your session will continue.",
     "You can safely resume work on the parts you have in this session."},
    {"error_large", "Velk has detected an internal error. Your session will continue.",
     "However, do not save your parts. Restarting Velk is recommended."},
    {"notcircle", "Velk has detected an internal error. Your session will not continue",
     "and is about to close."},
    {"notcircle", "Velk has detected that one or more errors have occurred", "in your session."},
};

// none stands for a dialog that ended without either report button being pressed, and only send
// leads to a report being sent.
enum class choice_t { none, dont_send, send };

struct state_s {
  // This is the mode the next unhandled-error dialog is built for, set through
  // UI_AUTOLOG_set_dialog_mode and forced to AUTOLOG_MODE_CORRUPT by a recovery failure.
  AUTOLOG_dialog_mode_t mode = AUTOLOG_MODE_CONTINUE;
  // AUTOLOG_launch_browser treats a return of 1 from this as success, and any other return or a
  // null value as failure.
  AUTOLOG_browser_fn_t browser = nullptr;
  // end_with writes this while the dialog runs, and run_error_dialog reads it once
  // mtDialogExtended has returned.
  choice_t choice = choice_t::none;
};
state_s s;
// A session reset puts s back to its defaults, so the mode, browser and choice do not carry over
// from the last session.
const kvui::session_registration reg{"error reports", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

} // namespace

// Fills the list window with the current terse report, one list line per file line, and does
// nothing when no report has been written.
void UI_AUTOLOG_view_terse_report() {
  const char *path = AUTOLOG_ask_current_terse_report();
  if (path == nullptr)
    return;
  CFI_text_file_s *opened = nullptr;
  std::string why;
  // If the open fails, the reason goes to the system log and the list window is never opened.
  if (CFI_open_text_file(path, CFI_text_limits_s{}, &opened, &why) != 0) {
    ERROR_lprintf("%s\n", why.c_str());
    return;
  }
  const CFI_text_file_t report(opened);
  LISTUI_manage(true);
  std::string line;
  int code = 0;
  // Reading stops at the first nonzero code, and only CFI_END_OF_FILE counts as a normal end. Any
  // other code is logged with its reason, leaving the lines read so far in the list.
  while ((code = CFI_read_text_line(report.get(), &line, &why)) == 0)
    listUIaddLine(line.c_str());
  if (code != CFI_END_OF_FILE)
    ERROR_lprintf("%s\n", why.c_str());
}

namespace {

// The two Click Here callbacks do not call mtEndDialogCB, unlike end_with, so the error dialog is
// still open when they return.
int see_data(DLG_cb_data_s *, void *, void *) {
  UI_AUTOLOG_view_terse_report();
  return 0;
}

int see_policy(DLG_cb_data_s *, void *, void *) {
  AUTOLOG_launch_browser();
  return 0;
}

// client_data points at one of run_error_dialog's static choice_t constants. The choice is
// recorded before the dialog is ended, so it is already set when mtDialogExtended returns.
int end_with(DLG_cb_data_s *dialog, void *client_data, void *call_data) {
  s.choice = *static_cast<const choice_t *>(client_data);
  return mtEndDialogCB(dialog, nullptr, call_data);
}

using kvui::mt::build::item;

void run_error_dialog(AUTOLOG_dialog_mode_t mode) {
  // For example, AUTOLOG_MODE_CONTINUE selects row 0. A mode outside the range gives null and is
  // reported. If ERROR_internal returns, the dialog is still built, with the error_large bitmap,
  // no first line and an empty second line.
  const mode_text_s *texts = mode >= AUTOLOG_MODE_CONTINUE && mode <= AUTOLOG_MODE_ERRORS
                                 ? &mode_texts[mode - AUTOLOG_MODE_CONTINUE]
                                 : nullptr;
  if (texts == nullptr)
    ERROR_internal(text::INVALID_MODE);
  // This is the same switch value that UI_AUTOLOG_display_recovery_failure sets.
  if (mode == AUTOLOG_MODE_CORRUPT)
    AUTOLOG_set_switch(2);
  // These are static because their addresses are handed to the toolkit as callback client data and
  // must stay valid for as long as the dialog can call back.
  static constexpr choice_t dont_send = choice_t::dont_send, send = choice_t::send;
  // The toggle button writes this, and its value is read only after the dialog has closed.
  int dont_bother = 0;
  std::vector<MT_item_s> items;
  MT_item_s picture = item(MT_PIXMAP, nullptr);
  picture.pixmap = texts != nullptr ? texts->bitmap : "error_large";
  items.push_back(picture);
  if (texts != nullptr)
    items.push_back(item(MT_LABEL, texts->line1));
  items.push_back(item(MT_LABEL, texts != nullptr ? texts->line2 : ""));
  items.push_back(item(MT_SEPARATOR, nullptr));
  items.push_back(item(MT_LABEL, text::SORRY_1));
  items.push_back(item(MT_LABEL, text::SORRY_2));
  items.push_back(item(MT_LABEL, text::SEE_DATA));
  // Positions are kept instead of pointers because later push_back calls can move the vector's
  // elements. The size taken before a push is the index of the item pushed next.
  const std::size_t see_data_item = items.size();
  items.push_back(item(MT_ACTION_BUTTON, text::CLICK_HERE));
  items.push_back(item(MT_LABEL, text::SEE_POLICY));
  const std::size_t see_policy_item = items.size();
  items.push_back(item(MT_ACTION_BUTTON, text::CLICK_HERE));
  items.push_back(item(MT_SEPARATOR, nullptr));
  const std::size_t dont_send_item = items.size();
  items.push_back(item(MT_ACTION_BUTTON, text::DONT_SEND));
  // The Send button is always the item right after Don't Send, which is how the attribute call
  // below finds it as dont_send_item + 1.
  items.push_back(item(MT_ACTION_BUTTON, text::SEND));
  items.push_back(item(MT_TOGGLE_BUTTON, text::DONT_BOTHER, &dont_bother));
  // One call: the toolkit's own attribute arrays hold one call's groups.
  auto *choices = const_cast<choice_t *>(&dont_send);
  auto *sending = const_cast<choice_t *>(&send);
  // Each group gives a count of 1, the button's item, the activate callback, its client data and
  // two zeros, and a final 0 ends the list. The items' addresses are taken only here, after the
  // last push_back, so they do not dangle.
  mtVaAddExtendedAttributes(
      1, &items[see_data_item], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, see_data, nullptr, 0, 0,
      1, &items[see_policy_item], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, see_policy, nullptr, 0, 0,
      1, &items[dont_send_item], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, end_with, choices, 0, 0,
      1, &items[dont_send_item + 1], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, end_with, sending, 0,
      0, 0);

  MT_attributes_s attributes;
  MT_init_attributes(&attributes, AUTOLOG_ERROR_DIALOG_ID);
  attributes.has_nav_buttons = false;
  // The choice is cleared before the dialog so that a dialog closed without pressing either button
  // reads none, and no report is sent.
  s.choice = choice_t::none;
  mtDialogExtended(nullptr, text::TITLE, static_cast<int>(items.size()), items.data(), &attributes);
  // The dont-ask setting is stored whichever way the dialog ended, including when the report was
  // sent.
  AUTOLOG_set_dont_ask(dont_bother != 0);
  if (s.choice == choice_t::send)
    UI_AUTOLOG_send_report();
  else
    ERROR_lprintf("%s", text::NOT_SENT);
}

// Returns the decoded text for code, cut to 127 characters, or "Error code 42" for an unknown code
// 42.
std::string decoded(int code) {
  const char *known = ERROR_decode(code);
  char line[128];
  std::snprintf(line, sizeof line, "%s", known != nullptr ? known : "");
  if (known == nullptr)
    std::snprintf(line, sizeof line, "Error code %d", code);
  return line;
}

} // namespace

// A null browser is allowed, and it makes every launch fall through to the failure box.
void AUTOLOG_register_browser(AUTOLOG_browser_fn_t browser) { s.browser = browser; }

// If the registered browser takes the policy address and returns 1, nothing more happens.
// Otherwise a message box shows the failure and the address, so the user can open it themselves.
void AUTOLOG_launch_browser() {
  if (s.browser != nullptr && s.browser(AUTOLOG_POLICY_ADDRESS) == 1)
    return;
  const std::string exported = std::string(text::BROWSER_EXPORTED) + AUTOLOG_POLICY_ADDRESS;
  const char *lines[] = {text::BROWSER_FAILED, exported.c_str()};
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(text::BROWSER_TITLE, lines, 2, true, ERROR_MB, nullptr, &attr);
}

// The status line is pushed to the screen right away so it shows before the send, which may take
// time. The working indicator covers only the send, and a negative result counts as failure while
// zero or positive counts as success.
void UI_AUTOLOG_send_report() {
  ERROR_lprintf("%s", text::TRYING);
  kvUIupdateMessage(UI_STATUS_AREA, text::STATUS_SENDING);
  kvUIrequestImmediateUpdate();
  MT_set_working_indicator(true);
  const int result = AUTOLOG_send_terse_report();
  MT_set_working_indicator(false);
  ERROR_lprintf("%s", result < 0 ? text::FAILED : text::SENT);
  kvUIupdateMessage(UI_STATUS_AREA, result < 0 ? text::STATUS_FAILED : text::STATUS_SENT);
}

// Returns true only when the error dialog was shown. Sending in demo mode, or skipping the error
// altogether, both return false.
bool UI_AUTOLOG_handle_unhandled_error() {
  bool shown = false;
  const bool marked = AUTOLOG_ask_unhandled_error();
  // A duplicate error is still reported unless dont-ask is also set, so only the two together
  // suppress it. An error that has already been reported is never offered again.
  if (AUTOLOG_ask_switch() != 0 && marked &&
      !(AUTOLOG_ask_duplicate() && AUTOLOG_ask_dont_ask()) && !AUTOLOG_ask_reported()) {
    // A demo value of 2 sends without asking and 1 shows the dialog. Any other value is logged as
    // illegal and the dialog is shown anyway.
    const int value = AUTOLOG_demo_on();
    if (value == 2) {
      UI_AUTOLOG_send_report();
    } else {
      if (value != 1)
        ERROR_lprintf(text::ILLEGAL_DEMO, value);
      run_error_dialog(s.mode);
      shown = true;
    }
    AUTOLOG_set_switch(0);
  }
  // The unhandled-error mark is cleared whenever it was set, even if the error was skipped. The
  // duplicate flag is cleared on every call.
  if (marked)
    AUTOLOG_clear_unhandled_error();
  AUTOLOG_clear_duplicate();
  return shown;
}

// The box shows 5 lines when code equals first_code, or 8 lines when they differ, with the first
// error's text added after a blank line.
void UI_AUTOLOG_display_recovery_failure(int code, int first_code) {
  std::vector<std::string> lines{text::RECOVERY_BECAUSE, decoded(code)};
  if (code != first_code) {
    lines.insert(lines.end(), {"", text::RECOVERY_FIRST, decoded(first_code)});
  }
  lines.insert(lines.end(), {"", text::RECOVERY_CORRUPT, text::RECOVERY_RESTART});
  // The pointers stay valid because lines lives until after the message dialog call.
  std::vector<const char *> pointers;
  for (const std::string &line : lines)
    pointers.push_back(line.c_str());
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(text::RECOVERY_TITLE, pointers.data(), static_cast<int>(pointers.size()),
                           true, ERROR_MB, nullptr, &attr);
  kvUIupdateMessage(UI_STATUS_AREA, text::RECOVERY_STATUS);
  // From now on, unhandled-error dialogs use the corrupt-session text until the mode is changed
  // again.
  s.mode = AUTOLOG_MODE_CORRUPT;
  AUTOLOG_set_switch(2);
}

AUTOLOG_dialog_mode_t UI_AUTOLOG_ask_dialog_mode() { return s.mode; }
void UI_AUTOLOG_set_dialog_mode(AUTOLOG_dialog_mode_t mode) { s.mode = mode; }
