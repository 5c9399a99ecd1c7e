// Message boxes as the user sees and answers them through the headless
// windowing layer, and as they are answered on the terminal before the
// interface is up.
#include <functional>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "boxes_support.h"
#include "commonkit/stub.h"
#include <kvui/kvui_reg.h>
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "rendersvc/stub.h"
#include <kvui/evt.h>
#include <kvui/tile.h>
#include "winlayer/graphics/uip.h"
#include "winlayer/dialogs/mt_tables.h"
#include "kvui/base/test_hooks.h"

namespace {

// Shared text; cases that pass a count of 1 show only the first line.
const char *const kTwoLines[] = {"Cannot add to section", "Curve is not connected"};

// One row of the table test: show opens the box and returns its response, answer is the button
// label pressed, and the rest is what the box state must hold.
struct BoxCase {
  const char *name;
  std::function<int()> show;
  std::string title;
  int kind;
  std::vector<std::string> lines;
  std::vector<std::string> buttons;
  const char *answer;
  int response;
};

TEST_F(BoxesTest, EveryBoxKindShowsItsTextAndButtonsAndAnswersTheButtonPressed) {
  // Registers the stub entry points so the registered message dialog case can fetch its function
  // pointer.
  STUB_register_kvui();
  // All three slots are present but only the first has a label, and the box is expected to show
  // Retry, Back and Cancel, with Back answering -4.
  static const MT_BUTTONS_t three{{1, 1, 1}, {"&Retry", nullptr, nullptr}, {0, 0, 0}};
  // The middle slot is absent, so only Save and Discard are shown, and the own responses 7 and 8
  // are returned instead of the defaults.
  static const MT_BUTTONS_t save{{1, 0, 1}, {"&Save", nullptr, "&Discard"}, {7, 0, 8}};
  const std::vector<std::string> two(std::begin(kTwoLines), std::end(kTwoLines));
  // The warning case answers "ok" in lower case and is still expected to press &OK.
  const BoxCase cases[] = {
      {"error", [] { return mtMessage(ERROR_MB, kTwoLines, 2); }, "Error", ERROR_MB, two, {"&OK"}, "OK", -2},
      {"warning", [] { return mtMessage(WARNING_MB, kTwoLines, 2); }, "Warning", WARNING_MB, two, {"&OK"}, "ok", -2},
      {"information", [] { return mtMessage(INFORMATION_MB, kTwoLines, 1); }, "Info", INFORMATION_MB,
       {kTwoLines[0]}, {"&OK"}, "OK", -2},
      {"question answered No", [] { return mtMessage(QUESTION_MB, kTwoLines, 2); }, "Question", QUESTION_MB,
       two, {"&Yes", "&No"}, "No", -3},
      {"three default buttons, Back", [] {
         // The attribute record must be set up by MT_init_message_attr; the attribute test below
         // shows what happens when it is not.
         MT_message_attr_s attr;
         MT_init_message_attr(&attr);
         return MT_create_message_dialog("Trim", kTwoLines, 2, true, WARNING_MB, &three, &attr); },
       "Trim", WARNING_MB, two, {"&Retry", "&Back", "&Cancel"}, "Back", -4},
      {"own responses", [] {
         MT_MESSAGE_BOX_OPTIONS_t options;
         // Defaults are filled first so that only the buttons differ from a default information
         // box.
         mtMsgBoxDefaultOptions(&options);
         options.buttons = &save;
         return mtInformationBox("Close Part", kTwoLines, 2, &options); },
       "Close Part", INFORMATION_MB, two, {"&Save", "&Discard"}, "Discard", 8},
      {"warning box defaults", [] { return mtWarningBox("Chain", kTwoLines, 2, nullptr); }, "Chain",
       WARNING_MB, two, {"&OK"}, "OK", -2},
      {"input validation", [] { return MT_input_validation_message("Distance", "0.0 to 10.0"); },
       "Input Validation", ERROR_MB,
       {"Distance:", "The entered value is outside the allowed range.", "", "0.0 to 10.0"}, {"&OK"}, "OK", -2},
      {"animation", [] { return MT_create_animation_message(kTwoLines, 1, MT_POSITION_CURSOR); }, "Animation",
       INFORMATION_MB, {kTwoLines[0]}, {"&Stop"}, "Stop", -2},
      {"registered message dialog", [] {
         // Reaches the same box through the registered function pointer instead of a direct call.
         return STUB_ask_mtMessageDialog_fp()("Sew", kTwoLines, 2, true, ERROR_MB, nullptr); },
       "Sew", ERROR_MB, two, {"&OK"}, "OK", -2},
  };
  for (const BoxCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The count before lets each case prove exactly one new box was shown.
    const std::size_t before = HL_ask_shown_boxes().size();
    EVT_event_context_t context = EVT_EVENT_NONE;
    // The queued call runs inside the box's wait loop, so it reads the event context the box set.
    HL_queue_call([&context] { context = EVT_loop_ask_current_context(); }, "look");
    HL_queue_answer(c.answer);
    EXPECT_EQ(c.show(), c.response);
    ASSERT_EQ(HL_ask_shown_boxes().size(), before + 1);
    const HL_box_state_s box = last_box();
    // An error box's loop is told apart, so that a macro playing then stops.
    EXPECT_EQ(context, c.kind == ERROR_MB ? EVT_EVENT_ERROR_BOX : EVT_EVENT_MESSAGE_BOX)
        << "the box waits in a loop of its own";
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.lines, c.lines);
    EXPECT_EQ(labels(box), c.buttons);
    EXPECT_EQ(box.box_class, MT_BOX_CLASS_MODAL);
    EXPECT_TRUE(box.waits);
    EXPECT_TRUE(box.answered);
    EXPECT_EQ(box.response, c.response);
    // Once answered the box is closed, so no case leaves an open box behind.
    EXPECT_FALSE(box.open);
  }
  EXPECT_TRUE(HL_ask_open_boxes().empty());
  // The indicator is still on after the last box, as every waiting box sets it.
  EXPECT_TRUE(HL_ask_mt_init().working_indicator) << "every waiting box switches it on";
}

