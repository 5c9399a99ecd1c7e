// Stands in for macro recording and playback until they are built: nothing is recorded to a file, and only the players built so far (file and directory boxes, toolbar controls) take lines from a played macro file; the nesting the dialog manager relies on is kept.
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/error.h"
#include <kvui/macro.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/macro/macro_lines.h"

// ---- Playback state ----
namespace {

bool g_playing = false;

} // namespace

// Paused playback (a box waiting for the user) reads as no playback.
bool MACRO_isPlayback() { return g_playing && !MACRO_is_paused(); }

void kvui::macro::set_playing(bool playing) { g_playing = playing; }

void MACRO__set_playback_for_tests(bool playing) { kvui::macro::set_playing(playing); }

// Nothing while paused or idle; otherwise the error with the line it was
// met at goes to the system log and the playback ends.
int MACRO_sync_error(const char *what, const char *hint, const char *expected,
                     const char *found) {
  if (!MACRO_isPlayback())
    return 0;
  ERROR_lprintf("Macro playback out of step: %s%s%s%s%s%s%s\n", what, hint ? " " : "",
                hint ? hint : "", expected ? " " : "", expected ? expected : "",
                found ? " " : "", found ? found : "");
  ERROR_lprintf("%s %d. %s\n", "Error at line number", kvui::macro::line_number(),
                "Playback Terminated.");
  kvui::macro::end_playback(kvui::macro::end_reason::out_of_step);
  return 0;
}

// ---- Hooks of the dialog manager: the stack of dialogs whose callbacks run
// under macro control, and nested suspensions of recording ----
namespace {

namespace text {
constexpr const char *INCREMENT_PAST =
    "Attempt to increment macro_recursed_events.count past %d, resetting to 0.";
constexpr const char *DECREMENT_PAST =
    "Attempt to decrement macro_recursed_events.count past 0, resetting to 0.";
constexpr const char *SUSPEND_PAST = "Attempt to suspend macro recording more than %d times.";
} // namespace text

struct hooks_s {
  int recursed_dialogs[MACRO_MAX_RECURSED_EVENTS] = {};
  int recursed_count = 0;
  int suspend_count = 0;
};
hooks_s hooks;

} // namespace

void MACRO_end_user_entry(int, int) {}
void MACRO_reset_user_entry_state() {}
void MACRO_reset_dialogs() {}

void MACRO_increment_cb_flag(int dialog) {
  if (hooks.recursed_count >= MACRO_MAX_RECURSED_EVENTS) {
    char message[128];
    std::snprintf(message, sizeof message, text::INCREMENT_PAST, MACRO_MAX_RECURSED_EVENTS);
    ERROR_internal(message);
    hooks.recursed_count = 0;
    return;
  }
  hooks.recursed_dialogs[hooks.recursed_count++] = dialog;
}

void MACRO_decrement_cb_flag() {
  if (hooks.recursed_count <= 0) {
    ERROR_note("%s", text::DECREMENT_PAST);
    hooks.recursed_count = 0;
    return;
  }
  --hooks.recursed_count;
}

void MACRO_reset_cb_flag() { hooks.recursed_count = 0; }
int MACRO_ask_cb_flag_count() { return hooks.recursed_count; }

void MACRO_suspend_record() { MACRO_suspend_record_by_type(0); }

void MACRO_suspend_record_by_type(int) {
  if (hooks.suspend_count >= MACRO_MAX_RECURSED_EVENTS && ERROR_ask_checking_level() > 0) {
    char message[128];
    std::snprintf(message, sizeof message, text::SUSPEND_PAST, MACRO_MAX_RECURSED_EVENTS);
    ERROR_internal(message);
  }
  ++hooks.suspend_count;
}

void MACRO_resume_record() {
  if (hooks.suspend_count > 0)
    --hooks.suspend_count;
}

int MACRO_ask_suspend_count() { return hooks.suspend_count; }

void MACRO_pb_navigation_button(int *, int *) {}
void MACRO_pb_apply_items(int) {}

void MACRO__reset_dialog_hooks_for_tests() { hooks = hooks_s{}; }

// ---- Hooks of item dispatch and the item operations ----
namespace {
// Raised while the macro engine sets an item value itself.
int value_record_suppressed = 0;
} // namespace

bool MACRO_is_value_record_suppressed() {
  if (value_record_suppressed < 0)
    value_record_suppressed = 0;
  return value_record_suppressed > 0;
}



void MACRO_record_drawing_event(void *, KVUI_descriptor_s *, KVUI_drawing_area_cb_t *) {}

void MACRO_pb_dyn_pop_lines(KVUI_descriptor_s *) {}

void MACRO_record_ask_value_multi_line_text(int, KVUI_descriptor_s *, UICOM_multi_line_text_t *) {}

void MACRO_record_ask_value_colors(int, KVUI_descriptor_s *, int *, int **) {}

void MACRO__set_value_record_suppressed_for_tests(int counter) {
  value_record_suppressed = counter;
}

