// Replacing a file whole: a new file beside the file a name stands for
// (through its links), renamed over it once complete. The save goes only
// where opening the name for writing would: the links on the way are
// followed under the rule the kernel applies in shared sticky folders
// (whether or not the kernel's own setting is on, since the kernel is not
// the one following them here), and a file the user may not write is not
// replaced.
#include "basesvc/files/file_replace.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc_internal.h"

namespace {

// As many links as the system itself follows before it gives up.
constexpr int MAX_LINKS = 40;
constexpr int MAX_NAME_TRIES = 100;
constexpr mode_t NEW_FILE_MODE = 0666; // less the process's umask
constexpr mode_t PRIVATE_MODE = 0600;
constexpr mode_t SHARED_STICKY = S_ISVTX | S_IWOTH;
// The new file's name: a fixed prefix and random letters, short enough
// that any name the file system takes can be saved, and not to be guessed
// by someone who would make the name first.
constexpr const char *TEMPORARY_PREFIX = ".kvui-";
constexpr int RANDOM_LETTERS = 12;
constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz234567"; // 32: five bits each
constexpr unsigned LETTER_BITS = 5;
constexpr std::uint64_t LETTER_MASK = (1U << LETTER_BITS) - 1;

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

// The names of a path, pushed so that the first is on top.
void push_names(std::vector<std::string> *names, const std::string &path) {
  std::vector<std::string> in_order;
  for (std::size_t from = 0; from <= path.size();) {
    std::size_t slash = path.find('/', from);
    if (slash == std::string::npos)
      slash = path.size();
    if (slash > from)
      in_order.push_back(path.substr(from, slash - from));
    from = slash + 1;
  }
  names->insert(names->end(), in_order.rbegin(), in_order.rend());
}

std::string joined(const std::string &folder, const std::string &name) {
  if (folder.empty())
    return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The kernel's rule for links in shared folders: a link in a sticky,
// world-writable folder is followed only by its owner or when the folder's
// owner owns it too, so that no other user's link can lead a save there.
bool may_follow(const std::string &folder, const struct stat &link) {
  struct stat facts {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &facts) != 0)
    return false;
  if ((facts.st_mode & SHARED_STICKY) != SHARED_STICKY)
    return true;
  return link.st_uid == ::geteuid() || link.st_uid == facts.st_uid;
}

struct found_s {
  std::string target;
  bool exists = false;
  struct stat facts {};
};

// The file `path` stands for, every link on the way followed the way the
// kernel would for an open: an existing regular file, or a name where none
// exists yet (a new file, or the missing target of a link). The name found
// has no link left in it, so the save's rename goes exactly there.
int find_target(const char *path, found_s *found, std::string *reason) {
  const auto failed = [&](int error) {
    *reason = std::strerror(error);
    return CFI_ERR_NOT_SAVED;
  };
  std::vector<std::string> names;
  push_names(&names, std::string(path) + (std::string_view(path).ends_with('/') ? "." : ""));
  std::string walked = path[0] == '/' ? "/" : ""; // no link in it
  int links = 0;
  while (!names.empty()) {
    const std::string name = names.back();
    names.pop_back();
    const std::string here = joined(walked, name);
    const bool last = names.empty();
    if (name == "." || name == "..") { // the walked part holds no link: its parent is the real one
      walked = here;
      continue;
    }
    struct stat facts {};
    if (::lstat(here.c_str(), &facts) != 0) {
      if (errno != ENOENT || !last)
        return failed(errno);
      found->target = here;
      return 0;
    }
    if (S_ISLNK(facts.st_mode)) {
      if (++links > MAX_LINKS)
        return failed(ELOOP);
      if (!may_follow(walked, facts))
        return failed(EACCES);
      char named[PATH_MAX];
      const ssize_t length = ::readlink(here.c_str(), named, sizeof named - 1);
      if (length < 0)
        return failed(errno);
      if (length == 0)
        return failed(ENOENT);
      named[length] = '\0';
      if (named[0] == '/')
        walked = "/";
      push_names(&names, named);
      continue;
    }
    if (!last) {
      if (!S_ISDIR(facts.st_mode))
        return failed(ENOTDIR);
      walked = here;
      continue;
    }
    if (S_ISREG(facts.st_mode)) {
      found->target = here;
      found->exists = true;
      found->facts = facts;
      return 0;
    }
    *reason = S_ISDIR(facts.st_mode) ? "it is a directory" : "it is not a regular file";
    return CFI_ERR_NOT_A_FILE;
  }
  *reason = "it is a directory"; // the name ends in "/", "." or ".."
  return CFI_ERR_NOT_A_FILE;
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

// Gives the new file the old one's owner and group, or its group alone (a
// user may give a group of its own): false when neither could be given.
bool give_owner(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group) == 0 || ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
}

// The new file takes the owner, group and permissions of the file it
// replaces where the user may give them (the superuser always may, so a
// file it saves stays its owner's, as when written in place); a set-id bit
// goes only with the owner or group it was given for.
void keep_owner_and_mode(int fd, const found_s &old, mode_t mode) {
  struct stat now {};
  if (old.exists && ::fstat(fd, &now) == 0 && (now.st_uid != old.facts.st_uid || now.st_gid != old.facts.st_gid)) {
    give_owner(fd, old.facts.st_uid, old.facts.st_gid);
    if (::fstat(fd, &now) == 0) {
      if (now.st_uid != old.facts.st_uid)
        mode &= ~static_cast<mode_t>(S_ISUID);
      if (now.st_gid != old.facts.st_gid)
        mode &= ~static_cast<mode_t>(S_ISGID);
    }
  }
  if (mode != 0) // the old file's permissions, whatever the umask
    ::fchmod(fd, mode);
}

int create_beside(CFI_replacement_s *r, const found_s &old, mode_t mode, std::string *reason) {
  const std::size_t slash = r->target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : r->target.substr(0, slash + 1);
  for (int tries = 0; tries < MAX_NAME_TRIES; ++tries) {
    r->temporary = folder + TEMPORARY_PREFIX + random_letters();
    r->fd = ::open(r->temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                   mode != 0 ? mode : NEW_FILE_MODE);
    if (r->fd >= 0) {
      keep_owner_and_mode(r->fd, old, mode);
      return 0;
    }
    if (errno != EEXIST)
      break;
  }
  *reason = std::string("creating a new file beside it: ") + std::strerror(errno);
  r->temporary.clear();
  return CFI_ERR_NOT_SAVED;
}

} // namespace

