#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "basesvc_fixture.h"
#include "basesvc/errors/log_file_status.h"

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

TEST_F(LogTest, EveryLineIsInTheFileOnceTheLogIsAskedFor) {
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

// Only a regular file (or a new one) becomes the log; a pipe or a directory
// is refused at once (a pipe would block the start for ever), and so is the
// registry file, which the log would corrupt.
TEST_F(LogTest, KvuiSyslogNamingAnythingButALogFileIsRefusedWithoutWaiting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A death test runs the test again in a new process, with a directory of
  // its own: the patterns name the files by what follows it.
  const std::string tmp = dir_.string();
  struct Case {
    const char *what;
    std::string path;
    const char *shown;
    const char *why;
  } cases[] = {
      // No reader on the pipe: the open fails at once instead of waiting.
      {"pipe", tmp + "/pipe", ".*/pipe", "(No such device or address|it is not a regular file)"},
      {"directory", tmp, "[^\"]*", "Is a directory"},
      {"device", "/dev/full", "/dev/full", "it is not a regular file"},
      {"registry", registry_file_.string(), ".*/registry.reg", "it is the registry file"},
  };
  ASSERT_EQ(mkfifo(cases[0].path.c_str(), 0600), 0);
  write_file(registry_file_, "KVUI registry 1\nKVUI registry end\n");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          alarm(10); // a blocked open fails the test instead of hanging it
          setenv("KVUI_SYSLOG", c.path.c_str(), 1);
          setenv("TMPDIR", tmp.c_str(), 1);
          ERROR_lprintf("kept anyway\n");
          const bool kept = read_file(ERROR_ask_system_log()).find("kept anyway\n") != std::string::npos;
          std::exit(kept && ERROR_ask_system_log() != c.path ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        std::string("KVUI_SYSLOG file \"") + c.shown + "\" cannot be opened \\(" + c.why +
            "\\); the system log is \".*kvui-syslog-");
  }
  EXPECT_EQ(read_file(registry_file_), "KVUI registry 1\nKVUI registry end\n");
}

TEST_F(LogTest, EveryLineEndsWithItsNewlineAndControlBytesAreEscaped) {
  ERROR_lprintf("no newline given");
  ERROR_lprintf("%s", "");
  ERROR_lprintf("two\nlines");
  ERROR_lprintf("user typed \"%s\"\n", "\x1b[2J\r\a\x7f\tend");
  EXPECT_EQ(log(), "no newline given\n\ntwo\nlines\nuser typed \"\\x1b[2J\\x0d\\x07\\x7f\tend\"\n");
  testing::internal::CaptureStdout();
  ERROR_trace("trace \x1b]0;title\x07");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "trace \\x1b]0;title\\x07\n");
}

TEST_F(LogTest, ALogThatCannotBeWrittenIsReportedOnceOnStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = (dir_ / "small.log").string();
  // Files may not grow past 4 KiB: writes to the log fail as on a full disk.
  const rlimit limit{4096, 4096};
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        setenv("KVUI_SYSLOG", path.c_str(), 1);
        ERROR_lprintf("%s\n", std::string(5000, 'x').c_str());
        ERROR_lprintf("lost too\n");
        ERROR_flush_log();
        std::fprintf(stderr, "end of run\n");
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "^The system log \".*/small.log\" cannot be written \\(File too large\\); its lines are "
      "lost\nend of run");
}

// A death test runs in a fresh process (its log is chosen once per
// process), which runs the test again from its start with a directory of
// its own: the file it writes is named by the process that waits for it.
std::string log_of(pid_t waiting, const char *what) {
  return (fs::temp_directory_path() / ("kvui-log-test-" + std::to_string(waiting) + "-" + what + ".log")).string();
}

// Lines are gathered and written in blocks; whatever way the process ends,
// what it gathered reaches the file: at its exit, at an abort, at a fault
// and at a signal that ends it.
TEST_F(LogTest, GatheredLinesReachTheFileHoweverTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char *what;
    void (*end)();
  } ends[] = {
      {"exit", [] { std::exit(0); }},
      {"abort", [] { std::abort(); }},
      {"fault", [] { *static_cast<volatile int *>(nullptr) = 1; }},
      {"terminate", [] { std::raise(SIGTERM); }},
  };
  for (const auto &e : ends) {
    SCOPED_TRACE(e.what);
    const std::string path = log_of(getpid(), e.what);
    EXPECT_EXIT(
        {
          setenv("KVUI_SYSLOG", log_of(getppid(), e.what).c_str(), 1);
          ERROR_lprintf("first of %s\n", e.what);
          ERROR_note("last of %s", e.what);
          e.end();
          std::exit(0);
        },
        [](int) { return true; }, "");
    EXPECT_EQ(read_file(path), std::string("first of ") + e.what + "\nlast of " + e.what + "\n");
    fs::remove(path);
  }
}

// A child made by fork writes only its own lines: those its parent gathered
// are the parent's to write.
TEST_F(LogTest, AForkedChildDoesNotWriteItsParentsLinesAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = log_of(getpid(), "fork");
  EXPECT_EXIT(
      {
        setenv("KVUI_SYSLOG", log_of(getppid(), "fork").c_str(), 1);
        ERROR_lprintf("parent\n");
        const pid_t child = fork();
        if (child == 0) {
          ERROR_lprintf("child\n");
          std::exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(path), "child\nparent\n");
  fs::remove(path);
}
