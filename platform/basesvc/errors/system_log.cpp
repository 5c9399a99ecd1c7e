// The system log: one plain text file per process, optionally also kept in
// memory for tests. Lines for a file are gathered and written in blocks (a
// write per line cost more than the work most lines report), but the file
// is never more than a moment behind: what is gathered is written when the
// block fills, when the session waits for the user (the windowing layer
// asks, ERROR_flush_log), when a line comes more than a second after the
// last write, by a small thread when gathered lines have waited a second,
// at once with a line that reports an error, when someone asks where the
// log is, when the session quits or the process exits, and when a signal
// ends the process. After the exit writer ran, and in a child made by
// fork (which may end by _exit or exec), every line goes at once. Lines for
// standard error go at once, so that they keep their place among the
// process's other messages there.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <sys/stat.h>
#include <mutex>
#include <thread>
#include <utility>
#include <unistd.h>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"
#include "basesvc_internal.h"
#include "files/name_walk.h"
#include "registry/registry_file.h"

namespace {

constexpr const char *kStandardErrorName = "(standard error)";

// The gathered lines are written once the next line would not fit.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;
// The longest a gathered line waits for its write.
constexpr std::chrono::milliseconds WRITE_WITHIN{1000};
constexpr long long WRITE_WITHIN_MS = WRITE_WITHIN.count();
// How long a signal handler waits for a write another thread has begun.
constexpr int HANDLER_WAITS = 2000;
constexpr long HANDLER_WAIT_NS = 1000 * 1000;
constexpr int NO_WRITER = 0;

struct LogState {
  std::mutex lock;
  bool opened = false;
  int fd = STDERR_FILENO;
  std::string path = kStandardErrorName;
  bool capturing = false;
  bool file_skipped = false; // while capturing only
  std::string captured;
  bool write_failed = false; // reported once on standard error
  // Gathered lines: appended with the lock held, the end of the last whole
  // line published in `committed`; `sent` is how much of them reached the
  // file. A signal handler reads only these, never the lock's state.
  char gathered[BLOCK_BYTES];
  std::atomic<std::size_t> committed{0};
  std::atomic<std::size_t> sent{0};
  // The thread writing to the file (its id), so that a signal handler
  // never writes a block that is being written.
  std::atomic<int> writer{NO_WRITER};
  bool write_through = false; // after the exit writer ran; in a forked child
  long long last_write_ms = 0;
  std::chrono::steady_clock::time_point gathered_since; // of the oldest line not written
  std::condition_variable wake;                         // the writer thread's
};

void lock_for_fork();
void unlock_after_fork();
void write_through_in_child();

// Never destroyed: termination functions and static destructors of other
// libraries may still write to the log while the process exits.
LogState &state() {
  static auto *log = [] {
    auto *made = new LogState;
    ::pthread_atfork(lock_for_fork, unlock_after_fork, write_through_in_child);
    return made;
  }();
  return *log;
}

// The state a signal handler may reach (set once the log is a file).
std::atomic<LogState *> g_for_signals{nullptr};

// The system log is line oriented: every line ends with its newline.
std::string as_line(std::string text) {
  if (text.empty() || text.back() != '\n')
    text += '\n';
  return text;
}

// Control characters other than the line and tab breaks are shown escaped,
// so that outside text (a script line, a typed value) cannot drive the
// terminal that shows the log.
std::string escaped_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// The registry and the system log are never one file: the log appended to
// the registry would corrupt it.
bool is_registry_file(const std::string &path, int fd) {
  const std::string registry = basesvc::reg::resolve_file_quietly();
  if (registry.empty())
    return false;
  std::error_code ignored;
  if (std::filesystem::weakly_canonical(path, ignored) ==
      std::filesystem::weakly_canonical(registry, ignored))
    return true;
  struct stat log_facts {}, registry_facts {};
  return ::fstat(fd, &log_facts) == 0 && ::stat(registry.c_str(), &registry_facts) == 0 &&
         log_facts.st_dev == registry_facts.st_dev && log_facts.st_ino == registry_facts.st_ino;
}

// Opens the named log for appending: only a regular file (made when
// missing), never waiting on a pipe or a device, and reached under the
// rule a save follows for links (none planted by another user in a shared
// sticky folder). -1 with `why` otherwise.
int open_named_log(const char *named, std::string *why) {
  const int fd = basesvc::open_for_appending(named, 0644, why);
  if (fd < 0)
    return -1;
  if (!is_registry_file(named, fd))
    return fd;
  *why = "it is the registry file";
  ::close(fd);
  return -1;
}

std::string temporary_directory() {
  const char *dir = ENV_translate_variable("TMPDIR");
  return dir && dir[0] == '/' ? dir : "/tmp";
}

constexpr const char *SYSLOG_SUFFIX = ".syslog";

void keep_the_file_current(LogState &log);

// Decides where the log goes; runs once per process, with the lock held.
void open_log(LogState &log) {
  log.opened = true;
  std::string trouble;
  const char *named = ENV_translate_variable("KVUI_SYSLOG");
  if (named && *named) {
    std::string why;
    int fd = open_named_log(named, &why);
    if (fd >= 0) {
      log.fd = fd;
      log.path = named;
      keep_the_file_current(log);
      return;
    }
    trouble = basesvc::format("KVUI_SYSLOG file \"%s\" cannot be opened (%s); ",
                              basesvc::printable(named).c_str(), why.c_str());
  }
  // Named as a system log, so that a later session can play it as a macro.
  std::string name = temporary_directory() + "/kvui-syslog-XXXXXX" + SYSLOG_SUFFIX;
  int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(SYSLOG_SUFFIX)), O_APPEND | O_CLOEXEC);
  if (fd >= 0) {
    log.fd = fd;
    log.path = name;
    keep_the_file_current(log);
  } else if (trouble.empty()) {
    trouble = basesvc::format("The system log cannot be created in \"%s\" (%s); ",
                              temporary_directory().c_str(), std::strerror(errno));
  }
  if (!trouble.empty()) {
    trouble += "the system log is " + (log.fd == STDERR_FILENO ? log.path : "\"" + log.path + "\"") + "\n";
    if (log.fd != STDERR_FILENO)
      basesvc::write_all(STDERR_FILENO, trouble);
    basesvc::write_all(log.fd, trouble);
  }
}

