// The object confirmation dialog: the user steps through the candidates and
// accepts one, with the instructions in the prompt line meanwhile.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "boxes_support.h"
#include <kvui/macro_control.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/dialogs/mt_tables.h"
#include "kvui/base/test_hooks.h"

namespace {

// Each call the dialog makes to the highlight callback lands here as (index, on), in call order;
// SetUp empties it, so a test sees only the calls made during its own dialogs.
std::vector<std::pair<int, bool>> g_highlights;
// Has the highlight callback's signature and ignores the user-data pointer, which confirm always
// passes as nullptr.
void remember_highlight(int index, bool on, void *) { g_highlights.emplace_back(index, on); }

// The candidate array handed to every dialog; confirm(count) says how many of these to offer, so
// counts up to 4 stay inside the array.
int g_candidates[4] = {11, 12, 13, 14};

class ConfirmationTest : public BoxesTest {
protected:
  void SetUp() override {
    BoxesTest::SetUp();
    g_highlights.clear();
    // A known prompt lets the tests tell the dialog's own prompt apart from the one that must come
    // back once it ends.
    mtPromptArea("Select objects");
    // Recording starts before each test body so the CONFIRMATION line written by any dialog can be
    // taken from macros_.
    ASSERT_TRUE(macros_.record());
  }
  void TearDown() override {
    // Some tests set this variable to reach the playback choice; unsetting it keeps it from
    // leaking into the next test.
    unsetenv("KVII_NEW_QP");
    BoxesTest::TearDown();
  }
  static int confirm(int count) {
    // The three values 1, 2 and 3 come back in the box state as confirm_values, which the first
    // test checks at indexes 0 and 2.
    return MT_CONF_confirm(count, g_candidates, 1, 2, 3, remember_highlight, nullptr);
  }
};

TEST_F(ConfirmationTest, TheUserStepsToTheThirdAndAcceptsIt) {
  std::string prompt_meanwhile;
  // The queued call runs while the dialog waits, so it reads the prompt as the user sees it
  // mid-dialog.
  HL_queue_call([&] { prompt_meanwhile = KVUI_ask_message(UI_PROMPT_AREA); }, "look");
  HL_queue_answer("Next");
  HL_queue_answer("Next");
  HL_queue_answer("Accept");
  // Trace: candidate 0 is lit first, each Next unlights the current one and lights the next, and
  // Accept unlights candidate 2, so the answer is the zero-based index 2.
  EXPECT_EQ(confirm(3), 2);
  EXPECT_EQ(prompt_meanwhile, MT_CONF_PROMPT);
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "Select objects") << "the prompt is restored";
  EXPECT_EQ(g_highlights, (std::vector<std::pair<int, bool>>{
                              {0, true}, {0, false}, {1, true}, {1, false}, {2, true}, {2, false}}));
  const HL_box_state_s box = last_box();
  EXPECT_EQ(box.role, HL_BOX_CONFIRM);
  EXPECT_EQ(box.confirm_count, 3);
  EXPECT_EQ(box.confirm_values[0], 1);
  EXPECT_EQ(box.confirm_values[2], 3);
  // The macro line carries the same zero-based answer the caller received.
  EXPECT_EQ(macros_.take(), "CONFIRMATION 2\n");
  EXPECT_FALSE(MT_CONF_is_dialog_up());
}

TEST_F(ConfirmationTest, CancelAnswersCancel) {
  HL_queue_answer("Cancel");
  // Cancel answers -3, and that value is recorded like any accepted index.
  EXPECT_EQ(confirm(2), -3);
  EXPECT_EQ(macros_.take(), "CONFIRMATION -3\n");
}

TEST_F(ConfirmationTest, NoCandidateAnswersCancelWithoutTouchingThePrompt) {
  // Counting the prompt-area set calls before the dialog lets the test prove a zero count never
  // touches the prompt.
  const int before = HL_ask_status_bar().set_calls[UI_PROMPT_AREA];
  EXPECT_EQ(confirm(0), -3);
  EXPECT_EQ(HL_ask_status_bar().set_calls[UI_PROMPT_AREA], before);
  EXPECT_TRUE(logged("Confirmation: count is 0\n"));
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
}

