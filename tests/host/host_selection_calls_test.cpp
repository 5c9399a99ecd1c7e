// The host's selection commands on their example scripts: the detailed
// filter's layers limit a drag, a face asked for by click, and a chain
// between two named lines.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

std::string run_example(const char *name) {
  const std::string command = "cd " + std::string(KVUI_EXAMPLES_DIR) + " && timeout 60 " +
                              std::string(KVUI_HOST_PROGRAM) + " " + name + " 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  std::string output;
  if (pipe == nullptr)
    return output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe))
    output += buffer.data();
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  return output;
}

testing::AssertionResult in_order(const std::string &output, const std::vector<std::string> &lines) {
  std::size_t at = 0;
  for (const std::string &line : lines) {
    const std::size_t found = output.find(line, at);
    if (found == std::string::npos)
      return testing::AssertionFailure() << "missing after position " << at << ": " << line << "\n" << output;
    at = found + line.size();
  }
  return testing::AssertionSuccess();
}

TEST(HostSelectionCalls, LayersTypedInTheDetailedFilterLimitWhatADragSelects) {
  EXPECT_TRUE(in_order(run_example("detailed-filter.kvs"), {"=== Detailed Filtering ===", "host: selectable layers: 5, 6, 7",
                   "host: selected (2): 10 bolt_axis, 11 bolt_edge"}));
}

TEST(HostSelectionCalls, AFaceIsTakenFromAClickAndNotFromALineOrAWrongName) {
  EXPECT_TRUE(in_order(run_example("select-face.kvs"), {"=== Face  ===", "status: No selectable object of that name found",
                   "host: select-face answered 5 with face 20 top_face"}));
}

TEST(HostSelectionCalls, AChainRunsFromAClickedStartToANamedEnd) {
  EXPECT_TRUE(in_order(run_example("chain.kvs"), {"=== Chaining ===", "host: chain answered 4 with 3 chained: 10 bolt_axis, 11 bolt_edge, 12 frame_line"}));
}

} // namespace
