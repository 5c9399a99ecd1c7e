// The one road of the interaction engine's trace lines. A line is printed
// when the checking level is above 0 and its debug token is on (to the
// error log and standard output), or else while the trace budget that
// GIT_start_trace_budget grants lasts (to the error log only).
#pragma once
#include <cstdarg>

namespace git {

// Whether a line printed through the road spends the budget: the engine's
// lines do, the cursor lines only look at it.
enum class trace_budget_use { spend, look };

// Whether a line under the token would be printed now: lines whose text is
// dear to make ask first, so that nothing is formatted for a line dropped.
bool tracing(const char *token);
// Prints the line under the convention; true when it was printed.
bool vtrace_line(trace_budget_use use, const char *token, const char *format, std::va_list args);
// An engine trace line (spends the budget).
void trace(const char *token, const char *format, ...) __attribute__((format(printf, 2, 3)));
// A cursor trace line (looks at the budget without spending it).
void csr_trace(const char *token, const char *format, ...) __attribute__((format(printf, 2, 3)));

} // namespace git
