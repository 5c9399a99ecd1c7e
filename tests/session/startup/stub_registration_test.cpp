// The hand-over of the user interface's implementations to the stub
// registries of the libraries below it, and what the lower libraries reach
// through them.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "commonkit/stub.h"
#include <kvui/gt.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt.h>
#include "rendersvc/cgp_temp_data.h"
#include "rendersvc/dss.h"
#include "rendersvc/stub.h"
#include <kvui/sel.h>
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "session_fixture.h"

namespace {

// Names of the registries in the order their observers heard them, cleared in SetUp.
std::vector<std::string> g_registrations;
void observe(const char *registry) { g_registrations.emplace_back(registry); }

class StubRegistrationTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_registrations.clear();
    // Both libraries report to the same observer, so one list holds the order across the two.
    STUB__set_commonkit_observer_for_tests(observe);
    STUB__set_rendersvc_observer_for_tests(observe);
  }
};

constexpr const char *kRoleWarning = "This action can overwrite the menu and toolbar customization";

// Order expected from STUB_register_kvui: gt routines, status and dialog routines, then the
// display and selection functions, with no progress functions.
const std::vector<std::string> kKvuiOrder = {
    "gt101", "gt103", "gt104", "gt200", "gt201", "gt314l", "gt315",
    "mtClearStatusArea",
    "mtErrorDialog", "mtInformationDialog", "mtMessageDialog", "mtMessageListDialog",
    "mtStatusArea", "mtStatusAreaImmediate",
    "mtWarningDialog", "mtUserControlledMessageDefault", "mtUserControlledMessageButtonType",
    "mtUserControlledMessageButtons",
    "DSS_refresh_display", "DSS_VIEW_clear_temp_data", "SEL_ask_rectangle_method"};

// Order expected from STUB_register_kvui_non_batch, which fills only the progress functions.
const std::vector<std::string> kNonBatchOrder = {
    "MT_ask_progress_cue_context", "MT_create_progress_bar", "MT_is_progress_bar_active",
    "MT_show_progress_bar",        "MT_delete_progress_bar", "MT_set_progress_range",
    "MT_set_progress_pos",         "MT_set_progress_text"};

TEST_F(StubRegistrationTest, HandsEveryRegistryItsFunctionInOrder) {
  STUB_register_kvui();
  EXPECT_EQ(g_registrations, kKvuiOrder);
  EXPECT_NE(STUB_ask_gt101_fp(), nullptr);
  EXPECT_NE(STUB_ask_gt315_fp(), nullptr);
  EXPECT_NE(STUB_ask_mtUserControlledMessageButtons_fp(), nullptr);
  EXPECT_NE(STUB_ask_SEL_ask_rectangle_method_fp(), nullptr);
  // The batch registration leaves the progress slots empty; the non-batch call below fills them.
  EXPECT_EQ(STUB_ask_MT_create_progress_bar_fp(), nullptr) << "progress is for interactive sessions";

  g_registrations.clear();
  STUB_register_kvui_non_batch();
  EXPECT_EQ(g_registrations, kNonBatchOrder);
  EXPECT_NE(STUB_ask_MT_set_progress_text_fp(), nullptr);
}

