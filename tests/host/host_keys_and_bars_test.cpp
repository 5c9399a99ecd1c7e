// The keys-and-bars example as a person runs it: keys follow the
// application they were bound in, a docked toolbar is found back, and the
// pop-up over the bars hides it.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

std::string run_example(const char *name, int *status) {
  const std::string command = std::string("timeout 60 ") + KVUI_HOST_PROGRAM + " " + KVUI_EXAMPLES_DIR + "/" +
                              name + " 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  std::string output;
  if (pipe == nullptr)
    return output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    output += buffer.data();
  const int result = pclose(pipe);
  *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

TEST(HostKeysAndBars, KeysFollowTheirApplicationAndTheToolbarKeepsItsPlacePerApplication) {
  int status = -1;
  const std::string output = run_example("keys-and-bars.kvs", &status);
  ASSERT_EQ(status, 0) << output;
  const std::vector<std::string> lines = {
      "host: entered MODELING",
      "host: the view zooms in",
      "host: entered DRAFTING",
      "host: the view rotates",
      "host: the model is shaded",
      "host: bar Host Tools: left row 0 column 0, shown",
      "host: entered MODELING",
      "host: the view zooms in",
      "the key F6 runs nothing",
      "host: bar Host Tools: top row 0 column 0, shown",
      "host:   Zoom    Ctrl+Shift+F5 (application)",
      "host: entered DRAFTING",
      "host: bar Host Tools: left row 0 column 0, shown",
      "host: bar Host Tools: left row 0 column 0, hidden",
  };
  std::size_t at = 0;
  for (const std::string &line : lines) {
    const std::size_t found = output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing (in order): " << line << "\n" << output;
    at = found + line.size();
  }
}

} // namespace
