// The interaction engine's trace convention and its budget of lines.
#include "kvui/graphics/events/git_trace.h"

#include <string>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include <kvui/git.h>

namespace {

// Number of lines GIT_start_trace_budget grants.
constexpr int TRACE_BUDGET = 1500;

struct state_s {
  // Lines still allowed without the debug token; zero after a session reset.
  int budget = 0;
};
state_s s;
const kvui::session_registration reg{"graphics interaction traces", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// ERROR_trace writes the error log and standard output, ERROR_lprintf the
// error log alone.
void print(const std::string &line, bool to_standard_output) {
  if (to_standard_output)
    ERROR_trace("%s", line.c_str());
  else
    ERROR_lprintf("%s", line.c_str());
}

} // namespace

namespace git {

// Makes the same tests as vtrace_line without spending anything, so a caller can skip costly
// formatting.
bool tracing(const char *token) {
  return (kvui::checking() && RDEBUG_ask_flag(token, RDEBUG_FLAG_ON)) || s.budget > 0;
}

// An enabled token prints to both outputs and leaves the budget untouched. Example: with budget 1,
// trace prints and leaves 0, and the next trace is dropped; csr_trace at budget 1 prints and
// leaves 1.
bool vtrace_line(trace_budget_use use, const char *token, const char *format, std::va_list args) {
  if (kvui::checking() && RDEBUG_ask_flag(token, RDEBUG_FLAG_ON)) {
    print(kvui::vformat(format, args), true);
    return true;
  }
  if (s.budget <= 0)
    return false;
  if (use == trace_budget_use::spend)
    --s.budget;
  print(kvui::vformat(format, args), false);
  return true;
}

void trace(const char *token, const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  // The va_list is consumed at most once, since vtrace_line formats only on the path that prints.
  vtrace_line(trace_budget_use::spend, token, format, args);
  va_end(args);
}

void csr_trace(const char *token, const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  vtrace_line(trace_budget_use::look, token, format, args);
  va_end(args);
}

} // namespace git

void GIT_start_trace_budget() { s.budget = TRACE_BUDGET; }
bool GIT_trace_budget_left() { return s.budget > 0; }

// Any count may be set; zero or below counts as no budget left.
void GIT__set_trace_budget_for_tests(int lines) { s.budget = lines; }
int GIT__ask_trace_budget_for_tests() { return s.budget; }
