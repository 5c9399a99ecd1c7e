// Helpers shared by the pieces of the system services; not exported.
#pragma once
#include <cstdarg>
#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>

#pragma GCC visibility push(hidden)
namespace basesvc {

// printf into a std::string.
std::string vformat(const char *format, va_list args);
std::string format(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Writes the whole text to `fd`, going on after interrupted writes; false,
// with errno set, when it could not be written whole.
bool write_all(int fd, std::string_view text);

// Writes `text` to the system log exactly as it stands, gathered with the
// lines before it.
void log_write(std::string_view text);
// The same for a line that reports an error: what is gathered and the line
// reach the file at once (a crash right after loses nothing).
void log_write_now(std::string_view text);

// ---- Signals that end the process ----
// Work that must reach the disk before the process goes: the system log's
// gathered lines, a running recording kept, new files removed. A hook runs
// once per process, on whatever thread the signal landed (or the host's
// own handler called SYS_end_at_signal), inside a signal handler: it makes
// async-signal-safe calls only, reads no state the interrupted code may be
// changing halfway, and waits for another thread only a bounded time. The
// process ends right after the hooks ran.
using ending_hook_fn_t = void (*)();
inline constexpr std::size_t ENDING_HOOKS_MAX = 4;
// Adds a hook (once; hooks run in the order added) and, the first time,
// installs the library's handler on every signal whose default action ends
// the process (the real-time ones included) and whose disposition is still
// the default; a signal the host handles or ignores stays the host's. The
// handler runs the hooks, then takes the signal's default action. False
// when the table is full.
bool add_ending_hook(ending_hook_fn_t hook);

// While it lives, the calling thread holds back every signal that can be
// held (not one raised by an instruction: a fault, a trap, a system call
// refused by a sandbox, which the kernel would deliver at once anyway): a
// step the ending work must never meet halfway on this thread (a block
// being written and counted, a new file put in place) completes first, and
// the signal comes right after. Two system calls: for steps, not lines.
class signals_held_s {
public:
  signals_held_s();
  ~signals_held_s();
  signals_held_s(const signals_held_s &) = delete;
  signals_held_s &operator=(const signals_held_s &) = delete;

private:
  sigset_t before_;
};

// A named point where a race with another thread or a signal can be made
// to happen in a test (BASE__set_race_point_for_tests); nothing otherwise.
// Async-signal-safe.
void race_point(const char *where);

// Sleeps a millisecond: the step of the ending work's bounded waits for
// another thread (async-signal-safe).
void nap_a_millisecond();

// Outside text made safe to quote in one log line: control characters become
// '?' and the text is cut at `limit` bytes.
std::string printable(std::string_view text, std::size_t limit = 200);

// Closes a directory listing unit of fm1060: false when the unit is not one.
bool close_listing(int unit);
// Forgets every listing (session reset).
void reset_listings();

// Pieces of ERROR__reset_for_tests.
void reset_log_capture();
void reset_checking_level();
void reset_callback_exception();
void reset_catalogue();

} // namespace basesvc
#pragma GCC visibility pop
