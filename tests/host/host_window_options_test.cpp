// The host's window-option line, as the user runs it.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

TEST(HostWindowOptions, TheExampleShowsAndSetsOptions) {
  const host_run_s run = run_host(example("window-options.kvs"));
  // ASSERT rather than EXPECT, so a run that did not exit with 0 ends the test before its output
  // is searched.
  ASSERT_EQ(run.status, 0) << run.output;
  // Each line is looked for anywhere in the output, not in order as with in_order.
  for (const char *line : {"host: window option 256: on", "host: window option 256: off",
                           "host: window option 512: on", "host: window option 1: on"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}
