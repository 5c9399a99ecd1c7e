// Clicks in the graphics window pick the nearest object by what is drawn,
// and a body drawn as its level-of-detail box anywhere on the box.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostNearest, ClicksPickWhatIsDrawnNearestAndBoxedBodiesOnTheirBox) {
  const auto [status, output] = run_host(example("nearest.kvs"));
  ASSERT_EQ(status, 0) << output;
  const std::vector<std::string> lines = {
      "host: selected (1): 10 short_edge",            // not the diagonal whose box covers the click
      "host: selected (2): 10 short_edge, 11 diagonal",
      "host: selected (3): 10 short_edge, 11 diagonal, 12 housing"};
  EXPECT_TRUE(in_order(output, lines));
}

} // namespace
