// Replacing a file whole: a new file beside the file a name stands for
// (through its links), renamed over it once complete. The walk
// (name_walk.cpp) finds the folder and holds it; every step after it goes
// through that folder's descriptor. The new file has a place in the table
// of new files from its making to its rename or removal.
#include "basesvc/files/file_replace.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc_internal.h"
#include "files/name_walk.h"
#include "files/new_files.h"

namespace {

constexpr int MAX_NAME_TRIES = 100;
constexpr mode_t NEW_FILE_MODE = 0666; // less the process's umask
constexpr mode_t PRIVATE_MODE = 0600;
// The new file's name: a fixed prefix and random letters, short enough
// that any name the file system takes can be saved, and not to be guessed
// by someone who would make the name first.
constexpr const char *TEMPORARY_PREFIX = ".kvui-";
constexpr int RANDOM_LETTERS = 12;
constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz234567"; // 32: five bits each
constexpr unsigned LETTER_BITS = 5;
constexpr std::uint64_t LETTER_MASK = (1U << LETTER_BITS) - 1;
constexpr const char *ACCESS_LIST = "system.posix_acl_access";
constexpr const char *USER_ATTRIBUTES = "user.";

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

// Random letters for the new file's name.
std::string random_letters() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    std::random_device device;
    bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  std::string letters;
  for (int i = 0; i < RANDOM_LETTERS; ++i, bits >>= LETTER_BITS)
    letters.push_back(LETTERS[bits & LETTER_MASK]);
  return letters;
}

