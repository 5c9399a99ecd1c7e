// Clicks on objects drawn by points placed elsewhere, as a person makes
// them: a pattern is picked on its placed points, not inside its box, and
// a facetted body's copy at the vertices its occurrence places.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostPickPatterns, PatternsAndPlacedFacetBodiesArePickedWhereTheyAreDrawn) {
  const host_run_s run = run_host(example("pick-patterns.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> lines = {
      "host: selected (0):",                 // between the holes, inside the pattern's box
      "host: selected (1): 10 bolt_pattern", // on a hole
      "host: selected (1): 10 bolt_pattern", // inside the copy's box, away from its vertices
      "host: selected (2): 10 bolt_pattern, 21 casting_copy"};
  EXPECT_TRUE(in_order(run.output, lines));
}

} // namespace