namespace basesvc {

// Async-signal-safe: a signal that ends the process puts a recording in
// place through it too.
void sync_directory_of(const char *path) {
  char directory[PATH_MAX] = ".";
  if (const char *slash = std::strrchr(path, '/'); slash != nullptr) {
    const std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    if (length >= sizeof directory)
      return;
    std::memcpy(directory, path, length);
    directory[length] = '\0';
  }
  const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

} // namespace basesvc

int CFI_begin_replacement(const char *path, CFI_replacement_s *replacement, std::string *message,
                          CFI_file_access_t access) {
  register_texts();
  *replacement = CFI_replacement_s{};
  if (path == nullptr || *path == '\0') {
    replacement->reason = "no file is named";
    return refuse("", CFI_ERR_NOT_SAVED, replacement->reason, message);
  }
  found_s found;
  int code = find_target(path, &found, &replacement->reason);
  replacement->target = found.target;
  // What opening the name for writing checks of the file itself.
  if (code == 0 && found.exists && ::faccessat(AT_FDCWD, found.target.c_str(), W_OK, AT_EACCESS) != 0) {
    replacement->reason = std::strerror(errno);
    code = CFI_ERR_NOT_SAVED;
  }
  mode_t mode = found.exists ? found.facts.st_mode & 07777 : 0;
  if (access == CFI_file_access_t::private_to_owner)
    mode = PRIVATE_MODE;
  if (code == 0)
    code = create_beside(replacement, found, mode, &replacement->reason);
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
  if (step == nullptr)
    check(::rename(replacement->temporary.c_str(), replacement->target.c_str()) == 0,
          "renaming the new file over it");
  if (step != nullptr) {
    ::unlink(replacement->temporary.c_str());
    replacement->reason = std::string(step) + ": " + std::strerror(error);
    return refuse(replacement->target.c_str(), CFI_ERR_NOT_SAVED, replacement->reason, message);
  }
  basesvc::sync_directory_of(replacement->target.c_str());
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
