// The process that runs a test: this one, or, in the child of a death test
// of the "threadsafe" style (which runs the test again from its start in a
// new process, so that no thread of the test's process is copied by a
// fork), the one that waits for it. A file named by it is the same in both:
// the child leaves there what the test checks after it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Whether this process is the child of a death test. The threadsafe child
// is told so by its command line: the fixture's set-up runs before the test
// sets the style, which InDeathTestChild() alone reads for the answer.
inline bool in_death_test_child() {
  return testing::internal::InDeathTestChild() || !GTEST_FLAG_GET(internal_run_death_test).empty();
}

inline pid_t test_process_id() { return in_death_test_child() ? getppid() : getpid(); }

// A folder for the test that runs, named by its process: the test's process
// makes it afresh (a folder left by an earlier process of the same number
// goes) and alone removes it; the child of a threadsafe death test works in
// the same one, and so leaves no folder of its own behind when it dies.
// Empty when it cannot be made.
inline std::filesystem::path folder_of_the_test_process(const std::string &prefix) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (prefix + "-of-" + std::to_string(test_process_id()));
  if (in_death_test_child())
    return folder;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return mkdir(folder.c_str(), 0700) == 0 ? folder : std::filesystem::path();
}
