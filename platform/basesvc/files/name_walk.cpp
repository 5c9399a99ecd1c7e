// The walk from a name to the folder and file it stands for.
#include "files/name_walk.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "basesvc/files/file_replace.h"

namespace basesvc {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int MAX_LINKS = 40;
constexpr mode_t SHARED_STICKY = S_ISVTX | S_IWOTH;
constexpr int PATH_ONLY = O_PATH | O_CLOEXEC;

// A descriptor closed when it goes.
class descriptor_s {
public:
  explicit descriptor_s(int fd = -1) : fd_(fd) {}
  ~descriptor_s() { reset(-1); }
  descriptor_s(const descriptor_s &) = delete;
  descriptor_s &operator=(const descriptor_s &) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }

private:
  int fd_;
};

// One name of a path; a name with a "/" after it must be a folder.
struct step_s {
  std::string name;
  bool folder_only = false;
};

// The names of a path, pushed so that the first is on top. A link's
// target takes on whether the link itself had to be a folder.
void push_names(std::vector<step_s> *steps, std::string_view path, bool folder_only) {
  std::vector<step_s> in_order;
  for (std::size_t from = 0; from < path.size();) {
    std::size_t slash = path.find('/', from);
    if (slash == std::string_view::npos)
      slash = path.size();
    if (slash > from)
      in_order.push_back({std::string(path.substr(from, slash - from)), slash < path.size()});
    from = slash + 1;
  }
  if (folder_only && !in_order.empty())
    in_order.back().folder_only = true;
  steps->insert(steps->end(), in_order.rbegin(), in_order.rend());
}

std::string joined(const std::string &folder, const std::string &name) {
  if (folder.empty())
    return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The kernel's rule for links in shared folders: a link in a sticky,
// world-writable folder is followed only by its owner or when the folder's
// owner owns it too, so that no other user's link can lead a write there.
bool may_follow(int folder, const struct stat &link) {
  struct stat facts {};
  if (::fstat(folder, &facts) != 0)
    return false;
  if ((facts.st_mode & SHARED_STICKY) != SHARED_STICKY)
    return true;
  return link.st_uid == ::geteuid() || link.st_uid == facts.st_uid;
}

int failed(int error, std::string *reason) {
  *reason = std::strerror(error);
  return CFI_ERR_NOT_SAVED;
}

int not_a_file(place_kind_t kind, file_place_s *place, std::string *reason) {
  place->kind = kind;
  *reason = kind == place_kind_t::folder ? "it is a directory" : "it is not a regular file";
  return CFI_ERR_NOT_A_FILE;
}

} // namespace

file_place_s::~file_place_s() {
  if (folder >= 0)
    ::close(folder);
  if (file >= 0)
    ::close(file);
}

int file_place_s::take_folder() { return std::exchange(folder, -1); }

int find_file_place(const char *path, file_place_s *place, std::string *reason) {
  std::vector<step_s> steps;
  push_names(&steps, path, false);
  const bool absolute = path[0] == '/';
  descriptor_s at(::open(absolute ? "/" : ".", PATH_ONLY | O_DIRECTORY));
  if (at.get() < 0)
    return failed(errno, reason);
  std::string shown = absolute ? "/" : "";
  int links = 0;
  while (!steps.empty()) {
    const step_s step = std::move(steps.back());
    steps.pop_back();
    const bool last = steps.empty();
    const std::string here = joined(shown, step.name);
    if (step.name == "." || step.name == "..") {
      if (step.name == "..") {
        const int up = ::openat(at.get(), "..", PATH_ONLY | O_DIRECTORY);
        if (up < 0)
          return failed(errno, reason);
        at.reset(up);
      }
      shown = here;
      continue;
    }
    descriptor_s found(::openat(at.get(), step.name.c_str(), PATH_ONLY | O_NOFOLLOW));
    struct stat facts {};
    if (found.get() < 0) {
      if (errno != ENOENT || !last)
        return failed(errno, reason);
      // A free name: opening with O_CREAT would make a file there, but
      // not through a trailing "/".
      if (step.folder_only)
        return failed(EISDIR, reason);
      place->folder = at.release();
      place->leaf = step.name;
      place->shown = here;
      return 0;
    }
    if (::fstat(found.get(), &facts) != 0)
      return failed(errno, reason);
    if (S_ISLNK(facts.st_mode)) {
      if (++links > MAX_LINKS)
        return failed(ELOOP, reason);
      if (!may_follow(at.get(), facts))
        return failed(EACCES, reason);
      char named[PATH_MAX];
      const ssize_t length = ::readlinkat(found.get(), "", named, sizeof named - 1);
      if (length < 0)
        return failed(errno, reason);
      if (length == 0)
        return failed(ENOENT, reason);
      named[length] = '\0';
      if (named[0] == '/') {
        at.reset(::open("/", PATH_ONLY | O_DIRECTORY));
        if (at.get() < 0)
          return failed(errno, reason);
        shown = "/";
      }
      push_names(&steps, named, step.folder_only);
      continue;
    }
    if (S_ISDIR(facts.st_mode)) {
      if (last)
        return not_a_file(place_kind_t::folder, place, reason);
      at.reset(found.release());
      shown = here;
      continue;
    }
    if (!last)
      return failed(ENOTDIR, reason);
    if (step.folder_only) // as opening with O_CREAT refuses it
      return failed(EISDIR, reason);
    if (!S_ISREG(facts.st_mode))
      return not_a_file(place_kind_t::other, place, reason);
    place->folder = at.release();
    place->file = found.release();
    place->leaf = step.name;
    place->shown = here;
    place->kind = place_kind_t::regular;
    place->facts = facts;
    return 0;
  }
  return not_a_file(place_kind_t::folder, place, reason); // "/", or a name ending in "." or ".."
}

void sync_folder(int folder) {
  // The walk's descriptor can name the folder but not sync it.
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

int open_for_appending(const char *path, mode_t mode, std::string *why) {
  file_place_s place;
  if (find_file_place(path, &place, why) != 0) {
    if (place.kind == place_kind_t::folder)
      *why = std::strerror(EISDIR); // what opening it says
    return -1;
  }
  // No link: one planted since the walk is refused, not followed.
  const int fd = ::openat(place.folder, place.leaf.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    *why = std::strerror(errno);
    return -1;
  }
  struct stat facts {};
  if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
    ::close(fd);
    *why = "it is not a regular file";
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

} // namespace basesvc
