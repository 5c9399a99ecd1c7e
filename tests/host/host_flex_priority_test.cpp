// Flexible priority as a person meets it: the selection toolbar's dropdown
// offers the categories of the set in use and shows the one chosen; the
// category chosen decides what a click between two objects selects.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostFlexPriority, TheCategoryChosenInTheDropdownDecidesWhatAClickSelects) {
  const host_run_s run = run_host(example("flex-priority.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> lines = {
      // Set 1 is in use: its five categories, features on top.
      "host:   Flexible Priority: Features v\n"
      "host:       Features\n"
      "host:       Edges and Faces\n"
      "host:       Bodies\n"
      "host:       Edges\n"
      "host:       Components\n",
      "host: selected (1): 30 block", // bodies come before components
      "host:   Flexible Priority: Components v",
      "host: selected (2): 30 block, 60 bracket", // the same click takes the component
      // The set without features: its top is its smallest priority.
      "host: priority set 0 pushed",
      "host:   Flexible Priority: Edges v\n"
      "host:       Edges and Faces\n"
      "host:       Bodies\n"
      "host:       Edges\n"
      "host:       Components\n",
      "host: priority set 0 popped",
      "host:   Flexible Priority: Features v\n"
      "host:       Features\n",
      "host: priority set 0 was not pushed"};
  EXPECT_TRUE(in_order(run.output, lines));
  EXPECT_EQ(run.output.find("CAE"), std::string::npos) << "no category of another set is offered";
}

} // namespace