TEST_F(StubRegistrationTest, EveryBoxShowsItsLinesOnTheTerminalBeforeTheInterfaceIsUp) {
  STUB_register_kvui();
  // Static so the captureless case lambdas can use them; one_line also marks the hideable cases in
  // the loop.
  static const char *const two_lines[] = {"Cannot add to section", "Curve is not connected"};
  static const char *const one_line[] = {kRoleWarning};
  struct Case {
    const char *name;
    int (*show)();
    const char *const *lines;
    int count;
  };
  // Each case calls one box through its registry slot; every box answers -2 at this stage.
  const Case cases[] = {
      {"error", [] { return STUB_ask_mtErrorDialog_fp()("Error", two_lines, 2, true, nullptr); }, two_lines, 2},
      {"information", [] { return STUB_ask_mtInformationDialog_fp()("Info", two_lines, 2, true, nullptr); }, two_lines, 2},
      {"warning", [] { return STUB_ask_mtWarningDialog_fp()("Warning", two_lines, 2, true, nullptr); }, two_lines, 2},
      {"message", [] { return STUB_ask_mtMessageDialog_fp()("Error", two_lines, 2, true, ERROR_MB, nullptr); }, two_lines, 2},
      {"message list", [] { return STUB_ask_mtMessageListDialog_fp()("Errors", two_lines, 2, WARNING_MB, nullptr, true); }, two_lines, 2},
      {"hide-message default", [] {
         return STUB_ask_mtUserControlledMessageDefault_fp()("Role_Warn", 1, "Load Role", kRoleWarning, true); }, one_line, 1},
      {"hide-message button type", [] {
         return STUB_ask_mtUserControlledMessageButtonType_fp()("Role_Warn", 2, "Load Role", kRoleWarning, true, true); }, one_line, 1},
      {"hide-message buttons", [] {
         MT_BUTTONS_t buttons{{1, 0, 1}, {"&Load", nullptr, nullptr}, {-2, 0, -3}};
         return STUB_ask_mtUserControlledMessageButtons_fp()("Role_Warn", 1, "Load Role", kRoleWarning, true, &buttons); }, one_line, 1},
  };
  // Only the first hideable case expects the missing-key line, so the order of the cases matters:
  // moving another hideable case first changes which one expects it.
  bool hideable_seen = false;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The box's lines go to stderr, captured per case so each comparison sees only its own output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.show(), -2);
    const std::string terminal = testing::internal::GetCapturedStderr();
    // The first hideable message finds no stored answers at all.
    const bool first_hideable = c.lines == one_line && !hideable_seen;
    hideable_seen = hideable_seen || c.lines == one_line;
    // The log holds the optional missing-key line, the not-initialized notice, then each line
    // indented by three spaces; the terminal gets the lines alone.
    std::string expected_log = std::string(first_hideable ? "MESSAGE_REG:: CANNOT_LOCATE_KEY for <Role_Warn>\n" : "") +
                               "The Corvane User Interface has not yet initialized\n"
                               "or auto test is non-interactive.  The following message\n"
                               "will be displayed to the terminal.\n";
    std::string expected_terminal;
    for (int i = 0; i < c.count; ++i) {
      expected_log += std::string("   ") + c.lines[i] + "\n";
      expected_terminal += std::string(c.lines[i]) + "\n";
    }
    // The macro's copy of the answer is no line of the terminal box.
    std::string logged_lines;
    std::istringstream captured(ERROR_take_captured_log());
    // rfind from position 0 matches only at the start, so this drops exactly the lines that begin
    // with "&MACRO ".
    for (std::string line; std::getline(captured, line);)
      if (line.rfind("&MACRO ", 0) != 0)
        logged_lines += line + "\n";
    EXPECT_EQ(logged_lines, expected_log);
    EXPECT_EQ(terminal, expected_terminal);
  }
}

TEST_F(StubRegistrationTest, StatusFunctionsKeepTheStatusText) {
  STUB_register_kvui();
  STUB_ask_mtStatusArea_fp()("Made the chaining tolerance positive");
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Made the chaining tolerance positive");
  STUB_ask_mtStatusAreaImmediate_fp()("Starting browser");
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Starting browser");
  STUB_ask_mtClearStatusArea_fp()();
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "");
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "");
}

