// The message boxes handed to the lower libraries. Until the session has a
// dialog manager, every box takes the path of a box shown before the user
// interface is up: its lines go to the system log and to the terminal, and
// the answer is OK.
#include <cstdio>

#include "basesvc/error.h"
#include "kvui/toolkit/mt_stubs.h"

namespace {

// The value every box in this file answers with.
constexpr int RESPONSE_OK = -2;

// Written to the log once for each box, ahead of its lines; these lines never go to the terminal.
constexpr const char *NOT_UP_LOG_LINES[] = {
    "The Corvane User Interface has not yet initialized\n",
    "or auto test is non-interactive.  The following message\n",
    "will be displayed to the terminal.\n",
};
constexpr const char *NOT_UP_LOG_LINE = "   %s\n";
constexpr const char *NOT_UP_TERMINAL_LINE = "%s\n";

int show_to_terminal(const char *const *lines, int count) {
  for (const char *line : NOT_UP_LOG_LINES)
    ERROR_lprintf("%s", line);
  // A null array adds no lines, but the header lines are still logged. A null entry prints as an
  // empty line, and a count of zero or less prints nothing.
  for (int i = 0; lines && i < count; ++i) {
    const char *line = lines[i] ? lines[i] : "";
    ERROR_lprintf(NOT_UP_LOG_LINE, line);
    // Each line goes to the log indented by three spaces, and to stderr as it is.
    std::fprintf(stderr, NOT_UP_TERMINAL_LINE, line);
  }
  // Flushed so the terminal shows the whole box before the answer returns.
  std::fflush(stderr);
  return RESPONSE_OK;
}

int show_text_to_terminal(const char *text) {
  // The single text is shown as a one-line box; a null text prints as an empty line.
  const char *lines[] = {text};
  return show_to_terminal(lines, 1);
}

} // namespace

// The title, the flag and the buttons are ignored, and the answer is always OK.
int MT__error_dialog(const char *, const char *const *lines, int count, bool,
                     const MT_BUTTONS_t *) {
  return show_to_terminal(lines, count);
}

int MT__information_dialog(const char *, const char *const *lines, int count, bool,
                           const MT_BUTTONS_t *) {
  return show_to_terminal(lines, count);
}

int MT__warning_dialog(const char *, const char *const *lines, int count, bool,
                       const MT_BUTTONS_t *) {
  return show_to_terminal(lines, count);
}

int MT__message_dialog(const char *, const char *const *lines, int count, bool,
                       KVUI_MESSAGE_BOX_TYPE, const MT_BUTTONS_t *) {
  return show_to_terminal(lines, count);
}

int MT__message_list_dialog(const char *, const char *const *lines, int count,
                            KVUI_MESSAGE_BOX_TYPE, const MT_BUTTONS_t *, bool) {
  return show_to_terminal(lines, count);
}

int MT__user_controlled_message_default(const char *, int, const char *, const char *text,
                                        bool) {
  return show_text_to_terminal(text);
}

int MT__user_controlled_message_button_type(const char *, int, const char *, const char *text,
                                            bool, bool) {
  return show_text_to_terminal(text);
}

int MT__user_controlled_message_buttons(const char *, int, const char *, const char *text, bool,
                                        const MT_BUTTONS_t *) {
  return show_text_to_terminal(text);
}
