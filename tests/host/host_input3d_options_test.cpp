// The motion controller's options at the host, with no maker's library:
// the device's buttons change the filter, the sensitivity and the
// attention point, its button 8 opens the options dialog, and a recorded
// motion plays back to the same view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_runs.h"

namespace {

// The "host: work view ..." lines of a run, in order.
std::vector<std::string> input3d_view_lines(const std::string &output) {
  std::vector<std::string> lines;
  // Each search starts one character past the last match, so a line is never taken twice. A line
  // with no newline after it is taken up to the end of the output, because find then returns npos.
  for (std::size_t at = output.find("host: work view "); at != std::string::npos;
       at = output.find("host: work view ", at + 1))
    lines.push_back(output.substr(at, output.find('\n', at) - at));
  return lines;
}

// Four views are expected. The first is the start. The second comes after a push the filter keeps
// alone, so the orientation stays the identity and the centre moves to 425 400 0. The third is
// turned about the attention point, keeping that centre. The fourth, after button 9, equals the
// first.
TEST(HostInput3dOptions, ButtonsFilterRaiseTheSensitivityAndTurnAboutTheAttentionPoint) {
  const host_run_s run = run_host(example("input3d/options-buttons.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> views = input3d_view_lines(run.output);
  ASSERT_EQ(views.size(), 4u) << run.output;
  EXPECT_NE(views[1].find("orientation 1 0 0 / 0 1 0 / 0 0 1, centre 425 400 0"), std::string::npos)
      << "the filter keeps the push alone: " << views[1];
  EXPECT_NE(run.output.find("host: motion controller sensitivity 4"), std::string::npos);
  EXPECT_NE(views[2].find("centre 425 400"), std::string::npos) << "turned about the attention point: " << views[2];
  EXPECT_EQ(views[2].find("orientation 1 0 0"), std::string::npos) << views[2];
  EXPECT_EQ(views[3], views[0]) << "button 9 restores the saved view";
}

// After the dialog sets sensitivity 8 and rotation only, the second of three views keeps centre
// 500 400 0 and scale 1. So the motion turned the view about its axis rather than panning it, and
// Restore View then brings back the first view exactly.
TEST(HostInput3dOptions, TheOptionsDialogLetsTheDeviceRotateOnly) {
  const host_run_s run = run_host(example("input3d/options-dialog.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("=== 3D Input Device Options ==="), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("host: motion controller sensitivity 8"), std::string::npos);
  const std::vector<std::string> views = input3d_view_lines(run.output);
  ASSERT_EQ(views.size(), 3u) << run.output;
  EXPECT_NE(views[1].find("/ 0 0 1, centre 500 400 0, scale 1"), std::string::npos)
      << "turned about the view's axis, not panned: " << views[1];
  EXPECT_EQ(views[2], views[0]) << "Restore View";
}

TEST(HostInput3dOptions, ARecordedMotionPlaysBackToTheSameView) {
  // The macro lines show the motion being recorded as a custom INPUT3D header and transform
  // sequence. Of the three views, the second must differ from the first, and the third, set by
  // playback, must match the first exactly.
  const host_run_s run = run_host(example("input3d/record-replay.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"macro: CUSTOM HEADER 24 \"INPUT3D\" 1", "macro: CUSTOM 24 XFORM_SEQUENCE 0 ",
                                    "macro: CUSTOM 20 add 1"}))
      << run.output;
  const std::vector<std::string> views = input3d_view_lines(run.output);
  ASSERT_EQ(views.size(), 3u) << run.output;
  EXPECT_NE(views[1], views[0]) << "restored before the playback";
  EXPECT_EQ(views[2], views[0]) << "the playback sets the view the motion left";
}

} // namespace
