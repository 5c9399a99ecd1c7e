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

inline void write_file(const std::filesystem::path &path, const std::string &text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace bench
