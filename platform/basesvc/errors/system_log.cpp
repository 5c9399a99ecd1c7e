// The system log: one plain text file per process, optionally also kept in
// memory for tests. Lines for a file are gathered and written in blocks (a
// write per line cost more than the work most lines report); what is
// gathered is written when the block fills, when someone asks where the log
// is (to read it), when the session quits or the process exits, and when a
// fatal signal ends the process. Lines for standard error go at once, so
// that they keep their place among the process's other messages there.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <sys/stat.h>
#include <mutex>
#include <utility>
#include <unistd.h>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"
#include "basesvc_internal.h"
#include "registry/registry_file.h"

namespace {

constexpr const char *kStandardErrorName = "(standard error)";

struct LogState {
  std::mutex lock;
  bool opened = false;
  int fd = STDERR_FILENO;
  std::string path = kStandardErrorName;
  bool capturing = false;
  bool file_skipped = false; // while capturing only
  std::string captured;
  bool write_failed = false; // reported once on standard error
  std::string pending;        // gathered lines, written to the file a block at a time
};

// The gathered lines are written once this many bytes wait.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;

// Never destroyed: termination functions and static destructors of other
// libraries may still write to the log while the process exits.
LogState &state() {
  static auto *log = new LogState;
  return *log;
}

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
// missing), never waiting on a pipe or a device. -1 with `why` otherwise.
int open_named_log(const char *named, std::string *why) {
  int fd = ::open(named, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    *why = std::strerror(errno);
    return -1;
  }
  struct stat facts {};
  if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode))
    *why = "it is not a regular file";
  else if (is_registry_file(named, fd))
    *why = "it is the registry file";
  else
    return fd;
  ::close(fd);
  return -1;
}

std::string temporary_directory() {
  const char *dir = ENV_translate_variable("TMPDIR");
  return dir && dir[0] == '/' ? dir : "/tmp";
}

constexpr const char *SYSLOG_SUFFIX = ".syslog";

void write_pending_when_the_process_ends();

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
      write_pending_when_the_process_ends();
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
    write_pending_when_the_process_ends();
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

// Writes what is gathered, with the lock held.
void write_pending(LogState &log) {
  if (log.pending.empty())
    return;
  if (!basesvc::write_all(log.fd, log.pending) && !log.write_failed && log.fd != STDERR_FILENO) {
    // Said once: every later block would fail the same way.
    log.write_failed = true;
    basesvc::write_all(STDERR_FILENO, basesvc::format("The system log \"%s\" cannot be written (%s); its "
                                             "lines are lost\n",
                                             basesvc::printable(log.path).c_str(),
                                             std::strerror(errno)));
  }
  log.pending.clear();
}

// ---- Writing what is gathered when the process ends ----

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM};
struct sigaction g_before[std::size(FATAL_SIGNALS)];

// A fatal signal: what is gathered goes to the file (write(2) alone, no
// lock: the process is ending, and the lock may be held by the code that
// failed), then the signal takes the course it had before.
void on_fatal_signal(int signal, siginfo_t *info, void *) {
  LogState &log = state();
  if (!log.pending.empty() && log.fd != STDERR_FILENO) {
    const char *at = log.pending.data();
    std::size_t left = log.pending.size();
    while (left > 0) {
      const ssize_t written = ::write(log.fd, at, left);
      if (written <= 0)
        break;
      at += written;
      left -= static_cast<std::size_t>(written);
    }
    log.pending.clear();
  }
  for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
    if (FATAL_SIGNALS[i] == signal)
      ::sigaction(signal, &g_before[i], nullptr);
  // A fault comes back when the instruction runs again; a signal that was
  // sent is sent again.
  if (info == nullptr || info->si_code <= 0)
    ::raise(signal);
}

void write_pending_at_exit() {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  write_pending(log);
}

// A child made by fork starts without the parent's gathered lines: the
// parent writes them.
void lock_for_fork() { state().lock.lock(); }
void unlock_after_fork() { state().lock.unlock(); }
void forget_in_child() {
  state().pending.clear();
  state().lock.unlock();
}

// Once, when the log becomes a file.
void write_pending_when_the_process_ends() {
  static const bool installed = [] {
    std::atexit(write_pending_at_exit);
    ::pthread_atfork(lock_for_fork, unlock_after_fork, forget_in_child);
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) {
      struct sigaction action {};
      action.sa_sigaction = on_fatal_signal;
      action.sa_flags = SA_SIGINFO | SA_ONSTACK;
      sigemptyset(&action.sa_mask);
      ::sigaction(FATAL_SIGNALS[i], &action, &g_before[i]);
    }
    return true;
  }();
  (void)installed;
}

void write_line(std::string_view raw) {
  const std::string text = escaped_controls(raw);
  LogState &log = state();
  std::lock_guard guard(log.lock);
  if (log.capturing && log.file_skipped) {
    log.captured.append(text);
    return;
  }
  if (!log.opened)
    open_log(log);
  log.pending.append(text);
  if (log.fd == STDERR_FILENO || log.pending.size() >= BLOCK_BYTES)
    write_pending(log);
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
  write_pending(log);
  return log.path.c_str();
}

void ERROR_flush_log() {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  write_pending(log);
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
