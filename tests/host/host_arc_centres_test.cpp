// Arc centres as a person uses them: with the option on, a click at the
// centre of a hole's rim and of a fillet arc selects each.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace {

TEST(HostArcCentres, ClicksAtTheCentresSelectTheRimAndTheArc) {
  const std::string command = "cd " + std::string(KVUI_EXAMPLES_DIR) + " && timeout 60 " +
                              std::string(KVUI_HOST_PROGRAM) + " arc-centres.kvs 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe))
    output += buffer.data();
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  std::size_t at = 0;
  for (const char *line : {"host: arc centres on", "status: Edge 'hole_rim' selected",
                           "host: selected (2): 40 hole_rim, 30 fillet", "session ended"}) {
    const std::size_t found = output.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << output;
    if (found != std::string::npos)
      at = found;
  }
}

} // namespace
