// A directory of its own for one test, removed with everything in it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_process.h"

class temp_dir {
public:
  temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvui-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  ~temp_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // The folder of the test's process (test_process.h): the child of a
  // threadsafe death test works in the one its parent made.
  struct of_the_test_process_t {};
  static constexpr of_the_test_process_t of_the_test_process{};
  explicit temp_dir(of_the_test_process_t) : path_(folder_of_the_test_process("kvui-test")) {}
  temp_dir(const temp_dir &) = delete;
  temp_dir &operator=(const temp_dir &) = delete;

  const std::filesystem::path &path() const { return path_; }
  // Writes a file below the directory (making its directories); its path.
  std::filesystem::path write(const std::string &relative, const std::string &contents) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
  }

private:
  std::filesystem::path path_;
};
