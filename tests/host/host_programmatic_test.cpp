// Selections by call and the work coordinate system as the host's user
// sees them: the gesture command hears each selection by call, the status
// line says when nothing could be done, and a click asks the host's WCS
// functions whether the cursor is on the WCS, made selectable for the test
// only. Lines the host cannot run stop
// the script before it starts.
#include <gtest/gtest.h>

#include "host_runs.h"
#include "temp_dir.h"

namespace {

TEST(HostProgrammatic, SelectionsByCallReachTheCommandAndTheStatusLine) {
  host_run_s run = run_host(example("programmatic-selection.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: the gesture command listens",
                                    "host: gesture SELECT_SINGLE", "selected 1",
                                    "host: select-name: the command goes on, selected 1",
                                    "status: No selectable object of that name found",
                                    "host: gesture SELECT_RECT",
                                    "host: the gesture command ended",
                                    "host: selected (1): 31 bolt_line",
                                    "host: selected (1): 30 fixings",
                                    "status: No higher level parents of the last selected object were available."}))
      << run.output;
}

TEST(HostProgrammatic, TheCursorOnTheWcsAsksTheWcsFunctionsWhetherItIsOnIt) {
  host_run_s run = run_host(example("wcs-pick.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: the WCS functions are registered", "host: wcs selectable on",
                                    "host: wcs selectable off", "host: wcs prehighlight on",
                                    "host: wcs prehighlight off", "host: wcs selectable on",
                                    "host: wcs selectable off", "host: selected (0):",
                                    "host: wcs selectable on", "host: wcs selectable off",
                                    "host: selected (1): 10 base_edge_line"}))
      << run.output;
}

TEST(HostProgrammatic, LinesTheHostCannotRunAreRefusedBeforeTheSession) {
  const temp_dir dir;
  const struct {
    const char *line;
    const char *error;
  } cases[] = {
      {"select-name", "select-name needs a name of 1 to 30 characters"},
      {"select-name rib some", "select-name takes a name and may end with \"all\""},
      {"select-all view", "select-all takes nothing or a view tag"},
      {"select-all -1", "select-all takes nothing or a view tag"},
      {"up-one-level now", "up-one-level takes no arguments"},
      {"wcs off", "wcs takes \"on\""},
  };
  for (const auto &k : cases) {
    host_run_s run = run_host(dir.write("kvui-host-programmatic.kvs", std::string(k.line) + "\nquit\n").string());
    EXPECT_EQ(run.status, 1) << k.line;
    EXPECT_NE(run.output.find(k.error), std::string::npos) << k.line << "\n" << run.output;
  }
}

} // namespace
