// The drawing-parents example as a person runs it: a click on a curve of a
// drawing view offers the body it was drawn from, never a drop curve's edge.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

TEST(HostDrawingParents, AClickOnADrawingCurveOffersTheBodyItWasDrawnFrom) {
  const auto [status, output] = run_host(example("drawing-parents.kvs"));
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"host: model drawing-parents.kvm loaded with 21 objects",
                                "1 | blank | top_outline", "2 | blank | Body : block", "QuickPick: closed with 1",
                                "host: selected (1): 10 block", "1 | blank | dropped_edge",
                                "2 | blank | Body : block", "QuickPick: closed with -3",
                                "host: selected (1): 10 block", "session ended"}));
  EXPECT_EQ(output.find("3 | blank"), std::string::npos) << "the drop curve's edge is never offered";
}

} // namespace
