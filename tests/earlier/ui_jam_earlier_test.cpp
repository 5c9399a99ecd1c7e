// The earlier release replays no journal: a journal a button names is
// refused with a log line, and none of its calls runs.
#include <gtest/gtest.h>

#include <string>

#include "journal/jam.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/ui_jam.h>

namespace {

using JournalEarlierTest = SessionTest;

bool earlier_journal_call(void *data, int, const char *const *, std::string *) {
  ++*static_cast<int *>(data);
  return true;
}

TEST_F(JournalEarlierTest, AJournalIsRefusedAndNoneOfItsCallsRuns) {
  temp_dir dir;
  const std::string path = dir.write("earlier.jou", "main\nearlier_call\n").string();
  int calls = 0;
  ASSERT_TRUE(JAM_register_function("earlier_call", earlier_journal_call, &calls));
  EXPECT_FALSE(UI_JAM_run_journal(path.c_str()));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(logged("Journal " + path + " not replayed: this release replays no journal")) << log();
}

} // namespace
