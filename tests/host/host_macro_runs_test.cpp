// kvui-host runs a macro or a macro list from its command line as a person
// asks for it: in a batch run the process ends with the run's status, and
// the system log holds what a box would have said.
#include <gtest/gtest.h>

#include <string>

#include "host_runs.h"

namespace {

// The host in the macro examples' folder, with the examples' menus, its
// system log printed after its own output.
host_run_s run_macro_host(const std::string &arguments) {
  const std::string environment =
      "KVII_DEFAULT_MENU_DIR=\"" + example("menus") + "\" KVUI_SYSLOG=\"$d/run.syslog\"";
  return run_shell(isolated("cd \"" + example("macros") + "\" && " + host_command(arguments, environment) +
                            "; s=$?; echo '--- system log'; cat \"$d/run.syslog\"; (exit $s)"));
}

TEST(HostMacroRuns, ABatchListRunEndsWithItsStatus) {
  const struct {
    const char *list;
    int status;
    std::vector<std::string> seen;
  } cases[] = {
      {"recovering.lxt", 0,
       {"The session is ready for the macro list.", "=== Block Settings ===",
        "host: macro run ended with status 0", "kvui-host: session ended", "--- system log",
        "RAN_KEY_FILE block-settings.macro", "RAN_KEY_FILE out-of-sync.macro",
        "!!!&MACRO MESSAGE_BOX -2 Error at line number", "RAN_KEY_FILE recover.macro",
        "RAN_KEY_FILE block-settings.macro"}},
      {"failing.lxt", 1,
       {"host: macro run ended with status 1", "kvui-host: session ended", "--- system log",
        "RAN_KEY_FILE out-of-sync.macro", "RAN_KEY_FILE give-up.macro",
        "!!!&MACRO MESSAGE_TEXT Found: KV_DRAFTING_MENUBAR"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.list);
    const host_run_s run = run_macro_host(std::string("--macro ") + c.list + " --batch macro-lists.kvs");
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_TRUE(in_order(run.output, c.seen));
  }
}

TEST(HostMacroRuns, ABatchRunOfAFileThatCannotBePlayedFailsWithTheBoxLogged) {
  const host_run_s run = run_macro_host("--macro no-such.macro --batch");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: macro run ended with status 1", "--- system log",
                                    "!!!&MACRO MESSAGE_BOX -2 The macro file specified cannot be opened.",
                                    "!!!&MACRO MESSAGE_TEXT no-such.macro"}));
}

TEST(HostMacroRuns, ARunOutsideABatchEndsTheSessionWhenNobodyActsAfterIt) {
  const host_run_s run = run_macro_host("--macro recover.macro");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"status: Macro playback terminated", "kvui-host: session ended"}));
  EXPECT_EQ(run.output.find("host: macro run ended"), std::string::npos) << "only a batch run tells the host";
}

TEST(HostMacroRuns, ABatchRunNeedsAMacro) {
  EXPECT_EQ(run_host("--batch").status, 2);
  EXPECT_EQ(run_host("--macro").status, 2);
}

} // namespace
