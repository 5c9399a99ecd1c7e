// What the user types into number items: the headless layer stores only
// values an item can hold and shows a refusal as a toolkit would (a bell,
// the old value kept, a line saying why); user actions that find nothing to
// act on say so the same way whatever the verb; typed control bytes are
// shown escaped.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <kvui/dlg.h>
#include <kvui/mt.h>
#include "session_fixture.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class UserValuesTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT_init_module();
    DLG_manager_init(0, 0, 1280, 1024);
    HL_set_output([this](const std::string &line) { transcript.push_back(line); });
  }

  // Runs the block dialog with the user's actions queued; answers the
  // response.
  int run(const std::vector<std::pair<std::string, std::string>> &typed) {
    for (const auto &[item, value] : typed)
      HL_queue_set_item(item, value);
    HL_queue_press(HL_NAV_OK);
    MT_item_s items[2];
    for (MT_item_s &item : items)
      MT_initialize_item(&item);
    items[0].type = MT_INTEGER;
    items[0].label = "Count";
    items[0].data = &count;
    items[1].type = MT_REAL;
    items[1].label = "Length";
    items[1].data = &length;
    items[1].options = &spin;
    return mtDialogExtended("Block", "Block", 2, items, nullptr);
  }

  int count = 3;
  double length = 25.4;
  UICOM_spin_options_t spin{0.0, 1000.0, 0.5, 3, 0, 1};
  std::vector<std::string> transcript;
};

TEST_F(UserValuesTest, NumberItemsRefuseWhatTheyCannotHold) {
  struct Case {
    const char *item;
    const char *value;
    const char *why;
  } cases[] = {
      {"Count", "2147483648", "a whole number from -2147483648 to 2147483647 is needed"},
      {"Count", "-2147483649", "a whole number from -2147483648 to 2147483647 is needed"},
      {"Count", "abc", "a whole number from"},
      {"Count", "", "a whole number from"},
      {"Count", "1.5", "a whole number from"},
      {"Length", "nan", "a number is needed"},
      {"Length", "inf", "a number is needed"},
      {"Length", "-1e400", "a number is needed"},
      {"Length", "", "a number is needed"},
      {"Length", "1000.5", "The entered value is outside the allowed range. (0.000 to 1000.000)"},
      {"Length", "-0.001", "The entered value is outside the allowed range."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.item) + " = " + c.value);
    transcript.clear();
    count = 3;
    length = 25.4;
    const int bells = HL_desc_bell_count();
    EXPECT_EQ(run({{c.item, c.value}}), MT_OK_RESPONSE);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(length, 25.4);
    EXPECT_EQ(HL_desc_bell_count(), bells + 1);
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_THAT(transcript[0], HasSubstr(std::string("refused: ") + c.item + " = " + c.value + ": " + c.why));
    EXPECT_THAT(transcript[0], HasSubstr(c.item == std::string("Count") ? "it keeps 3" : "it keeps 25.400"));
  }

  // The limits themselves are values the items hold.
  transcript.clear();
  EXPECT_EQ(run({{"Count", "-2147483648"}, {"Length", "1000"}}), MT_OK_RESPONSE);
  EXPECT_EQ(count, -2147483648);
  EXPECT_EQ(length, 1000.0);
  EXPECT_TRUE(transcript.empty()) << transcript[0];
}

TEST_F(UserValuesTest, ActionsWithNothingToActOnAreReportedAlikeAndTheSessionGoesOn) {
  HL_queue_answer("Yes");
  HL_queue_call([] { HL_queue_press(HL_NAV_OK); }, "press OK later");
  HL_queue_set_item("Missing", "1");
  HL_queue_click_item("Missing");
  HL_queue_press(HL_NAV_CANCEL);
  HL_run_pending(); // no dialog, no box on the screen
  EXPECT_EQ(run({{"Nothing", "2"}, {"Count", "4"}}), MT_OK_RESPONSE);
  EXPECT_EQ(count, 4);
  EXPECT_THAT(transcript, Contains("nothing to act on: answer Yes: no box on screen has that button"));
  EXPECT_THAT(transcript, Contains("nothing to act on: press OK: no dialog is on the screen"));
  EXPECT_THAT(transcript, Contains("nothing to act on: press Cancel: no dialog is on the screen"));
  EXPECT_THAT(transcript,
              Contains("nothing to act on: set Nothing = 2: no item \"Nothing\" in the dialog on top"));
}

TEST_F(UserValuesTest, ControlBytesInTypedTextAreShownEscaped) {
  std::string error;
  ASSERT_TRUE(HL_load_script_text("echo \x1b[31mred\x07 and\ttab\nset Count = \x1b[2J\n", &error))
      << error;
  EXPECT_EQ(run({}), MT_OK_RESPONSE);
  ASSERT_GE(transcript.size(), 2u);
  EXPECT_EQ(transcript[0], "\\x1b[31mred\\x07 and\ttab");
  EXPECT_THAT(transcript[1], HasSubstr("refused: Count = \\x1b[2J: a whole number"));
}

} // namespace
