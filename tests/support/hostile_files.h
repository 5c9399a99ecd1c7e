// Files that are not what a reader expects, made in a test's own folder:
// pipes (FIFOs), device nodes, links, names a save must refuse; and a
// watch on calls that may wait for ever on a pipe.
#pragma once
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace hostile {

inline bool make_fifo(const std::filesystem::path &path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// A character device that reads zeros for ever, like the system's own; only
// root may make one, so the caller skips its case otherwise.
inline bool make_zero_device(const std::filesystem::path &path) {
  constexpr unsigned ZERO_MAJOR = 1, ZERO_MINOR = 5;
  return ::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0600, makedev(ZERO_MAJOR, ZERO_MINOR)) == 0;
}

// A user of the system by name: false when there is none.
inline bool user_ids(const char *name, uid_t *uid, gid_t *gid) {
  const passwd *entry = ::getpwnam(name);
  if (entry == nullptr)
    return false;
  *uid = entry->pw_uid;
  *gid = entry->pw_gid;
  return true;
}

// A name in `folder` that a save by this process must refuse with
// "Permission denied", and the file that must then stay as it is. For the
// superuser (who may write any file) it is a link that the user daemon
// planted in a shared sticky folder of the user nobody, naming a file of
// the test's; for anyone else it is a read-only file of its own. False
// when it cannot be made (the superuser without those users).
struct unsaveable_s {
  std::filesystem::path name;
  std::filesystem::path kept;
};
inline bool make_unsaveable_name(const std::filesystem::path &folder, const std::string &leaf, unsaveable_s *out) {
  constexpr mode_t SHARED_STICKY = 01777, READ_ONLY = 0444;
  out->kept = folder / ("kept-" + leaf);
  std::ofstream(out->kept) << "kept\n";
  if (::geteuid() != 0) {
    out->name = folder / leaf;
    std::filesystem::rename(out->kept, out->name);
    out->kept = out->name;
    return ::chmod(out->name.c_str(), READ_ONLY) == 0;
  }
  uid_t nobody = 0, daemon = 0;
  gid_t nobody_group = 0, daemon_group = 0;
  if (!user_ids("nobody", &nobody, &nobody_group) || !user_ids("daemon", &daemon, &daemon_group))
    return false;
  const std::filesystem::path shared = folder / "shared";
  std::error_code ignored;
  std::filesystem::create_directory(shared, ignored);
  out->name = shared / leaf;
  return ::chown(shared.c_str(), nobody, nobody_group) == 0 && ::chmod(shared.c_str(), SHARED_STICKY) == 0 &&
         ::symlink(out->kept.c_str(), out->name.c_str()) == 0 &&
         ::lchown(out->name.c_str(), daemon, daemon_group) == 0;
}

// Runs `call` and answers whether it came back by itself within a few
// seconds. A call blocked on the pipe `fifo` is then released (a
// writer comes and goes, so its open returns and it reads an empty pipe),
// so a failing test ends instead of hanging.
inline bool returns_without_waiting(const std::filesystem::path &fifo, const std::function<void()> &call) {
  constexpr auto PATIENCE = std::chrono::seconds(5);
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(PATIENCE) == std::future_status::ready) {
    done.get();
    return true;
  }
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
      ::close(writer);
  }
  done.get();
  return false;
}

} // namespace hostile
