// The toolbars example as a person runs it: the site's start-up toolbar is
// there, files loaded by hand are listed as their files say, a faulty file
// is shown with its line, and a toolbar reloaded and removed.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostToolbars, ToolbarFilesAreLoadedListedReloadedAndRemoved) {
  const auto [status, output] =
      run_host(example("toolbars.kvs"), std::string("KVOPEN_CUSTOM_DIRS=") + KVUI_EXAMPLES_DIR + "/custom");
  ASSERT_EQ(status, 0) << output;
  const std::vector<std::string> lines = {
      "host: toolbar \"Site Tools\" (site_tools.tbr, 2 items):",
      "  DOCK BOTTOM",
      "host: toolbar \"Standard\" (standard.tbr, ",
      " items) loaded",
      "  BITMAP/FIXED_WIDTH save_part",
      "  ON  views",
      "  COLUMN_DROPDOWN 3",
      "      LABEL Spline\n      HIDE",
      "box \"Toolbar Syntax Error\": Syntax error at line 7 in file / ",
      "Found an unexpected keyword \"LABEL\".",
      "host: bad.tbr not loaded",
      "host: toolbar \"Views\" (views.tbr, 5 items) reloaded",
      "host: toolbar \"Views\" (views.tbr, 5 items) removed",
      "host: no toolbar Views is loaded",
  };
  EXPECT_TRUE(in_order(output, lines));
}

} // namespace
