#include "session_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "dirs_made_here.h"
#include "session_reset.h"
#include "test_process.h"
#include "text_checks.h"

extern char **environ;

namespace {
std::string g_log;

// The cases of a program share its process: what a case changes of the
// process itself (environment variables, the working directory) goes back
// as it was when the case ends, so that no case sees another's.
class ProcessStateKeeper : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &) override {
    environment_.clear();
    for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry)
      environment_.emplace_back(*entry);
    std::error_code ignored;
    directory_ = std::filesystem::current_path(ignored);
  }

  void OnTestEnd(const ::testing::TestInfo &) override {
    clearenv();
    for (const std::string &entry : environment_) {
      const std::size_t equals = entry.find('=');
      if (equals != std::string::npos)
        setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
    std::error_code ignored;
    if (!directory_.empty())
      std::filesystem::current_path(directory_, ignored);
  }

  std::vector<std::string> environment_;
  std::filesystem::path directory_;
};

const bool g_process_state_kept = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateKeeper);
  return true;
}();
} // namespace

void SessionTest::SetUp() {
  std::string name = (std::filesystem::temp_directory_path() / "kvui-test-registry-XXXXXX").string();
  int fd = mkstemp(name.data());
  ASSERT_GE(fd, 0);
  close(fd);
  std::filesystem::remove(name); // an absent file is an empty registry
  registry_file_ = name;
  setenv("KVUI_REGISTRY", name.c_str(), 1);
  REG__reload_for_tests();
  // The child of a threadsafe death test, which runs the test again from its
  // start, uses its parent's: one that dies by a signal removes nothing.
  config_dir_ = folder_of_the_test_process("kvui-test-config").string();
  ASSERT_FALSE(config_dir_.empty());
  if (!in_death_test_child())
    dirs_made_here::add(config_dir_);
  setenv("XDG_CONFIG_HOME", config_dir_.c_str(), 1);
  g_log.clear();
  ERROR_capture_log(true);
  kvui_test_reset_session();
  ERROR_set_checking_level(0);
}

void SessionTest::TearDown() {
  ERROR_capture_log(false);
  std::error_code ignored;
  std::filesystem::remove(registry_file_, ignored);
  if (!config_dir_.empty()) {
    std::filesystem::remove_all(config_dir_, ignored);
    dirs_made_here::removed(config_dir_);
  }
  // Files the registry wrote beside its own (a case may have moved TMPDIR).
  const std::filesystem::path folder = std::filesystem::path(registry_file_).parent_path();
  for (const auto &entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.path().string().rfind(registry_file_, 0) == 0)
      std::filesystem::remove(entry.path(), ignored);
  }
}

std::string SessionTest::log() const {
  g_log += ERROR_take_captured_log();
  return g_log;
}

bool SessionTest::logged(const std::string &text) const {
  return log().find(text) != std::string::npos;
}

int SessionTest::logged_times(const std::string &text) const { return occurrences(log(), text); }
