// The files a benchmark writes: a scratch folder of the process, removed
// when the process ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench {

// "kvui-bench-<name>-<pid>" in the temporary directory, made at first use;
// the files of one program each ask for a folder of their own. The folders
// are kept on the heap so that they still stand when the handler that
// removes them runs.
inline const std::filesystem::path &scratch_dir(const char *name) {
  using folders_t = std::map<std::string, std::filesystem::path>;
  static folders_t *const dirs = [] {
    auto *made = new folders_t;
    std::atexit([] {
      std::error_code ignored;
      for (const auto &[key, dir] : *dirs)
        std::filesystem::remove_all(dir, ignored);
    });
    return made;
  }();
  const auto [at, added] = dirs->try_emplace(name);
  if (added) {
    at->second = std::filesystem::temp_directory_path() /
                 ("kvui-bench-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(at->second);
  }
  return at->second;
}

// TMPDIR set to `dir` while it lives, then put back as it was: a case that
// sends the temporary files of what it runs into its own folder, and then
// removes that folder, leaves no dangling TMPDIR to the cases after it.
class scoped_tmpdir {
public:
  explicit scoped_tmpdir(const std::filesystem::path &dir) {
    if (const char *old = std::getenv("TMPDIR"); old != nullptr)
      old_ = old;
    had_ = std::getenv("TMPDIR") != nullptr;
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~scoped_tmpdir() {
    if (had_)
      setenv("TMPDIR", old_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  scoped_tmpdir(const scoped_tmpdir &) = delete;
  scoped_tmpdir &operator=(const scoped_tmpdir &) = delete;

private:
  std::string old_;
  bool had_ = false;
};

inline void write_file(const std::filesystem::path &path, const std::string &text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace bench
