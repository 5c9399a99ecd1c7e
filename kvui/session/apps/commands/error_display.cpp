// Error codes as the user sees them: decoded texts, the boxes that show
// them, which codes are never shown, and the assertion dialog. Nothing here
// blocks a session without a person: "Enter debugger" is noted in the log.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "commonkit/rtenv.h"
#include "quiln/quiln.h"
#include <kvui/mt_boxes.h>
#include <kvui/uierror.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"
#include "kvui/session/apps/commands/commands_internal.h"

namespace kvui::app {
namespace {

// A buffer must hold more than this to receive "Error number: <code>".
constexpr int kShortestNumberBuffer = 14;
constexpr const char *kHitOkText = "Hit OK to continue";
constexpr const char *kUnknownErrorFormat = "Unknown Error (%d)";
constexpr const char *kDebuggerNote = "Enter debugger requested: no debugger in this session\n";
// The codes the processing box is for.
constexpr int kLastProcessingCode = 66;
// Box responses: the first button answers OK, the second Back.
constexpr int kSecondButton = MT_RESPONSE_BACK;

struct state_s {
  // Set while the assertion dialog is up, so an assertion that fails inside that dialog returns
  // false at once instead of opening a second dialog.
  bool assertion_open = false;
  // The failure kept by record_failure for the command wrappers' completion and for
  // UIERROR_display_last_error; forget_failure resets it, and its code 0 then means there is
  // nothing to show.
  failure_s last;
};
state_s s;
const kvui::session_registration reg{"error display", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Silent means at or below UIERROR_LAST_SILENT_CODE or one of the two named codes;
// UIERROR_process_error shows no box for these and answers false.
bool silent_code(int code) {
  return code <= UIERROR_LAST_SILENT_CODE || code == UIERROR_SILENT_CODE_903 ||
         code == UIERROR_SILENT_CODE_580012;
}

// "Error number: <code>" in at most `room` characters, the words cut first.
std::string number_text(int code, int room) {
  const std::string digits = std::to_string(code);
  // The room left for the words after one space and the digits, never below zero. Example: room 19
  // and code 12345 give cut 19 - 1 - 5 = 13, so at most 13 characters of the words, the space and
  // five digits, 19 in all; if the digits alone overflow the room, cut is 0 and no words are kept.
  const int cut = std::max(0, room - 1 - static_cast<int>(digits.size()));
  return kvui::format("%.*s %d", cut, UIERROR_ERROR_NUMBER_TEXT, code);
}

int show_with_debugger_button(KVUI_MESSAGE_BOX_TYPE kind, const char *title,
                              const char *first_button, const std::vector<std::string> &lines) {
  // The pointers point into `lines`, which lives until the dialog call returns.
  std::vector<const char *> texts;
  for (const std::string &line : lines)
    texts.push_back(line.c_str());
  const MT_BUTTONS_t buttons{{1, 1, 0}, {first_button, UIERROR_DEBUGGER_BUTTON, nullptr}, {0, 0, 0}};
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  const int response = MT_create_message_dialog(title, texts.data(), static_cast<int>(texts.size()),
                                                true, kind, &buttons, &attr);
  // Pressing the second button only writes a log line; the response still goes back to the caller.
  if (response == kSecondButton)
    ERROR_lprintf("%s", kDebuggerNote);
  return response;
}

} // namespace

int show_box(KVUI_MESSAGE_BOX_TYPE kind, const char *title, const char *const *lines, int count) {
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  // No buttons are passed, so the box shows OK only; the dialog's response is returned unchanged.
  return MT_create_message_dialog(title, lines, count, true, kind, nullptr, &attr);
}

int show_box(KVUI_MESSAGE_BOX_TYPE kind, const char *title, const char *line) {
  // The one line is passed as a one-entry array that points at the parameter, which is valid only
  // for this call.
  return show_box(kind, title, &line, 1);
}

std::string decoded_or_unknown(int code) {
  if (const char *text = ERROR_decode(code); text != nullptr)
    return text;
  // A missing catalogue text is logged and goes through a failing ERROR_check before the "Unknown
  // Error" text is built.
  ERROR_lprintf("No error text found for error %d\n", code);
  ERROR_check(false, "false");
  return kvui::format(kUnknownErrorFormat, code);
}

void record_failure(const ERROR_exception_s &error) {
  // Each field is copied into the kept failure, and a null file name becomes "", so the kept
  // failure does not depend on the exception object after the catch.
  s.last = failure_s{error.code(), error.file() != nullptr ? error.file() : "", error.line(),
                     error.what()};
}

const failure_s &last_failure() { return s.last; }

void forget_failure() { s.last = failure_s{}; }

} // namespace kvui::app

using namespace kvui::app;

// A decoded code returns the catalogue's own text and leaves buffer untouched. Otherwise the
// buffer must hold at least 15 characters; the room handed on is length - 1, so the NUL always
// fits. Example: length 15 and code 42 give cut 14 - 1 - 2 = 11.
const char *UIERROR_decode_error(char *buffer, int length, int code) {
  if (const char *text = ERROR_decode(code); text != nullptr)
    return text;
  if (buffer == nullptr || length <= kShortestNumberBuffer)
    return nullptr;
  const std::string text = number_text(code, length - 1);
  std::snprintf(buffer, static_cast<std::size_t>(length), "%s", text.c_str());
  return buffer;
}

void UIERROR_display_last_error(const char *title) {
  const failure_s &failure = last_failure();
  if (failure.code == 0)
    return;
  // In checking sessions each shown failure also leaves a log line with its code and the local
  // time.
  if (kvui::checking()) {
    const std::time_t now = std::time(nullptr);
    char stamp[64] = "";
    std::strftime(stamp, sizeof stamp, "%c", std::localtime(&now));
    ERROR_lprintf("@@@ %d %s\n", failure.code, stamp);
  }
  std::vector<std::string> lines;
  if (title != nullptr) {
    lines.emplace_back(title);
    lines.emplace_back("");
  }
  const char *decoded = ERROR_decode(failure.code);
  // With no catalogue text, the number line is cut to UIERROR_LINE_MAX characters.
  lines.push_back(decoded != nullptr ? decoded : number_text(failure.code, UIERROR_LINE_MAX));
  if (kvui::checking()) {
    lines.push_back(kvui::format("File: %s, Line: %d", failure.file.c_str(), failure.line));
    lines.push_back(failure.text);
    if (inquiln())
      lines.emplace_back("Quiln program terminated abnormally");
  }
  // Before the message toolkit is initialised, the same lines go to the log and no box is shown.
  if (!MT_is_initialized()) {
    ERROR_lprintf("uierror.c: Unable to display error message:\n");
    for (const std::string &line : lines)
      ERROR_lprintf("%s\n", line.c_str());
    return;
  }
  std::vector<const char *> texts;
  for (const std::string &line : lines)
    texts.push_back(line.c_str());
  // The prompt asks for OK while the box is open; afterwards both the prompt and the status area
  // are cleared.
  kvUIupdateMessage(UI_PROMPT_AREA, kHitOkText);
  show_box(ERROR_MB, kHitOkText, texts.data(), static_cast<int>(texts.size()));
  kvUIupdateMessage(UI_PROMPT_AREA, "");
  kvUIupdateMessage(UI_STATUS_AREA, "");
}

bool UIERROR_display_non_modal_error(int count, const char *const *lines) {
  // Outside an interactive session nothing is shown and false is returned, so the caller can
  // report the message another way.
  if (RTENV_ask_env() != RTENV_INTERACTIVE)
    return false;
  MT_create_nonmodal_message("Message", lines, count, true, true, MT_POSITION_CURSOR);
  return true;
}

void UIERROR_display_warning(int code, const char *title) {
  if (code == 0)
    return;
  const std::string text = decoded_or_unknown(code);
  // A code of 0 shows nothing; a null title becomes "Warning".
  show_box(WARNING_MB, title != nullptr ? title : "Warning", text.c_str());
}

bool UIERROR_process_error(int code, int kind, const char *title) {
  // Code 0 or kind none answers true without a box, after checks that flag whichever of the two
  // was the case. False means the error is not shown: an escape or a silent code. True means it
  // counts as shown, and a box appears only when a title is given.
  if (code == 0 || kind == UIERROR_KIND_NONE) {
    ERROR_check(kind != UIERROR_KIND_NONE, "type != ERROR_NO_EXCEPTION");
    ERROR_check(code != 0, "error_code != ERROR_OK");
    return true;
  }
  if (kind == ERROR_KIND_ESCAPE || silent_code(code))
    return false;
  if (title != nullptr) {
    const std::string text = decoded_or_unknown(code);
    show_box(ERROR_MB, title, text.c_str());
  }
  return true;
}

void UIERROR_display_message(int code) {
  // Only codes up to 66 get the "Error Processing" box; for higher codes nothing is shown.
  if (code > kLastProcessingCode)
    return;
  const char *decoded = ERROR_decode(code);
  show_with_debugger_button(INFORMATION_MB, "Error Processing", "OK",
                            {"Error occurred", decoded != nullptr ? decoded : number_text(code, 64)});
}

bool UIERROR_display_assertion_failure(const char *file, int line, const char *expression) {
  if (s.assertion_open || !ATEST_is_interactive())
    return false;
  s.assertion_open = true;
  std::exception_ptr held;
  try {
    show_with_debugger_button(INFORMATION_MB, "Assertion failed", "Continue",
                              {kvui::format("Line: %d, File: %s", line, file != nullptr ? file : ""),
                               expression != nullptr ? expression : ""});
  } catch (const ERROR_exception_s &) {
    // The exception is held so that assertion_open is cleared before it is thrown again; without
    // this, every later assertion would find the flag set and never show a dialog.
    held = std::current_exception();
  }
  s.assertion_open = false;
  if (held)
    std::rethrow_exception(held);
  return false;
}
