// Dialog timing: labelled readings of one timer, reported to the system log.
#include <cstdlib>
#include <string>

#include "basesvc/errors/error.h"
#include "dialog_timing_support.h"
#include "session_fixture.h"
#include <kvui/uicom.h>
#include "kvui/base/test_hooks.h"

namespace {

// Every test starts with timing switched on and the captured log emptied.
class DialogTimingTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    FakeClock::install();
    switch_timing(true);
    // Discards what setup logged, so log() holds only this test's lines.
    ERROR_take_captured_log(); // start the log with this test's lines
  }
  void TearDown() override {
    unsetenv("DIALOG_TIMING");
    SessionTest::TearDown();
  }
  static void switch_timing(bool on) {
    if (on)
      setenv("DIALOG_TIMING", "", 1); // set to anything, the empty text included
    else
      unsetenv("DIALOG_TIMING");
    // Reset comes before init, so the init call picks up the variable as it was just set or unset.
    UICOM__reset_for_tests();
    UICOM_init_dialog_timing();
  }
};

// Each line shows the time since the previous label: 0.5/2.5 up to the mark, then 0.25/1.25 up to
// the stop. Total is 0.75/3.75. The header names the checking level.
TEST_F(DialogTimingTest, StartMarkStopReportsTheTimeSpentSinceEachLabel) {
  ERROR_set_checking_level(1);
  UICOM_start_dialog_timing("Open Part");
  EXPECT_TRUE(UICOM_is_dialog_timer_running());
  FakeClock::advance(2.5, 0.5);
  UICOM_mark_dialog_timing("Dialog Display Cleanup");
  FakeClock::advance(1.25, 0.25);

  // Stop answers the number of entries, here start, mark and stop.
  EXPECT_EQ(UICOM_stop_dialog_timing("Created Open dialog (4 descs, 0 gwifs (0 descs))"), 3);

  EXPECT_FALSE(UICOM_is_dialog_timer_running());
  EXPECT_EQ(log(), "\n\n"
                   "==== Dialog Timing (cpu, real) (Checking level 1) ====\n"
                   " 0.000  0.000 Open Part\n"
                   " 0.500  2.500 Dialog Display Cleanup\n"
                   " 0.250  1.250 Created Open dialog (4 descs, 0 gwifs (0 descs))\n"
                   " 0.750  3.750 Total (cpu, real)\n"
                   "\n\n");
}

// Time before the start is not counted, and with one interval the total equals the stop line,
// 0.125/0.5.
TEST_F(DialogTimingTest, StartThenStopGivesTwoLinesAndTheTotalOfTheLastEntry) {
  FakeClock::advance(5.0, 1.0); // before the start: not counted
  UICOM_start_dialog_timing("A");
  FakeClock::advance(0.5, 0.125);
  UICOM_stop_dialog_timing("B");
  EXPECT_EQ(log(), "\n\n"
                   "==== Dialog Timing (cpu, real) (Checking level 0) ====\n"
                   " 0.000  0.000 A\n"
                   " 0.125  0.500 B\n"
                   " 0.125  0.500 Total (cpu, real)\n"
                   "\n\n");
}

// Without DIALOG_TIMING, every call does nothing. Stop and report answer 0, the totals read 0, and
// nothing is logged.
TEST_F(DialogTimingTest, WithoutTheVariableNothingIsTracedAndStopAnswersZero) {
  switch_timing(false);
  EXPECT_FALSE(UICOM_is_dialog_timing_on());
  UICOM_start_dialog_timing("A");
  EXPECT_FALSE(UICOM_is_dialog_timer_running());
  FakeClock::advance(1.0, 1.0);
  UICOM_mark_dialog_timing("B");
  UICOM_add_dialog_timing_entry("C", 1.0, 1.0);
  EXPECT_EQ(UICOM_stop_dialog_timing("D"), 0);
  EXPECT_EQ(UICOM_report_dialog_timing(), 0);
  double real = -1.0, cpu = -1.0;
  UICOM_ask_timer_totals(&real, &cpu);
  EXPECT_EQ(real, 0.0);
  EXPECT_EQ(cpu, 0.0);
  EXPECT_EQ(log(), "");
}

