// The host's view services move the view under the pointer as the hand
// drives them: an MB2 drag, function keys, and a drag path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host_runs.h"

namespace {

// The "host: view 1 ..." lines in the order printed.
std::vector<std::string> view_lines(const std::string &output) {
  std::vector<std::string> lines;
  for (std::size_t at = output.find("host: view 1 "); at != std::string::npos;
       at = output.find("host: view 1 ", at + 1))
    lines.push_back(output.substr(at, output.find('\n', at) - at));
  return lines;
}

TEST(HostViewDynamics, Mb2DragsMoveTheViewAndHoldingStillShowsTheCentre) {
  const host_run_s run = run_host(example("mb2-dynamics.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"begin view rotation", "end view rotation", "begin view pan",
                                    "end view pan", "begin view zoom", "end view zoom",
                                    "begin view rotation", "end view rotation", "begin view pan",
                                    "end view pan", "centre of rotation in view"}));
  const std::vector<std::string> views = view_lines(run.output);
  ASSERT_GE(views.size(), 5u) << run.output;
  for (std::size_t i = 1; i < 5; ++i)
    EXPECT_NE(views[i], views[i - 1]) << "drag " << i << " moved the view";
  EXPECT_EQ(run.output.find("nan"), std::string::npos) << run.output;
}

// A drag's dynamics begin at its first motion, from where the button went
// down: a pan of one motion keeps the model point under the press under
// the pointer.
TEST(HostViewDynamics, TheFirstMotionOfADragMovesTheView) {
  const std::string script = (std::filesystem::temp_directory_path() /
                              ("first-motion-" + std::to_string(getpid()) + ".kvs")).string();
  {
    std::ofstream out(script);
    out << "model " << example("selection-model.kvm") << "\n"
        << "press graphics 400 300 mb2 shift\nwait 200\nmove graphics 450 300\n"
        << "release graphics 450 300 mb2\nview 1\nquit\n";
  }
  const host_run_s run = run_host(script);
  std::filesystem::remove(script);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"begin view pan", "end view pan",
                                    "host: view 1 scale 1 centre 450 400 0"}))
      << run.output;
}

TEST(HostViewDynamics, FunctionKeysHoldDynamicsOnlyWhenSwitchedOn) {
  const host_run_s on = run_host(example("function-keys.kvs"), "KVII_FKEY_DYNAMICS=1");
  ASSERT_EQ(on.status, 0) << on.output;
  EXPECT_TRUE(in_order(on.output, {"begin view rotation", "gesture BEGIN_DRAG", "end view rotation",
                                   "begin view pan", "end view pan", "begin view zoom",
                                   "end view zoom"}));
  const host_run_s off = run_host(example("function-keys.kvs"));
  ASSERT_EQ(off.status, 0) << off.output;
  EXPECT_EQ(off.output.find("begin view"), std::string::npos) << off.output;
}

TEST(HostViewDynamics, ADragPathIsReportedStretchByStretch) {
  const host_run_s run = run_host(example("drag-path.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"listens, to drag paths", "gesture BEGIN_DRAG", "gesture DRAG_POSITION",
                                    "gesture DRAG_POSITION", "gesture END_DRAG"}));
  // The second drag runs down the side line and crosses the bottom one.
  EXPECT_TRUE(in_order(run.output, {"the drag path crosses 10", "gesture END_DRAG",
                                    "the drag path crosses 11 10", "gesture END_DRAG"}))
      << run.output;
}

// Set Rotation Point takes the click that follows it: the centre is set
// where the user clicked, and Clear Rotation Point removes it.
TEST(HostViewDynamics, SetRotationPointTakesTheNextClick) {
  const host_run_s run = run_host(example("rotation-point.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"prompt: Specify Center of Rotation",
                                    "centre of rotation in view 1 at (400, 300)",
                                    "chooses View > Clear Rotation Point"}))
      << run.output;
  const std::size_t cleared = run.output.find("chooses View > Clear Rotation Point");
  EXPECT_EQ(run.output.find("centre of rotation in view", cleared), std::string::npos) << run.output;
}

} // namespace
