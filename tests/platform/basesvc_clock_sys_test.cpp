/*
 * Tests the clock module's timers and the session's termination functions. ClockTest replaces the
 * real and CPU time sources with two counters that only pass advances, so every reading is exact,
 * and TearDown hands the module null sources to restore the real ones. A timer's reading is the
 * sum of the intervals it ran; the exit test runs as a death test, so SYS_quit ends only the child
 * process.
 */
#include <cstdio>

#include "basesvc/session/sys.h"
#include "basesvc_fixture.h"

namespace {
double fake_real = 0;
double fake_cpu = 0;
double real_now() { return fake_real; }
double cpu_now() { return fake_cpu; }
} // namespace

class ClockTest : public BasesvcTest {
protected:
  void SetUp() override {
    BasesvcTest::SetUp();
    // The sources start away from zero, so a reading of 2.0 shows time since start, not the
    // source's value.
    fake_real = 100.0;
    fake_cpu = 10.0;
    CLOCK__set_sources_for_tests(real_now, cpu_now);
  }
  void TearDown() override {
    CLOCK__set_sources_for_tests(nullptr, nullptr);
    BasesvcTest::TearDown();
  }
  static void pass(double real, double cpu) {
    fake_real += real;
    fake_cpu += cpu;
  }
  static void expect_reading(CLOCK_reading_s reading, double real, double cpu) {
    EXPECT_DOUBLE_EQ(reading.real, real);
    EXPECT_DOUBLE_EQ(reading.cpu, cpu);
  }
};

TEST_F(ClockTest, TimerAccumulatesOnlyWhileRunning) {
  CLOCK_timer_id_t timer = CLOCK_create_timer(true);
  ASSERT_NE(timer, CLOCK_null_timer);
  EXPECT_TRUE(CLOCK_is_timer_running(timer));
  pass(2.0, 0.5);
  expect_reading(CLOCK_read_timer(timer, false), 2.0, 0.5);
  pass(1.0, 0.25);
  // Reading with true stops the timer after reading: 2 + 1 = 3 real, 0.5 + 0.25 = 0.75 CPU.
  expect_reading(CLOCK_read_timer(timer, true), 3.0, 0.75);
  EXPECT_FALSE(CLOCK_is_timer_running(timer));

  pass(50.0, 5.0); // stopped: the reading is frozen
  expect_reading(CLOCK_read_timer(timer, false), 3.0, 0.75);

  CLOCK_start_timer(timer);
  pass(1.0, 1.0);
  // A restart adds to the kept total: 3 + 1 = 4 and 0.75 + 1 = 1.75.
  expect_reading(CLOCK_read_timer(timer, false), 4.0, 1.75);

  CLOCK_reset_timer(timer); // running stays running, from zero
  EXPECT_TRUE(CLOCK_is_timer_running(timer));
  pass(0.5, 0.5);
  expect_reading(CLOCK_read_timer(timer, false), 0.5, 0.5);

  // Stopped before the reset, so the timer stays stopped, at zero.
  CLOCK_read_timer(timer, true);
  CLOCK_reset_timer(timer);
  EXPECT_FALSE(CLOCK_is_timer_running(timer));
  expect_reading(CLOCK_read_timer(timer, false), 0.0, 0.0);
  CLOCK_delete_timer(timer);
  EXPECT_EQ(log(), "");
}

TEST_F(ClockTest, TimersAreIndependentAndIdsAreReused) {
  CLOCK_timer_id_t stopped = CLOCK_create_timer(false);
  CLOCK_timer_id_t running = CLOCK_create_timer(true);
  EXPECT_NE(stopped, running);
  pass(3.0, 3.0);
  expect_reading(CLOCK_read_timer(stopped, false), 0.0, 0.0);
  expect_reading(CLOCK_read_timer(running, false), 3.0, 3.0);
  EXPECT_DOUBLE_EQ(CLOCK_cpu(), fake_cpu);

  CLOCK_delete_timer(stopped);
  // A deleted timer's id is handed out again by the next create.
  EXPECT_EQ(CLOCK_create_timer(false), stopped);
  CLOCK_delete_timer(stopped);
  CLOCK_delete_timer(running);
}

TEST_F(ClockTest, UnknownTimersAreReported) {
  CLOCK_timer_id_t timer = CLOCK_create_timer(true);
  CLOCK_delete_timer(timer);
  // A deleted timer reads zero; starting it logs an internal error naming its id, and one report
  // names -1.
  expect_reading(CLOCK_read_timer(timer, true), 0.0, 0.0);
  EXPECT_FALSE(CLOCK_is_timer_running(CLOCK_null_timer));
  CLOCK_start_timer(timer);
  EXPECT_TRUE(logged(std::string(ERROR_internal_error_text) + "clock timer " +
                     std::to_string(timer) + " does not exist"));
  EXPECT_TRUE(logged("clock timer -1 does not exist"));
}

TEST(RealClockTest, RealSourcesMove) {
  CLOCK__set_sources_for_tests(nullptr, nullptr);
  CLOCK_timer_id_t timer = CLOCK_create_timer(true);
  // volatile keeps the busy loop, so both real and CPU time pass.
  volatile double sink = 0;
  for (int i = 0; i < 2000000; ++i)
    sink = sink + i;
  CLOCK_reading_s reading = CLOCK_read_timer(timer, true);
  EXPECT_GT(reading.real, 0.0);
  EXPECT_GT(reading.cpu, 0.0);
  EXPECT_GT(CLOCK_cpu(), 0.0);
  CLOCK_delete_timer(timer);
}

namespace {
void say_first() { std::fputs("first registered\n", stderr); }
void say_second() { std::fputs("second registered\n", stderr); }
} // namespace

TEST(SysTest, QuitRunsTerminationFunctionsNewestFirstAndExits) {
  // The threadsafe style reruns the test in the child; the functions run newest first before the
  // exit status 3.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SYS_register_termination_fn(say_first);
        SYS_register_termination_fn(say_second);
        SYS_quit(3);
      },
      testing::ExitedWithCode(3), "second registered\nfirst registered\n");
}
