// The earlier release's host program on its intersections example: where
// a section's chain stops at intersections, as a person sees it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../host/host_runs.h"

namespace {

// Each expected line gives, for one section's chain, the start and end intersections as a tag and
// a point. "start none" means the chain has no intersection at its start.
TEST(EarlierHostIntersections, TheExampleShowsWhereEachChainStops) {
  const std::string script = std::string(KVUI_EXAMPLES_DIR) + "/earlier/intersections.kvs";
  // The leading space before timeout leaves the command unchanged in the shell. stderr is merged
  // so the expectations see the host's messages.
  const host_run_s run =
      run_shell(isolated(std::string(" timeout 60 ") + KVUI_HOST_EARLIER_PROGRAM + " " + script + " 2>&1"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: intersections: start 10 at 50,0,0, end 11 at 250,0,0",
                                    "host: intersections: start none, end 10 at 50,0,0",
                                    "host: intersections: start 21 at 500,-50,0, end 21 at 500,-50,0",
                                    "host: intersections: start 31 at 50,100,0, end 31 at 100,100,0",
                                    "host: intersections: start 11 at 250,0,0, end 10 at 50,0,0"}))
      << run.output;
}

// The line supplies a number and a point but no chain members. Only the message is checked, not
// the exit status.
TEST(EarlierHostIntersections, ALineWithoutMembersIsRefused) {
  const std::string script = testing::TempDir() + "kvui-earlier-intersections-bad.kvs";
  std::ofstream(script) << "intersections 2 150 0 0\nquit\n";
  const host_run_s run =
      run_shell(isolated(std::string(" timeout 60 ") + KVUI_HOST_EARLIER_PROGRAM + " " + script + " 2>&1"));
  EXPECT_NE(run.output.find("intersections needs the chain's members"), std::string::npos) << run.output;
  // The script sits in the shared test temp folder, so it is removed here by hand.
  std::remove(script.c_str());
}

} // namespace
