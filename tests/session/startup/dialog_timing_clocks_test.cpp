// The general stopwatch and the macro record timer.
#include <string>

#include "dialog_timing_support.h"
#include "session_fixture.h"
#include <kvui/uicom.h>

namespace {

// FakeClock is installed, so readings change only when a test advances it.
class StopwatchTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    FakeClock::install();
  }
  // Returns what UICLOCK_report printed to stdout, empty if it printed nothing.
  static std::string report(int stop) {
    testing::internal::CaptureStdout();
    UICLOCK_report(stop);
    return testing::internal::GetCapturedStdout();
  }
};

// Before a start, report prints nothing. report(1) prints the readings since the start (cpu
// 0.5+0.25=0.75, elapsed 2+1=3) and stops the watch, so the next report is empty.
TEST_F(StopwatchTest, ReportsOnlyWhileRunningAndStopsWhenAsked) {
  EXPECT_EQ(report(0), "");
  UICLOCK_start();
  FakeClock::advance(2.0, 0.5);
  EXPECT_EQ(report(0), "uiclock - cpu:   0.50 elapsed:   2.00\n");
  FakeClock::advance(1.0, 0.25);
  EXPECT_EQ(report(1), "uiclock - cpu:   0.75 elapsed:   3.00\n");
  FakeClock::advance(1.0, 1.0);
  EXPECT_EQ(report(1), "");
}

// Starting while running restarts the readings from zero. Starting after a stop also restarts
// them, and the 7 seconds spent stopped are not counted.
TEST_F(StopwatchTest, StartingAgainResetsTheReading) {
  UICLOCK_start();
  FakeClock::advance(5.0, 5.0);
  UICLOCK_start(); // running: reset
  FakeClock::advance(1.0, 0.5);
  EXPECT_EQ(report(1), "uiclock - cpu:   0.50 elapsed:   1.00\n");
  FakeClock::advance(7.0, 7.0);
  UICLOCK_start(); // stopped: reset and started
  FakeClock::advance(2.0, 1.0);
  EXPECT_EQ(report(0), "uiclock - cpu:   1.00 elapsed:   2.00\n");
}

// Without a run, the record-timer report answers false and leaves both outputs unchanged.
TEST_F(StopwatchTest, RecordTimerWithoutARunLeavesTheOutputsAlone) {
  double cpu = 42.0, elapsed = 43.0;
  EXPECT_FALSE(UICLOCK_recordtimer_report(false, &cpu, &elapsed));
  EXPECT_EQ(cpu, 42.0);
  EXPECT_EQ(elapsed, 43.0);
}

// The record timer counts from its own start: cpu 1.5+0.5=2.0 and elapsed 3+1=4. The later
// stopwatch start shows only 0.5 and 1.0. A true argument ends the record run, so the next report
// answers false and leaves cpu at -1.
TEST_F(StopwatchTest, RecordTimerIsIndependentOfTheStopwatch) {
  UICLOCK_recordtimer_start();
  FakeClock::advance(3.0, 1.5);
  UICLOCK_start();
  FakeClock::advance(1.0, 0.5);
  double cpu = 0, elapsed = 0;
  ASSERT_TRUE(UICLOCK_recordtimer_report(false, &cpu, &elapsed));
  EXPECT_EQ(cpu, 2.0);
  EXPECT_EQ(elapsed, 4.0);
  EXPECT_EQ(report(1), "uiclock - cpu:   0.50 elapsed:   1.00\n");

  ASSERT_TRUE(UICLOCK_recordtimer_report(true, &cpu, &elapsed));
  cpu = elapsed = -1.0;
  EXPECT_FALSE(UICLOCK_recordtimer_report(true, &cpu, &elapsed));
  EXPECT_EQ(cpu, -1.0);
}

} // namespace
