// The developer's lines of graphics interaction as a script uses them: the
// selection debug dialog opened, read and closed with Back, and the
// selection dump of the graphics window's context after a pick.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

host_run_s run_example(const std::string &script) {
  return run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command(script)));
}

TEST(HostGitDebug, TheDebugDialogShowsThePersistentContextAndBackClosesIt) {
  const auto [status, output] = run_example("git-debug.kvs");
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"host: GIT/SEL Debug Info: context 0x", " named \"GLOBAL_SEL_CTX\"",
                                "host:   gesture bits: ", "host:   enabled types: ", "host:   types: ",
                                "host:   enabled subtypes: ", "host:   subtypes: ",
                                "host: the GIT/SEL Debug Info dialog is closed", "session ended"}))
      << output;
}

TEST(HostGitDebug, TheDumpListsTheGestureCommandsContextAfterItsPick) {
  const auto [status, output] = run_example("git-dump.kvs");
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"gesture SELECT_SINGLE", "GIT_DEBUG_SEL [after the first pick]",
                                "[host gesture command]", ":::::::GESTURE::: SELECT_SINGLE",
                                "Count of objects in sel list: 1", "...1: tag=", "the gesture command ended"}))
      << output;
}

TEST(HostGitDebug, ADumpWithoutAMessageIsRefusedBeforeTheRun) {
  const auto [status, output] = run_shell(isolated("cd \"$d\" && printf 'git-dump\\nquit\\n' > s.kvs && " +
                                                   host_command("s.kvs")));
  EXPECT_NE(output.find("git-dump takes a message"), std::string::npos) << output;
}

} // namespace
