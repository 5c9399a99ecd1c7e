// Runs the host program on the examples of the persistent selection and its
// clients, as a person would.
#include <gtest/gtest.h>

#include "host_isolated.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct HostRun {
  int status;
  std::string output;
};

HostRun run_host(const std::string &script, const std::string &environment = "") {
  const std::string command = environment + " timeout 60 " + std::string(KVUI_HOST_PROGRAM) + " " +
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

void expect_in_order(const std::string &output, const std::vector<std::string> &lines) {
  std::size_t at = 0;
  for (const std::string &line : lines) {
    const std::size_t found = output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line
                                        << "\n" << output;
    at = found + line.size();
  }
}

TEST(HostPersistentExamples, HoverPreselectsAndADragSaysHowManyWereSelected) {
  HostRun run = run_host("preselect.kvs");
  EXPECT_EQ(run.status, 0) << run.output;
  expect_in_order(run.output,
                  {"host: highlighted: none",
                   "host: preselected: 10 base_edge_line \"base_edge_line\"",
                   "host: preselected: none", "status: 3 objects selected",
                   "host: highlighted: 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "session ended"});
}

TEST(HostPersistentExamples, AClientFiltersTheSelectionAndAnUndoBringsItBack) {
  HostRun run = run_host("clients.kvs");
  EXPECT_EQ(run.status, 0) << run.output;
  expect_in_order(run.output,
                  {"host: client navigator registered as 0",
                   "host: client navigator hears OBJECT_ADDED 10 base_edge_line",
                   "host: selected (2): 10 base_edge_line, 11 side_line",
                   "host: selected (3): 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "host: selected (2): 11 side_line, 12 hole_arc",
                   "host: client navigator hears UNDONE", "host: undone",
                   "host: selected (3): 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "host: highlighted: 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "host:   &Edit\nhost:     Cu&t\nhost:     &Copy\nhost:     (&Paste)",
                   "host:     (&Delete)", "host: client navigator hears CUT",
                   "cannot choose Edit > Delete", "session ended"});
}

TEST(HostPersistentExamples, ACommandInheritsTheWeldMarkAfterTheQuestion) {
  HostRun run = run_host("pick-inherit.kvs", "KVII_SITE_DEFAULTS=" + std::string(KVUI_EXAMPLES_DIR) +
                                                 "/inherit.def");
  EXPECT_EQ(run.status, 0) << run.output;
  expect_in_order(run.output,
                  {"host: selected (4): 10 base_edge_line, 11 side_line, 12 hole_arc, 60 weld_mark",
                   "host: pick dialog: Select a weld mark",
                   "The selected objects are not all supported by this operation.",
                   "host: the command took 60 weld_mark", "session ended"});
}

TEST(HostPersistentExamples, SelectionPreferencesAreAppliedAndShownAtTheNextStart) {
  const std::string registry = "/tmp/kvui-selection-prefs-" + std::to_string(getpid()) + ".reg";
  std::remove(registry.c_str());
  const std::string environment = "KVUI_REGISTRY=" + registry;
  HostRun first = run_host("select-prefs.kvs", environment);
  EXPECT_EQ(first.status, 0) << first.output;
  expect_in_order(first.output, {"=== Selection Preferences ===", "Chaining Tolerance = 0.5",
                                 "session ended"});
  // The next session reads what the first one stored.
  HostRun second = run_host("select-prefs.kvs", environment);
  const std::size_t shown = second.output.find("=== Selection Preferences ===");
  ASSERT_NE(shown, std::string::npos) << second.output;
  const std::size_t radius = second.output.find("Cursor Radius = ", shown);
  EXPECT_EQ(second.output.substr(radius, 21), "Cursor Radius = Large") << second.output;
  EXPECT_EQ(second.output.find("Cursor Crosshairs = ", shown),
            second.output.find("Cursor Crosshairs = on", shown));
  std::remove(registry.c_str());
}

TEST(HostPersistentExamples, TheObjectPopupOffersWhatIsRegisteredForEverySelectedObject) {
  HostRun run = run_host("object-popup.kvs");
  EXPECT_EQ(run.status, 0) << run.output;
  expect_in_order(run.output, {"status: Line 'base_edge_line' selected",
                               "pop-up Dynamic Popup: Say Hello | About",
                               "status: Arc 'hole_arc' selected - total 2",
                               "pop-up Dynamic Popup: Say Hello\n", "host: hello from the shell",
                               "session ended"});
  // MB3 over the side line, which is not selected, shows nothing.
  const std::size_t hello = run.output.find("host: hello from the shell");
  EXPECT_EQ(run.output.find("pop-up", hello), std::string::npos) << run.output;
}

} // namespace
