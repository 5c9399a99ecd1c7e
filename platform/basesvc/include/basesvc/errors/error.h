// The system log, checking level, assertions, internal errors, the system's
// error exception and the error catalogue.
#pragma once
#include <atomic>
#include <exception>
#include <source_location>
#include <string>

// ---- System log ------------------------------------------------------------
// Appends to the system log (KVUI_SYSLOG, else a file in the temporary
// directory named once per process).
void ERROR_lprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// A trace line: to the system log and to standard output.
void ERROR_trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
const char *ERROR_ask_system_log();
// Test support: while on, log lines are also kept in memory.
void ERROR_capture_log(bool on);
// Fuzzing support: while on, log lines are kept in memory only (a fuzzed
// session's lines are never read back, and a write per line costs more
// than most of its steps).
void ERROR_capture_log_only(bool on);
std::string ERROR_take_captured_log();

// ---- Checking level ---------------------------------------------------------
// Read once from KVUI_CHECKING_LEVEL (0 when unset; a non-numeric value
// falls back to 0 with a log line).
// The level once known, ERROR__LEVEL_UNKNOWN before; asked on nearly every item operation, so
// the known answer is one load where it is asked.
inline constexpr int ERROR__LEVEL_UNKNOWN = -2147483647 - 1;
extern std::atomic<int> ERROR__known_checking_level;
// Reads the environment the first time (slow path of the question below).
int ERROR__read_checking_level();
inline int ERROR_ask_checking_level() {
  const int level = ERROR__known_checking_level.load(std::memory_order_acquire);
  return level != ERROR__LEVEL_UNKNOWN ? level : ERROR__read_checking_level();
}
void ERROR_set_checking_level(int level);

// ---- Assertions and internal errors -----------------------------------------
// Beginnings of the log lines for failed assertions and internal errors; each
// line goes on with the expression or message and " (<file>:<line>)".
inline constexpr char ERROR_assertion_failed_text[] = "*** Assertion failed: ";
inline constexpr char ERROR_internal_error_text[] = "*** Internal error: ";

// Reports "assertion failed" with file, line and expression when the checking
// level is above 0. Never aborts. Returns false.
bool ERROR_check_failed(const char *expression, std::source_location where);
// Reports "assertion failed" with file, line and expression when the checking
// level is above 0 and `ok` is false. Never aborts. Returns `ok`. Inline, as
// checks run on every hot path and nearly all of them hold.
inline bool ERROR_check(bool ok, const char *expression,
                        std::source_location where = std::source_location::current()) {
  return ok || ERROR_check_failed(expression, where);
}
// Unconditional report of a failed assertion.
void ERROR_assertion_failed(const char *file, int line, const char *expression);
// An internal error: written to the system log with its place, reaching
// the file at once (as does a failed assertion's report).
void ERROR_internal(const char *message,
                    std::source_location where = std::source_location::current());
// A note: one line in the system log.
void ERROR_note(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ---- The system's error exception -------------------------------------------
enum ERROR_exception_kind_t { ERROR_KIND_ERROR = 0, ERROR_KIND_ESCAPE = 1 };

class ERROR_exception_s : public std::exception {
public:
  ERROR_exception_s(int code, ERROR_exception_kind_t kind, std::source_location where);
  int code() const noexcept { return code_; }
  ERROR_exception_kind_t kind() const noexcept { return kind_; }
  const char *file() const noexcept { return file_; }
  int line() const noexcept { return line_; }
  bool handled() const noexcept { return handled_; }
  void set_handled(bool handled) noexcept { handled_ = handled; }
  const char *what() const noexcept override;

private:
  int code_;
  ERROR_exception_kind_t kind_;
  const char *file_;
  int line_;
  bool handled_ = false;
  mutable std::string text_;
};

// Raises the system's error with a catalogue code.
[[noreturn]] void ERROR_raise(int code,
                              std::source_location where = std::source_location::current());
// Raises an escape code (restart of the command loop, application change,
// leave task, abort).
[[noreturn]] void ERROR_escape(int code,
                               std::source_location where = std::source_location::current());

// ---- Error catalogue --------------------------------------------------------
// A decoder answers the text of a code in its range, or null.
using ERROR_decoder_fn_t = const char *(*)(int code);
void ERROR_register_decoder_fn(int first_code, int last_code, ERROR_decoder_fn_t decoder);
// The text of a code, or null when no decoder knows it.
const char *ERROR_decode(int code);
// Adds one code's text to the catalogue (replacing an earlier text).
void ERROR_register_message(int code, const char *text);

// An error a callback raised where it could not travel back through the
// code that called it (a windowing layer's own frames): held until the
// application raises it once control is back in its hands. A second error
// held before the first is raised replaces it; the reset for tests forgets
// it.
void ERROR_hold_callback_exception(std::exception_ptr error);
bool ERROR_has_callback_exception();
// Raises the held error and forgets it; nothing when none is held.
void ERROR_throw_callback_exception();

// Test support: forget captured lines, the catalogue and the checking level
// override (the log file stays).
void ERROR__reset_for_tests();
