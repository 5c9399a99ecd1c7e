// The host's lines that change what the graphics window shows, and picks
// afterwards that find what the screen shows, as a person would run them.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

struct HostRun {
  int status;
  std::string output;
};

HostRun run_host(const std::string &script) {
  const std::string command = " timeout 60 " + std::string(KVUI_HOST_PROGRAM) + " " +
                              std::string(KVUI_EXAMPLES_DIR) + "/" + script + " 2>&1";
  FILE *pipe = popen(isolated(command).c_str(), "r");
  HostRun run{-1, {}};
  if (!pipe)
    return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe))
    run.output += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(HostPickMap, PicksFindObjectsWhereTheyWereMovedDeletedOrTurnedTo) {
  const HostRun run = run_host("pick-map.kvs");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> lines = {
      "host: moved 10 0 300",
      "host: selected (0):",                       // where the line was
      "host: selected (1): 10 base_edge_line",     // where it is
      "host: deleted 11",
      "host: selected (1): 10 base_edge_line",     // the side line is gone
      "host: view 1 turned by 90 degrees",
      "host: selected (2): 10 base_edge_line, 12 hole_arc"};
  std::size_t at = 0;
  for (const std::string &line : lines) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << run.output;
    at = found + line.size();
  }
}

} // namespace
