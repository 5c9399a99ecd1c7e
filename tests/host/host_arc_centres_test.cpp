// Arc centres as a person uses them: with the option on, a click at the
// centre of a hole's rim and of a fillet arc selects each.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

TEST(HostArcCentres, ClicksAtTheCentresSelectTheRimAndTheArc) {
  const auto [status, output] =
      run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command("arc-centres.kvs")));
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"host: arc centres on", "status: Edge 'hole_rim' selected",
                                "host: selected (2): 40 hole_rim, 30 fillet", "session ended"}));
}

} // namespace
