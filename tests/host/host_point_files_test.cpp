// Point files as a person reads them through a command: a good file in
// absolute coordinates whose name stays on an object, and a bad one that
// is refused with its line number.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

TEST(HostPointFiles, AGoodFileIsReadAndABadOneRefused) {
  const auto [status, output] =
      run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command("point-files.kvs")));
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"box \"Information\": Consecutive equal points / Some points rejected",
                                "host: point-file list answered -2: 3 points (0, 0, 0) (100, 0, 25) (200, 0, 0)",
                                "host: POINT_FILE of 30: good-points.pts",
                                "box \"Error\": Wrong number of values to define point on line 3",
                                "host: point-file list answered -4: 0 points", "session ended"}));
}

} // namespace
