// The host reads the example menu files and a person chooses entries from
// the menubar, one of them greyed out until the drawing state is entered.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/host_runs.h"

namespace {

// A run in a user folder of its own, so that the person's real registry and
// user.mtx are neither read nor written.
std::string run_host(const std::string &script) {
  return ::run_host("--examples " + std::string(KVUI_EXAMPLES_DIR) + " " + example(script)).output;
}

TEST(HostMenus, APersonChoosesEntriesOfTheMenusReadFromTheExampleFiles) {
  const std::string output = run_host("menus.kvs");
  const char *in_order[] = {
      "host: main.men read",
      "host: view_popup.men read",
      "host:     (Add &Sheet)",
      "host: the Open dialog would come up",
      "host: cannot choose Drawing > Add Sheet: the entry \"Add Sheet\" is insensitive",
      "host: state 11 entered",
      "host: a drawing sheet is added",
      "host: hello from the shell",
      "host: measure_app.men read",
      "host:     &Measure",
      "host: the Measure tool starts",
      // No part is open: Fit finds no view to fit.
      "host: fit the view (view 0 at 0, 0): no view to fit",
      "host: chooses Reports > Custom Items",
      "listing: ************** Custom Menu Items ****************",
      "listing: Item     HOST_TOOLS_MEASURE",
      "listing:  Actions:  host_measure",
      "kvui-host: session ended",
  };
  std::size_t at = 0;
  for (const char *line : in_order) {
    const std::size_t found = output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n"
                                        << output;
    at = found;
  }
}

} // namespace
