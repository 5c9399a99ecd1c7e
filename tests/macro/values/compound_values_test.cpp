// Values of more than one part in macros: multi-line texts cut into LINE
// and SUB_LINE parts, the colours of a colour tool as bit words, and the
// site's formatting of reals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "sitedefaults/cd.h"
#include "sitedefaults/format.h"
#include <kvui/desc_ops.h>
#include "tests/macro/values/values_fixture.h"

namespace {

class CompoundValuesTest : public MacroValuesTest {
protected:
  // 0 Notes, 1 Colours
  std::vector<MT_item_s> compound_items() {
    // Item 0 is a multi-line text and item 1 is a colour tool bound to the fixture's colour field.
    return {mt_item(MT_MULTI_LINE_TEXT, "Notes"), mt_item(MT_COLOR_TOOL, nullptr, &colour)};
  }

  std::vector<std::string> asked_lines(DLG_cb_data_s *h) {
    // Asking the text is what records its ASK_ITEM, or reads it during playback. The returned
    // array is copied into strings before MT_free_multi_line_text releases it.
    char **read = nullptr;
    int n = 0;
    MT_ask_multi_line_text(h, 0, &read, &n);
    std::vector<std::string> lines(read, read + n);
    MT_free_multi_line_text(read);
    return lines;
  }

  int colour = 0;
};

TEST_F(CompoundValuesTest, LongLinesAreWrittenInPartsAndReadBackWhole) {
  const std::string long_line = std::string(100, 'a') + std::string(100, 'b') + std::string(50, 'c');
  run(compound_items(), {[&](DLG_cb_data_s *h) {
        std::string copy = long_line;
        // The setter takes non-const char pointers, so the long line is copied and the empty line
        // is a writable array. A nullptr ends the list.
        char empty[] = "";
        char *lines[] = {copy.data(), empty, nullptr};
        MT_set_multi_line_text(h, 0, lines);
        asked_lines(h);
      }});
  // The 250-character line is written in parts of at most 100 characters. LINE (3) holds the 100
  // a's, and two SUB_LINE parts hold the 100 b's and the 50 c's.
  EXPECT_TRUE(logged("ASK_ITEM  0 (1 MTXT 0) = 2\n")) << log();
  EXPECT_TRUE(logged("   LINE (3) \"" + std::string(100, 'a') + "\"\n"));
  EXPECT_TRUE(logged("       SUB_LINE \"" + std::string(100, 'b') + "\"\n"));
  EXPECT_TRUE(logged("       SUB_LINE \"" + std::string(50, 'c') + "\"\n"));
  EXPECT_TRUE(logged("   LINE (1) \"\"\n")) << "an empty line is one empty part";

  std::vector<std::string> played;
  std::string next;
  run(compound_items(), {[&](DLG_cb_data_s *h) {
        // During playback the parts of a line are joined, so "ab" and SUB_LINE "cd" become "abcd",
        // and LINE (1) "e" stays "e".
        play_lines("ASK_ITEM  0 (1 MTXT 0) = 2\n   LINE (2) \"ab\"\n       SUB_LINE \"cd\"\n"
                   "   LINE (1) \"e\"\nTBR after\n");
        played = asked_lines(h);
        // Peeking shows whether every part was consumed: the next line must be the TBR line after
        // the last LINE. The abort then drops that line.
        MACRO__peek_line(&next, nullptr);
        MACRO_abort_playback();
      }});
  EXPECT_EQ(played, (std::vector<std::string>{"abcd", "e"})) << log();
  EXPECT_EQ(next, "TBR after") << "every part was taken";
}

TEST_F(CompoundValuesTest, BrokenMultiLineValuesStopPlayback) {
  const struct {
    const char *lines;
    const char *error;
  } cases[] = {
      {"ASK_ITEM  0 (1 MTXT 0) = 1\n   WORD (1) \"x\"\n", "The macro line has an invalid key word."},
      {"ASK_ITEM  0 (1 MTXT 0) = 1\n   LINE \"x\"\n", "The macro line is missing the number of sub lines."},
      {"ASK_ITEM  0 (1 MTXT 0) = 1\n   LINE (1) \"x\n", "Missing the content of first sub macro line"},
      {"ASK_ITEM  0 (1 MTXT 0) = 1\n   LINE (2) \"x\"\n   LINE \"y\"\n", "The macro line has an invalid key word."},
  };
  // The cases are an unknown key word, a LINE without its "(n)" count, an unclosed quote, and a
  // LINE where the first LINE promised a SUB_LINE. Each must log its error.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    const std::size_t mark = log().size();
    run(compound_items(), {[&](DLG_cb_data_s *h) {
          play_lines(c.lines);
          asked_lines(h);
          MACRO_abort_playback();
        }});
    EXPECT_NE(log_since(mark).find(c.error), std::string::npos) << log_since(mark);
  }
}

