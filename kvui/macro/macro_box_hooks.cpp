// What message boxes, prompts and confirmations ask of macro recording and
// playback. No macro is recorded or played from a file in this system yet:
// the record hooks write only into the test capture, and playback has no
// recorded answer to give, so the user's answers stand.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "kvui/base/reports.h"
#include <kvui/macro.h>
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace {

struct box_hooks_s {
  int pause_depth = 0;
  bool capturing = false;
  std::vector<std::string> lines;
};
box_hooks_s g_hooks;

void record_line(const std::string &line) {
  if (g_hooks.capturing)
    g_hooks.lines.push_back(line);
}

} // namespace

void MACRO_pause_playback() { ++g_hooks.pause_depth; }

void MACRO_resume_playback() {
  if (g_hooks.pause_depth > 0)
    --g_hooks.pause_depth;
}

bool MACRO_is_paused() { return g_hooks.pause_depth > 0; }

void MACRO_record_message_box(const MACRO_message_box_s *box) {
  if (box == nullptr || box->response == nullptr || MACRO_isPlayback())
    return;
  if (box->toggle != nullptr)
    record_line(kvui::format("%s %d %d", "MESSAGE_BOX", *box->response, *box->toggle));
  else
    record_line(kvui::format("%s %d", "MESSAGE_BOX", *box->response));
  for (int i = 0; box->lines != nullptr && i < box->count; ++i)
    record_line(
        kvui::format("%s %s", "MESSAGE_TEXT", box->lines[i] != nullptr ? box->lines[i] : ""));
}

// Without a macro file there is no next line, so nothing says to skip.
bool MACRO_skip_information_box() { return false; }

void MACRO_record_prompt_dialog(int response, int count, const char *const *labels,
                                const char *const *answers) {
  if (MACRO_isPlayback())
    return;
  record_line(kvui::format("%s %d %d", "PROMPT_DIALOG", response, count));
  for (int i = 0; i < count; ++i) {
    const char *label = labels != nullptr ? labels[i] : nullptr;
    record_line(label != nullptr ? kvui::format("%s %s", "PROMPT_TEXT", label) : "PROMPT_TEXT");
  }
  if (response != -2)
    return;
  for (int i = 0; i < count; ++i) {
    const char *answer = answers != nullptr ? answers[i] : nullptr;
    record_line(answer != nullptr ? kvui::format("%s %s", "PROMPT_ENTRY", answer) : "PROMPT_ENTRY");
  }
}

void MACRO_log_printf(const char *format, ...) {
  if (!g_hooks.capturing || format == nullptr)
    return;
  std::va_list args;
  va_start(args, format);
  record_line(kvui::vformat(format, args));
  va_end(args);
}

void MACRO__capture_record_for_tests(bool on) { g_hooks.capturing = on; }

std::string MACRO__take_recorded_lines_for_tests() {
  std::string all;
  for (const std::string &line : g_hooks.lines)
    all += line + "\n";
  g_hooks.lines.clear();
  return all;
}

void MACRO__reset_box_hooks_for_tests() { g_hooks = box_hooks_s{}; }

namespace {
const kvui::session_registration session_registration{"macro box hooks", MACRO__reset_box_hooks_for_tests};
} // namespace
