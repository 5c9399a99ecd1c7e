// A session reset empties what the journal keeps for a session: the
// commands' journal indicators and the registered replays alike, whichever
// of the libraries holding them the process loaded first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "basesvc/files/journal.h"
#include "commonkit/journal.h"
#include "session_reset.h"

namespace {

bool journal_probe_replay(const char *) { return true; }

TEST(StandInSessionReset, TheJournalsIndicatorsAndReplaysAreEmptied) {
  char folder[] = "/tmp/kvui-journal-reset-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string journal = std::string(folder) + "/probe.jou";
  std::ofstream(journal) << "journal\n";

  kvui_test_reset_session();
  ASSERT_TRUE(JOURNAL_set_indicator("HOST_JOURNAL_PROBE", 1));
  JOURNAL_register_replay("probe", journal_probe_replay);
  ASSERT_EQ(MB_ask_journal_indicator("HOST_JOURNAL_PROBE"), 1);
  ASSERT_EQ(JOURNAL_replay_file(journal.c_str()), JOURNAL_REPLAYED);

  kvui_test_reset_session();
  EXPECT_EQ(MB_ask_journal_indicator("HOST_JOURNAL_PROBE"), JOURNAL_NOT_JOURNALED);
  EXPECT_EQ(JOURNAL_replay_file(journal.c_str()), JOURNAL_NOT_LOADED);
  std::filesystem::remove_all(folder);
}

} // namespace
