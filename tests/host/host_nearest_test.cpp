// Clicks in the graphics window pick the nearest object by what is drawn,
// and a body drawn as its level-of-detail box anywhere on the box.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

TEST(HostNearest, ClicksPickWhatIsDrawnNearestAndBoxedBodiesOnTheirBox) {
  const std::string command = " timeout 60 " + std::string(KVUI_HOST_PROGRAM) + " " +
                              std::string(KVUI_EXAMPLES_DIR) + "/nearest.kvs 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe))
    output += buffer.data();
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  const std::vector<std::string> lines = {
      "host: selected (1): 10 short_edge",            // not the diagonal whose box covers the click
      "host: selected (2): 10 short_edge, 11 diagonal",
      "host: selected (3): 10 short_edge, 11 diagonal, 12 housing"};
  std::size_t at = 0;
  for (const std::string &line : lines) {
    const std::size_t found = output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << output;
    at = found + line.size();
  }
}

} // namespace