TEST_F(StubRegistrationTest, Gt201ShowsTheMessageCueOrClearsTheStatusLine) {
  STUB_register_kvui();
  struct Case {
    std::string text;
    int length;
    const char *cue;
  };
  // The cue is the text before the first '*' with trailing spaces dropped, joined by " - " to the
  // second part when that part is not blank: "First*   *Third" gives only "First".
  const Case cases[] = {
      {"Select object   *Pick a point*Alternate", -1, "Select object - Pick a point"},
      {"Only one line", -1, "Only one line"},
      {"First*   *Third", -1, "First"},
      {"HelloWorld", 5, "Hello"},
      {"", -1, ""},
      {std::string(200, 'x'), -1, nullptr}, // cut to 132 characters
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // A negative length in a case means the whole text; otherwise the given count is the message
    // length, so "HelloWorld" with 5 gives "Hello".
    const C_MSG_PTR message{c.length < 0 ? static_cast<std::int32_t>(c.text.size()) : c.length,
                            c.text.data()};
    STUB_ask_gt201_fp()(&message);
    // A null cue stands for the 200-character text, expected cut to its first 132 characters.
    EXPECT_EQ(std::string(KVUI_ask_message(UI_STATUS_AREA)),
              c.cue ? std::string(c.cue) : std::string(132, 'x'));
  }
  // A null message clears the status line.
  STUB_ask_gt201_fp()(nullptr);
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "");
}

TEST_F(StubRegistrationTest, LegacyDialogRoutinesAnswerCancelAndKeepTheCallersValues) {
  STUB_register_kvui();
  // The user cancels the menu, the file box and the text input in turn.
  HL_queue_press(HL_NAV_CANCEL);
  HL_queue_dismiss();
  HL_queue_press(HL_NAV_CANCEL);
  const C_MSG_PTR cue{14, "Choose option*"};
  const C_MSG_PTR menu{7, "One*Two"};
  int default_item = 2, flags = 4, response = 0, max_length = 10, unused = 0, length = 3, last = 9;
  char text[16] = "abc";

  STUB_ask_gt101_fp()(&cue, &menu, &default_item, &flags, &response);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
  // Cancel leaves the caller's default item as it was.
  EXPECT_EQ(default_item, 2);

  response = 0;
  STUB_ask_gt103_fp()(&cue, &max_length, &unused, &flags, &response, &length, text, &last);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
  EXPECT_EQ(last, 9);

  response = 0;
  STUB_ask_gt104_fp()(&cue, &max_length, &unused, &flags, &response, &length, text, &last);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
  // Unlike gt103, gt104 sets last to 0, while the length and the text keep the caller's values.
  EXPECT_EQ(last, 0);
  EXPECT_EQ(length, 3);
  EXPECT_STREQ(text, "abc");

  int code = 0;
  // gt200 and gt314l are only called, with nothing checked; gt315 sets status to 1.
  STUB_ask_gt200_fp()(&code);
  int list_type = 1, status = 0;
  STUB_ask_gt314l_fp()(&list_type);
  STUB_ask_gt315_fp()(&status);
  EXPECT_EQ(status, 1);
}

TEST_F(StubRegistrationTest, DisplayRefreshReachesTheDisplayLibrary) {
  STUB_register_kvui();
  // Counting from the value before the call keeps the test independent of refreshes made
  // elsewhere.
  const int before = DSS_REFRSH__ask_refresh_count();
  STUB_ask_DSS_refresh_display_fp()();
  EXPECT_EQ(DSS_REFRSH__ask_refresh_count(), before + 1);
}

TEST_F(StubRegistrationTest, ClearingTemporaryDataNeedsAnActiveViewSequence) {
  STUB_register_kvui();
  const auto clear = STUB_ask_DSS_VIEW_clear_temp_data_fp();
  // No view sequence is active for 0x1234 yet, so nothing reaches the temporary-data calls.
  clear(0x1234u, 2);
  EXPECT_TRUE(CGP__ask_temp_data_calls().empty());

  // With sequence 7 active, the clear appends with 7 and the count 2, then closes.
  DSS_VIEW__set_active_vseq(0x1234u, 7);
  clear(0x1234u, 2);
  EXPECT_EQ(CGP__ask_temp_data_calls(),
            (std::vector<CGP_temp_data_call_s>{{CGP_temp_data_call_s::APPEND, 7, 2},
                                               {CGP_temp_data_call_s::CLOSE, 0, 0}}));
}

