// Extension lines as a playback meets them: pauses counting down on the
// event loop's clock, timers, focus changes and multiple-window actions
// handed to the host, the queue's 200-line limit and rows that are off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless_desc.h"
#include "headless/headless_graphics.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/extensions/macro_extensions_internal.h"
#include "rendersvc/vll.h"
#include "macro_files.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/evt.h>
#include <kvui/kvui_reg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_settings.h>
#include <kvui/macro_view.h>

namespace {

// Plays macro files whose lines are handled as extensions, with the host's focus and action
// services replaced by recorders.
class ExtensionRowsTest : public MacroTest {
protected:
  // The calls the host's services received, in order, as "focus device in" and "action id mode".
  struct host_calls_s {
    std::vector<std::string> calls;
  };
  static host_calls_s &host() {
    static host_calls_s record;
    return record;
  }
  static void focus(int device, int in) {
    host().calls.push_back("focus " + std::to_string(device) + " " + std::to_string(in));
  }
  // Registered as play_action_event, it records the call and reports 0.
  static int action(int id, int mode) {
    host().calls.push_back("action " + std::to_string(id) + " " + std::to_string(mode));
    return 0;
  }
  // The record is emptied before the services are registered, so a test sees only its own host
  // calls.
  void SetUp() override {
    MacroTest::SetUp();
    host() = host_calls_s{};
    KVUI_REG_data_s services{};
    services.change_window_focus = focus;
    services.play_action_event = action;
    KVUI_REG_register(&services);
  }
  // Clears queued extension lines so that none is left over for the next test.
  void TearDown() override {
    MACRO_ext_clear_queue();
    MacroTest::TearDown();
  }

  // Writes the fixture's header followed by the lines, then starts playback. The playback runs
  // while the event loop runs, and the queued "user" call that sets the loop's return value to 1
  // is what ends EVT_loop_enter. Anything the test queued before it (waits, answers, looks) comes
  // first.
  void play(const std::string &lines) {
    const std::string path = write("ext.macro", header() + lines);
    ASSERT_TRUE(MACRO__start_playback(path.c_str()));
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }
};

TEST_F(ExtensionRowsTest, APauseCountsDownTheDefaultOrRecordedSecondsOnTheClock) {
  // Sets the default length, 5 seconds, for pauses that have none of their own.
  MACRO_set_pause_length(5);
  const struct {
    const char *line;
    int seconds;
  } cases[] = {{"PAUSE 0\n", 5}, {"PAUSE\n", 5}, {"PAUSE 2\n", 2}, {"PAUSE 99999999999\n", 5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // The user waits second by second; after each, is the pause still on?
    static int paused_seconds;
    paused_seconds = 0;
    // Queues c.seconds + 2 looks, one after each second of waiting. Exactly c.seconds of them must
    // find the pause on; for "PAUSE 2" that is 2 of the 4.
    for (int second = 0; second <= c.seconds + 1; ++second) {
      HL_queue_wait(1000);
      HL_queue_call([] { paused_seconds += MACRO_is_pause_running() ? 1 : 0; }, "look");
    }
    // RESET after the pause lets the playback reach its normal end.
    play(std::string(c.line) + "RESET\n");
    EXPECT_EQ(paused_seconds, c.seconds);
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL) << log();
    EXPECT_TRUE(box_shown("Macro Playback", "Macro Paused"));
    EXPECT_FALSE(MACRO_is_pause_running());
  }
}

TEST_F(ExtensionRowsTest, APauseWithoutLengthWaitsForResume) {
  // A default of 0 together with "PAUSE -1" gives a pause with no end of its own. The queued
  // "Resume" answer is what lets the playback go on.
  MACRO_set_pause_length(0);
  HL_queue_answer("Resume");
  play("PAUSE -1\nRESET\n");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL) << log();
  EXPECT_TRUE(box_shown("Macro Playback", "Macro Paused"));
}

TEST_F(ExtensionRowsTest, AnUnattendedRunDoesNotWaitForResume) {
  MACRO_set_pause_length(0);
  // bnmark is global, so it is saved and restored right after the run. Setting batch and
  // command_line makes the run unattended, and then the pause is only logged with no box waiting
  // for an answer.
  const bnmark_s before = bnmark;
  bnmark.batch = 1;
  bnmark.command_line = 1;
  play("PAUSE -1\nRESET\n");
  bnmark = before;
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL) << log();
  EXPECT_FALSE(box_shown("Macro Playback", "Macro Paused"));
  EXPECT_TRUE(logged("Macro Paused (unattended run"));
}

