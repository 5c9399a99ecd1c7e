#include "session_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "basesvc/error.h"
#include "basesvc/reg.h"
#include "session_reset.h"
#include "text_checks.h"

namespace {
std::string g_log;
}

void SessionTest::SetUp() {
  char name[] = "/tmp/kvui-test-registry-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  std::filesystem::remove(name); // an absent file is an empty registry
  registry_file_ = name;
  setenv("KVUI_REGISTRY", name, 1);
  REG__reload_for_tests();
  g_log.clear();
  ERROR_capture_log(true);
  kvui_test_reset_session();
  ERROR_set_checking_level(0);
}

void SessionTest::TearDown() {
  ERROR_capture_log(false);
  std::error_code ignored;
  std::filesystem::remove(registry_file_, ignored);
  for (const auto &entry : std::filesystem::directory_iterator("/tmp", ignored)) {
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