TEST_F(StubRegistrationTest, RectangleMethodIsTheSelectionModelsSessionValue) {
  STUB_register_kvui();
  const auto ask = STUB_ask_SEL_ask_rectangle_method_fp();
  EXPECT_EQ(ask(), SEL_DEFAULT_RECTANGLE_METHOD);
  // The registered function reads the selection model's current value, not one fixed at
  // registration.
  SEL_set_rectangle_method(1);
  EXPECT_EQ(ask(), 1);
  EXPECT_EQ(SEL_ask_rectangle_method(), 1) << "the display library answers through it";
}

TEST_F(StubRegistrationTest, ProgressMeterOneAtATime) {
  STUB_register_kvui_non_batch();
  EXPECT_EQ(STUB_ask_MT_ask_progress_cue_context_fp()(), 0);
  const auto create = STUB_ask_MT_create_progress_bar_fp();
  const auto active = STUB_ask_MT_is_progress_bar_active_fp();

  // Preset to 99 so the test sees create write the id.
  int id = 99;
  ASSERT_TRUE(create(0, true, &id));
  EXPECT_NE(id, KVUI_NO_PROGRESS_BAR);
  EXPECT_TRUE(active(&id));

  int second = 99;
  // A second meter while one is active is refused, and the refused id is set to
  // KVUI_NO_PROGRESS_BAR.
  EXPECT_FALSE(create(0, true, &second));
  EXPECT_EQ(second, KVUI_NO_PROGRESS_BAR);
  EXPECT_FALSE(active(&second));

  STUB_ask_MT_show_progress_bar_fp()(&id);
  STUB_ask_MT_set_progress_range_fp()(&id, 0, 50);
  STUB_ask_MT_set_progress_pos_fp()(&id, 25);
  STUB_ask_MT_set_progress_text_fp()(&id, "Loading", true);
  // Calls with the live id log nothing.
  EXPECT_EQ(log(), "");

  STUB_ask_MT_delete_progress_bar_fp()(&id);
  // Deleting resets the caller's id to KVUI_NO_PROGRESS_BAR and frees the single meter for the
  // next create.
  EXPECT_EQ(id, KVUI_NO_PROGRESS_BAR);
  int third = 99;
  EXPECT_TRUE(create(0, false, &third)) << "a new meter once the first is deleted";
}

TEST_F(StubRegistrationTest, ProgressMisuseIsAssertedInCheckingRunsAndIgnored) {
  STUB_register_kvui_non_batch();
  // Failed-check text for the expression FALSE, as progress misuse reports it.
  const std::string failed = std::string(ERROR_assertion_failed_text) + "FALSE (";
  ERROR_set_checking_level(1);
  int id = 5;
  // Kind 1 is refused without touching the id.
  EXPECT_FALSE(STUB_ask_MT_create_progress_bar_fp()(1, true, &id)) << "only kind 0 exists";
  EXPECT_EQ(id, 5);
  EXPECT_NE(ERROR_take_captured_log().find(failed), std::string::npos);

  int stale = 12345;
  // 12345 came from no create call: setting its position and deleting it each report, and the id
  // stays as passed.
  STUB_ask_MT_set_progress_pos_fp()(&stale, 3);
  STUB_ask_MT_delete_progress_bar_fp()(&stale);
  EXPECT_EQ(stale, 12345);
  EXPECT_NE(ERROR_take_captured_log().find(failed), std::string::npos);

  ERROR_set_checking_level(0);
  // At level 0 the same misuse is ignored silently.
  STUB_ask_MT_show_progress_bar_fp()(&stale);
  EXPECT_EQ(ERROR_take_captured_log(), "");
}

} // namespace
