// User entry points: recorded from the open dialog with their item block
// and default actions, and played by taking the defaults or by letting the
// user fill the dialog in until the continue button.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "headless/headless_boxes.h"
#include "tests/macro/values/values_fixture.h"
#include <kvui/macro_user_entry.h>
#include <kvui/sm_ui.h>

namespace {

class UserEntryTest : public MacroValuesTest {
protected:
  void SetUp() override {
    MacroValuesTest::SetUp();
    MT__set_ui_up(true);
  }

  void TearDown() override {
    MACRO_set_ue_pb_with_defaults(false);
    MACRO_set_def_user_entry_dialog(false);
    MacroValuesTest::TearDown();
  }

  // The recorded file's user-entry lines and USE_ITEM block, without their
  // comments.
  static std::vector<std::string> entry_lines(const std::string &path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      line.erase(0, line.find_first_not_of(' '));
      if (line.rfind("USER_ENTRY", 0) != 0 && line.rfind("USE_ITEM", 0) != 0)
        continue;
      if (const std::size_t bang = line.find("  !"); bang != std::string::npos)
        line.erase(bang);
      lines.push_back(line);
    }
    return lines;
  }

  std::string record_path() const { return (values_dir_.path() / "entry.macro").string(); }
};

TEST_F(UserEntryTest, RecordedEntryWritesItsBlockOncePerDialog) {
  ASSERT_TRUE(MACRO__start_record(record_path().c_str(), false));
  bool active_in_entry = false;
  bool second_refused = false;
  run(value_items(), {[&](DLG_cb_data_s *h) {
                        ASSERT_TRUE(MACRO_user_entry(false));
                        active_in_entry = MACRO_ask_user_entry_active() &&
                                          smUIinState(nullptr, MACRO_STATE_USER_ENTRY);
                        // A dialog outside the top tile offers no continue
                        // button: a press then starts no entry inside the
                        // one being made.
                        second_refused = !MACRO_user_entry(false) && MACRO_ask_user_entry_active();
                        // The continue path.
                        MACRO_end_user_entry(h->index, 1);
                        EXPECT_FALSE(MACRO_ask_user_entry_active());
                        ASSERT_TRUE(MACRO_user_entry(false));
                        MACRO_end_user_entry(h->index, 1);
                      }});
  MACRO_abort_record();
  EXPECT_TRUE(active_in_entry);
  EXPECT_TRUE(second_refused);
  EXPECT_FALSE(smUIinState(nullptr, MACRO_STATE_USER_ENTRY));
  const std::vector<std::string> lines = entry_lines(record_path());
  ASSERT_GE(lines.size(), 10u) << log();
  EXPECT_EQ(lines[0], "USER_ENTRY_PROMPT -2 0");
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(lines[i].find("USE_ITEM"), 0u) << lines[i];
  EXPECT_EQ(lines[6], "USER_ENTRY_BEGIN");
  EXPECT_EQ(lines[7], "USER_ENTRY_END");
  EXPECT_EQ(lines[8], "USER_ENTRY_PROMPT -2 0");
  EXPECT_EQ(lines[9], "USER_ENTRY_BEGIN") << "no second block for the same dialog";
  EXPECT_EQ(lines[10], "USER_ENTRY_END");
}

TEST_F(UserEntryTest, InstructionsAreRecordedAfterOkAndCancelWritesNoBegin) {
  ASSERT_TRUE(MACRO__start_record(record_path().c_str(), false));
  run(value_items(), {[&](DLG_cb_data_s *) {
                        HL_queue_enter("Type the wall's name.");
                        HL_queue_enter("Then press OK.");
                        HL_queue_answer("OK");
                        ASSERT_TRUE(MACRO_user_entry(true));
                        MACRO_end_user_entry(DLG_ask_current(), 1);
                        HL_queue_answer("Cancel");
                        EXPECT_FALSE(MACRO_user_entry(true));
                        EXPECT_FALSE(MACRO_ask_user_entry_active());
                        HL_queue_press(HL_NAV_OK);
                      }},
      -1);
  MACRO_abort_record();
  const std::vector<std::string> lines = entry_lines(record_path());
  ASSERT_GE(lines.size(), 11u) << log();
  EXPECT_EQ(lines[0], "USER_ENTRY_PROMPT -2 2 1");
  EXPECT_EQ(lines[1], "USER_ENTRY_PROMPT_TEXT Type the wall's name. ");
  EXPECT_EQ(lines[2], "USER_ENTRY_PROMPT_TEXT Then press OK. ");
  EXPECT_EQ(lines[8], "USER_ENTRY_BEGIN");
  EXPECT_EQ(lines[9], "USER_ENTRY_END");
  EXPECT_EQ(lines[10], "USER_ENTRY_PROMPT -3 2 1");
  EXPECT_EQ(lines.size(), 11u) << "nothing after a cancelled prompt";
}

TEST_F(UserEntryTest, OkInTheEntrysDialogEndsTheEntryAsTheContinueWould) {
  ASSERT_TRUE(MACRO__start_record(record_path().c_str(), false));
  run(value_items(), {[&](DLG_cb_data_s *) { ASSERT_TRUE(MACRO_user_entry(false)); }});
  EXPECT_FALSE(MACRO_ask_user_entry_active());
  MACRO_abort_record();
  const std::vector<std::string> lines = entry_lines(record_path());
  ASSERT_GE(lines.size(), 8u) << log();
  EXPECT_EQ(lines[7], "USER_ENTRY_END");
}

TEST_F(UserEntryTest, PressWithoutDialogIsAnInternalErrorAndStartsNothing) {
  ASSERT_TRUE(MACRO__start_record(record_path().c_str(), false));
  EXPECT_FALSE(MACRO_user_entry(false));
  EXPECT_FALSE(MACRO_ask_user_entry_active());
  MACRO_abort_record();
  EXPECT_TRUE(logged("There is no dialog available for user entry.")) << log();
  EXPECT_TRUE(entry_lines(record_path()).empty());
}

} // namespace