TEST_F(ExtensionRowsTest, PlayedTimersKeepTheirLabelsWholeAndIgnoreNesting) {
  // The second START and the second STOP are nested, so each is logged as ignored. A START with no
  // label is logged with a label of one blank.
  play("TIMER START\nTIMER START \"again\" TRUE\nTIMER STOP\nTIMER STOP\nRESET\n");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL) << log();
  EXPECT_TRUE(logged("&MACRO TIMER START \" \" FALSE\n")) << "no rest: a label of one blank";
  EXPECT_TRUE(logged("## Illegal nested TIMER START ignored :TIMER START \"again\" TRUE"));
  EXPECT_TRUE(logged("&MACRO TIMER STOP \" \" - total cpu:"));
  EXPECT_TRUE(logged("## Illegal nested TIMER STOP ignored :TIMER STOP"));

  // The unclosed quote makes the TIMER line a sync error. The queued "OK" answers the Out Of Sync
  // box it raises.
  HL_queue_answer("OK");
  play("TIMER START \"open label\nRESET\n");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
  EXPECT_TRUE(box_shown("Macro Out Of Sync", "Incorrect TIMER syntax"));
  EXPECT_FALSE(MACRO_is_timer_running()) << "a playback's end stops its timer";
}

TEST_F(ExtensionRowsTest, ARecordedTimerWithAnEmptyLabelWritesTwoQuotes) {
  macro_files files;
  ASSERT_TRUE(files.record());
  MACRO__timer_button(); // the Record Timer dialog
  // Answers the timer dialog by choosing item "#3" and then OK. The file must then hold an empty
  // label as two quotes.
  HL_queue_choose_item("#3", "OK");
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  ASSERT_TRUE(MACRO_is_timer_running()) << log();
  MACRO__timer_button(); // now Stop Timer
  EXPECT_EQ(files.stop(), "TIMER START \"\" FALSE\nTIMER STOP \"\"\n");
  EXPECT_TRUE(logged("&MACRO TIMER STOP \"\" - total cpu:"));
  EXPECT_FALSE(logged("Dialog Timing"));
}

TEST_F(ExtensionRowsTest, FocusChangesReachTheHostForOpenWindowsOnly) {
  ASSERT_TRUE(HL_open_graphics_window(2));
  const std::string open_window = std::to_string(VLL_ask_window_id(2));
  // Window 77 is not open, so only the OUT change for window 2 reaches the host, as focus 2 0. Of
  // the two MGW ACTION lines only one reaches the host, as action 12 4.
  play("FOCUS CHANGE IN 77\nFOCUS CHANGE OUT " + open_window + "\nMGW ACTION 12 6 4\nMGW ACTION 12 5 4\nRESET\n");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL) << log();
  EXPECT_EQ(host().calls, (std::vector<std::string>{"focus 2 0", "action 12 4"}));

  // A lowercase direction, a missing window or a window number past the int range each end the
  // playback with a syntax sync error. An "OK" is queued for each box.
  for (const char *bad : {"FOCUS CHANGE in 3\n", "FOCUS CHANGE IN\n", "FOCUS CHANGE IN 4294967299\n"}) {
    SCOPED_TRACE(bad);
    HL_queue_answer("OK");
    play(std::string(bad) + "RESET\n");
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
    EXPECT_TRUE(box_shown("Macro Out Of Sync", "Syntax error"));
  }
}

TEST_F(ExtensionRowsTest, TheQueueHoldsTwoHundredLinesAndOnlyActiveRows) {
  // The queue takes 200 lines. The 201st returns false, and the caller then plays it as an
  // ordinary line.
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(MACRO_ext_queue_line("SUB_SELECT 2"));
  EXPECT_FALSE(MACRO_ext_queue_line("SUB_SELECT 2")) << "the 201st is an ordinary line";
  MACRO_ext_clear_queue();
  // USER_ENTRY_END is queued only while its row is active. The row is switched back off so it does
  // not carry over to later tests.
  EXPECT_FALSE(MACRO_ext_queue_line("USER_ENTRY_END")) << "no user entry waits";
  MACRO_ext_set_active(MACRO_EXT_USER_ENTRY_END, true);
  EXPECT_TRUE(MACRO_ext_queue_line("USER_ENTRY_END"));
  MACRO_ext_set_active(MACRO_EXT_USER_ENTRY_END, false);
}

TEST_F(ExtensionRowsTest, AWindowResizeLineNeedsItsSevenValues) {
  // The test expects 1 for a line of six values and 0 for no line while resizing is off.
  EXPECT_EQ(DSS_MACRO_play_window_resize("1 2 3 4 5 6"), 1);
  DSS_MACRO_set_resize_cls(false);
  EXPECT_EQ(DSS_MACRO_play_window_resize(nullptr), 0) << "no values and no resizing: go on";
}

} // namespace
