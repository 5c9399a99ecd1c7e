// Replacing a file whole: a new file beside the file a name stands for
// (through its links), renamed over it once complete.
#include "basesvc/files/file_replace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc_internal.h"

namespace {

// As many links as the system itself follows before it gives up.
constexpr int MAX_LINKS = 40;
constexpr int MAX_NAME_TRIES = 100;
constexpr mode_t NEW_FILE_MODE = 0666; // less the process's umask
constexpr mode_t PRIVATE_MODE = 0600;

void register_texts() {
  ERROR_register_message(CFI_ERR_NOT_SAVED, "The file could not be saved");
  ERROR_register_message(CFI_ERR_NOT_A_FILE, "The file could not be saved: the name is not a regular file");
}

int refuse(const char *path, int code, const std::string &reason, std::string *message) {
  if (message != nullptr)
    *message = basesvc::format("%s could not be saved: %s", basesvc::printable(path).c_str(),
                               reason.c_str());
  return code;
}

std::string directory_of(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file `path` stands for, its links followed: an existing regular
// file, or a name where none exists yet (a new file, or the missing target
// of a link). `mode` gets the existing file's permissions (0 for a new one).
int find_target(const char *path, std::string *target, mode_t *mode, std::string *reason) {
  std::string current = path;
  for (int links = 0; links <= MAX_LINKS; ++links) {
    struct stat facts {};
    if (::lstat(current.c_str(), &facts) != 0) {
      if (errno != ENOENT) {
        *reason = std::strerror(errno);
        return CFI_ERR_NOT_SAVED;
      }
      *target = current;
      *mode = 0;
      return 0;
    }
    if (S_ISREG(facts.st_mode)) {
      *target = current;
      *mode = facts.st_mode & 07777;
      return 0;
    }
    if (!S_ISLNK(facts.st_mode)) {
      *reason = S_ISDIR(facts.st_mode) ? "it is a directory" : "it is not a regular file";
      return CFI_ERR_NOT_A_FILE;
    }
    char named[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), named, sizeof named - 1);
    if (length < 0) {
      *reason = std::strerror(errno);
      return CFI_ERR_NOT_SAVED;
    }
    named[length] = '\0';
    current = named[0] == '/' ? std::string(named) : directory_of(current) + "/" + named;
  }
  *reason = std::strerror(ELOOP);
  return CFI_ERR_NOT_SAVED;
}

int create_beside(CFI_replacement_s *r, mode_t mode, std::string *reason) {
  static unsigned counter = 0;
  for (int tries = 0; tries < MAX_NAME_TRIES; ++tries) {
    r->temporary = r->target + ".kvui-new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    r->fd = ::open(r->temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                   mode != 0 ? mode : NEW_FILE_MODE);
    if (r->fd >= 0) {
      if (mode != 0) // the old file's permissions, whatever the umask
        ::fchmod(r->fd, mode);
      return 0;
    }
    if (errno != EEXIST)
      break;
  }
  *reason = std::string("creating a new file beside it: ") + std::strerror(errno);
  r->temporary.clear();
  return CFI_ERR_NOT_SAVED;
}

void sync_directory(const std::string &directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

} // namespace

int CFI_begin_replacement(const char *path, CFI_replacement_s *replacement, std::string *message,
                          CFI_file_access_t access) {
  register_texts();
  *replacement = CFI_replacement_s{};
  if (path == nullptr || *path == '\0')
    return refuse("", CFI_ERR_NOT_SAVED, "no file is named", message);
  std::string reason;
  mode_t mode = 0;
  int code = find_target(path, &replacement->target, &mode, &reason);
  if (access == CFI_file_access_t::private_to_owner)
    mode = PRIVATE_MODE;
  if (code == 0)
    code = create_beside(replacement, mode, &reason);
  return code == 0 ? 0 : refuse(path, code, reason, message);
}

int CFI_finish_replacement(CFI_replacement_s *replacement, bool closed, std::string *message) {
  const char *step = nullptr;
  int error = 0;
  auto check = [&](bool done, const char *what) {
    if (!done && step == nullptr) {
      step = what;
      error = errno;
    }
  };
  if (!closed) {
    check(::fsync(replacement->fd) == 0, "writing the new file");
    check(::close(replacement->fd) == 0, "closing the new file");
  }
  replacement->fd = -1;
  if (step == nullptr)
    check(::rename(replacement->temporary.c_str(), replacement->target.c_str()) == 0,
          "renaming the new file over it");
  if (step != nullptr) {
    ::unlink(replacement->temporary.c_str());
    return refuse(replacement->target.c_str(), CFI_ERR_NOT_SAVED,
                  std::string(step) + ": " + std::strerror(error), message);
  }
  sync_directory(directory_of(replacement->target));
  return 0;
}

void CFI_abandon_replacement(CFI_replacement_s *replacement, bool closed) {
  if (!closed && replacement->fd >= 0)
    ::close(replacement->fd);
  replacement->fd = -1;
  if (!replacement->temporary.empty())
    ::unlink(replacement->temporary.c_str());
}

int CFI_replace_file(const char *path, std::string_view text, std::string *message, CFI_file_access_t access) {
  CFI_replacement_s replacement;
  if (const int code = CFI_begin_replacement(path, &replacement, message, access); code != 0)
    return code;
  if (!basesvc::write_all(replacement.fd, text)) {
    const int error = errno;
    CFI_abandon_replacement(&replacement, false);
    return refuse(path, CFI_ERR_NOT_SAVED, std::string("writing the new file: ") + std::strerror(error),
                  message);
  }
  return CFI_finish_replacement(&replacement, false, message);
}

int CFI_set_aside_file(const char *path, const char *suffix, std::string *aside, std::string *message) {
  constexpr int MAX_ASIDE_NAMES = 1000;
  if (path == nullptr || suffix == nullptr)
    return refuse("", CFI_ERR_NOT_SAVED, "no file is named", message);
  int error = 0;
  for (int number = 0; number < MAX_ASIDE_NAMES; ++number) {
    std::string name = std::string(path) + suffix + (number != 0 ? "." + std::to_string(number) : "");
    if (::renameat2(AT_FDCWD, path, AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      *aside = name;
      return 0;
    }
    error = errno;
    if (error == EINVAL || error == ENOSYS) { // file systems without that rename
      if (::link(path, name.c_str()) == 0) {
        ::unlink(path);
        *aside = name;
        return 0;
      }
      error = errno;
    }
    if (error != EEXIST)
      break;
  }
  return refuse(path, CFI_ERR_NOT_SAVED, std::string("it cannot be renamed: ") + std::strerror(error), message);
}
