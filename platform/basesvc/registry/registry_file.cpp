// The registry file on disk.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/file_replace.h"
#include "basesvc_internal.h"
#include "registry_file.h"

namespace basesvc::reg {
namespace {

// A non-empty value names the registry file outright and overrides the configuration directory.
constexpr const char *kFileVariable = "KVUI_REGISTRY";
constexpr const char *kFileInConfig = "/kvui/registry.reg";
constexpr const char *kCorruptSuffix = ".corrupt";
// Bounds the tries at ".corrupt" and ".corrupt.1" through ".corrupt.999".
constexpr int kMaxAsideNames = 1000;

// An absolute XDG_CONFIG_HOME wins. Otherwise it uses HOME/.config, with the password entry's home
// used when HOME is unset or empty. Empty when neither gives a directory.
std::string config_directory() {
  const char *xdg = ENV_translate_variable("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') // a relative value is to be ignored
    return xdg;
  const char *home = ENV_translate_variable("HOME");
  if (!home || !*home) {
    const passwd *user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return home && *home ? std::string(home) + "/.config" : std::string();
}

// Reads at most one byte more than the reader accepts, so a huge file is
// recognised without being loaded whole.
bool read_all(int fd, std::string *text) {
  char buffer[65536];
  // Once the text passes kMaxFileSize the loop stops, and parse then rejects it as too large.
  while (text->size() <= kMaxFileSize) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A read cut short by a signal is retried instead of reported.
      if (errno == EINTR)
        continue;
      return false;
    }
    if (got == 0)
      break;
    text->append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// Renames without ever replacing an existing file.
int rename_no_replace(const std::string &from, const std::string &to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return -1;
  // link fails when the target exists, so this fallback never replaces a file either. If unlink
  // then fails, the file keeps both names.
  if (::link(from.c_str(), to.c_str()) != 0) // file systems without that rename
    return -1;
  ::unlink(from.c_str());
  return 0;
}

// Trouble with the registry file at start is told where the user sees it,
// as well as in the system log.
void tell(const std::string &line) {
  log_write(line);
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
}

// Moves a corrupt file to the first free name, such as "registry.reg.corrupt", then
// "registry.reg.corrupt.1". The false result makes the registry unwritable, so the unmoved file is
// not overwritten.
bool set_aside(const std::string &path, const std::string &fault) {
  int error = 0;
  for (int number = 0; number < kMaxAsideNames; ++number) {
    std::string aside = path + kCorruptSuffix + (number ? "." + std::to_string(number) : "");
    if (rename_no_replace(path, aside) == 0) {
      tell(format("Registry file \"%s\" is corrupt, %s; it is kept as \"%s\" and the "
                  "registry starts empty\n",
                       printable(path).c_str(), fault.c_str(), printable(aside).c_str()));
      return true;
    }
    error = errno;
    // Only a taken name moves on to the next number; any other error ends the search.
    if (error != EEXIST)
      break;
  }
  tell(format("Registry file \"%s\" is corrupt, %s; it cannot be kept aside (%s), so the "
              "registry starts empty and this session's changes are not saved\n",
                   printable(path).c_str(), fault.c_str(), std::strerror(error)));
  return false;
}

// Always returns false, so read_file can return it directly to mark the file as not to be written
// over.
bool unreadable(const std::string &path, const char *reason) {
  tell(format("Registry file \"%s\" cannot be read (%s); the registry starts empty and this "
              "session's changes are not saved\n",
                   printable(path).c_str(), reason));
  return false;
}

} // namespace

std::string resolve_file_quietly() {
  const char *named = ENV_translate_variable(kFileVariable);
  if (named && *named)
    return named;
  std::string config = config_directory();
  return config.empty() ? std::string() : config + kFileInConfig;
}

// Resolves exactly as resolve_file_quietly does, but logs when there is no file.
std::string resolve_file() {
  const char *named = ENV_translate_variable(kFileVariable);
  if (named && *named)
    return named;
  std::string config = config_directory();
  if (config.empty()) {
    log_write(format("The registry has no file: neither %s nor a home directory is set; values "
                     "are kept for this session only\n",
                     kFileVariable));
    return {};
  }
  return config + kFileInConfig;
}

// Compares device and inode, so the log is recognised even when reached by another path or a link.
bool is_system_log(int fd) {
  struct stat log_facts {}, facts {};
  return ::stat(ERROR_ask_system_log(), &log_facts) == 0 && ::fstat(fd, &facts) == 0 &&
         log_facts.st_dev == facts.st_dev && log_facts.st_ino == facts.st_ino;
}

bool read_file(const std::string &path, Key &root) {
  // Not blocking: a pipe or a device would keep the open waiting for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR || unreadable(path, std::strerror(errno));
  struct stat facts {};
  std::string text;
  const bool regular = ::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode);
  const bool log = regular && is_system_log(fd);
  const bool read = regular && !log && read_all(fd, &text);
  // errno is saved before close can change it, for the message when reading failed.
  int error = errno;
  ::close(fd);
  if (!regular)
    return unreadable(path, "it is not a regular file");
  if (log)
    return unreadable(path, "it is the system log");
  if (!read)
    return unreadable(path, std::strerror(error));
  std::string fault;
  if (parse(text, root, &fault))
    return true;
  // parse may have filled part of the tree before the fault; it is emptied so the session starts
  // clean.
  root = Key{};
  return set_aside(path, fault);
}

bool replace_file(const std::string &path, const std::string &text) {
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  std::error_code ignored; // a failure shows when the new file is made
  if (!directory.empty())
    std::filesystem::create_directories(directory, ignored);
  std::string why;
  // The replacement is made private to its owner.
  if (CFI_replace_file(path.c_str(), text, &why, CFI_file_access_t::private_to_owner) != 0) {
    log_write(format("Registry file \"%s\" cannot be written (%s); changes are kept in this "
                     "session until the file can be written\n",
                     printable(path).c_str(), why.c_str()));
    return false;
  }
  return true;
}

} // namespace basesvc::reg
