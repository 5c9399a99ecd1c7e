// The wizard navigator in the host, with the whole session behind it: the
// tree follows the persistent selection, and the context menu changes when
// several wizard objects are selected.
#include <gtest/gtest.h>

#include <string>

#include "../host/host_runs.h"

namespace {

TEST(WiznavHost, TheTreeFollowsTheSelectionAndItsMenusTheCountOfObjects) {
  const host_run_s run = run_host(example("wizard.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string &out = run.output;
  auto expect_in_order = [&](std::initializer_list<const char *> lines) {
    std::size_t at = 0;
    for (const char *line : lines) {
      const std::size_t found = out.find(line, at);
      ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << out;
      at = found + std::string(line).size();
    }
  };
  expect_in_order({"  [ ] Pressure\n", "host: selected (0):", "host: selected (1): 31 Slider",
                   // a click in the graphics window selects the item
                   "  [x] Fixed_base <selected>\n  [x] Slider <selected>",
                   "host: wizard edits Bolt_force", "host: wizard shows information on Pressure",
                   "Report: the entry is insensitive", "  [x] Surface_pressure <selected>",
                   // two wizard objects: Edit serves both, Information is gone
                   "host: wizard edits Surface_pressure Bolt_force",
                   "Information: the menu has no such entry", "host: wizard checks the model"});
}

} // namespace
