// The entries of a list item read from its POSITION lines.
#include <gtest/gtest.h>

#include <string>

#include <kvui/macro_lists.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "tests/macro/macro_fixture.h"

namespace {

// Plays files written through the shared macro fixture; no setup of its own.
class ListValuesTest : public MacroTest {};

TEST_F(ListValuesTest, EachLineGivesAnEntryOrLeavesItWithoutText) {
  // The four lines after the header fill the four entries. The second line is a MENU line, and the
  // fourth has a position that does not read as a number.
  ASSERT_TRUE(MACRO__start_playback(
      write("list.macro", header() + "     POSITION = 2 \"Steel \\\"A\\\"\" ! Index/contents of selected item\n"
                                     "MENU, 0, KV_FILE_OPEN ! main\n"
                                     "     POSITION = 7 \"Glass\"\n"
                                     "     POSITION = x \"Wood\"\n"
                                     "MENU, 0, AFTER\n")
          .c_str()));
  // `count` says how many lines to read. The reading call fills `positions` and `texts`.
  MACRO_list_data_s list{};
  list.count = 4;
  MACRO__read_list_values(&list);
  ASSERT_NE(list.positions, nullptr);
  EXPECT_EQ(list.positions[0], 2);
  // The text keeps the backslashes as they stand in the file; the escaped quotes are not
  // unescaped.
  EXPECT_STREQ(list.texts[0], "Steel \\\"A\\\"");
  EXPECT_EQ(list.texts[1], nullptr) << "not a POSITION line";
  EXPECT_EQ(list.positions[2], 7);
  EXPECT_STREQ(list.texts[2], "Glass");
  EXPECT_EQ(list.texts[3], nullptr) << "a position that does not read";
  std::string next;
  // All four lines are consumed, including those that gave no entry, so the next line is the final
  // MENU line.
  ASSERT_NE(MACRO__peek_line(&next, nullptr), 0);
  EXPECT_EQ(next, "MENU, 0, AFTER") << "every line was taken";
  // Freeing also sets `texts` back to null.
  MACRO__free_list_data(&list);
  EXPECT_EQ(list.texts, nullptr);
  MACRO_abort_playback();
}

} // namespace