// ---- Hooks of message boxes, prompts and confirmations: the record hooks
// write only into the test capture, and playback has no recorded answer to
// give, so the user's answers stand ----
namespace {

struct box_hooks_s {
  int pause_depth = 0;
  bool capturing = false;
  std::vector<std::string> lines;
};
box_hooks_s g_hooks;

} // namespace

// A test may keep what is recorded, until recording writes macro files.
void kvui::macro::keep_recorded_line(const std::string &line) {
  if (g_hooks.capturing)
    g_hooks.lines.push_back(line);
}

void MACRO_pause_playback() { ++g_hooks.pause_depth; }

void MACRO_resume_playback() {
  if (g_hooks.pause_depth > 0)
    --g_hooks.pause_depth;
}

bool MACRO_is_paused() { return g_hooks.pause_depth > 0; }

void MACRO__capture_record_for_tests(bool on) { g_hooks.capturing = on; }

std::string MACRO__take_recorded_lines_for_tests() {
  std::string all;
  for (const std::string &line : g_hooks.lines)
    all += line + "\n";
  g_hooks.lines.clear();
  return all;
}

void MACRO__reset_box_hooks_for_tests() { g_hooks = box_hooks_s{}; }

// ---- Hooks of the selection model: the CONTEXT_END handler is kept and is
// what a playback of that line would call ----
namespace {
MACRO_keyword_handler_t g_context_end_handler = nullptr;
} // namespace

MACRO_keyword_handler_t MACRO_set_context_end_handler(MACRO_keyword_handler_t handler) {
  const MACRO_keyword_handler_t previous = g_context_end_handler;
  g_context_end_handler = handler;
  return previous;
}

void MACRO_record_sub_select(int id, const char *text) {
  if (text != nullptr)
    MACRO_log_printf("SUB_SELECT %d %s", id, text);
  else
    MACRO_log_printf("SUB_SELECT %d", id);
}

bool MACRO__play_context_end_for_tests() {
  if (g_context_end_handler == nullptr)
    return false;
  g_context_end_handler("CONTEXT_END");
  return true;
}

namespace {
const kvui::session_registration session_registration{"macro hooks", [] {
  MACRO__set_playback_for_tests(false);
  MACRO__set_value_record_suppressed_for_tests(0);
  MACRO__reset_dialog_hooks_for_tests();
  MACRO__reset_box_hooks_for_tests();
  g_context_end_handler = nullptr;
}};
} // namespace

// ---- Hooks of the toolbar controls: their lines are written through the
// line writer, and their players take the following lines of the played
// macro ----
namespace {

constexpr const char *TOOLBAR_PREFIX = "TBR";
constexpr char COMMENT = '!';
constexpr char QUOTE = '"';

// Words of a macro line are parted by any white space, as when scanned.
bool blank(char c) { return c != '\0' && std::isspace(static_cast<unsigned char>(c)) != 0; }

// The line up to its comment: a "!" outside double quotes.
std::string without_comment(const std::string &line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == QUOTE)
      quoted = !quoted;
    else if (line[i] == COMMENT && !quoted)
      return line.substr(0, i);
  }
  return line;
}

} // namespace

void MACRO_record_tbr_event(const char *text) {
  MACRO_log_printf("%s %s", TOOLBAR_PREFIX, text != nullptr ? text : "");
}

void MACRO__skip_word(const char **cursor) {
  if (cursor == nullptr || *cursor == nullptr) {
    ERROR_internal("Macro Internal error.");
    return;
  }
  const char *at = *cursor;
  while (blank(*at))
    ++at;
  while (*at != '\0' && !blank(*at))
    ++at;
  while (blank(*at))
    ++at;
  *cursor = at;
}

bool MACRO_is_keyword_line(const char *line, const char *keyword, const char **arguments) {
  if (line == nullptr || keyword == nullptr)
    return false;
  while (blank(*line))
    ++line;
  const std::size_t length = std::strlen(keyword);
  if (std::strncmp(line, keyword, length) != 0 || (line[length] != '\0' && !blank(line[length])))
    return false;
  const char *rest = line + length;
  while (blank(*rest))
    ++rest;
  if (arguments != nullptr)
    *arguments = rest;
  return true;
}

bool MACRO__extract_quoted_string(const char *line, char *buffer, int size) {
  if (line == nullptr || buffer == nullptr || size < 1)
    return false;
  const char *first = std::strchr(line, QUOTE);
  const char *last = std::strrchr(line, QUOTE);
  const char *from = line;
  std::size_t length = std::strlen(line);
  bool closed = true;
  if (first != nullptr) {
    closed = last != first;
    from = first + 1;
    length = closed ? static_cast<std::size_t>(last - from) : std::strlen(from);
  }
  length = std::min(length, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, from, length);
  buffer[length] = '\0';
  return closed;
}

// At the end of the macro the playback goes on, so that its player can
// say what it missed.
bool MACRO__read_raw_line(std::string *line) {
  if (!MACRO_isPlayback() || !kvui::macro::has_next_line())
    return false;
  return kvui::macro::read_line(line);
}

bool MACRO__read_line(std::string *line) {
  std::string whole;
  if (!MACRO__read_raw_line(&whole))
    return false;
  if (line != nullptr)
    *line = without_comment(whole);
  return true;
}