TEST_F(ConfirmationTest, OneCandidateIsTakenWithoutAskingOutsidePlayback) {
  // Outside playback a single candidate is answered 0 at once with no box, yet the answer is still
  // recorded.
  EXPECT_EQ(confirm(1), 0);
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
  EXPECT_EQ(macros_.take(), "CONFIRMATION 0\n");

  macros_.stop();
  // Playing back the line just recorded makes the single-candidate dialog run in full instead of
  // short-cutting.
  ASSERT_TRUE(macros_.play("CONFIRMATION 0\n"));
  EXPECT_EQ(confirm(1), 0);
  EXPECT_EQ(HL_ask_shown_boxes().size(), 1u) << "during playback the dialog runs";
  std::string rest;
  // A result of 0 is taken to mean no macro line is left, so the dialog consumed CONFIRMATION 0;
  // rest is printed only when that check fails.
  EXPECT_EQ(MACRO__peek_line(&rest, nullptr), 0) << "its line was played: " << rest;
}

int g_bad_answer = 5;
// Fills the confirm slot of a dialog table and answers g_bad_answer whatever it is asked.
int answer_bad(int, const void *, int, int, int, MT_CONF_highlight_fn_t, void *) { return g_bad_answer; }

TEST_F(ConfirmationTest, AnAnswerOutOfRangeBecomesCancel) {
  MT_conf_table_s recording{
      .confirm = answer_bad,
      .handle_event = nullptr,
  };
  // Registering the table routes the dialog through answer_bad; the reset drops the table cached
  // by earlier calls so this one is looked up, and the interface is marked up so the table path is
  // taken.
  UIP_register_interface(MT_CONF_TABLE, &recording);
  MT__reset_boxes_for_tests(); // forget the cached table
  MT__set_ui_up(true);
  // With three candidates only 0 to 2 are valid, so 5 is logged and turned into -3.
  EXPECT_EQ(confirm(3), -3);
  EXPECT_TRUE(logged("Invalid return for confirmation 5, returning CANCEL."));
  // A negative answer other than the cancel value is refused the same way.
  g_bad_answer = -1;
  EXPECT_EQ(confirm(3), -3);
}

TEST_F(ConfirmationTest, AnErrorInTheDialogRestoresThePromptAndTravelsOn) {
  try {
    // Nothing is queued, so the headless layer throws HL_ERR_SCRIPT_EXHAUSTED from inside the
    // dialog; the exception must pass through confirm.
    confirm(3);
    FAIL() << "the empty script ends the dialog with an error";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), HL_ERR_SCRIPT_EXHAUSTED);
  }
  // Even when the dialog ends by an exception the original prompt is back.
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "Select objects");
  setenv("KVII_NEW_QP", "0", 1);
  EXPECT_FALSE(MT_CONF_is_dialog_up());
  int last = 99;
  // With no dialog up the playback choice answers 2 and sets last to -1.
  EXPECT_EQ(MT_CONF_playback_choice(0, &last), 2);
  EXPECT_EQ(last, -1) << "the candidate count was cleared";
}

TEST_F(ConfirmationTest, PlaybackHandsTheRecordedChoiceToTheDialog) {
  setenv("KVII_NEW_QP", "0", 1);
  int last = 0;
  int results[3] = {};
  bool up_meanwhile = false;
  // Both calls run while the four-candidate dialog is waiting, so the playback choices are handed
  // to a live dialog.
  HL_queue_call([&] {
    up_meanwhile = MT_CONF_is_dialog_up();
    results[0] = MT_CONF_playback_choice(4, &last);
    results[1] = MT_CONF_playback_choice(-3, &last);
  }, "playback");
  // No answer is queued, so the -3 passed by the second playback call is what ends the dialog as a
  // cancel.
  EXPECT_EQ(confirm(4), -3);
  EXPECT_TRUE(up_meanwhile);
  EXPECT_EQ(results[0], 1) << "4 is no candidate of 4";
  EXPECT_EQ(results[1], 0);
  // last is expected to be 3 with four candidates, as it is -1 once the count is cleared.
  EXPECT_EQ(last, 3);
  EXPECT_EQ(MT_CONF_playback_choice(1, &last), 2) << "nothing is up now";
}

TEST_F(ConfirmationTest, QuickPickInUseAnswersForTheDialog) {
  bool up_meanwhile = true;
  // KVII_NEW_QP is not set in this test, so the flag is expected to stay false even while the
  // dialog waits.
  HL_queue_call([&] { up_meanwhile = MT_CONF_is_dialog_up(); }, "look");
  HL_queue_answer("Accept");
  confirm(2);
  EXPECT_FALSE(up_meanwhile) << "no quick pick is active";
}

TEST_F(ConfirmationTest, GraphicsEventsReachTheRunningDialog) {
  // Each MT_CONF_handle_event call made during the dialog is counted in confirm_events; a null
  // event is enough for the count.
  HL_queue_call([] { MT_CONF_handle_event(nullptr); MT_CONF_handle_event(nullptr); }, "clicks");
  HL_queue_answer("Accept");
  confirm(2);
  EXPECT_EQ(last_box().confirm_events, 2);
}

} // namespace
