// The host's selection commands on their example scripts: the detailed
// filter's layers limit a drag, a face asked for by click, and a chain
// between two named lines.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

// From the examples folder, where these scripts find their models.
std::string run_example(const char *name) {
  const host_run_s run = run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command(name)));
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

TEST(HostSelectionCalls, LayersTypedInTheDetailedFilterLimitWhatADragSelects) {
  EXPECT_TRUE(in_order(run_example("detailed-filter.kvs"), {"host: the Detailed Filtering dialog is open", "=== Detailed Filtering ===",
                   "host: the Detailed Filtering dialog is closed", "host: selectable layers: 5, 6, 7",
                   "host: selected (2): 10 bolt_axis, 11 bolt_edge"}));
}

TEST(HostSelectionCalls, EndPickEndsClassSelectionOnlyWhenItsOkCheckAccepts) {
  // Nothing picked: the OK check refuses and the command goes on waiting;
  // after a pick the same end-pick ends it with the pick.
  const host_run_s run = run_host(example("pick-ok-check.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: pick dialog: Select a weld mark", "still picking",
                                    "host: the command took 60 weld_mark"}))
      << run.output;
  EXPECT_EQ(run.output.find("the command took nothing"), std::string::npos) << run.output;
}

TEST(HostSelectionCalls, SelectionMethodsRunsItsLayerStepAndShowsItselfAgainUntilOk) {
  EXPECT_TRUE(in_order(run_example("selection-methods.kvs"),
                       {"=== Selection Methods ===", "=== Set selectable layers ===",
                        "=== Selection Methods ===", "host: selection methods answered -2", "session ended"}));
}

TEST(HostSelectionCalls, AFaceIsTakenFromAClickAndNotFromALineOrAWrongName) {
  EXPECT_TRUE(in_order(run_example("select-face.kvs"), {"=== Face  ===", "status: No selectable object of that name found",
                   "host: select-face answered 5 with face 20 top_face"}));
}

TEST(HostSelectionCalls, AChainRunsFromAClickedStartToANamedEnd) {
  EXPECT_TRUE(in_order(run_example("chain.kvs"), {"=== Chaining ===", "host: chain answered 4 with 3 chained: 10 bolt_axis, 11 bolt_edge, 12 frame_line"}));
}

// The user's own selection: a click selects the start line, a Shift+Alt
// click on the end line chains the lines between them.
TEST(HostSelectionCalls, AChainModifierClickChainsFromTheSelectedStartToTheClickedEnd) {
  EXPECT_TRUE(in_order(run_example("chain-click.kvs"),
                       {"=== Selection Preferences ===", "status: Line 'bolt_axis' selected",
                        "status: 2 curves chained - total 3",
                        "host: selected (3): 10 bolt_axis, 11 bolt_edge, 12 frame_line", "session ended"}));
}

} // namespace
