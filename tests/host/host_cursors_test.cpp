// The graphics window's cursor as a person watches it from a script (a
// fresh user: pick size 2, so the selection's cursor is shape 28): the
// selection's cursor over empty space and over a line, the confirmation
// zone's cursor while the pointer rests over two overlapping lines, and
// back again; the handle cursor over a handle a command drags, and the
// snap cursor with the tip of the snap point under it.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

TEST(HostCursors, TheWatchedCursorChangesInTheConfirmationZoneAndBack) {
  const auto [status, output] =
      run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command("cursors.kvs")));
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"cursor: window 0 shape 0 tip 0 -", "cursor: window 0 shape 28 tip 0 -",
                                "status: base_edge_line", "cursor: window 0 shape 25 tip 0 -",
                                "cursor: window 0 shape 28 tip 0 -", "cursor: window 0 shape 28 tip 0 -",
                                "session ended"}));
}

TEST(HostCursors, AnUnknownCursorWordIsRefused) {
  const auto [status, output] = run_shell(isolated("cd \"$d\" && printf 'cursor graphics nowhere\\nquit\\n' > s.kvs && " +
                                                   host_command("s.kvs")));
  EXPECT_NE(output.find("cursor takes \"graphics\" or \"graphics watch\""), std::string::npos) << output;
}

TEST(HostCursors, AHandleShowsItsCursorAndMovesWithTheDrag) {
  const auto [status, output] =
      run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command("handle.kvs")));
  EXPECT_EQ(status, 0) << output;
  // 24 says something could be dragged, 53 that the handle under the
  // cursor moves freely.
  EXPECT_TRUE(in_order(output, {"cursor: window 0 shape 24 tip 0 -", "cursor: window 0 shape 53 tip 0 -",
                                "host: gesture BEGIN_DRAG", "host: gesture END_DRAG",
                                "host: handle 70 moved by (100, 50)", "cursor: window 0 shape 24 tip 0 -",
                                "cursor: window 0 shape 53 tip 0 -", "session ended"}));
}

TEST(HostCursors, ARestingSnapCursorShowsThePointsTip) {
  const auto [status, output] =
      run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command("snap-tip.kvs")));
  EXPECT_EQ(status, 0) << output;
  // Shape 44 is the snap cursor at pick size 2.
  EXPECT_TRUE(in_order(output, {"cursor: window 0 shape 44 tip 0 -", "cursor: window 0 shape 44 tip 1 point_infer_end",
                                "cursor: window 0 shape 44 tip 2 point_infer_mid", "session ended"}));
}

} // namespace