// Before any start there is no list, so mark, stop and reset log nothing and report answers 0.
TEST_F(DialogTimingTest, MarkOrStopBeforeAnyStartDoesNothing) {
  UICOM_mark_dialog_timing("early mark");
  EXPECT_EQ(UICOM_stop_dialog_timing("early stop"), 0);
  UICOM_reset_dialog_timer();
  EXPECT_EQ(UICOM_report_dialog_timing(), 0); // the list was never created
  EXPECT_EQ(log(), "");
}

// A cleared list still exists, so report prints the empty-timer header and answers 0.
TEST_F(DialogTimingTest, AReportOnAnEmptiedListSaysSo) {
  UICOM_start_dialog_timing("A");
  UICOM_clear_dialog_timing();
  EXPECT_EQ(UICOM_report_dialog_timing(), 0);
  EXPECT_EQ(log(), "\n\n====Empty Dialog Timer ====\n");
}

// A new start drops the earlier run unreported. The second run counts from its own start, giving
// 0.5/1.0.
TEST_F(DialogTimingTest, StartingAgainAbandonsTheEarlierRunAndResetsTheClock) {
  UICOM_start_dialog_timing("first");
  FakeClock::advance(4.0, 2.0);
  UICOM_mark_dialog_timing("first mark");
  UICOM_start_dialog_timing("second");
  FakeClock::advance(1.0, 0.5);
  UICOM_stop_dialog_timing("second stop");
  EXPECT_FALSE(logged("first"));
  EXPECT_TRUE(logged(" 0.000  0.000 second\n 0.500  1.000 second stop\n"));
}

// Reset of a running timer discards the 3.0/1.0 already spent, so B reports only 0.25/1.0.
TEST_F(DialogTimingTest, ResetOfARunningTimerRestartsTheReadings) {
  UICOM_start_dialog_timing("A");
  FakeClock::advance(3.0, 1.0);
  UICOM_reset_dialog_timer();
  FakeClock::advance(1.0, 0.25);
  UICOM_stop_dialog_timing("B");
  EXPECT_TRUE(logged(" 0.250  1.000 B\n"));
}

// Totals add up over runs: real 2+3=5 and cpu 1+1.5=2.5. Resetting the timer totals leaves the
// playback totals at 5/2.5.
TEST_F(DialogTimingTest, TotalsAccumulateAndOnlyTheTimerStartPairIsCleared) {
  for (double seconds : {2.0, 3.0}) {
    UICOM_start_dialog_timing("run");
    FakeClock::advance(seconds, seconds / 2);
    UICOM_stop_dialog_timing("end");
  }
  double real = 0, cpu = 0;
  UICOM_ask_timer_totals(&real, &cpu);
  EXPECT_EQ(real, 5.0);
  EXPECT_EQ(cpu, 2.5);

  UICOM_reset_timer_totals();
  UICOM_ask_timer_totals(&real, &cpu);
  EXPECT_EQ(real, 0.0);
  EXPECT_EQ(cpu, 0.0);
  UICOM_ask_playback_totals(&real, &cpu);
  EXPECT_EQ(real, 5.0);
  EXPECT_EQ(cpu, 2.5);
}

// Entries take absolute readings as (label, real, cpu) and are reported as differences. "one"
// shows 0.5/1.0, the null label prints as an empty label with 0.75-0.5=0.25 and 4-1=3, and the
// total is 0.75/4.0.
TEST_F(DialogTimingTest, EntriesAddedByHandAreReportedAsDifferences) {
  UICOM_clear_dialog_timing(); // no list yet: nothing to clear, nothing created
  EXPECT_EQ(UICOM_report_dialog_timing(), 0);
  UICOM_add_dialog_timing_entry("one", 1.0, 0.5);
  UICOM_add_dialog_timing_entry(nullptr, 4.0, 0.75);
  EXPECT_EQ(UICOM_report_dialog_timing(), 2);
  EXPECT_TRUE(logged(" 0.500  1.000 one\n 0.250  3.000 \n 0.750  4.000 Total (cpu, real)\n"));
}

} // namespace
