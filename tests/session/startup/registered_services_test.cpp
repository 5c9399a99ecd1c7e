// The host's services: registered once, reached through one forwarder per
// slot.
#include <string>

#include "basesvc/errors/error.h"
#include <kvui/kvui_reg.h>
#include "registered_services_support.h"
#include "session_fixture.h"

namespace {

class RegisteredServicesTest : public SessionTest {
protected:
  // Clears calls and restores the prefix, both inline globals shared by every test in the program.
  void SetUp() override {
    SessionTest::SetUp();
    recording_host::calls.clear();
    recording_host::prefix = "host";
  }
  static void register_host() {
    const KVUI_REG_data_s data = recording_host::record_of_services();
    KVUI_REG_register(&data);
  }
  // Text a failed check logs for expression, cut at the opening parenthesis after it so the search
  // matches whatever follows.
  static std::string assertion(const char *expression) {
    return std::string(ERROR_assertion_failed_text) + expression + " (";
  }
};

TEST_F(RegisteredServicesTest, RecordHoldsEveryServiceOfTheRelease) {
  // The count, the record size in function pointers and the case list must agree; adding a service
  // means changing all three.
  EXPECT_EQ(KVUI_REG_SERVICE_COUNT, 23);
  EXPECT_EQ(sizeof(KVUI_REG_data_s), 23 * sizeof(void (*)()));
  EXPECT_EQ(recording_host::forwarder_cases().size(), 23u);
}

TEST_F(RegisteredServicesTest, EachForwarderPassesArgumentsAndResultsUnchanged) {
  register_host();
  for (const auto &c : recording_host::forwarder_cases()) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    // Clearing before each call means exactly one line must appear, so the forwarder reached only
    // its own slot.
    recording_host::calls.clear();
    EXPECT_EQ(c.call(), c.expected_result);
    ASSERT_EQ(recording_host::calls.size(), 1u);
    EXPECT_EQ(recording_host::calls[0], "host " + c.expected_call);
  }
  // Byte 1 was set to 1 before the slot 3 call and cleared by the host, which shows the caller's
  // own array was passed through.
  EXPECT_EQ(recording_host::layers[1], 0) << "the layer dialog's answer reaches the caller";
  EXPECT_EQ(log(), "");
}

TEST_F(RegisteredServicesTest, RegisteringTwiceKeepsTheFirstRecord) {
  register_host();
  recording_host::prefix = "second";
  KVUI_REG_data_s other{};
  other.end_macro_run = [](int status) { return -status; };
  KVUI_REG_register(&other);

  // 43 is 40 + 3 from the first record's end_macro_run; the second record's function would answer
  // -3.
  EXPECT_EQ(KVUI_REG_end_macro_run(3), 43);
  KVUI_REG_set_help_context("UI_CAM_GEOMMORE");
  EXPECT_EQ(recording_host::calls.back(), "second set_help_context UI_CAM_GEOMMORE")
      << "the first record's function ran";
  EXPECT_EQ(log(), "") << "a second registration is ignored silently";
}

TEST_F(RegisteredServicesTest, UseBeforeRegistrationIsAnOrderlyInternalErrorWithANeutralAnswer) {
  // Level 0 logs only the never-registered text; level 1 also logs a failed check, except for slot
  // 8, whose level-1 call ends the process.
  for (int level : {0, 1}) {
    ERROR_set_checking_level(level);
    for (const auto &c : recording_host::forwarder_cases()) {
      if (c.slot == 8 && level > 0)
        continue; // quits the session: see the death test below
      SCOPED_TRACE("level " + std::to_string(level) + ", slot " + std::to_string(c.slot));
      EXPECT_EQ(c.call(), c.neutral_result);
      const std::string text = ERROR_take_captured_log();
      EXPECT_NE(text.find(KVUI_REG_NEVER_REGISTERED), std::string::npos) << text;
      const bool reported = text.find(ERROR_assertion_failed_text) != std::string::npos;
      EXPECT_EQ(reported, level > 0 && c.slot != 8) << text;
      if (level > 0 && c.slot != 8) {
        // Slots 15 and up report a different checked expression from slots 0 to 14.
        const char *expected = c.slot >= 15 ? "initialized" : "is_initialized ( )";
        EXPECT_NE(text.find(assertion(expected)), std::string::npos) << text;
      }
    }
  }
  // No case reached the host, since the recording host was never registered in this test.
  EXPECT_TRUE(recording_host::calls.empty());
}

