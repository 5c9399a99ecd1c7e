// Blank and unblank as the host's user sees them: what a view draws after
// a blank, an unblank and the undo of the unblank, and unblank lines the
// host refuses before the session starts.
#include <gtest/gtest.h>

#include "host_runs.h"
#include "temp_dir.h"

namespace {

TEST(HostBlank, BlankUnblankAndUndoChangeWhatTheViewDraws) {
  host_run_s run = run_host(example("blank-unblank.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: levels view 1: 9 full detail, 0 boxes, 1 hidden",
                                    "host: blanked: 10 base_edge_line, 11 side_line, 12 hole_arc",
                                    "host: selected (0):", "host: levels view 1: 6 full detail, 0 boxes, 4 hidden",
                                    "host: unblanked: 10 base_edge_line",
                                    "host: levels view 1: 7 full detail, 0 boxes, 3 hidden", "host: undone",
                                    "host: levels view 1: 6 full detail, 0 boxes, 4 hidden", "host: no object 99"}))
      << run.output;
}

TEST(HostBlank, UnblankWithoutATagIsRefusedBeforeTheSessionRuns) {
  const temp_dir dir;
  for (const char *line : {"unblank", "unblank ten", "unblank -3", "unblank 0"}) {
    host_run_s run = run_host(dir.write("kvui-host-bad-unblank.kvs", std::string(line) + "\nquit\n").string());
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_NE(run.output.find("unblank needs an object tag"), std::string::npos) << line << "\n" << run.output;
  }
}

} // namespace