TEST_F(BoxesTest, TheBoxIsPrintedAsTheUserSeesIt) {
  HL_queue_answer("OK");
  mtMessage(ERROR_MB, kTwoLines, 2);
  ASSERT_FALSE(printed_.empty());
  // The printed form quotes the title, joins the lines with " / " and lists button labels without
  // ampersands in brackets.
  EXPECT_EQ(printed_.back(), "box \"Error\": Cannot add to section / Curve is not connected [OK]");
}

TEST_F(BoxesTest, AScriptAnswersTheBox) {
  std::string error;
  ASSERT_TRUE(HL_load_script_text("# the user reads the box\nanswer Yes\n", &error)) << error;
  EXPECT_EQ(mtMessage(QUESTION_MB, kTwoLines, 2), -2);
  // A script is checked when loaded: an answer line without a label is refused with an error
  // message.
  EXPECT_FALSE(HL_load_script_text("answer\n", &error));
  EXPECT_NE(error.find("answer needs a button label"), std::string::npos);
}

TEST_F(BoxesTest, ABoxWithoutAnAnswerStopsWithTheScriptError) {
  try {
    // Nothing is queued, so the headless layer throws instead of waiting for an answer that cannot
    // come.
    mtMessage(ERROR_MB, kTwoLines, 2);
    FAIL() << "the loop must not wait for ever";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), HL_ERR_SCRIPT_EXHAUSTED);
  }
  // The box closes as its loop unwinds with the exception.
  EXPECT_TRUE(HL_ask_open_boxes().empty()) << "the box went with its loop";
}

TEST_F(BoxesTest, AnswerForAButtonNoBoxHasIsLoggedAndWaitsOn) {
  HL_queue_answer("Apply");
  HL_queue_answer("OK");
  // Apply matches no button, so it is logged and skipped and the following OK answers the box.
  EXPECT_EQ(mtMessage(ERROR_MB, kTwoLines, 1), -2);
  EXPECT_TRUE(logged("answer Apply: no box on screen has that button"));
}

TEST_F(BoxesTest, AnUnknownTypeShowsNothingAndAnswersZero) {
  // At checking level 1 the unknown type is logged; it answers 0 and shows no box.
  ERROR_set_checking_level(1);
  EXPECT_EQ(mtMessage(7, kTwoLines, 2), 0);
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
  EXPECT_TRUE(logged("Invalid message type 7"));
}

TEST_F(BoxesTest, QuestionBoxesAreNotedInCheckingRuns) {
  ERROR_set_checking_level(1);
  HL_queue_answer("Yes");
  EXPECT_EQ(mtMessage(QUESTION_MB, kTwoLines, 1), -2);
  EXPECT_TRUE(logged("Question boxes should no longer be used."));
}

