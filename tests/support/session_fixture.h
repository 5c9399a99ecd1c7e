// A clean session for every test: a private registry file, the system log
// captured in memory, checking level 0, every subsystem's state reset and
// the headless windowing layer installed.
#pragma once
#include <gtest/gtest.h>
#include <string>

#include "session_reset.h"

class SessionTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // The system-log lines written since the test began.
  std::string log() const;
  // Whether the captured log contains `text`.
  bool logged(const std::string &text) const;
  // How often the captured log contains `text`.
  int logged_times(const std::string &text) const;

private:
  std::string registry_file_;
  std::string config_dir_; // the user's own folder, so no test reads another's user.mtx
};
