// The graphics window as the host's scripts show its life: a command hears
// that the cursor left the window, and motion frozen after the host turned
// the view brings no confirmation zone until the freeze is over.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

host_run_s run_window_example(const char *script) {
  return run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command(script)));
}

TEST(HostWindowLife, TheGestureCommandHearsThatTheCursorLeftTheWindow) {
  const auto [status, output] = run_window_example("cursor-left.kvs");
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"the gesture command listens",
                                "host: the cursor left the graphics window",
                                "the gesture command ended", "session ended"}));
  EXPECT_EQ(output.find("the cursor left"), output.rfind("the cursor left")) << "once";
}

TEST(HostWindowLife, FrozenMotionBringsNoConfirmationZoneUntilAClickEndsTheFreeze) {
  const auto [status, output] = run_window_example("freeze.kvs");
  EXPECT_EQ(status, 0) << output;
  const std::string rested = "the pointer rested over the corner while motion was frozen";
  const std::string zone = "cursor: window 0 shape 25";
  EXPECT_TRUE(in_order(output, {"cursor: window 0 shape 28", rested, "status: base_edge_line", zone,
                                "session ended"}));
  EXPECT_GT(output.find(zone), output.find(rested)) << "not while frozen:\n" << output;
}

} // namespace
