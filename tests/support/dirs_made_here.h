// Directories a test made, removed at exit when the test could not remove
// them itself.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

// A test's directory goes with its TearDown; one whose test ends the process
// early goes at exit. Only the process that made a directory removes it: a
// death test's child, forked or run afresh, works in its parent's, and may
// end by a signal or _exit, which run nothing.
class dirs_made_here {
public:
  static void add(const std::filesystem::path &dir) {
    static const bool registered = std::atexit(remove_all_left) == 0;
    (void)registered;
    left().push_back({dir, getpid()});
  }
  static void removed(const std::filesystem::path &dir) {
    std::erase_if(left(), [&](const made_s &m) { return m.dir == dir; });
  }

private:
  struct made_s {
    std::filesystem::path dir;
    pid_t by;
  };
  static std::vector<made_s> &left() {
    static auto *dirs = new std::vector<made_s>; // outlives the handlers run at exit
    return *dirs;
  }
  static void remove_all_left() {
    for (const made_s &made : left())
      if (made.by == getpid()) {
        std::error_code ignored;
        std::filesystem::remove_all(made.dir, ignored);
      }
  }
};
