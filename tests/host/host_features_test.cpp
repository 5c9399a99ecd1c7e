// The features example as a person runs it: features collected in Select
// Features, and a curve that is also a feature taken over by an operation.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace {

TEST(HostFeatures, TheExampleCollectsFeaturesAndTakesOverASelectedCurveAsItsFeature) {
  const std::string command = std::string("timeout 60 ") + KVUI_HOST_PROGRAM + " " + KVUI_EXAMPLES_DIR +
                              "/features.kvs 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe))
    output += buffer.data();
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  std::size_t at = 0;
  for (const char *line : {"host: model features.kvm loaded with 64 objects", "=== Select Features ===",
                           "host: features answered -2 with features (2): Extrude(200), Hole(201)",
                           "host: selected (1): 90 guide_curve",
                           "host: inherit-features took 1 (1): Guide(205)", "session ended"}) {
    const std::size_t found = output.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << output;
    if (found != std::string::npos)
      at = found;
  }
}

} // namespace
