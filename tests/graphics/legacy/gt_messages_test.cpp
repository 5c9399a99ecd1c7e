// The legacy message routines as an older application calls them: parts
// of a counted message, its size in words, and the boxes it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "rendersvc/stub.h"
#include "session_fixture.h"
#include <kvui/gt.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>

namespace {

class GtMessagesTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT__set_ui_up(true);
  }
};

// The result points into the string's data, so the string must outlive it.
C_MSG_PTR message(const std::string &text) { return {static_cast<std::int32_t>(text.size()), text.data()}; }
// Reads exactly length characters, so a part needs no terminator, and a null part reads as empty.
std::string part(const C_MSG_PTR &p) { return p.text == nullptr ? "" : std::string(p.text, static_cast<std::size_t>(p.length)); }

TEST_F(GtMessagesTest, Gt251SplitsAtTheFirstThreeMarksAndReadsOnlyTheMessage) {
  struct case_s {
    std::string text;
    // With -1, the case uses the size of its text; any other value is used as it stands.
    std::int32_t length; // -1: the text's own
    std::vector<std::string> parts;
  } cases[] = {
      {"Title*cue*alternate*rest", -1, {"Title", "cue", "alternate"}},
      {"only", -1, {"only", "", ""}},
      {"a**c", -1, {"a", "", "c"}},
      {"short*text", 5, {"short", "", ""}}, // the characters past the length are not the message's
      {"negative*length", -7, {"", "", ""}},
  };
  for (const case_s &c : cases) {
    const C_MSG_PTR m{c.length == -1 ? static_cast<std::int32_t>(c.text.size()) : c.length, c.text.data()};
    // Zeroed so that a part the routine leaves unwritten reads as empty.
    C_MSG_PTR out[3]{};
    gt251(&m, &out[0], &out[1], &out[2]);
    EXPECT_EQ((std::vector<std::string>{part(out[0]), part(out[1]), part(out[2])}), c.parts) << c.text;
  }
}

TEST_F(GtMessagesTest, Gt298CountsTheWordsOfTheRecordAndNoMore) {
  struct case_s {
    const char *text;
    std::int32_t length;
    int words;
  } cases[] = {{"", 0, 1}, {"a", 1, 2}, {"abcd", 4, 2}, {"abcde", 5, 3}, {"****", 4, 2}, {"**", -3, 1}, {"ab*", 2, 2}};
  for (const case_s &c : cases) {
    const C_MSG_PTR m{c.length, c.text};
    int words = -1;
    gt298(&m, &words);
    EXPECT_EQ(words, c.words) << c.text << " " << c.length;
  }
}

TEST_F(GtMessagesTest, MessageBoxesShowTheLinesWithinTheirBounds) {
  std::string many;
  // The first line is 200 characters long, to be cut to GT_LINE_MAX. Four more lines follow than
  // the slots hold, each joined by '*'.
  for (int i = 0; i < GT_MESSAGE_MAX_LINES + 5; ++i)
    many += (i > 0 ? "*" : "") + std::string(i == 0 ? 200 : 3, 'x');
  HL_queue_answer("OK");
  const C_MSG_PTR long_message = message(many);
  gt112b(&long_message);
  ASSERT_FALSE(HL_ask_shown_boxes().empty());
  const HL_box_state_s info = HL_ask_shown_boxes().back();
  EXPECT_EQ(info.title, "Message");
  ASSERT_EQ(info.lines.size(), static_cast<std::size_t>(GT_MESSAGE_MAX_LINES)) << "lines beyond the slots are dropped";
  EXPECT_EQ(info.lines[0].size(), static_cast<std::size_t>(GT_LINE_MAX));

  HL_queue_answer("OK");
  const std::string error_text = "Part not found*Check the name";
  const C_MSG_PTR error = message(error_text);
  gt112(&error);
  EXPECT_EQ(HL_ask_shown_boxes().back().title, "Message");
  EXPECT_EQ(HL_ask_shown_boxes().back().lines, (std::vector<std::string>{"Part not found", "Check the name"}));

  // No answer is queued for these two calls, because neither message brings up a box.
  const std::size_t shown = HL_ask_shown_boxes().size();
  const C_MSG_PTR empty{0, ""};
  gt112(&empty);
  const C_MSG_PTR negative{-5, "x"};
  gt112a(&negative);
  EXPECT_EQ(HL_ask_shown_boxes().size(), shown) << "an empty message shows nothing";
}

TEST_F(GtMessagesTest, TheStatusRoutineIsHandedToTheDisplayLibrary) {
  // Registration is what makes both routine pointers available to the stub display library.
  STUB_register_kvui();
  ASSERT_NE(STUB_ask_gt201_fp(), nullptr);
  ASSERT_NE(STUB_ask_gt200_fp(), nullptr);
  const std::string text = "Select objects*to move";
  const C_MSG_PTR m = message(text);
  STUB_ask_gt201_fp()(&m);
  // The '*' between parts shows as " - " in the status area.
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Select objects - to move");
  // A null message clears the status area.
  STUB_ask_gt201_fp()(nullptr);
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "");
  int code = 6;
  STUB_ask_gt200_fp()(&code); // refreshes the title; no failure without a window
}

} // namespace
