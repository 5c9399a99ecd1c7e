// The display while a view moves, as the host's user sees it: bodies
// reduced while the view turns and restored once it stops, culling while
// panning, idle regeneration paused and finished, and script lines the
// host refuses before the session starts.
#include <gtest/gtest.h>

#include "host_runs.h"
#include "temp_dir.h"

namespace {

// The turn reaches 1.2 frames per second against a target of 3. Of 2000 bodies, 2 stay in full
// detail and 1998 become boxes and are reduced. After the pending restore, all 2000 are back in
// full detail with nothing boxed, hidden, culled or reduced.
TEST(HostFrameRate, ATurnSlowerThanTheTargetIsReducedThenRestored) {
  host_run_s run = run_host(example("frame-rate.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"status: Frame Rate: 1.2 f.p.s. (Target 3)",
                                    "host: levels view 1: 2 full detail, 1998 boxes",
                                    "1998 reduced", "restore pending",
                                    "host: levels view 1: 2000 full detail, 0 boxes, 0 hidden, 0 culled, 0 reduced"}))
      << run.output;
}

// With Fixed Frame Rate at 0, panning hides and culls 1098 of the 2000 bodies. The two later level
// reports both show every body back in full detail with none hidden or culled.
TEST(HostFrameRate, PanningCullsWhatLeavesTheViewUntilItComesBack) {
  host_run_s run = run_host(example("frame-rate-culling.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: visualization Fixed Frame Rate = 0", "1098 hidden, 1098 culled, 0 reduced",
                                    "host: levels view 1: 2000 full detail, 0 boxes, 0 hidden, 0 culled",
                                    "host: levels view 1: 2000 full detail, 0 boxes, 0 hidden, 0 culled"}))
      << run.output;
}

// The progress line at 42% goes with 5 bodies in full detail and 7 as boxes. The paused line
// repeats the same bar. Regenerating the 7 boxed objects gives 5 + 7 = 12 in full detail and no
// boxes.
TEST(HostFrameRate, IdleRegenerationIsPausedAndFinished) {
  host_run_s run = run_host(example("idle-regeneration.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"=== Idle Time Regeneration ===", "  42%",
                                    "host: levels view 1: 5 full detail, 7 boxes",
                                    "host: Idle Time Regeneration: 42% [########............]",
                                    "host: Idle Time Regeneration: 42% [########............] paused",
                                    "host: regenerate 7 objects", "host: levels view 1: 12 full detail, 0 boxes"}))
      << run.output;
}

TEST(HostFrameRate, IdleRegenerationDrawsBodiesInFullThroughTheDisplay) {
  // Both bodies are regenerated through the display, each drawn with 12 edges, before the level
  // report shows 2 in full detail.
  host_run_s run = run_host(example("bodies-in-full.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  // Nearest first: body 30, then body 10.
  EXPECT_TRUE(in_order(run.output, {"host: regenerate 2 objects", "host: body 30 drawn in full: 12 edges",
                                    "host: body 10 drawn in full: 12 edges",
                                    "host: levels view 1: 2 full detail, 0 boxes"}))
      << run.output;
}

TEST(HostFrameRate, BadLinesAreRefusedBeforeTheSessionRuns) {
  const char *lines[] = {
      "dynamics 1 rotate 100001 5",  "dynamics 1 rotate 10 nan",     "dynamics 1 zoom 10 0",
      "dynamics one pan 10 5",       "dynamics 1 spin 10 5",         "levels x",
      "visualization Speed = 3",     "visualization Fixed Frame Rate = inf",
  };
  const temp_dir dir;
  for (const char *line : lines) {
    // The same file name is rewritten on each pass, so each run reads only the current line.
    host_run_s run = run_host(dir.write("kvui-host-bad-frame.kvs", std::string(line) + "\nquit\n").string());
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_NE(run.output.find("line 1"), std::string::npos) << line << "\n" << run.output;
  }
}

} // namespace