TEST_F(CompoundValuesTest, ColoursAreBitWordsWithTheFirstColourHighest) {
  run(compound_items(), {[&](DLG_cb_data_s *h) {
        KVUI_descriptor_s *tool = DESC_ask_dialog_descriptor(h, 1);
        // Colours are written as seven 32-bit words, highest bit first. Colour 0 is the top bit of
        // word 0 (80000000) and 33 is one below the top of word 1 (40000000). Colour 216 is bit
        // 216 - 192 = 24 from the top of word 6, which gives 00000080. Clearing the selection
        // writes all-zero words.
        int chosen[] = {0, 33, 216};
        DESC_set_selected_colors(tool, chosen, 3);
        int *asked = nullptr;
        EXPECT_EQ(DESC_ask_selected_colors(tool, &asked), 3);
        SM_free(asked);
        DESC_set_selected_colors(tool, nullptr, 0);
        EXPECT_EQ(DESC_ask_selected_colors(tool, &asked), 0);
        SM_free(asked);
      }});
  EXPECT_TRUE(logged("ASK_ITEM  1 (1 CTOL) = 3 ! Multi-Ask selected colors\n")) << log();
  EXPECT_TRUE(logged("   COLORS 80000000 40000000 00000000 00000000 00000000 00000000 00000080 \n"));
  EXPECT_TRUE(logged("   COLORS 00000000 00000000 00000000 00000000 00000000 00000000 00000000 \n"));

  std::vector<int> played;
  run(compound_items(), {[&](DLG_cb_data_s *h) {
        // In playback, 00000180 in word 6 sets bits 23 and 24 from its top, which are colours 192
        // + 23 = 215 and 216. The second ASK_ITEM's count of 218 is refused with a syntax error.
        play_lines("ASK_ITEM  1 (1 CTOL) = 2 ! Multi-Ask selected colors\n"
                   "   COLORS 00000000 00000000 00000000 00000000 00000000 00000000 00000180 \n"
                   "ASK_ITEM  1 (1 CTOL) = 218 ! Multi-Ask selected colors\n");
        KVUI_descriptor_s *tool = DESC_ask_dialog_descriptor(h, 1);
        int *asked = nullptr;
        const int n = DESC_ask_selected_colors(tool, &asked);
        played.assign(asked, asked + n);
        SM_free(asked);
        // This second ask reads that second ASK_ITEM, and its bad count is what logs the error.
        DESC_ask_selected_colors(tool, &asked);
        SM_free(asked);
        MACRO_abort_playback();
      }});
  EXPECT_EQ(played, (std::vector<int>{215, 216}));
  EXPECT_TRUE(logged("Invalid ASK_ITEM syntax for color.")) << "a count past 217";
}

// Reals are written as the site formats them and read back within the
// tolerance of a block's comparison.
TEST_F(CompoundValuesTest, RealsFollowTheSitesDecimals) {
  // With no setting, reals show six decimals and -0.0000001 shows as 0. A setting of 8 gives eight
  // decimals, while 3 still gives six. Trailing zeros are dropped, so 2.0 under the unreadable x
  // shows as 2.
  const struct {
    const char *decimals; // null: the default
    double value;
    const char *shown;
  } cases[] = {
      {nullptr, 1.5, "1.5"},          {nullptr, 1.0 / 3.0, "0.333333"}, {nullptr, -0.0000001, "0"},
      {"8", 1.0 / 3.0, "0.33333333"}, {"3", 1.0 / 3.0, "0.333333"},    {"x", 2.0, "2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    if (c.decimals != nullptr)
      CD_set_default("KV_realDecimalPlaces", c.decimals);
    else
      CD_clear_default("KV_realDecimalPlaces");
    const std::string shown = FORMAT_real(c.value);
    // Every result is padded on the left to FORMAT_REAL_WIDTH, and reading it back must land
    // within 0.00001 of the value.
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(FORMAT_REAL_WIDTH)) << "right-aligned";
    EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')), c.shown);
    EXPECT_NEAR(std::stod(shown), c.value, 0.00001);
  }
  // The setting is cleared after the last case so later tests get the default.
  CD_clear_default("KV_realDecimalPlaces");
}

} // namespace
