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

// Objects the user deletes while they are selected, preselected or offered
// in the QuickPick list leave the selection at once.
TEST(HostPickMap, DeletedObjectsLeaveTheSelectionThePreselectionAndTheQuickPickList) {
  const host_run_s run = run_host(example("delete-selected.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: selected (2): 10 base_edge_line, 11 side_line",
                                    "host: preselected: 12 hole_arc",
                                    "host: deleted 12",
                                    "host: selected (1): 10 base_edge_line\n",
                                    "host: preselected: none",
                                    "host: blanked: 10 base_edge_line\n",
                                    "  2 | blank | side_line",
                                    "host: deleted 11",
                                    "\n1 | blank | base_edge_line <selected>\n",
                                    "QuickPick: closed with 0",
                                    "host: selected (1): 10 base_edge_line\n",
                                    "host: deleted 11",
                                    "QuickPick: closed with -3",
                                    "host: selected (0):"}));
  // The list shown after the side line went offers the base line alone.
  const std::size_t deleted = run.output.find("host: deleted 11", run.output.find("  2 | blank | side_line"));
  const std::size_t closed = run.output.find("QuickPick: closed with 0", deleted);
  ASSERT_NE(closed, std::string::npos) << run.output;
  EXPECT_EQ(run.output.substr(deleted, closed - deleted).find("side_line"), std::string::npos)
      << run.output.substr(deleted, closed - deleted);
}

TEST(HostPickMap, QuickPickKeysBrowseTheListAndReturnChooses) {
  const host_run_s run = run_host(example("quickpick-keys.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"QuickPick: the list is up", "Item | Icon | Label\n1 | blank | base_edge_line\n"
                                    "2 | blank | side_line <selected>",
                                    "QuickPick: closed with 1", "host: selected (1): 11 side_line"}))
      << run.output;
}

} // namespace
