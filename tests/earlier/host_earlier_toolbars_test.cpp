// The earlier release's toolbar examples run as a person runs them: the
// first session moves and hides toolbars, the next, with the same registry,
// finds them as they were left.
#include <gtest/gtest.h>

#include <string>

#include "../host/host_runs.h"

namespace {

std::string earlier_toolbars_run(const std::string &script) {
  return std::string("KVUI_REGISTRY=\"$d/registry.reg\" timeout 60 ") + KVUI_HOST_EARLIER_PROGRAM +
         " --examples " + KVUI_EXAMPLES_DIR + "/earlier " + KVUI_EXAMPLES_DIR + "/earlier/" + script + " 2>&1";
}

TEST(EarlierHostToolbars, ToolbarsComeBackWhereTheyWereLeft) {
  const host_run_s run = run_shell(isolated(earlier_toolbars_run("toolbars.kvs") + " && echo '=== again' && " +
                                            earlier_toolbars_run("toolbars-again.kvs")));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t again = run.output.find("=== again");
  ASSERT_NE(again, std::string::npos) << run.output;
  const std::string first = run.output.substr(0, again);
  const std::string second = run.output.substr(again);
  EXPECT_TRUE(in_order(first, {"host: toolbar \"Inspect\": shown, docked top row 1 column 0",
                               "host:     [x] Drawing\nhost:     [x] Inspect",
                               "host: toolbar \"Inspect\": hidden",
                               "host: toolbar \"Drawing\": shown, docked left row 1 column 0"}))
      << first;
  EXPECT_TRUE(in_order(second, {"host: toolbar \"Drawing\": shown, docked left row 1 column 0",
                                "host: toolbar \"Inspect\": hidden, docked top row 1 column 0",
                                "host:     [x] Drawing\nhost:     [ ] Inspect",
                                "host:   Position = \"0,1,+-10+-10,0+0+1+0\"",
                                "host: toolbar \"Inspect\": shown"}))
      << second;
}

// What a person chooses or types in a toolbar's combo box reaches the
// box's callbacks: the host's own box hears it, and the selection
// toolbar's layer box, whose list fills when opened, filters what a name
// selects.
TEST(EarlierHostToolbars, ComboBoxesHearWhatThePersonChoosesAndTypes) {
  const host_run_s run = run_shell(isolated(earlier_toolbars_run("toolbars-controls.kvs")));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: combo HOST_WORK_LAYER value \"3\" position 2",
                                    "host: combo HOST_WORK_LAYER value \"42\" position -1",
                                    "host: optionmenu HOST_LINE_STYLE entry 1 (Dashed)",
                                    "host: combo KV_SEL_LAYER_FILTER offers: All, 3, 5, 9",
                                    "status: No selectable object of that name found",
                                    "status: 1 objects selected", "host:   Layer Filter: 3\n"}))
      << run.output;
  EXPECT_EQ(run.output.find("no combo box"), std::string::npos) << run.output;
}

} // namespace