TEST_F(BoxesTest, TheLibraryEndsTheWaitingBoxWithOk) {
  // The queued call ends the box from inside its wait, which answers -2 as OK without the user
  // answering.
  HL_queue_call(MT_delete_message_dialog, "the application ends the box");
  EXPECT_EQ(mtMessage(WARNING_MB, kTwoLines, 2), -2);
  EXPECT_FALSE(last_box().answered) << "the user did not answer it";

  // With no box waiting the same call is logged as illegal use.
  MT_delete_message_dialog();
  EXPECT_TRUE(logged("Illegal use of MT_delete_message_dialog"));
}

TEST_F(BoxesTest, MessageDialogChecksItsAttributes) {
  ERROR_set_checking_level(1);
  // Built directly instead of by MT_init_message_attr, so the record is rejected as uninitialised
  // and its DA2 position is not used.
  MT_message_attr_s never_initialised{0, MT_POSITION_DA2};
  HL_queue_answer("OK");
  EXPECT_EQ(MT_create_message_dialog("T", kTwoLines, 1, true, ERROR_MB, nullptr, &never_initialised), -2);
  EXPECT_TRUE(logged("You must initialize attr with MT_init_message_attr() function."));
  EXPECT_EQ(last_box().position, MT_POSITION_CURSOR) << "an uninitialised record holds no position";

  HL_queue_answer("OK");
  // A null attribute record is logged but the box is still shown and answered.
  EXPECT_EQ(MT_create_message_dialog("T", kTwoLines, 1, true, ERROR_MB, nullptr, nullptr), -2);
  EXPECT_TRUE(logged("attr != NULL"));
}

TEST_F(BoxesTest, ABoxInADialogAreaStandsAtTheAreasPlace) {
  TILE_geometry_t area{120, 80, 300, 300};
  TILE_set_area_geometry(nullptr, TILE_beneath_top, &area);
  TILE_geometry_t expected{};
  // The expected place is what TILE_ask_area_geometry reports, not the values passed to the
  // setter.
  TILE_ask_area_geometry(TILE_beneath_top, false, &expected);
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  attr.position = MT_POSITION_DA2;
  HL_queue_answer("OK");
  MT_create_message_dialog("Placed", kTwoLines, 1, false, INFORMATION_MB, nullptr, &attr);
  const HL_box_state_s box = last_box();
  EXPECT_EQ(box.position, MT_POSITION_DA2);
  EXPECT_EQ(box.x, expected.x);
  EXPECT_EQ(box.y, expected.y);
  // The fourth argument false is expected to show as a false flag in the box state.
  EXPECT_FALSE(box.flag);
}

TEST_F(BoxesTest, MessageListUsesFiveRowsForABadHeight) {
  HL_queue_answer("OK");
  // A height of 0 is replaced by 5 and logged; a valid height such as 12 is kept.
  EXPECT_EQ(MT_message_list_dialog("Errors", kTwoLines, 2, WARNING_MB, nullptr, 0), -2);
  EXPECT_EQ(last_box().role, HL_BOX_LIST);
  EXPECT_EQ(last_box().list_height, 5);
  EXPECT_TRUE(logged("Height value for the message list box is invalid;the default of 5 is being used"));

  HL_queue_answer("OK");
  MT_message_list_dialog("Errors", kTwoLines, 2, WARNING_MB, nullptr, 12);
  EXPECT_EQ(last_box().list_height, 12);
}

TEST_F(BoxesTest, FileErrorBoxShowsTheErrorText) {
  // The code is registered with its text so the file error box can show the error text under the
  // caller's line.
  ERROR_register_message(1020007, "File not found");
  const int code = 1020007;
  HL_queue_answer("OK");
  mtCFIErrorDialog("Cannot open part", &code);
  EXPECT_EQ(last_box().lines, (std::vector<std::string>{"Cannot open part", "File not found"}));
}

