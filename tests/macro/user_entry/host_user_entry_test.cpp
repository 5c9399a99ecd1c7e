// The user-entry example run by the host as a person would: recorded from
// the Tools menu, then played once with the recorded default and once with
// the person's own entry.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/host_runs.h"

namespace {

TEST(HostUserEntry, ExampleRecordsAnEntryAndPlaysItByDefaultAndByHand) {
  // The two environment settings point the host at the example's menus and custom directories
  // under KVUI_EXAMPLES_DIR.
  const std::string examples = KVUI_EXAMPLES_DIR;
  const host_run_s run =
      run_host(example("macros/macro-user-entry.kvs"),
               "KVII_DEFAULT_MENU_DIR=" + examples + "/menus KVOPEN_CUSTOM_DIRS=" + examples + "/custom");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string &out = run.output;
  // Each search can start from a later offset, so the chain of finds below checks order as well as
  // presence: every marker must follow the one before it. Once a find gives npos, each later find
  // that starts from npos also gives npos, so one missing step fails every step after it.
  const auto at = [&](const std::string &text, std::size_t from = 0) { return out.find(text, from); };
  const std::size_t prompt = at("macro:  USER_ENTRY_PROMPT -2 0\n");
  ASSERT_NE(prompt, std::string::npos) << out;
  const std::size_t block = at("macro:  USE_ITEM  1 (1 INTE 0) = 3  ! Count\n", prompt);
  const std::size_t begin = at("macro:  USER_ENTRY_BEGIN\n", block);
  const std::size_t typed = at("macro:  ASK_ITEM  1 (1 INTE 0) = 4  ! Count\n", begin);
  const std::size_t end = at("macro: USER_ENTRY_END\n", typed);
  EXPECT_NE(block, std::string::npos) << out;
  EXPECT_NE(begin, std::string::npos) << out;
  EXPECT_NE(typed, std::string::npos) << out;
  EXPECT_NE(end, std::string::npos) << out;

  const char *box = "box \"User Entry Default\": Macro User Entry Point. [Start Entry] [Default Entry] "
                    "[Quit Playback]";
  // The first box comes after the recorded end. The 4 that follows it is the value typed while
  // recording, so this first playback took the default entry.
  const std::size_t first_box = at(box, end);
  ASSERT_NE(first_box, std::string::npos) << out;
  const std::size_t defaulted = at("host: Count = 4\n", first_box);
  const std::size_t second_box = at(box, defaulted);
  ASSERT_NE(defaulted, std::string::npos) << out;
  ASSERT_NE(second_box, std::string::npos) << out;
  // After the second box the host records macro_entry.ubm and reaches Count = 12, which is the
  // hand-made entry. Neither playback may go out of sync anywhere in the output.
  EXPECT_NE(at("main window: recording macro_entry.ubm", second_box), std::string::npos) << out;
  EXPECT_NE(at("host: Count = 12\n", second_box), std::string::npos) << out;
  EXPECT_EQ(out.find("Macro Out Of Sync"), std::string::npos) << out;
}

} // namespace
