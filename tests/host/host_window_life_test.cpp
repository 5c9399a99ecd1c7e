// The graphics window as the host's scripts show its life: a command hears
// that the cursor left the window, and motion frozen after the host turned
// the view preselects nothing until the freeze is over.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

host_run_s run_example(const char *script) {
  return run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command(script)));
}

TEST(HostWindowLife, TheGestureCommandHearsThatTheCursorLeftTheWindow) {
  const auto [status, output] = run_example("cursor-left.kvs");
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"the gesture command listens", "wait 300",
                                "host: the cursor left the graphics window",
                                "the gesture command ended", "session ended"}));
  EXPECT_EQ(output.find("the cursor left"), output.rfind("the cursor left")) << "once";
}

TEST(HostWindowLife, FrozenMotionPreselectsNothingUntilAClickEndsTheFreeze) {
  const auto [status, output] = run_example("freeze.kvs");
  EXPECT_EQ(status, 0) << output;
  const std::string preselected = "preselected: base_edge_line";
  const std::size_t first = output.find(preselected);
  ASSERT_NE(first, std::string::npos) << output;
  EXPECT_GT(first, output.find("click graphics 450 700")) << output;
}

} // namespace
