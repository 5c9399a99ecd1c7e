// The system log: one plain text file per process, optionally also kept in
// memory for tests. Lines for a file are gathered and written in blocks (a
// write per line cost more than the work most lines report), but the file
// is never more than about a second behind: what is gathered is written
// when the block fills, when the event loop is idle and the last write is
// a moment old or when it is about to wait for the user (the windowing
// layer asks), when a line comes a second or more after the last write, by
// a small thread once a gathered line has waited a second, at once with a
// line that reports an error, when someone asks where the log is, before a
// fork, when the session quits or the process exits, and when a signal ends
// the process. After the exit writer ran, and in a child made by fork
// (which may end by _exit or exec), every line goes at once. Lines for
// standard error go at once, so that they keep their place among the
// process's other messages there.
//
// The file is one writer's at a time (the writer's turn). A thread takes it
// with the log's lock held and signals held back, so that a signal's
// handler never meets a block half written or half counted; the ending
// work of a signal takes it without the lock (the interrupted code may hold
// it), waits only a moment for a write another thread has begun, and keeps
// it: nothing is written beside or after what it writes. Every line reaches
// the file once, whole, in each thread's order.
#include <algorithm>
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
// The longest a gathered line waits for its write (give or take the writer
// thread's shortest nap).
constexpr long long WRITE_WITHIN_MS = 1000;
// The writer thread sleeps at least this long between two looks, however
// often others write the block meanwhile.
constexpr long long WRITER_NAP_MIN_MS = 100;
// An idle pass of the event loop writes gathered lines once the last write
// is this old: often enough for a person following the log, rarely enough
// that a busy loop pays next to nothing for it.
constexpr long long IDLE_WRITE_AFTER_MS = 100;
// How long the ending work waits for a write another thread has begun: a
// stalled disk must not keep the process from ending (the lines are then
// lost, never written twice).
constexpr long ENDING_WAITS_FOR_A_WRITE_MS = 200;
// How long a thread whose line cannot wait in the block waits for the
// process to end while the ending work holds the file.
constexpr long LINE_WAITS_FOR_THE_END_MS = 5000;
// A thread is named by pthread_self(): no system call, and safe in a
// signal handler. No thread is named 0.
constexpr pthread_t NO_WRITER = 0;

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
  // file. The ending work reads only these, never the lock's state.
  char gathered[BLOCK_BYTES];
  std::atomic<std::size_t> committed{0};
  std::atomic<std::size_t> sent{0};
  // The writer's turn: the thread writing, or NO_WRITER.
  std::atomic<pthread_t> writer{NO_WRITER};
  // Set by the ending work: no write begins any more.
  std::atomic<bool> ending{false};
  bool lost_at_the_end = false; // said once on standard error
  bool write_through = false;   // after the exit writer ran; in a forked child
  std::atomic<long long> last_write_ms{0};
  long long gathered_since_ms = 0; // of the oldest line not written
  bool writer_parked = false;      // the writer thread waits with nothing gathered
  std::condition_variable wake;    // the writer thread's, when parked
};

void write_before_fork();
void unlock_after_fork();
void start_the_child_empty();

// Never destroyed: termination functions and static destructors of other
// libraries may still write to the log while the process exits.
LogState &state() {
  static auto *log = [] {
    auto *made = new LogState;
    ::pthread_atfork(write_before_fork, unlock_after_fork, start_the_child_empty);
    return made;
  }();
  return *log;
}

// The log once it is a file: what the ending work and the idle passes reach
// without the lock.
std::atomic<LogState *> g_file_log{nullptr};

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
    basesvc::race_point("system log: a write returned");
    from += static_cast<std::size_t>(written);
    sent.store(from, std::memory_order_release);
  }
  return true;
}

