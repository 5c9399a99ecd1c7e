// The Customize examples as a person runs them: the user moves commands
// while customizing, and the next session, with the same profile folder,
// finds the bar as it was left.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

#include "temp_dir.h"

namespace {

struct run_s {
  int status = -1;
  std::string output;
};

run_s run_host(const std::string &script, const temp_dir &user) {
  const std::string dir = user.path().string();
  const std::string command = "cd " + std::string(KVUI_EXAMPLES_DIR) + " && XDG_CONFIG_HOME=" + dir +
                              " KVUI_REGISTRY=" + dir + "/registry KVII_USER_PROFILE_DIR=" + dir +
                              " timeout 60 " + KVUI_HOST_PROGRAM + " " + script + " 2>&1";
  run_s run;
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    run.output += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(HostCustomizeExamples, CommandsMovedWhileCustomizingAreFoundInTheNextSession) {
  temp_dir user;
  const std::string moved = "host: bar Host Tools: top row 1 column 0, shown\nhost:   Rotate\n"
                            "host:   Shade\nhost:   &Save    Ctrl+S (global)\nhost:   Zoom\n";
  const run_s first = run_host("customize.kvs", user);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Toolbars\n  [x] Host Tools\n"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("bar Host Tools: top row 1 column 0, hidden"), std::string::npos)
      << "unchecked in the toolbar tree\n" << first.output;
  EXPECT_NE(first.output.find(moved), std::string::npos) << first.output;
  const run_s again = run_host("customize-again.kvs", user);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("host:   Rotate\nhost:   Shade\nhost:   &Save    Ctrl+S (global)\nhost:   Zoom\n"),
            std::string::npos)
      << again.output;
}

} // namespace
