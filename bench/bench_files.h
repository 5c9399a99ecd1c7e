// The files a benchmark writes: a scratch folder of the process, removed
// when the process ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench {

// "kvui-bench-<name>-<pid>" in the temporary directory, made at first use.
// It is kept on the heap so that it still stands when the handler that
// removes it runs.
inline const std::filesystem::path &scratch_dir(const char *name) {
  static const std::filesystem::path *dir = [name] {
    auto *made = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("kvui-bench-" + std::string(name) + "-" + std::to_string(getpid())));
    std::filesystem::create_directories(*made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*dir, ignored);
    });
    return made;
  }();
  return *dir;
}

inline void write_file(const std::filesystem::path &path, const std::string &text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace bench
