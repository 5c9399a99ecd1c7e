// The toolbars example as a person runs it: the site's start-up toolbar is
// there, files loaded by hand are listed as their files say, a faulty file
// is shown with its line, and a toolbar reloaded and removed.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

TEST(HostToolbars, ToolbarFilesAreLoadedListedReloadedAndRemoved) {
  const std::string command = std::string("KVOPEN_CUSTOM_DIRS=") + KVUI_EXAMPLES_DIR + "/custom timeout 60 " +
                              KVUI_HOST_PROGRAM + " " + KVUI_EXAMPLES_DIR + "/toolbars.kvs 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    output += buffer.data();
  const int result = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0) << output;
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
  std::size_t at = 0;
  for (const std::string &line : lines) {
    const std::size_t found = output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing (in order): " << line << "\n" << output;
    at = found + line.size();
  }
}

} // namespace