// The writer's turn for a thread that holds the log's lock. Not taken once
// the ending work began (it holds the file for good, or is about to).
// Signals are held back on this thread from before the turn is taken until
// after it is given back, so that a handler here never meets a block half
// written or half counted.
class writer_turn_s {
public:
  explicit writer_turn_s(LogState &log) : log_(log) {
    if (log.ending.load())
      return;
    pthread_t expected = NO_WRITER;
    taken_ = log.writer.compare_exchange_strong(expected, ::pthread_self());
    // The ending work sets `ending` before it asks for the turn: either it
    // sees this thread's turn and waits, or this thread sees `ending`.
    if (taken_ && log.ending.load()) {
      log.writer.store(NO_WRITER);
      taken_ = false;
    }
  }
  ~writer_turn_s() {
    if (taken_)
      log_.writer.store(NO_WRITER, std::memory_order_release);
  }
  writer_turn_s(const writer_turn_s &) = delete;
  writer_turn_s &operator=(const writer_turn_s &) = delete;
  explicit operator bool() const { return taken_; }

private:
  basesvc::signals_held_s held_; // made first, undone last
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

// The ending work holds the file and the process ends in a moment: a line
// that cannot wait in the block waits for that. Should the process go on
// after all (a host's handler did the ending work and returned), the line
// is lost, and standard error says so once.
void wait_for_the_end(LogState &log) {
  if (log.lost_at_the_end)
    return;
  for (long waited = 0; waited < LINE_WAITS_FOR_THE_END_MS; ++waited)
    basesvc::nap_a_millisecond();
  log.lost_at_the_end = true;
  basesvc::write_all(STDERR_FILENO, basesvc::format("The system log \"%s\" was closed when the session "
                                                    "ended at a signal; its later lines are lost\n",
                                                    basesvc::printable(log.path).c_str()));
}

// Writes what is gathered, with the lock held. False when the ending work
// holds the file: the lines stay gathered for it.
bool write_gathered(LogState &log) {
  if (log.committed.load(std::memory_order_relaxed) == 0)
    return true;
  writer_turn_s turn(log);
  if (!turn)
    return false;
  const std::size_t from = log.sent.load(std::memory_order_relaxed);
  const std::size_t to = log.committed.load(std::memory_order_relaxed);
  if (from < to && !write_counted(log.fd, log.gathered, from, to, log.sent))
    report_failed_write(log);
  // Lines the file refused are dropped with their block.
  log.committed.store(0, std::memory_order_release);
  log.sent.store(0, std::memory_order_release);
  log.last_write_ms.store(coarse_now_ms(), std::memory_order_relaxed);
  return true;
}

// A text longer than a block goes straight to the file once the block is
// written; with the lock held.
void write_directly(LogState &log, std::string_view text) {
  writer_turn_s turn(log);
  if (!turn) {
    wait_for_the_end(log);
    return;
  }
  if (!basesvc::write_all(log.fd, text))
    report_failed_write(log);
  log.last_write_ms.store(coarse_now_ms(), std::memory_order_relaxed);
}

// Gathers a text of whole lines; with the lock held.
void gather(LogState &log, std::string_view text, bool now) {
  std::size_t end = log.committed.load(std::memory_order_relaxed);
  if (text.size() > BLOCK_BYTES - end) {
    if (!write_gathered(log)) {
      wait_for_the_end(log);
      return;
    }
    end = 0;
  }
  if (text.size() > BLOCK_BYTES) {
    write_directly(log, text);
    return;
  }
  const long long now_ms = coarse_now_ms();
  if (end == 0) {
    log.gathered_since_ms = now_ms;
    // The writer thread sleeps without a timer while nothing is gathered
    // (and for good once every line goes at once).
    if (!log.write_through && std::exchange(log.writer_parked, false))
      log.wake.notify_one();
  }
  std::memcpy(log.gathered + end, text.data(), text.size());
  log.committed.store(end + text.size(), std::memory_order_release);
  // Should the ending work hold the file, the line stays gathered for it.
  if (now || log.write_through || log.fd == STDERR_FILENO ||
      now_ms - log.last_write_ms.load(std::memory_order_relaxed) >= WRITE_WITHIN_MS)
    write_gathered(log);
}

// ---- Keeping the file current ----

// The ending work's turn: taken at once when free, waited for a moment
// when another thread's write has begun, taken as it is when this thread's
// own write was met by a fault (its count is whole: a write is counted
// right after it returns, with nothing between that could fault).
bool take_turn_at_the_end(LogState &log) {
  const pthread_t me = ::pthread_self();
  for (long waited = 0;; ++waited) {
    pthread_t expected = NO_WRITER;
    if (log.writer.compare_exchange_strong(expected, me) || expected == me)
      return true;
    if (waited >= ENDING_WAITS_FOR_A_WRITE_MS)
      return false;
    basesvc::nap_a_millisecond();
  }
}

// The ending hook: the whole lines gathered since the last write go to the
// file with write(2) alone, and the turn is kept, so that nothing is
// written beside or after them (a write cut short by the process's end
// would leave half a line).
void write_gathered_at_the_end() {
  LogState *log = g_file_log.load(std::memory_order_acquire);
  if (log == nullptr)
    return;
  log->ending.store(true);
  if (!take_turn_at_the_end(*log))
    return; // a stalled write: its lines and those after it are lost, not doubled
  write_counted(log->fd, log->gathered, log->sent.load(std::memory_order_acquire),
                log->committed.load(std::memory_order_acquire), log->sent);
}

std::atomic<bool> g_writer_started{false};

// The writer thread: gathered lines wait about a second at most, even when
// no further line comes to write them. It takes no signal. While nothing is
// gathered it sleeps until a line wakes it; while lines are gathered it
// looks again when the oldest is due, so that lines that come while it
// sleeps cost no wake.
[[noreturn]] void write_in_time() {
  g_writer_started.store(true, std::memory_order_release);
  LogState &log = state();
  std::unique_lock guard(log.lock);
  for (;;) {
    if (log.write_through || log.ending.load() || log.committed.load(std::memory_order_relaxed) == 0) {
      log.writer_parked = true;
      while (log.writer_parked)
        log.wake.wait(guard);
      basesvc::race_point("system log: the writer thread wakes");
      continue;
    }
    const long long left_ms = log.gathered_since_ms + WRITE_WITHIN_MS - coarse_now_ms();
    if (left_ms <= 0) {
      write_gathered(log);
      continue;
    }
    log.wake.wait_for(guard, std::chrono::milliseconds(std::max(left_ms, WRITER_NAP_MIN_MS)));
    basesvc::race_point("system log: the writer thread wakes");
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

// A fork: what is gathered is written first, so that a parent that leaves
// by _exit right after (a daemon's start) loses nothing; the child starts
// empty and writes its own lines at once (it may end by _exit or exec,
// which write nothing, and it has no writer thread).
void write_before_fork() {
  LogState &log = state();
  log.lock.lock();
  write_gathered(log);
}
void unlock_after_fork() { state().lock.unlock(); }
void start_the_child_empty() {
  LogState &log = state();
  log.committed.store(0, std::memory_order_relaxed);
  log.sent.store(0, std::memory_order_relaxed);
  log.writer.store(NO_WRITER, std::memory_order_relaxed);
  log.ending.store(false, std::memory_order_relaxed);
  log.writer_parked = false;
  log.write_through = true;
  log.lock.unlock();
}

// Once, when the log becomes a file; with the lock held.
void keep_the_file_current(LogState &log) {
  log.last_write_ms.store(coarse_now_ms(), std::memory_order_relaxed);
  g_file_log.store(&log, std::memory_order_release);
  static const bool installed = [] {
    std::atexit(write_gathered_at_exit);
    basesvc::add_ending_hook(write_gathered_at_the_end);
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

void ERROR_flush_log_when_idle() {
  LogState *log = g_file_log.load(std::memory_order_acquire);
  if (log == nullptr || log->committed.load(std::memory_order_relaxed) == 0 ||
      coarse_now_ms() - log->last_write_ms.load(std::memory_order_relaxed) < IDLE_WRITE_AFTER_MS)
    return;
  std::lock_guard guard(log->lock);
  write_gathered(*log);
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
