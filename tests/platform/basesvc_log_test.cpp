#include <unistd.h>

#include "basesvc_fixture.h"

using LogTest = BasesvcTest;

TEST_F(LogTest, CaptureKeepsLinesUntilTaken) {
  ERROR_lprintf("====Empty Dialog Timer ====\n");
  ERROR_lprintf("%6.3f %6.3f %s\n", 0.5, 1.25, "Dialog Display Cleanup");
  EXPECT_EQ(ERROR_take_captured_log(),
            "====Empty Dialog Timer ====\n 0.500  1.250 Dialog Display Cleanup\n");
  EXPECT_EQ(ERROR_take_captured_log(), "");

  ERROR_capture_log(false);
  ERROR_lprintf("not kept\n");
  ERROR_capture_log(true);
  EXPECT_EQ(ERROR_take_captured_log(), "");

  ERROR_lprintf("forgotten\n");
  ERROR__reset_for_tests();
  EXPECT_EQ(ERROR_take_captured_log(), "");
}

TEST_F(LogTest, EveryLineIsInTheFileAsSoonAsItIsWritten) {
  std::string marker = "log line of process " + std::to_string(getpid()) + " at " +
                       std::to_string(reinterpret_cast<std::uintptr_t>(&marker));
  ERROR_lprintf("%s\n", marker.c_str());
  ERROR_note("%s (a note)", marker.c_str());
  std::string file = read_file(ERROR_ask_system_log());
  EXPECT_NE(file.find(marker + "\n"), std::string::npos);
  EXPECT_NE(file.find(marker + " (a note)\n"), std::string::npos) << "a note ends its line";
}

TEST_F(LogTest, TraceGoesToTheLogAndStandardOutput) {
  testing::internal::CaptureStdout();
  ERROR_trace("evt_procs: %d callbacks\n", 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "evt_procs: 3 callbacks\n");
  EXPECT_EQ(log(), "evt_procs: 3 callbacks\n");
}

// Without KVUI_SYSLOG the log is a new file in the temporary directory. The
// log file is chosen once per process, so these run in a fresh one, which
// runs the test from its start (with a test directory of its own).
TEST_F(LogTest, WithoutKvuiSyslogTheLogIsAFreshTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string tmp = dir_.string();
  EXPECT_EXIT(
      {
        unsetenv("KVUI_SYSLOG");
        setenv("TMPDIR", tmp.c_str(), 1);
        ERROR_lprintf("first line\n");
        std::string path = ERROR_ask_system_log();
        bool named = path.rfind(tmp + "/kvui-syslog-", 0) == 0;
        bool written = read_file(path) == "first line\n";
        std::fprintf(stderr, "log at %s\n", path.c_str());
        fs::remove_all(tmp); // this process's own test directory
        std::exit(named && written ? 0 : 1);
      },
      testing::ExitedWithCode(0), "log at .*kvui-syslog-");
}

TEST_F(LogTest, AnUnusableKvuiSyslogIsReportedAndTheLogGoesElsewhere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string tmp = dir_.string();
  EXPECT_EXIT(
      {
        setenv("KVUI_SYSLOG", "/dev/null/not-a-directory/syslog", 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        ERROR_lprintf("kept anyway\n");
        std::string text = read_file(ERROR_ask_system_log());
        fs::remove_all(tmp); // this process's own test directory
        std::exit(text.find("kept anyway\n") != std::string::npos ? 0 : 1);
      },
      testing::ExitedWithCode(0),
      "KVUI_SYSLOG file \"/dev/null/not-a-directory/syslog\" cannot be opened .* the system "
      "log is \".*kvui-syslog-");
}
