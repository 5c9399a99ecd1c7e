// Legacy message-table texts ("*" separates lines or menu entries) decoded
// into the fixed buffers their callers own.
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include <kvui/gt.h>
#include <kvui/mt.h>
#include "session_fixture.h"

namespace {

class LegacyTextTest : public SessionTest {
protected:
  // Only the length and data pointer of the string are wrapped, with no copy, so the string must
  // outlive the C_MSG_PTR. Each test keeps its text in a named local for that reason.
  static C_MSG_PTR message(const std::string &text) {
    return C_MSG_PTR{static_cast<std::int32_t>(text.size()), text.c_str()};
  }
};

// Trailing spaces before "*" are trimmed, so "Select face   " becomes "Select face". The lines are
// pre-filled with 'z' to prove that unfilled slots are emptied explicitly. With both flags true,
// "Alternate Action" is added as a third line and the count is 3. For "a*b*c*d" the count stays
// capped at 3 and the third slot holds "c", not the alternate text.
TEST_F(LegacyTextTest, DecodingSplitsLinesAndAddsTheAlternateAction) {
  const std::string text = "Select face   *Pick a point";
  const C_MSG_PTR msg = message(text);
  KVUI_legacy_line_t lines[3];
  std::memset(lines, 'z', sizeof lines);
  EXPECT_EQ(kvUIdecodeKVmessage(&msg, false, false, lines), 2);
  EXPECT_STREQ(lines[0], "Select face");
  EXPECT_STREQ(lines[1], "Pick a point");
  EXPECT_STREQ(lines[2], "") << "lines not filled are emptied";

  EXPECT_EQ(kvUIdecodeKVmessage(&msg, true, true, lines), 3);
  EXPECT_STREQ(lines[2], "Alternate Action");

  const std::string four = "a*b*c*d";
  const C_MSG_PTR many = message(four);
  EXPECT_EQ(kvUIdecodeKVmessage(&many, true, true, lines), 3);
  EXPECT_STREQ(lines[2], "c");
}

// A 200-character line and a 79-character line both come back as 79 characters, so each
// KVUI_legacy_line_t holds at most 79 characters plus its terminator. A null output list returns 0
// and logs in checking runs.
TEST_F(LegacyTextTest, DecodedLinesAreCutToTheirBuffers) {
  const std::string text = std::string(200, 'x') + "*" + std::string(79, 'y');
  const C_MSG_PTR msg = message(text);
  KVUI_legacy_line_t lines[3];
  EXPECT_EQ(kvUIdecodeKVmessage(&msg, true, false, lines), 2);
  EXPECT_EQ(std::string(lines[0]), std::string(79, 'x'));
  EXPECT_EQ(std::string(lines[1]), std::string(79, 'y'));

  ERROR_set_checking_level(1);
  EXPECT_EQ(kvUIdecodeKVmessage(&msg, true, false, nullptr), 0);
  EXPECT_TRUE(logged("msgList != NULL"));
}

// The cue joins the first two lines with " - ", and the third line goes to the alternate buffer.
// For "Only*   " the blank second line is dropped, so no " - " is appended.
TEST_F(LegacyTextTest, CuesJoinTheFirstTwoLines) {
  const std::string text = "Select face*Pick a point*Use the other side";
  const C_MSG_PTR msg = message(text);
  char cue[KVUI_CUE_SIZE];
  char alternate[KVUI_LEGACY_LINE_SIZE];
  kvUIconvertMessages(&msg, false, true, cue, alternate);
  EXPECT_STREQ(cue, "Select face - Pick a point");
  EXPECT_STREQ(alternate, "Use the other side");

  const std::string one = "Only*   ";
  const C_MSG_PTR single = message(one);
  kvUIconvertMessages(&single, false, false, cue, nullptr);
  EXPECT_STREQ(cue, "Only");

  // With an 8-byte buffer, "Select " is 7 characters plus the terminator, so the second word is
  // dropped whole rather than cut. An empty second word adds no trailing space.
  char small[8];
  kvUIbuildCue(small, sizeof small, "Select", "edge");
  EXPECT_STREQ(small, "Select ");
  kvUIbuildCue(cue, sizeof cue, "Select", "");
  EXPECT_STREQ(cue, "Select");
  char accents[4];
  // Each of the two sequences is two bytes. A 4-byte buffer keeps the first sequence plus the
  // terminator and stops before splitting the second.
  kvUIbuildCue(accents, sizeof accents, "\xC3\xA9\xC3\xA9", nullptr);
  EXPECT_STREQ(accents, "\xC3\xA9") << "never half a character";
}

// Runs of spaces collapse to one, so "Point  on  curve" becomes "Point on curve". The entries "-
// -" and an all-blank one both come back empty. The 90-character entry is cut to 79, and the log
// quotes it in full.
TEST_F(LegacyTextTest, MenuEntriesAreTidiedAndBounded) {
  const std::string text = "Point  on  curve*- -*   *" + std::string(90, 'w') + "*Last";
  const C_MSG_PTR msg = message(text);
  KVUI_legacy_line_t entries[KVUI_MENU_MAX_ENTRIES];
  EXPECT_EQ(kvUIconvertMenu(&msg, true, 5, entries), 5);
  EXPECT_STREQ(entries[0], "Point on curve");
  EXPECT_STREQ(entries[1], "");
  EXPECT_STREQ(entries[2], "");
  EXPECT_EQ(std::string(entries[3]), std::string(79, 'w'));
  EXPECT_STREQ(entries[4], "Last");
  EXPECT_TRUE(logged("**Menu entry '" + std::string(90, 'w') + "' too long, max length is 79"));
}

// Thirty entries are asked for but at most 25 are filled (indices 0 to 24), and checking runs log
// the limit. Asking for 4 entries when the text has only 2 returns 2, empties the next slot and
// logs the mismatch.
TEST_F(LegacyTextTest, AMenuHasAtMostTwentyFiveEntries) {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += (i ? "*" : "") + std::to_string(i);
  const C_MSG_PTR msg = message(text);
  KVUI_legacy_line_t entries[KVUI_MENU_MAX_ENTRIES];
  ERROR_set_checking_level(1);
  EXPECT_EQ(kvUIconvertMenu(&msg, true, 30, entries), 25);
  EXPECT_STREQ(entries[24], "24");
  EXPECT_TRUE(logged("noOfEntries <= MAX_LINES"));

  const std::string two = "One*Two";
  const C_MSG_PTR short_menu = message(two);
  EXPECT_EQ(kvUIconvertMenu(&short_menu, true, 4, entries), 2);
  EXPECT_STREQ(entries[2], "");
  EXPECT_TRUE(logged("Not enough menu string *s found. Expecting 4 found 2"));
}

} // namespace