TEST_F(BoxesTest, PausingBoxesDuringPlayback) {
  MT_MESSAGE_BOX_OPTIONS_t options;
  mtMsgBoxDefaultOptions(&options);
  options.pause_during_playback = true;
  options.playback_response = -4;
  // Starts playback so the playback options of the box take effect.
  ASSERT_TRUE(macros_.play("RESET\n"));

  // A pausing box not shown during playback answers its playback_response, here -4, without a box.
  EXPECT_EQ(mtWarningBox("W", kTwoLines, 1, &options), -4);
  EXPECT_TRUE(HL_ask_shown_boxes().empty()) << "not shown during playback";

  options.show_during_playback = true;
  bool paused_meanwhile = false;
  HL_queue_call([&] { paused_meanwhile = MACRO_is_paused(); }, "look");
  HL_queue_answer("OK");
  // Shown during playback, the box pauses the macro while it waits and answers the button pressed.
  EXPECT_EQ(mtInformationBox("I", kTwoLines, 1, &options), -2);
  EXPECT_TRUE(paused_meanwhile);
  EXPECT_FALSE(MACRO_is_paused()) << "playback resumes after the box";
  EXPECT_TRUE(last_box().pause);
  // Neither box consumed the RESET line, so playback is still running.
  EXPECT_TRUE(MACRO_isPlayback()) << "neither box took a line of the macro";
}

TEST_F(BoxesTest, AnswersAreRecordedForTheMacro) {
  ASSERT_TRUE(macros_.record());
  HL_queue_answer("No");
  mtMessage(QUESTION_MB, kTwoLines, 2);
  // The first text line goes on the MESSAGE_BOX line after the response; each further line gets
  // its own MESSAGE_TEXT line.
  EXPECT_EQ(macros_.take(),
            "MESSAGE_BOX -3, Cannot add to section\nMESSAGE_TEXT  Curve is not connected\n");

  MT_MESSAGE_BOX_OPTIONS_t options;
  mtMsgBoxDefaultOptions(&options);
  options.pause_during_playback = true;
  HL_queue_answer("OK");
  mtWarningBox("W", kTwoLines, 1, &options);
  // The pausing box leaves nothing in the recording.
  EXPECT_EQ(macros_.stop(), "") << "a pausing box is not recorded";
}

TEST_F(BoxesTest, ErrorBoxesOfProgramsWithoutAUserAreMasked) {
  STUB_register_kvui();
  ERROR_set_checking_level(1);
  ASSERT_TRUE(macros_.record());
  const struct {
    int environment;
    const char *note;
  } cases[] = {
      {2, "Masked error message in internal QJUN"},
      {4, "Masked error message in Quiln batch"},
      {3, "We shouldn't be here. Errors should be picked up by RTENV call"},
  };
  // Run environments 2, 4 and 3 each mask the error box: it answers -2 without showing, logs its
  // note, and writes the macro line to the log with a "!!!" prefix instead of recording it.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.environment);
    MT__set_run_environment_for_tests(c.environment);
    EXPECT_EQ(mtMessage(ERROR_MB, kTwoLines, 1), -2);
    EXPECT_TRUE(HL_ask_shown_boxes().empty());
    EXPECT_TRUE(logged(c.note));
    EXPECT_EQ(macros_.take(), "") << "recording is suspended";
    EXPECT_TRUE(logged("!!!&MACRO MESSAGE_BOX -2, Cannot add to section"));
  }
}

TEST_F(BoxesTest, WorkingIndicatorGoesToTheLayerOnlyWhenItChanges) {
  // The second true does not reach the layer again, so only one layer call is counted.
  EXPECT_EQ(MT_set_working_indicator(true), 0);
  EXPECT_EQ(MT_set_working_indicator(true), 0);
  EXPECT_EQ(HL_ask_mt_init().working_indicator_calls, 1);
  EXPECT_TRUE(MT_is_working_indicator_on());
  MT_set_working_indicator(false);
  EXPECT_EQ(HL_ask_mt_init().working_indicator_calls, 2);
  EXPECT_FALSE(HL_ask_mt_init().working_indicator);
}

// ---- Before the first event ----

class TerminalBoxesTest : public BoxesTest {
protected:
  void SetUp() override {
    BoxesTest::SetUp();
    // Marking the interface as not up sends every box to the terminal path.
    MT__set_ui_up(false);
  }
  // Expected log: the three-line banner, then each message line indented by three spaces.
  static std::string not_up_log(const std::vector<std::string> &lines) {
    std::string log = "The Corvane User Interface has not yet initialized\n"
                      "or auto test is non-interactive.  The following message\n"
                      "will be displayed to the terminal.\n";
    for (const std::string &line : lines)
      log += "   " + line + "\n";
    return log;
  }
};

