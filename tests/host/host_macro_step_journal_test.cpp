// The step window and journals as a person meets them in the host: a
// macro played with Tools > Macro > Step... shows each line and waits for
// the person's "step"; a journal of two File commands records and replays
// them; a journal with a mistake shows its line in a box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_runs.h"

namespace {

TEST(HostMacroStepJournal, StepsLinesAndRecordsAndReplaysJournals) {
  const auto [status, output] = run_host(example("macro-step-journal.kvs"));
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {
                                   "host: counter total 9",
                                   "file box \"Macro Playback (Step)\"",
                                   "step: 10 CUSTOM HEADER 20 \"HostCounter\" 1",
                                   "step: 11 CUSTOM 20 add 2  ! HostCounter",
                                   "host: counter total 11",
                                   "step: 12 CUSTOM 20 add 3  ! HostCounter",
                                   "host: counter total 14",
                                   "step: 13 CUSTOM 20 add 4  ! HostCounter",
                                   "host: counter total 18",
                                   "status: Macro playback terminated",
                                   "The step-wise playback has ended.",
                                   "host: records the journal commands.jou",
                                   "host: a new part is made",
                                   "host: the part is saved",
                                   "host: the journal is written",
                                   "host: replays the journal commands.jou",
                                   "host: a new part is made",
                                   "host: the part is saved",
                                   "host: the journal commands.jou ran",
                                   "host: the journal macros/bad-journal.jou did not run to its end",
                                   "box \"Journal syntax error\": Line 4: an argument's closing quote is missing",
                               }));
}

// A line waits for "step": the script's next lines run while it waits, and
// a playback the person quits meanwhile lets the line go unplayed.
TEST(HostMacroStepJournal, ALineWaitsForStepWhileThePersonActs) {
  const auto [status, output] = run_shell(isolated(
      "printf 'startup\\nmacro record s.macro noreset\\ncounter add 2\\nmacro stop\\n"
      "menu Tools > Macro > Step...\\ntype s.macro\\naccept\\necho waiting\\nmacro quit\\necho quit\\n"
      "step 2\\nquit\\n' > \"$d/s.kvs\"; " +
      host_command("\"$d/s.kvs\"", "KVII_DEFAULT_MENU_DIR=" + example("menus"))));
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"step: 10 CUSTOM HEADER 20", "waiting", "host: the playback was quit", "quit"}));
  EXPECT_EQ(output.find("counter total 4"), std::string::npos) << output;
}

TEST(HostMacroStepJournal, BadJournalAndStepLinesRejectTheScript) {
  for (const char *line : {"step 0", "step x", "step 1 2", "journal", "journal play", "journal record a b",
                           "journal stop now"}) {
    SCOPED_TRACE(line);
    const host_run_s run = run_shell(
        isolated("printf 'startup\\n" + std::string(line) + "\\nquit\\n' > \"$d/s.kvs\"; " + host_command("\"$d/s.kvs\"")));
    EXPECT_NE(run.status, 0) << run.output;
  }
}

} // namespace