// What opening the file for writing checks of the file itself: 0 or the
// reason's error number.
int may_write(const basesvc::file_place_s &old) {
  if (::faccessat(old.file, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return errno;
  // A kernel that checks no descriptor: by its name in the folder held.
  return ::faccessat(old.folder, old.leaf.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

// The old file's extended attributes, read through the descriptor the
// walk checked it on (its name under /proc), or, where /proc is missing,
// through one opened by its name in the folder held and checked to be the
// same file: opened for reading, or for writing where reading is refused
// (a file of mode 200, a list that shuts its owner out), since a save
// has checked that the user may write it. Nothing is ever written there.
class old_attributes_s {
public:
  old_attributes_s(int folder, const basesvc::file_place_s &old) {
    char name[64];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", old.file);
    if (::access(name, F_OK) == 0) {
      path_ = name;
      return;
    }
    fd_ = open_same(folder, old, O_RDONLY);
    if (fd_ < 0 && errno == EACCES)
      fd_ = open_same(folder, old, O_WRONLY);
    error_ = fd_ < 0 ? errno : 0;
  }
  ~old_attributes_s() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  old_attributes_s(const old_attributes_s &) = delete;
  old_attributes_s &operator=(const old_attributes_s &) = delete;

  // 0 with the value, ENODATA when the file has none of that name, or the error.
  int get(const char *name, std::vector<char> *value) const {
    return read_sized(value, [&](char *into, std::size_t size) {
      return fd_ >= 0 ? ::fgetxattr(fd_, name, into, size) : ::getxattr(path_.c_str(), name, into, size);
    });
  }
  // 0 with the names, or the error.
  int list(std::vector<std::string> *names) const {
    std::vector<char> all;
    if (const int error = read_sized(&all, [&](char *into, std::size_t size) {
          return fd_ >= 0 ? ::flistxattr(fd_, into, size) : ::listxattr(path_.c_str(), into, size);
        });
        error != 0)
      return error;
    for (std::size_t at = 0; at < all.size(); at += std::strlen(all.data() + at) + 1)
      names->emplace_back(all.data() + at);
    return 0;
  }

private:
  // The file the name stands for in `folder` when it is still the one the
  // walk found (no link followed, no waiting on a pipe), or -1 with errno.
  static int open_same(int folder, const basesvc::file_place_s &old, int access) {
    const int fd = ::openat(folder, old.leaf.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat facts {};
    if (fd >= 0 && (::fstat(fd, &facts) != 0 || facts.st_ino != old.facts.st_ino || facts.st_dev != old.facts.st_dev)) {
      ::close(fd);
      errno = ENOENT;
      return -1;
    }
    return fd;
  }

  template <typename read_fn_t> int read_sized(std::vector<char> *value, read_fn_t read) const {
    if (error_ != 0)
      return error_;
    for (;;) {
      const ssize_t size = read(nullptr, 0);
      if (size < 0)
        return errno;
      value->resize(static_cast<std::size_t>(size));
      const ssize_t got = read(value->data(), value->size());
      if (got >= 0) {
        value->resize(static_cast<std::size_t>(got));
        return 0;
      }
      if (errno != ERANGE) // grown meanwhile: ask again
        return errno;
    }
  }

  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};

std::string cannot_keep(const std::string &what, int error) {
  return "its " + what + " cannot be kept: " + std::strerror(error);
}

// The new file's access control list is the old one's, or none where the
// old file had none: never one the folder's default gave the new file.
bool keep_access_list(int fd, const old_attributes_s &old, bool private_file, std::string *reason) {
  std::vector<char> list;
  int error = private_file ? ENODATA : old.get(ACCESS_LIST, &list);
  if (error == EOPNOTSUPP) // a file system without them
    error = ENODATA;
  if (error == ENODATA) {
    if (::fremovexattr(fd, ACCESS_LIST) == 0 || errno == ENODATA || errno == EOPNOTSUPP)
      return true;
    error = errno;
  } else if (error == 0) {
    if (::fsetxattr(fd, ACCESS_LIST, list.data(), list.size(), 0) == 0)
      return true;
    error = errno;
  }
  *reason = cannot_keep("access control list", error);
  return false;
}

bool keep_user_attributes(int fd, const old_attributes_s &old, std::string *reason) {
  std::vector<std::string> names;
  const int error = old.list(&names);
  if (error == EOPNOTSUPP)
    return true;
  if (error != 0) {
    *reason = cannot_keep("extended attributes", error);
    return false;
  }
  for (const std::string &name : names) {
    if (!name.starts_with(USER_ATTRIBUTES))
      continue;
    std::vector<char> value;
    int failed = old.get(name.c_str(), &value);
    if (failed == ENODATA) // removed meanwhile
      continue;
    if (failed == 0 && ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
      failed = errno;
    if (failed != 0) {
      *reason = cannot_keep("extended attribute " + basesvc::printable(name), failed);
      return false;
    }
  }
  return true;
}

// Gives the new file the old one's owner and group, or its group alone (a
// user may give a group of its own).
void give_owner(int fd, uid_t owner, gid_t group) {
  if (::fchown(fd, owner, group) != 0)
    ::fchown(fd, static_cast<uid_t>(-1), group);
}

// The new file, made private, takes what the old one had that the user
// may give it: its owner and group (the superuser always may, so a file it
// saves stays its owner's, as when written in place), its access control
// list and user attributes, and last its permissions, so that it is never
// set-id before its owner and mode are final; a set-id bit goes only with
// the owner or group it was given for. `folder` holds the old file: the
// walk's descriptor, which the new file's making has taken from `old`.
bool keep_what_it_had(int fd, int folder, const basesvc::file_place_s &old, CFI_file_access_t access,
                      std::string *reason) {
  const bool private_file = access == CFI_file_access_t::private_to_owner;
  mode_t mode = private_file ? PRIVATE_MODE : old.facts.st_mode & 07777;
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_uid != old.facts.st_uid || now.st_gid != old.facts.st_gid)) {
    give_owner(fd, old.facts.st_uid, old.facts.st_gid);
    if (::fstat(fd, &now) == 0) {
      if (now.st_uid != old.facts.st_uid)
        mode &= ~static_cast<mode_t>(S_ISUID);
      if (now.st_gid != old.facts.st_gid)
        mode &= ~static_cast<mode_t>(S_ISGID);
    }
  }
  const old_attributes_s attributes(folder, old);
  if (!keep_access_list(fd, attributes, private_file, reason) || !keep_user_attributes(fd, attributes, reason))
    return false;
  if (::fchmod(fd, mode) != 0) {
    *reason = cannot_keep("permissions", errno);
    return false;
  }
  return true;
}

// Makes the new file in the folder found and gives it its place in the
// table; a signal on this thread waits until it is there. None is made
// once the ending work has begun.
int create_beside(CFI_replacement_s *r, basesvc::file_place_s *place, CFI_file_access_t access, std::string *reason) {
  // A file that replaces another is private until it has what that one
  // had; a file where none stood is made as opening would make it.
  const mode_t mode = place->exists() || access == CFI_file_access_t::private_to_owner ? PRIVATE_MODE : NEW_FILE_MODE;
  const std::size_t slash = place->shown.find_last_of('/');
  const std::string folder_shown = slash == std::string::npos ? "" : place->shown.substr(0, slash + 1);
  basesvc::race_point("file_replace.creating");
  basesvc::signals_held_s held;
  CFI_new_file_slot_s *slot = nullptr;
  if (!basesvc::reserve_new_file(&slot)) {
    *reason = "the session is ending";
    return CFI_ERR_NOT_SAVED;
  }
  for (int tries = 0; tries < MAX_NAME_TRIES; ++tries) {
    r->temporary_name = TEMPORARY_PREFIX + random_letters();
    r->fd = ::openat(place->folder, r->temporary_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     mode);
    if (r->fd >= 0 || errno != EEXIST)
      break;
  }
  if (r->fd < 0) {
    *reason = std::string("creating a new file beside it: ") + std::strerror(errno);
    r->temporary_name.clear();
    if (slot != nullptr)
      basesvc::drop_new_file(slot);
    return CFI_ERR_NOT_SAVED;
  }
  r->folder = place->take_folder();
  r->target_name = place->leaf;
  r->temporary = folder_shown + r->temporary_name;
  r->slot = slot;
  if (slot != nullptr)
    basesvc::publish_new_file(slot, r->folder, r->temporary_name.c_str(), r->target_name.c_str(), r->fd);
  basesvc::race_point("file_replace.made");
  return 0;
}

// The new file's place is given back and the folder let go.
void let_go(CFI_replacement_s *r, bool sync) {
  basesvc::free_replacement(r);
  if (r->folder >= 0) {
    if (sync)
      basesvc::sync_folder(r->folder);
    ::close(r->folder);
  }
  r->folder = -1;
}

} // namespace

int CFI_begin_replacement(const char *path, CFI_replacement_s *replacement, std::string *message,
                          CFI_file_access_t access) {
  register_texts();
  *replacement = CFI_replacement_s{};
  if (path == nullptr || *path == '\0') {
    replacement->reason = "no file is named";
    return refuse("", CFI_ERR_NOT_SAVED, replacement->reason, message);
  }
  basesvc::file_place_s place;
  int code = basesvc::find_file_place(path, &place, &replacement->reason);
  replacement->target = place.shown;
  if (code == 0 && place.exists()) {
    if (const int error = may_write(place); error != 0) {
      replacement->reason = std::strerror(error);
      code = CFI_ERR_NOT_SAVED;
    }
  }
  if (code == 0)
    code = create_beside(replacement, &place, access, &replacement->reason);
  if (code == 0 && place.exists() &&
      !keep_what_it_had(replacement->fd, replacement->folder, place, access, &replacement->reason)) {
    CFI_abandon_replacement(replacement, false);
    code = CFI_ERR_NOT_SAVED;
  }
  return code == 0 ? 0 : refuse(path, code, replacement->reason, message);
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
  basesvc::signals_held_s held;
  if (!basesvc::hold_replacement(replacement)) {
    // The process is ending, and its ending work has settled the file.
    replacement->reason = "the session is ending";
    return refuse(replacement->target.c_str(), CFI_ERR_NOT_SAVED, replacement->reason, message);
  }
  basesvc::race_point("file_replace.renaming");
  if (step == nullptr)
    check(::renameat(replacement->folder, replacement->temporary_name.c_str(), replacement->folder,
                     replacement->target_name.c_str()) == 0,
          "renaming the new file over it");
  if (step != nullptr) {
    replacement->reason = std::string(step) + ": " + std::strerror(error);
    if (::unlinkat(replacement->folder, replacement->temporary_name.c_str(), 0) != 0)
      replacement->reason += "; what was written is left in " +
                             basesvc::printable(replacement->temporary, replacement->temporary.size());
    let_go(replacement, false);
    return refuse(replacement->target.c_str(), CFI_ERR_NOT_SAVED, replacement->reason, message);
  }
  let_go(replacement, true);
  return 0;
}

void CFI_abandon_replacement(CFI_replacement_s *replacement, bool closed) {
  if (!closed && replacement->fd >= 0)
    ::close(replacement->fd);
  replacement->fd = -1;
  basesvc::signals_held_s held;
  if (replacement->folder < 0 || !basesvc::hold_replacement(replacement))
    return; // never begun, or settled by the ending work
  if (!replacement->temporary_name.empty())
    ::unlinkat(replacement->folder, replacement->temporary_name.c_str(), 0);
  let_go(replacement, false);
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