TEST_F(TerminalBoxesTest, BoxesAreWrittenToTheTerminalAndAnswered) {
  struct Case {
    const char *name;
    std::function<int()> show;
    int response;
  };
  const Case cases[] = {
      {"error", [] { return mtMessage(ERROR_MB, kTwoLines, 2); }, -2},
      {"warning", [] { return mtWarningBox("W", kTwoLines, 2, nullptr); }, -2},
      // Nobody answered Yes, so the question is not answered Yes.
      {"question", [] { return mtMessage(QUESTION_MB, kTwoLines, 2); }, -3},
      {"list", [] { return MT_message_list_dialog("L", kTwoLines, 2, ERROR_MB, nullptr, 5); }, -2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Drains the captured log before each case so the comparison sees only this box's log.
    ERROR_take_captured_log();
    testing::internal::CaptureStderr();
    // The lines go to stderr one per line; the question answers -3, as nobody pressed Yes.
    EXPECT_EQ(c.show(), c.response);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot add to section\nCurve is not connected\n");
    // The answer goes to the macro's lines too.
    EXPECT_EQ(ERROR_take_captured_log(),
              not_up_log({kTwoLines[0], kTwoLines[1]}) + "&MACRO MESSAGE_BOX " +
                  std::to_string(c.response) + ", " + kTwoLines[0] + "\n&MACRO MESSAGE_TEXT  " +
                  kTwoLines[1] + "\n");
  }
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
}

TEST_F(TerminalBoxesTest, APromptNobodyAnsweredIsCancelled) {
  const char *labels[] = {"Name"};
  // A non-null starting value lets the test prove the dialog resets the output to nullptr.
  char **answers = reinterpret_cast<char **>(0x1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(MT_create_prompt_dialog("Rename", labels, 1, nullptr, 20, &answers), -3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Name\n");
  EXPECT_EQ(answers, nullptr);
}

TEST_F(TerminalBoxesTest, NonmodalMessagesAreNotShown) {
  testing::internal::CaptureStderr();
  // A modeless message is not shown before the interface is up, its first line goes to stderr, and
  // no slot table is allocated.
  EXPECT_EQ(MT_create_nonmodal_message("N", kTwoLines, 1, true, true, 0), MT_NONMODAL_NOT_SHOWN);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot add to section\n");
  EXPECT_EQ(ERROR_take_captured_log(), "The Corvane User Interface has not yet initialized.\n"
                                       "The following message will be displayed to the terminal. \n"
                                       "   Cannot add to section\n");
  EXPECT_EQ(MT__ask_nonmodal_table_size(), 0);
}

// ---- Modeless messages and the working dialog ----

TEST_F(BoxesTest, ModelessTableGrowsByFourAndReusesFreedSlots) {
  int ids[5];
  for (int &id : ids)
    id = MT_create_nonmodal_message("Note", kTwoLines, 1, true, true, MT_POSITION_CURSOR);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[4], 4);
  EXPECT_EQ(MT__ask_nonmodal_table_size(), 8);
  EXPECT_EQ(HL_ask_open_boxes().size(), 5u);
  EXPECT_TRUE(logged("Nonmodal Message:\n    'Cannot add to section'\n"));

  // Deleting closes the box; deleting the same empty slot again is harmless.
  MT_delete_nonmodal_message(2);
  EXPECT_EQ(HL_ask_open_boxes().size(), 4u);
  MT_delete_nonmodal_message(2); // an empty slot
  // The freed slot 2 is reused before the table grows, so its size stays 8.
  EXPECT_EQ(MT_create_nonmodal_message("Again", kTwoLines, 1, true, true, 0), 2);
  EXPECT_EQ(MT__ask_nonmodal_table_size(), 8);
}

TEST_F(BoxesTest, IdentifiersOutsideTheTableAreRefusedInEveryRun) {
  MT_create_nonmodal_message("Note", kTwoLines, 1, true, true, 0);
  // With a four-slot table each of these is outside it, so nothing is closed; the refusal is
  // logged only at checking level 1.
  for (int id : {-1, 4, 1000}) {
    MT_delete_nonmodal_message(id);
    EXPECT_EQ(HL_ask_open_boxes().size(), 1u);
  }
  EXPECT_FALSE(logged("Invalid nonmodal message dialog handle"));
  ERROR_set_checking_level(1);
  MT_delete_nonmodal_message(7);
  EXPECT_TRUE(logged("Invalid nonmodal message dialog handle"));
}

TEST_F(BoxesTest, TheUserClosesAModelessMessage) {
  const int id = MT_create_nonmodal_message("Note", kTwoLines, 1, true, true, 0);
  HL_queue_answer("OK");
  // Runs the queued OK without a waiting loop, which closes the modeless box and frees its slot.
  HL_run_pending();
  EXPECT_TRUE(HL_ask_open_boxes().empty());
  EXPECT_EQ(MT_create_nonmodal_message("Next", kTwoLines, 1, true, true, 0), id) << "its slot is free";
}

TEST_F(BoxesTest, AModelessMessageUnderTheCursorNeedsOk) {
  // Under the cursor without OK the message is logged but still shown, with no buttons, modeless
  // and not waiting.
  EXPECT_EQ(MT_create_nonmodal_message("Note", kTwoLines, 1, true, false, MT_POSITION_CURSOR), 0);
  EXPECT_TRUE(logged("Message box cannot be placed under the cursor without an OK button."));
  EXPECT_TRUE(last_box().buttons.empty());
  EXPECT_EQ(last_box().box_class, MT_BOX_CLASS_MODELESS);
  EXPECT_FALSE(last_box().waits);
}

TEST_F(BoxesTest, ObeyManageTellsTheLayerTheTable) {
  MT_create_nonmodal_message("Note", kTwoLines, 1, true, true, 0);
  // With one message open the table holds 4 slots, and that size is passed to the layer with the
  // setting.
  MT_set_obey_manage(true);
  EXPECT_TRUE(HL_ask_mt_init().obey_manage);
  EXPECT_EQ(HL_ask_mt_init().obey_manage_table_size, 4);
}

TEST_F(BoxesTest, WorkingDialogIsStoppedByTheUser) {
  const char *lines[] = {"Loading part", "please wait"};
  // A null label gives the default Cancel button with response 1, and the dialog is placed at DA2.
  MT_create_working_dialog("Open", lines, 2, true, nullptr);
  HL_box_state_s box = last_box();
  EXPECT_EQ(box.role, HL_BOX_WORKING);
  EXPECT_EQ(box.kind, MT_WORKING_MB);
  EXPECT_EQ(box.position, MT_POSITION_DA2);
  EXPECT_EQ(box.lines, (std::vector<std::string>{"Loading part", "please wait"}));
  ASSERT_EQ(box.buttons.size(), 1u);
  EXPECT_EQ(box.buttons[0].label, "&Cancel");
  EXPECT_EQ(box.buttons[0].response, 1);
  EXPECT_EQ(MT_ask_working_dialog_response(), MT_WIP_RESP_NONE);

  HL_queue_answer("Cancel");
  HL_run_pending();
  // Pressing the button sets the response to MT_WIP_RESP_BUTTON until the dialog is closed.
  EXPECT_EQ(MT_ask_working_dialog_response(), MT_WIP_RESP_BUTTON);
  MT_close_working_dialog();
  EXPECT_TRUE(HL_ask_open_boxes().empty());

  // A new dialog takes the given label and starts again with MT_WIP_RESP_NONE.
  MT_create_working_dialog("Open", lines, 2, true, "&Stop");
  EXPECT_EQ(last_box().buttons[0].label, "&Stop");
  EXPECT_EQ(MT_ask_working_dialog_response(), MT_WIP_RESP_NONE) << "a new dialog starts unanswered";
}

TEST_F(BoxesTest, DefaultWorkingData) {
  // The record is allocated for the caller, who frees it with SM_free.
  MT__message_s *record = MT__get_default_wip_data();
  EXPECT_STREQ(record->title, "Work in Progress");
  ASSERT_EQ(record->num_lines, 2);
  EXPECT_STREQ(record->lines[0], "Press Stop to interrupt");
  EXPECT_STREQ(record->lines[1], "this operation");
  EXPECT_STREQ(record->buttons[0].label, "&Stop");
  EXPECT_EQ(record->buttons[0].response, -2);
  EXPECT_FALSE(record->buttons[1].present || record->buttons[2].present);
  EXPECT_EQ(record->kind, MT_WORKING_MB);
  EXPECT_EQ(record->box_class, MT_BOX_CLASS_MODELESS);
  EXPECT_EQ(record->position, MT_POSITION_WIP_DEFAULT);
  // The working record has flag 1 and does not wait, unlike the modal boxes above.
  EXPECT_EQ(record->flag, 1);
  EXPECT_EQ(record->waits, 0);
  SM_free(record);
}

} // namespace
