// The toolbar-buttons example as a person runs it: a toolbar read from a
// file shows the menubar's commands with their pictures, greyed while no
// menu defines them; its switch shows and hides another toolbar; a
// toolbar loaded by hand runs a journal found beside it and says when a
// button names nothing it can run.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostToolbarButtons, ButtonsRunTheirCommandsSwitchesAndFilesAsAPersonSeesThem) {
  const auto [status, output] = run_host(example("toolbar-buttons.kvs"));
  ASSERT_EQ(status, 0) << output;
  const std::vector<std::string> lines = {
      "host: toolbar Views (views.tbr): left, shown",
      "host: bar Standard: top",
      "host:   [new_part] New    Ctrl+N (global)",
      "host:   (Cut)",
      "host:   [views] [ ] Views",
      "host:   Drawing Tools v",
      "host:       [line] (Line)",
      "host: a new part is made",
      "host: toolbar Views (views.tbr): left, shown",
      "host: toolbar Views (views.tbr): left, hidden",
      "host: cannot press: the entry \"Spline\" is hidden",
      "host: cannot press: the entry \"Line\" is greyed",
      "host: the greeting journal is replayed",
      "Could not find file no_such_file in any of the appropriate directories.",
      "Unknown action type notes.txt.",
  };
  EXPECT_TRUE(in_order(output, lines));
  EXPECT_EQ(output.find("Spline\n"), std::string::npos) << "a hidden entry is not on the bar";
}

} // namespace