TEST_F(RegisteredServicesTest, ApplicationHelpBeforeRegistrationQuitsACheckingRun) {
  // Threadsafe style runs the child in a freshly started process, so the exit ends only that
  // child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ERROR_set_checking_level(1);
  EXPECT_EXIT(KVUI_REG_set_application_help("gwy_introduction"),
              testing::ExitedWithCode(KVUI_REG_UNREGISTERED_QUIT_STATUS), "");
}

TEST_F(RegisteredServicesTest, ApplicationHelpBeforeRegistrationOnlyReportsAtLevelZero) {
  // At level 0 this logs an internal error with the never-registered text and returns.
  KVUI_REG_set_application_help("gwy_introduction");
  EXPECT_TRUE(logged(std::string(ERROR_internal_error_text) + KVUI_REG_NEVER_REGISTERED));
  // The session goes on, and a later registration still takes effect.
  register_host();
  KVUI_REG_set_application_help("gwy_introduction");
  EXPECT_EQ(recording_host::calls.back(), "host set_application_help gwy_introduction");
}

TEST_F(RegisteredServicesTest, ARecordWithAnEmptySlotIsReportedNotCalled) {
  KVUI_REG_data_s data = recording_host::record_of_services();
  data.reset_help_context = nullptr;
  KVUI_REG_register(&data);
  // The empty slot answers the neutral 0 and logs an internal error instead of being called.
  EXPECT_EQ(KVUI_REG_reset_help_context(), 0);
  EXPECT_TRUE(logged(ERROR_internal_error_text));
  EXPECT_EQ(KVUI_REG_ask_object_pick_distance(), 12) << "the other slots work";
}

TEST_F(RegisteredServicesTest, ANullRecordRegistersNothing) {
  // The null record is reported and registers nothing, so the next registration is the first and
  // takes effect: status 0 answers 40.
  KVUI_REG_register(nullptr);
  EXPECT_TRUE(logged(ERROR_internal_error_text));
  register_host();
  EXPECT_EQ(KVUI_REG_end_macro_run(0), 40);
}

// The export of a navigator tree to a spreadsheet drives slots 18, 19, 17,
// 15/16, 20 and 21 in this order; the host sees exactly that sequence with
// the format arguments unchanged.
TEST_F(RegisteredServicesTest, SpreadsheetSequenceReachesTheHostInOrder) {
  register_host();
  // The pointer the host answered is passed to each later call; s is its printed form as record
  // wrote it.
  KVUI_REG_sheet_t sheet = KVUI_REG_open_spreadsheet("", 0);
  ASSERT_NE(sheet, nullptr);
  KVUI_REG_format_spreadsheet(sheet, 2, 65537, 0x140000, 0);
  KVUI_REG_set_sheet_title(sheet, "Part Navigator");
  KVUI_REG_write_text_cell(sheet, 1, 0, "Name");
  KVUI_REG_write_number_cell(sheet, 2, 1, 12.5);
  KVUI_REG_show_spreadsheet(sheet);
  KVUI_REG_close_spreadsheet(sheet);

  const std::string s = recording_host::text_of(sheet);
  EXPECT_EQ(recording_host::calls,
            (std::vector<std::string>{"host open_spreadsheet \"\" 0",
                                      "host format_spreadsheet " + s + " 2 65537 1310720 0",
                                      "host set_sheet_title " + s + " Part Navigator",
                                      "host write_text_cell " + s + " 1 0 Name",
                                      "host write_number_cell " + s + " 2 1 12.5",
                                      "host show_spreadsheet " + s, "host close_spreadsheet " + s}));
}

} // namespace
