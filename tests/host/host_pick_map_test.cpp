// The host's lines that change what the graphics window shows, and picks
// afterwards that find what the screen shows, as a person would run them.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostPickMap, PicksFindObjectsWhereTheyWereMovedDeletedOrTurnedTo) {
  const host_run_s run = run_host(example("pick-map.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> lines = {
      "host: moved 10 0 300",
      "host: selected (0):",                       // where the line was
      "host: selected (1): 10 base_edge_line",     // where it is
      "host: deleted 11",
      "host: selected (1): 10 base_edge_line",     // the side line is gone
      "host: view 1 turned by 90 degrees",
      "host: selected (2): 10 base_edge_line, 12 hole_arc"};
  EXPECT_TRUE(in_order(run.output, lines));
}

} // namespace
