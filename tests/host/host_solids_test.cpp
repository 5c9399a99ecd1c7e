// The solids example as a person runs it: a face picked through the kernel.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace {

TEST(HostSolids, TheExampleSelectsTheFaceUnderThePointerAndThenABody) {
  const std::string command = std::string("timeout 60 ") + KVUI_HOST_PROGRAM + " " + KVUI_EXAMPLES_DIR +
                              "/solids.kvs 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe))
    output += buffer.data();
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  std::size_t at = 0;
  for (const char *line : {"host: model solids.kvm loaded with 38 objects",
                           "host: select-face answered 5 with face 11 block_top",
                           "host: selected (1): 40 plate", "session ended"}) {
    const std::size_t found = output.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << output;
    if (found != std::string::npos)
      at = found;
  }
}

} // namespace
