// Private working directories: made new with the owner's permissions only,
// removed through descriptors so that no link inside leads elsewhere.
#include "basesvc/files/private_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"

namespace {

constexpr const char *STEM_PREFIX = "kv";
// Each name is STEM_PREFIX followed by two hex digits per random byte: 2 + 8 × 2 = 18 characters.
constexpr int RANDOM_BYTES = 8;
constexpr mode_t OWNER_ONLY = S_IRWXU;
// The group and other permission bits; a private directory has none of them.
constexpr mode_t OTHERS_BITS = S_IRWXG | S_IRWXO;
// Directories inside a private directory are removed this deep at most.
constexpr int DEEPEST = 64;

// The catalogue is emptied with the session: the texts go in with each
// failure.
int failed(int code) {
  // Both texts are registered at each failure, so whichever code a caller holds has its text.
  ERROR_register_message(CFI_ERR_DIRECTORY_NOT_MADE, "The directory could not be created");
  ERROR_register_message(CFI_ERR_DIRECTORY_NOT_REMOVED, "The directory could not be removed");
  return code;
}

std::string reason(const std::string &path, const char *what, int error) {
  return path + ": " + what + ": " + std::strerror(error);
}

// Empties the directory open at `fd` (which it closes).
bool empty_directory(int fd, const std::string &path, int depth, std::string *message) {
  // On success the DIR owns fd and closedir closes it; on failure fd is closed here.
  DIR *listing = ::fdopendir(fd);
  if (listing == nullptr) {
    *message = reason(path, "cannot be listed", errno);
    ::close(fd);
    return false;
  }
  bool ok = true;
  // readdir returns null both at the end and on an error, so errno is zeroed before each call to
  // tell the two apart after the loop.
  errno = 0;
  while (const dirent *entry = ::readdir(listing)) {
    const char *name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
      continue;
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW: a link is looked at and removed as itself, never followed to what it
    // names.
    if (::fstatat(::dirfd(listing), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      *message = reason(path + "/" + name, "cannot be asked", errno);
      // A failed entry is recorded and skipped while the walk goes on, so the message names the
      // last failure seen.
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      // Past DEEPEST levels nothing is opened and the entry fails with ELOOP, which leaves a very
      // deep tree partly in place rather than recursing without bound.
      const int inner = depth < DEEPEST ? ::openat(::dirfd(listing), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
      // The recursion closes inner, and the inner directory is removed only after it has been
      // emptied.
      if (inner < 0 || !empty_directory(inner, path + "/" + name, depth + 1, message)) {
        if (inner < 0)
          *message = reason(path + "/" + name, "cannot be opened", depth < DEEPEST ? errno : ELOOP);
        ok = false;
        continue;
      }
      if (::unlinkat(::dirfd(listing), name, AT_REMOVEDIR) != 0) {
        ok = false;
        *message = reason(path + "/" + name, "cannot be removed", errno);
      }
    } else if (::unlinkat(::dirfd(listing), name, 0) != 0) {
      ok = false;
      *message = reason(path + "/" + name, "cannot be removed", errno);
    }
    errno = 0;
  }
  if (errno != 0) {
    ok = false;
    *message = reason(path, "cannot be listed", errno);
  }
  ::closedir(listing);
  return ok;
}

} // namespace

int CFI_create_unique_filename(char *name, int size) {
  std::random_device source; // the system's random source
  std::string stem = STEM_PREFIX;
  char hex[3];
  for (int i = 0; i < RANDOM_BYTES; ++i) {
    // Each byte becomes two lowercase hex digits, so every name is "kv" followed by 16 digits.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(source() & 0xFF));
    stem += hex;
  }
  // The size must leave room for the terminating null: 19 bytes at least.
  if (name == nullptr || size < 1 || stem.size() >= static_cast<std::size_t>(size))
    return CFI_ERR_TOO_LONG;
  // Copies the terminating null as well.
  std::memcpy(name, stem.c_str(), stem.size() + 1);
  return 0;
}

int CFI_create_private_directory(const char *path, std::string *message) {
  std::string ignored;
  std::string &why = message != nullptr ? *message : ignored;
  if (path == nullptr || *path == '\0') {
    why = "no directory name";
    return failed(CFI_ERR_DIRECTORY_NOT_MADE);
  }
  // mkdir fails on an existing name, so an existing directory is refused, never taken over.
  if (::mkdir(path, OWNER_ONLY) != 0) {
    why = reason(path, "cannot be created", errno);
    return failed(CFI_ERR_DIRECTORY_NOT_MADE);
  }
  // The umask may have taken bits away, never added any; the owner's are
  // made sure of.
  if (::chmod(path, OWNER_ONLY) != 0) {
    why = reason(path, "cannot be made private", errno);
    ::rmdir(path);
    return failed(CFI_ERR_DIRECTORY_NOT_MADE);
  }
  return 0;
}

bool CFI_is_private_directory(const char *path) {
  struct stat info {};
  // lstat, so a link to a directory does not count; the directory must belong to the effective
  // user and give group and others no bits.
  return path != nullptr && ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & OTHERS_BITS) == 0;
}

int CFI_remove_private_directory(const char *path, std::string *message) {
  std::string ignored;
  std::string &why = message != nullptr ? *message : ignored;
  if (path == nullptr || *path == '\0') {
    why = "no directory name";
    return failed(CFI_ERR_DIRECTORY_NOT_REMOVED);
  }
  // With O_NOFOLLOW, a path that is itself a link fails to open rather than emptying what it
  // points to.
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    why = reason(path, "cannot be opened", errno);
    return failed(CFI_ERR_DIRECTORY_NOT_REMOVED);
  }
  if (!empty_directory(fd, path, 0, &why))
    return failed(CFI_ERR_DIRECTORY_NOT_REMOVED);
  if (::rmdir(path) != 0) {
    why = reason(path, "cannot be removed", errno);
    return failed(CFI_ERR_DIRECTORY_NOT_REMOVED);
  }
  return 0;
}
