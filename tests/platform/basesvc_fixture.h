// A clean system-services state for each test: a private registry file in a
// fresh directory, the system log captured, every resettable state reset.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/session/clock.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "dirs_made_here.h"
#include "test_process.h"

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name))
      old_ = old;
    else
      had_ = false;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  std::string name_;
  std::string old_;
  bool had_ = true;
};

inline std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const fs::path &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

class BasesvcTest : public ::testing::Test {
protected:
  BasesvcTest() = default;
  // A fixture whose death tests leave in the test's folder what the test
  // checks: they run "threadsafe", and the child, which runs the test again
  // from its start, works in the test's own folder instead of one inside it.
  struct folder_shared_with_death_tests_t {};
  explicit BasesvcTest(folder_shared_with_death_tests_t) : folder_shared_(true) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }

  void SetUp() override {
    // The folder is named by the test's process, which alone makes and
    // removes it. The child of a threadsafe death test, which runs the test
    // again from its start, may end by a signal or _exit and so remove
    // nothing: it makes no folder beside it, only one inside it.
    dir_ = folder_of_the_test_process("kvui-basesvc-test");
    ASSERT_FALSE(dir_.empty());
    if (in_death_test_child() && !folder_shared_) {
      std::string name = (dir_ / "death-test-XXXXXX").string();
      ASSERT_NE(mkdtemp(name.data()), nullptr);
      dir_ = name;
    }
    if (!in_death_test_child())
      dirs_made_here::add(dir_);
    registry_file_ = dir_ / "registry.reg";
    registry_env_.emplace("KVUI_REGISTRY", registry_file_.c_str());
    ERROR__reset_for_tests();
    DEBUG__reset_for_tests();
    SM__reset_for_tests();
    CLOCK__set_sources_for_tests(nullptr, nullptr);
    REG_set_release("current");
    ERROR_capture_log(true);
    REG__reload_for_tests();
  }

  void TearDown() override {
    ERROR_capture_log(false);
    ERROR__reset_for_tests();
    registry_env_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    dirs_made_here::removed(dir_);
  }

  // Everything logged since the test began.
  const std::string &log() {
    log_ += ERROR_take_captured_log();
    return log_;
  }
  bool logged(const std::string &text) { return log().find(text) != std::string::npos; }
  void forget_log() {
    log();
    log_.clear();
  }

  fs::path dir_;
  fs::path registry_file_;

private:
  bool folder_shared_ = false;
  std::optional<ScopedEnv> registry_env_;
  std::string log_;
};
