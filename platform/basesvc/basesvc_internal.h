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

// Makes the directory entry of a name just put in place reach the disk
// (async-signal-safe).
void sync_directory_of(const char *path);

// ---- Signals that end the process ----
// Work a signal that ends the process must do first. It runs inside the
// signal handler, so it makes async-signal-safe calls only and reads no
// state the interrupted code may be changing halfway.
using ending_hook_fn_t = void (*)();
enum class ending_hook_when_t {
  on_every_signal,         // also when a handler installed before ours takes the signal
  only_when_the_process_ends, // only when the signal's default action follows
};
inline constexpr std::size_t ENDING_HOOKS_MAX = 4;
// Adds a hook (once; hooks run in the order added) and, the first time,
// installs the handler of SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU,
// SIGXFSZ, SIGTERM and the faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT); a signal ignored then stays ignored. False when the table is
// full.
bool add_ending_hook(ending_hook_fn_t hook, ending_hook_when_t when);

// While it lives, the calling thread holds back the ending signals that are
// sent (not the faults): a step that a hook must never meet halfway (a
// block of the log being written, a new file being put in place) completes
// first, and the signal comes right after.
class ending_signals_held_s {
public:
  ending_signals_held_s();
  ~ending_signals_held_s();
  ending_signals_held_s(const ending_signals_held_s &) = delete;
  ending_signals_held_s &operator=(const ending_signals_held_s &) = delete;

private:
  sigset_t before_;
};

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
