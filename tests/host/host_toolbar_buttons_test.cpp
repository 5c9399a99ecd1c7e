// The toolbar-buttons example as a person runs it: a toolbar read from a
// file shows the menubar's commands with their pictures, greyed while no
// menu defines them; its switch shows and hides another toolbar; a
// toolbar loaded by hand runs a journal found beside it and says when a
// button names nothing it can run.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

std::string run_example(const char *name, int *status) {
  const std::string command = std::string("timeout 60 ") + KVUI_HOST_PROGRAM + " " + KVUI_EXAMPLES_DIR + "/" +
                              name + " 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  std::string output;
  if (pipe == nullptr)
    return output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    output += buffer.data();
  const int result = pclose(pipe);
  *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

TEST(HostToolbarButtons, ButtonsRunTheirCommandsSwitchesAndFilesAsAPersonSeesThem) {
  int status = -1;
  const std::string output = run_example("toolbar-buttons.kvs", &status);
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
  std::size_t at = 0;
  for (const std::string &line : lines) {
    const std::size_t found = output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing (in order): " << line << "\n" << output;
    at = found + line.size();
  }
  EXPECT_EQ(output.find("Spline\n"), std::string::npos) << "a hidden entry is not on the bar";
}

} // namespace
