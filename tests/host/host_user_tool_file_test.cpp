// A faulty user-tool file as a person loads it: the syntax box names the
// line and the file, and the tool keeps what was read before the fault.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostUserToolFiles, AFaultyToolShowsItsLineAndKeepsWhatWasRead) {
  const auto [status, output] = run_host(example("bad-user-tool.kvs"));
  ASSERT_EQ(status, 0) << output;
  const std::vector<std::string> lines = {
      "box \"User Tools Syntax Error\": Syntax error at line 11 in file / ",
      "bad.utd",
      "Found an unexpected keyword \"NAME\". Expecting LABEL or COLUMNS",
      "host: user tool bad.utd loaded as tool 0, with syntax errors shown",
  };
  EXPECT_TRUE(in_order(output, lines)) << output;
}

} // namespace
