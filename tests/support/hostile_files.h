// Files that are not what a reader expects, made in a test's own folder:
// pipes (FIFOs), device nodes, links; and a watch on calls that may wait
// for ever on a pipe.
#pragma once
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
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
