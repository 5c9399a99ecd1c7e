// An older application's menu as the host's user works it: once answered,
// its buttons are gone, and a click meant for them is reported, not acted on.
#include <gtest/gtest.h>

#include "host_runs.h"
#include "temp_dir.h"

namespace {

TEST(HostLegacyDialogs, AClickOnAnAnsweredMenusButtonFindsNothing) {
  const temp_dir dir;
  const std::string script = "legacy gt100 \"Main - Choose\" \"Create*Edit*Delete\"\n"
                             "click Edit\n"
                             "click Edit\n"
                             "quit\n";
  host_run_s run = run_host(dir.write("kvui-host-answered-menu.kvs", script).string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"legacy gt100: response 7",
                                    "nothing to act on: click Edit: no item \"Edit\" in the dialog on top",
                                    "session ended"}))
      << run.output;
}

} // namespace
