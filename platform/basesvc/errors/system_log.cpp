// The system log: one plain text file per process, every write sent to the
// file at once, optionally also kept in memory for tests.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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
};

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
  if (!basesvc::write_all(log.fd, text) && !log.write_failed && log.fd != STDERR_FILENO) {
    // Said once: every later line would fail the same way.
    log.write_failed = true;
    basesvc::write_all(STDERR_FILENO, basesvc::format("The system log \"%s\" cannot be written (%s); its "
                                             "lines are lost\n",
                                             basesvc::printable(log.path).c_str(),
                                             std::strerror(errno)));
  }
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

const char *ERROR_ask_system_log() {
  LogState &log = state();
  std::lock_guard guard(log.lock);
  if (!log.opened)
    open_log(log);
  return log.path.c_str();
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