// A clock that costs next to nothing to read, in milliseconds: asked for
// every line.
long long coarse_now_ms() {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes bytes with write(2) alone (safe in a signal handler), counting in
// `sent` what reached the file: false when the file refused them.
bool write_counted(int fd, const char *bytes, std::size_t from, std::size_t to,
                   std::atomic<std::size_t> &sent) {
  while (from < to) {
    const ssize_t written = ::write(fd, bytes + from, to - from);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    from += static_cast<std::size_t>(written);
    sent.store(from, std::memory_order_release);
  }
  return true;
}

// The file is the writing thread's alone while it writes: false when a
// signal handler on another thread writes the gathered lines itself.
// The signals that may wait are held back meanwhile on the writing thread,
// so that their handler never meets a block it half-wrote.
class WriterTurn {
public:
  explicit WriterTurn(LogState &log) : log_(log) {
    int expected = NO_WRITER;
    taken_ = log.writer.compare_exchange_strong(expected, static_cast<int>(::gettid()),
                                                std::memory_order_acq_rel);
  }
  ~WriterTurn() {
    if (taken_)
      log_.writer.store(NO_WRITER, std::memory_order_release);
  }
  WriterTurn(const WriterTurn &) = delete;
  WriterTurn &operator=(const WriterTurn &) = delete;
  explicit operator bool() const { return taken_; }

private:
  basesvc::signals_held_s held_;
  LogState &log_;
  bool taken_ = false;
};

void report_failed_write(LogState &log) {
  if (log.write_failed || log.fd == STDERR_FILENO)
    return;
  // Said once: every later block would fail the same way.
  log.write_failed = true;
  basesvc::write_all(STDERR_FILENO, basesvc::format("The system log \"%s\" cannot be written (%s); its "
                                           "lines are lost\n",
                                           basesvc::printable(log.path).c_str(),
                                           std::strerror(errno)));
}

// Writes what is gathered, with the lock held.
void write_gathered(LogState &log) {
  const std::size_t to = log.committed.load(std::memory_order_relaxed);
  if (to == 0)
    return;
  WriterTurn turn(log);
  if (!turn)
    return; // a handler on another thread writes them: the process ends
  // A signal's handler may have written some of them already.
  const std::size_t from = log.sent.load(std::memory_order_acquire);
  if (from < to && !write_counted(log.fd, log.gathered, from, to, log.sent))
    report_failed_write(log);
  // Lines the file refused are dropped with their block.
  log.committed.store(0, std::memory_order_release);
  log.sent.store(0, std::memory_order_release);
  log.last_write_ms = coarse_now_ms();
}

// A text longer than a block goes straight to the file, after what is
// gathered; with the lock held.
void write_directly(LogState &log, std::string_view text) {
  write_gathered(log);
  WriterTurn turn(log);
  if (!turn)
    return;
  if (!basesvc::write_all(log.fd, text))
    report_failed_write(log);
  log.last_write_ms = coarse_now_ms();
}

// Gathers a text of whole lines; with the lock held.
void gather(LogState &log, std::string_view text, bool now) {
  std::size_t end = log.committed.load(std::memory_order_relaxed);
  if (text.size() > BLOCK_BYTES - end) {
    write_gathered(log);
    end = log.committed.load(std::memory_order_relaxed);
  }
  if (text.size() > BLOCK_BYTES - end) {
    write_directly(log, text);
    return;
  }
  const bool was_empty = end == log.sent.load(std::memory_order_relaxed);
  std::memcpy(log.gathered + end, text.data(), text.size());
  log.committed.store(end + text.size(), std::memory_order_release);
  if (now || log.write_through || log.fd == STDERR_FILENO ||
      coarse_now_ms() - log.last_write_ms >= WRITE_WITHIN_MS) {
    write_gathered(log);
  } else if (was_empty) {
    log.gathered_since = std::chrono::steady_clock::now();
    log.wake.notify_one();
  }
}

// ---- Keeping the file current ----

// A signal ends the process: the whole lines gathered since the last write
// go to the file (write(2) alone, no lock: the lock may be held by the code
// the signal interrupted). A write another thread has begun is waited for,
// a little; one the interrupted code itself was making (a fault within it)
// is not.
void write_gathered_at_a_signal() {
  LogState *log = g_for_signals.load(std::memory_order_acquire);
  if (log == nullptr || log->fd == STDERR_FILENO)
    return;
  const int me = static_cast<int>(::gettid());
  bool taken = false;
  for (int wait = 0; wait < HANDLER_WAITS; ++wait) {
    int expected = NO_WRITER;
    taken = log->writer.compare_exchange_strong(expected, me, std::memory_order_acq_rel);
    if (taken || expected == me)
      break;
    const timespec pause{0, HANDLER_WAIT_NS};
    ::nanosleep(&pause, nullptr);
  }
  const std::size_t to = log->committed.load(std::memory_order_acquire);
  write_counted(log->fd, log->gathered, log->sent.load(std::memory_order_acquire), to, log->sent);
  // The process may go on (a handler installed before ours took the
  // signal): the lines written stay counted as sent.
  if (taken)
    log->writer.store(NO_WRITER, std::memory_order_release);
}

std::atomic<bool> g_writer_started{false};

// The writer thread: gathered lines wait at most a second, even when no
// further line comes to write them. It takes no signal.
[[noreturn]] void write_in_time() {
  g_writer_started.store(true, std::memory_order_release);
  LogState &log = state();
  std::unique_lock guard(log.lock);
  for (;;) {
    if (log.write_through ||
        log.committed.load(std::memory_order_relaxed) == log.sent.load(std::memory_order_relaxed)) {
      log.wake.wait(guard);
      continue;
    }
    const auto due = log.gathered_since + WRITE_WITHIN;
    if (std::chrono::steady_clock::now() < due) {
      log.wake.wait_until(guard, due);
      continue;
    }
    write_gathered(log);
  }
}

void start_writer_thread() {
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    std::thread(write_in_time).detach();
    // Once it runs, the thread takes no lock but the log's: a fork made
    // later never copies a lock it held halfway through its start.
    while (!g_writer_started.load(std::memory_order_acquire))
      std::this_thread::yield();
  } catch (const std::system_error &) {
    // Without it a line goes when a later one comes a second on.
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void write_gathered_at_exit() {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  write_gathered(log);
  // From here on (static destructors, late termination functions) every
  // line is written at once.
  log.write_through = true;
}

// A child made by fork starts without the parent's gathered lines (the
// parent writes them) and writes its own at once, whether the log was
// opened before the fork or not: it may end by _exit or exec, which write
// nothing, and it has no writer thread.
void lock_for_fork() { state().lock.lock(); }
void unlock_after_fork() { state().lock.unlock(); }
void write_through_in_child() {
  LogState &log = state();
  log.committed.store(0, std::memory_order_relaxed);
  log.sent.store(0, std::memory_order_relaxed);
  log.writer.store(NO_WRITER, std::memory_order_relaxed);
  log.write_through = true;
  log.lock.unlock();
}

// Once, when the log becomes a file; with the lock held.
void keep_the_file_current(LogState &log) {
  log.last_write_ms = coarse_now_ms();
  g_for_signals.store(&log, std::memory_order_release);
  static const bool installed = [] {
    std::atexit(write_gathered_at_exit);
    basesvc::add_ending_hook(write_gathered_at_a_signal);
    start_writer_thread();
    return true;
  }();
  (void)installed;
}

void write_line(std::string_view raw, bool now = false) {
  const std::string text = escaped_controls(raw);
  LogState &log = state();
  std::lock_guard guard(log.lock);
  if (log.capturing && log.file_skipped) {
    log.captured.append(text);
    return;
  }
  if (!log.opened)
    open_log(log);
  gather(log, text, now);
  if (log.capturing)
    log.captured.append(text);
}

} // namespace

namespace basesvc {

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string vformat(const char *format, va_list args) {
  if (!format)
    return {};
  va_list count_args;
  va_copy(count_args, args);
  int size = std::vsnprintf(nullptr, 0, format, count_args);
  va_end(count_args);
  if (size <= 0)
    return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string format(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  return text;
}

void log_write(std::string_view text) { write_line(text); }

void log_write_now(std::string_view text) { write_line(text, true); }

std::string printable(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : text.substr(0, limit)) {
    auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  if (text.size() > limit)
    out += "...";
  return out;
}

void reset_log_capture() {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  log.captured.clear();
}

} // namespace basesvc

void ERROR_lprintf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = basesvc::vformat(format, args);
  va_end(args);
  write_line(as_line(std::move(text)));
}

void ERROR_trace(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = as_line(basesvc::vformat(format, args));
  va_end(args);
  write_line(text);
  text = escaped_controls(text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void ERROR_note(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = basesvc::vformat(format, args);
  va_end(args);
  if (text.empty() || text.back() != '\n')
    text += '\n';
  write_line(text);
}

// Whoever asks where the log is may read it: it is made whole first.
const char *ERROR_ask_system_log() {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  if (!log.opened)
    open_log(log);
  write_gathered(log);
  return log.path.c_str();
}

void ERROR_flush_log() {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  write_gathered(log);
}

void ERROR_capture_log(bool on) {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  log.capturing = on;
  log.file_skipped = false;
}

void ERROR_capture_log_only(bool on) {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  log.capturing = on;
  log.file_skipped = on;
}

std::string ERROR_take_captured_log() {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  return std::exchange(log.captured, {});
}

namespace {
std::atomic<int> g_log_file_status{1};
} // namespace

void ERROR_set_log_file_status(int status) { g_log_file_status.store(status != 0 ? 1 : 0); }
int ERROR_ask_log_file_status() { return g_log_file_status.load(); }
